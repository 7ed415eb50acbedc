// RateAlertCanvas: layout, colours and the three actions.
#include "services/rate_alert_canvas.h"

#include <cmath>
#include <utility>
#include <vector>

#include "localization/localization_manager.h"
#include "platform/input/back_key.h"
#include "platform/ui/focus_group.h"
#include "services/alert_canvas.h"

namespace zk {
namespace {
// Builds the rate prompt and turns its three buttons into a single answer. Awake creates the
// panel, labels, buttons and pop animation, so it must run before Show, which fills in the texts,
// wires the actions and plays the opening. Start only applies colours. A button click and the back
// key take the same path: the action runs, then Hide starts the closing animation and the delayed
// removal. The _isHiding flag ties these steps together, so nothing is answered once closing has
// begun.
constexpr float kPanelWidth = 900;
constexpr float kTextWidth = 780;
constexpr Vec2 kButton{600, 120};
}  // namespace

RateAlertCanvas::RateAlertCanvas(std::string name)
    : Canvas(std::move(name), overlay::PanelSortOrder) {}

void RateAlertCanvas::Awake() {
  // Raising the remind button's own click reuses the handler wired in Show, so the key both runs
  // the remind action and closes the prompt.
  _backKey = BackKeyTakers::Add([this] {
    if (_isHiding) return false;
    remindButton.button->OnClick.Raise();
    return true;
  });
  _group = AddChild<CanvasGroup>("Group");
  bkgButton = overlay::AddBackdrop(*_group).button;
  Node* panel = _group->AddChild<Node>("Panel");
  _panel = overlay::AddPanel(*panel, "Art", {kPanelWidth, 1000});
  bkgImage = _panel.fill;

  // Five stars over the title.
  auto stars = std::make_shared<Picture>();
  for (int i = 0; i < 5; ++i) {
    std::vector<Vec2> pts;
    for (int k = 0; k < 10; ++k) {
      // Ten points 36 degrees apart alternate between radius 44 and 19, starting at 90 degrees so
      // one tip points straight up.
      float r = k % 2 == 0 ? 44.f : 19.f, a = (90 + k * 36) * 3.14159265f / 180.f;
      // Centres the row on x = 0: i = 0 gives -220, i = 2 gives 0 and i = 4 gives 220.
      pts.push_back({(i - 2) * 110 + r * std::cos(a), r * std::sin(a)});
    }
    stars->AddPolygon(pts, overlay::TitleColor);
  }
  panel->AddChild<Sprite>("Stars", stars)->localPosition = {0, 390, 0};

  titleLabel = panel->AddChild<Label>("Title", "", 64);
  titleLabel->bold = true;
  titleLabel->maxWidth = kTextWidth;
  titleLabel->localPosition = {0, 280, 0};
  separator = overlay::AddSeparator(*panel, kTextWidth - 120, overlay::DefaultDarkSoft);
  separator->localPosition = {0, 215, 0};
  messageLabel = panel->AddChild<Label>("Message", "", 46);
  messageLabel->maxWidth = kTextWidth;
  messageLabel->localPosition = {0, 110, 0};
  rateButton = overlay::AddFramedButton(*panel, "RateButton", kButton, 50);
  // Button centres are 145 apart and each button is 120 high, which leaves a gap of 25.
  rateButton.button->localPosition = {0, -80, 0};
  remindButton = overlay::AddFramedButton(*panel, "RemindButton", kButton);
  remindButton.button->localPosition = {0, -225, 0};
  dismissButton = overlay::AddFramedButton(*panel, "DismissButton", kButton);
  dismissButton.button->localPosition = {0, -370, 0};
  AddChild<FocusGroup>()->SetPreferred(rateButton.button);

  animator = AddChild<Animator>("Animator");
  overlay::AddPopStates(*animator, *_group, *panel, AlertCanvas::ShowState, AlertCanvas::HideState);
}

void RateAlertCanvas::Start() {
  const Color dark = overlay::DarkColor(), soft = overlay::DarkSoftColor();
  _panel.SetColors(dark, soft);
  titleLabel->color = overlay::TitleColor;
  messageLabel->color = Color::White();
  separator->color = soft;
  dismissButton.SetColors(dark, soft, Color::White());
  rateButton.SetColors(soft, soft, overlay::TitleColor);
  remindButton.SetColors(soft, soft, Color::White());
}

void RateAlertCanvas::Show(Action rateAction, Action remindAction, Action dismissAction) {
  _isHiding = false;
  titleLabel->text = Localize("rate_title");
  messageLabel->text = Localize("rate_message");
  rateButton.label->text = Localize("rate_now");
  remindButton.label->text = Localize("rate_later");
  dismissButton.label->text = Localize("rate_never");
  auto wire = [this](overlay::FramedButton& b, Action action) {
    // Drops handlers from an earlier Show, which would otherwise run their old actions as well.
    b.button->OnClick.Clear();
    b.button->OnClick.Subscribe([this, action = std::move(action)] {
      if (_isHiding) return;  // one answer per prompt
      // An empty action is allowed; the button then just closes the prompt.
      if (action) action();
      Hide();
    });
  };
  wire(rateButton, std::move(rateAction));
  wire(remindButton, std::move(remindAction));
  wire(dismissButton, std::move(dismissAction));
  animator->Play(AlertCanvas::ShowState);
}

void RateAlertCanvas::Hide() {
  if (_isHiding) return;
  // Set before the animation so that clicks during the 0.5 s fade are ignored and removal is
  // scheduled once.
  _isHiding = true;
  animator->Play(AlertCanvas::HideState);
  Destroy(RemoveDelay);
}

}  // namespace zk
