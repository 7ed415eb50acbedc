// The solved challenge bar.
#include "play/challenge_complete_panel.h"

#include "app/game_controller.h"
#include "localization/localization_manager.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"

namespace zk {

namespace {
// Builds and animates the bar in code: Awake creates the nodes and registers four animator states,
// Setup fills in texts and colours, and Show, ForceShow and Hide pick a state. The states fade the
// group and place the content relative to _contentBase, its resting place. FitScreen shifts that
// place and changes the scale when the screen turns large or back. Awake must run before the
// others, as they use the nodes it makes.
constexpr float kSlide = 420;  // how far below its place the bar starts (reference pixels)
constexpr Vec2 kShareSize{300, 120};

// The share symbol: three linked dots (white).
std::shared_ptr<const Picture> ShareIcon() {
  // Built on the first call and then shared by every panel; holders get it as const, so one cannot
  // alter it for the others.
  static std::shared_ptr<const Picture> pic;
  if (pic) return pic;
  auto p = std::make_shared<Picture>();
  p->AddLine({-14, 0}, {14, 16}, 6, Color::White());
  p->AddLine({-14, 0}, {14, -16}, 6, Color::White());
  p->AddDisc({-14, 0}, 20, Color::White());
  p->AddDisc({14, 16}, 20, Color::White());
  p->AddDisc({14, -16}, 20, Color::White());
  pic = p;
  return pic;
}
}  // namespace

ChallengeCompletePanel::ChallengeCompletePanel(std::string name) : Node(std::move(name)) {}

void ChallengeCompletePanel::Awake() {
  // A second Awake would add a second set of nodes, so existing content ends it.
  if (content) return;
  group = AddChild<CanvasGroup>("Group");
  content = group->AddChild<Node>("Content");
  Color dark = GameController::Controller ? GameController::Controller->darkColor
                                          : Color(0, 0.07f, 0.17f, 1);
  Color soft = GameController::Controller ? GameController::Controller->darkSoftColor
                                          : Color(0.2f, 0.25f, 0.33f, 1);
  content
      ->AddChild<Shape>("Shadow", ShapeDesc::RoundedRect(kSize + Vec2(12, 12), 56),
                        Color(0, 0, 0, 0.35f))
      ->localPosition = {0, -10, 0};
  // The frame is 10 larger than the bar in width and height, so a rim of 5 shows on each side.
  content->AddChild<Shape>("Frame", ShapeDesc::RoundedRect(kSize + Vec2(10, 10), 54), soft);
  bkgImage = content->AddChild<Shape>("Bkg", ShapeDesc::RoundedRect(kSize, 50), dark);
  titleLabel = content->AddChild<Label>("Title", "", 58);
  titleLabel->bold = true;
  titleLabel->color = Color(1, 0.8f, 0.3f, 1);
  titleLabel->align = TextAlign::Left;
  titleLabel->localPosition = {-kSize.x * 0.5f + 60, 90, 0};
  subtitleLabel = content->AddChild<Label>("Subtitle", "", 50);
  subtitleLabel->align = TextAlign::Left;
  subtitleLabel->localPosition = {-kSize.x * 0.5f + 60, 0, 0};
  timeLabel = content->AddChild<Label>("Time", "", 50);
  timeLabel->align = TextAlign::Left;
  timeLabel->localPosition = {-kSize.x * 0.5f + 60, -90, 0};

  shareButton = content->AddChild<Button>("ShareButton", kShareSize);
  AddChild<FocusGroup>()->SetPreferred(shareButton);
  shareButton->localPosition = {kSize.x * 0.5f - 200, -70, 0};
  // The face is 14 smaller than this shape, which leaves a rim of 7 in the colour that Setup gives
  // it.
  border = shareButton->AddChild<Shape>("Border", ShapeDesc::RoundedRect(kShareSize, 40),
                                        Color::White());
  shareButton->AddChild<Shape>("Face", ShapeDesc::RoundedRect(kShareSize - Vec2(14, 14), 34), soft);
  shareButton->AddChild<Sprite>("Icon", ShareIcon())->localPosition = {-90, 0, 0};
  shareLabel = shareButton->AddChild<Label>("Label", "", 46);
  shareLabel->bold = true;
  shareLabel->localPosition = {30, 0, 0};
  shareButton->OnClick.Subscribe([this] { OnShare.Raise(); });

  // The state callbacks read _contentBase when they run, not here, so a state played after
  // FitScreen uses the new place.
  animator = AddChild<Animator>("Animator");
  animator->AddState(OrgState, 0, [this] {
    group->alpha = 0;
    content->localPosition = _contentBase - Vec3(0, kSlide, 0);
  });
  // Sets its own start values, so the slide begins below and transparent whatever state came
  // before. The fade lasts 0.45 * 0.6 = 0.27 s, so the bar is opaque before it settles.
  animator->AddState(ShowState, kShowLength, [this] {
    group->alpha = 0;
    content->localPosition = _contentBase - Vec3(0, kSlide, 0);
    tween::To(group, &CanvasGroup::alpha, 1.f, kShowLength * 0.6f);
    tween::MoveTo(content, _contentBase, kShowLength)->SetEase(Ease::OutBack);
  });
  animator->AddState(StaticState, 0, [this] {
    group->alpha = 1;
    content->localPosition = _contentBase;
  });
  // Sets no start values: the bar leaves from wherever it is.
  animator->AddState(HideState, kHideLength, [this] {
    tween::To(group, &CanvasGroup::alpha, 0.f, kHideLength);
    tween::MoveTo(content, _contentBase - Vec3(0, kSlide, 0), kHideLength)->SetEase(Ease::InQuad);
  });
  animator->SetDefaultState(OrgState);
}

void ChallengeCompletePanel::OnEnable() {
  // Catches up with a resize that came while the panel was disabled and not subscribed.
  FitScreen();
  if (Host* host = Host::Current())
    _viewportChanged =
        host->OnViewportChanged.SubscribeScoped([this](const Viewport&) { FitScreen(); });
}

void ChallengeCompletePanel::OnDisable() {
  _viewportChanged.Reset();
}

void ChallengeCompletePanel::FitScreen() {
  const bool large = GameController::Controller && GameController::Controller->IsLargeScreen();
  // Without this check each viewport event would shift the bar again. A first call on a normal
  // screen also ends here, since Awake builds the normal layout.
  if (large == _largeApplied) return;
  _largeApplied = large;
  const float scale = large ? kLargeScale : 1.f;
  content->localScale = {scale, scale, 1};
  // Going large lowers y by 35, and going back raises it by the same 35. The current position gets
  // the same shift as the base, so a hidden or resting bar stays in step with it.
  const float drop = large ? kLargeDrop : -kLargeDrop;
  _contentBase.y -= drop;
  content->localPosition.y -= drop;
}

void ChallengeCompletePanel::Setup(Color demonColor, const std::string& demonTitle,
                                   const std::string& score) {
  titleLabel->text = Localize("challenge_complete_title");
  subtitleLabel->text = demonTitle;
  subtitleLabel->color = demonColor;
  timeLabel->text = Localize("time_share") + ": " + score;
  border->color = demonColor;
  shareLabel->text = Localize("share_button");
}

void ChallengeCompletePanel::Show(Color demonColor, const std::string& demonTitle,
                                  const std::string& score) {
  Setup(demonColor, demonTitle, score);
  animator->Play(ShowState);
}

void ChallengeCompletePanel::ForceShow(Color demonColor, const std::string& demonTitle,
                                       const std::string& score) {
  Setup(demonColor, demonTitle, score);
  animator->Play(StaticState);
}

void ChallengeCompletePanel::Hide() {
  animator->Play(HideState);
}

}  // namespace zk
