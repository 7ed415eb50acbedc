// WarningCanvas: the notice's layout and its show and hide states.
#include "services/warning_canvas.h"

#include <algorithm>
#include <utility>

#include "platform/scene/tween.h"

namespace zk {
namespace {
// Builds a notice that slides and fades in over the board, fits its panel to the message and
// removes itself after hiding. Awake has to run before Start and Show, because it creates the
// panel, label and animator they use. The motion lives in AddSlideStates, which works on whatever
// group and content node it is given.
constexpr float kWidth = 920;
constexpr float kTextWidth = 800;
constexpr float kTextSize = 46;
}  // namespace

void AddSlideStates(Animator& animator, CanvasGroup& group, Node& content, float restY) {
  // The states keep these raw pointers, so both nodes must live as long as the animator can play
  // them.
  CanvasGroup* g = &group;
  Node* c = &content;
  animator.AddState(WarningCanvas::ShowState, 0.35f, [g, c, restY] {
    tween::To<float>(
        g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1.f, 0.25f)
        ->SetFrom(0.f);
    tween::MoveYTo(c, restY, 0.35f)->SetFrom(restY - 80).SetEase(Ease::OutBack);
  });
  animator.AddState(WarningCanvas::HideState, 0.3f, [g, c, restY] {
    tween::To<float>(
        g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0.f, 0.3f)
        ->SetEase(Ease::InQuad);
    tween::MoveYTo(c, restY - 60, 0.3f)->SetEase(Ease::InQuad);
  });
}

WarningCanvas::WarningCanvas(std::string name) : Canvas(std::move(name), overlay::PanelSortOrder) {}

void WarningCanvas::Awake() {
  _group = AddChild<CanvasGroup>("Group");
  _content = _group->AddChild<Node>("Content");
  // Over the board, below its centre: clear of the tray and of the top bar.
  const float restY = -overlay::CanvasSize().y * 0.5f + 620;
  _content->localPosition = {0, restY, 0};
  _panel = overlay::AddPanel(*_content, "Art", {kWidth, 150}, 40);
  textLabel = _content->AddChild<Label>("Text", "", kTextSize);
  textLabel->maxWidth = kTextWidth;
  animator = AddChild<Animator>("Animator");
  AddSlideStates(*animator, *_group, *_content, restY);
}

void WarningCanvas::Start() {
  _panel.SetColors(overlay::DarkColor().WithAlpha(0.95f), overlay::TitleColor);
  textLabel->color = Color::White();
}

void WarningCanvas::Show(const std::string& message) {
  _isHiding = false;
  textLabel->text = message;
  // Measured after the text is set: a label 60 high stays at the 150 minimum, one 120 high gives
  // 190.
  const float h = std::max(150.f, textLabel->Size().y + 70);
  _panel.SetSize({kWidth, h});
  animator->Play(ShowState);
}

void WarningCanvas::Hide() {
  if (_isHiding) return;
  _isHiding = true;
  animator->Play(HideState);
  // The 0.5 s delay outlasts the 0.3 s hide state, so the fade finishes before the node goes.
  Destroy(RemoveDelay);
}

}  // namespace zk
