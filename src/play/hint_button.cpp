// The hint button and its two looks.
#include "play/hint_button.h"

#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"
#include "platform/ui/button.h"
#include "text/text_format.h"

namespace zk {

namespace {

// A light bulb: the hint symbol (white, tinted), about 70 reference pixels tall.
std::shared_ptr<const Picture> BulbPicture() {
  static std::shared_ptr<const Picture> pic;
  // The picture is built on the first call and shared after that: the static pointer keeps it
  // alive between buttons.
  if (pic) return pic;
  auto p = std::make_shared<Picture>();
  p->AddDisc({0, 10}, 50, Color::White());
  p->AddPolygon({{-15, -8}, {15, -8}, {11, -24}, {-11, -24}}, Color::White());
  p->AddRect({0, -28}, {22, 6}, 3, Color(0.75f, 0.75f, 0.75f, 1));
  p->AddRect({0, -35}, {16, 5}, 2.5f, Color(0.75f, 0.75f, 0.75f, 1));
  // Rays.
  for (int k = -2; k <= 2; ++k) {
    // The five rays fan out evenly around straight up: k = -2 gives 18 degrees, k = 0 gives 90 and
    // k = 2 gives 162.
    float a = 90.f + k * 36.f;
    float r = a * 3.14159265f / 180.f;
    Vec2 dir{std::cos(r), std::sin(r)};
    p->AddLine(Vec2(0, 10) + dir * 34, Vec2(0, 10) + dir * 44, 5, Color::White());
  }
  // The shine on the glass.
  p->AddArc({0, 10}, 32, 5, 110, 60, Color(1, 1, 1, 0.55f));
  pic = p;
  return pic;
}

}  // namespace

HintButton::HintButton(std::string name) : Node(std::move(name)) {}

void HintButton::Awake() {
  // A second call keeps the nodes already built. Setup, SetHints, ShowsPlus and CountText use
  // these nodes without a null check, so Awake must have run before them.
  if (visual) return;
  visual = AddChild<Node>("Visual");
  border = visual->AddChild<Shape>("Border", ShapeDesc::Circle(kSize + 16), Color::White());
  bkgImage = visual->AddChild<Shape>("Bkg", ShapeDesc::Circle(kSize), Color(0.2f, 0.25f, 0.33f, 1));
  hintIcon = visual->AddChild<Sprite>("HintIcon", BulbPicture());
  hintIcon->color = Color(1, 0.85f, 0.35f, 1);
  hintIcon->localPosition = {0, 12, 0};
  textLabel = visual->AddChild<Label>("Count", "", 36);
  textLabel->bold = true;
  textLabel->localPosition = {0, -44, 0};
  addIcon = visual->AddChild<Node>("AddIcon");
  addIcon->localPosition = {kSize * 0.36f, -kSize * 0.36f, 0};
  addIcon->AddChild<Shape>("AddBkg", ShapeDesc::Circle(56), Color(0.9f, 0.2f, 0.3f, 1));
  _plusH = addIcon->AddChild<Shape>("PlusH", ShapeDesc::RoundedRect({30, 8}, 4), Color::White());
  _plusV = addIcon->AddChild<Shape>("PlusV", ShapeDesc::RoundedRect({8, 30}, 4), Color::White());
  addIcon->SetActive(false);
  button = AddChild<Button>("Button");
  // The touch radius is 150 * 0.5 + 8 = 83, the same as the radius of the border circle (166
  // across), so a tap on the frame counts too.
  button->SetCircle(kSize * 0.5f + 8);

  animator = AddChild<Animator>("Animator");
  // The plain look has to undo whatever the highlight leaves behind, since that can be cut off in
  // mid swell, tilt or flash. The colour is read on entry, so it is the one from the latest Setup.
  animator->AddState(OrgState, 0.1f, [this] {
    tween::ScaleTo(visual, 1.f, 0.1f);
    visual->localRotation = 0;
    border->color = _borderColor;
  });
  animator->AddState(
      HighlightState, kHighlightLength,
      [this] {
        // A heartbeat: two quick swells and a wiggle, the frame flashing white.
        auto seq = tween::NewSequence(visual);
        seq->Append(tween::ScaleTo(visual, 1.14f, 0.15f));
        seq->Append(tween::ScaleTo(visual, 1.f, 0.15f));
        seq->Append(tween::ScaleTo(visual, 1.1f, 0.12f));
        seq->Append(tween::ScaleTo(visual, 1.f, 0.18f));
        seq->Append(tween::RotateTo(visual, 8, 0.1f));
        seq->Append(tween::RotateTo(visual, -8, 0.1f));
        seq->Append(tween::RotateTo(visual, 0, 0.1f));
        // The steps above take 0.15 + 0.15 + 0.12 + 0.18 + 3 * 0.1 = 0.9 s, and the rest of the
        // 1.2 s pulse is a pause of 0.3 s. If a step's time changes, the 0.9 must change with it.
        seq->AppendInterval(kHighlightLength - 0.9f);
        seq->SetLoops(-1);
        // The flash takes 0.6 s to white and 0.6 s back, so it keeps step with the 1.2 s
        // heartbeat.
        tween::To(border, &Shape::color, Color::White(), kHighlightLength * 0.5f)
            ->SetLoops(-1, LoopType::Yoyo);
      },
      true);
  animator->SetDefaultState(OrgState);
}

void HintButton::Setup(Color bkgColor, Color borderColor, Color textColor) {
  // Kept for the plain state, which puts the frame back to this colour after a flash.
  _borderColor = borderColor;
  border->color = borderColor;
  bkgImage->color = bkgColor;
  textLabel->color = textColor;
  _plusH->color = textColor;
  _plusV->color = textColor;
}

void HintButton::SetHints(int hints) {
  // Only an exact zero brings up the plus. The count and the plus are never shown together, and
  // the text is cleared as well, so CountText keeps no old number.
  textLabel->text = hints != 0 ? Format("x {0}", hints) : std::string();
  textLabel->SetActive(hints != 0);
  addIcon->SetActive(hints == 0);
}

bool HintButton::ShowsPlus() const {
  return addIcon->ActiveSelf();
}

const std::string& HintButton::CountText() const {
  return textLabel->text;
}

}  // namespace zk
