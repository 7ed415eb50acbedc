// AlertCanvas: texts, buttons, layout and the show and hide states.
#include "services/alert_canvas.h"

#include <algorithm>
#include <utility>

#include "platform/input/back_key.h"
#include "platform/ui/focus_group.h"

namespace zk {
namespace {

constexpr float kPanelWidth = 900;
constexpr float kTextWidth = 780;
constexpr float kTitleSize = 64;
constexpr float kMessageSize = 46;
constexpr float kPadding = 70;
constexpr float kGap = 40;
constexpr Vec2 kOneButton{480, 130};
constexpr Vec2 kTwoButton{370, 130};
constexpr float kButtonSpacing = 400;

// An empty string counts as missing, just like nullopt, so it takes neither a line nor a gap in
// Layout.
bool Present(const AlertCanvas::Text& t) {
  return t.has_value() && !t->empty();
}

}  // namespace

AlertCanvas::AlertCanvas(std::string name) : Canvas(std::move(name), overlay::PanelSortOrder) {}

// Builds the node tree with both button sets; each Show then only fills and toggles it. SetTexts
// dereferences the labels, buttons and focus group made here, so Awake has to run before any Show.
void AlertCanvas::Awake() {
  // Escape goes to the alert on top while it is up.
  _backKey = BackKeyTakers::Add([this] {
    // Declining while hiding keeps a press during the 0.5 s before removal from running the back
    // action again. Otherwise the key counts as taken even when Back finds no action.
    if (_isHiding) return false;
    Back();
    return true;
  });
  _group = AddChild<CanvasGroup>("Group");
  overlay::Backdrop backdrop = overlay::AddBackdrop(*_group);
  bkgButton = backdrop.button;

  Node* panel = _group->AddChild<Node>("Panel");
  _panel = overlay::AddPanel(*panel, "Art", {kPanelWidth, 500});
  bkgImage = _panel.fill;
  titleLabel = panel->AddChild<Label>("Title", "", kTitleSize);
  titleLabel->bold = true;
  titleLabel->maxWidth = kTextWidth;
  separator = overlay::AddSeparator(*panel, kTextWidth - 120, overlay::DefaultDarkSoft);
  messageLabel = panel->AddChild<Label>("Message", "", kMessageSize);
  messageLabel->maxWidth = kTextWidth;

  oneButtonContainer = panel->AddChild<Node>("OneButton");
  dismissButton = overlay::AddFramedButton(*oneButtonContainer, "DismissButton", kOneButton);
  twoButtonContainer = panel->AddChild<Node>("TwoButtons");
  leftButton = overlay::AddFramedButton(*twoButtonContainer, "LeftButton", kTwoButton);
  leftButton.button->localPosition.x = -kButtonSpacing * 0.5f;
  rightButton = overlay::AddFramedButton(*twoButtonContainer, "RightButton", kTwoButton);
  rightButton.button->localPosition.x = kButtonSpacing * 0.5f;
  _focus = AddChild<FocusGroup>();

  animator = AddChild<Animator>("Animator");
  overlay::AddPopStates(*animator, *_group, *panel, ShowState, HideState);
}

// Applies colours only and leaves texts, sizes and visibility to Show. The right and dismiss
// buttons, which SetTexts prefers for key focus, share one scheme.
void AlertCanvas::Start() {
  const Color dark = overlay::DarkColor(), soft = overlay::DarkSoftColor();
  _panel.SetColors(dark, soft);
  titleLabel->color = overlay::TitleColor;
  messageLabel->color = Color::White();
  separator->color = soft;
  dismissButton.SetColors(soft, soft, Color::White());
  rightButton.SetColors(soft, soft, Color::White());
  leftButton.SetColors(dark, soft, Color::White());
}

void AlertCanvas::SetTexts(const Text& title, const Text& message, bool twoButtons) {
  _isHiding = false;
  // Keys start on the answer that goes on (the right one of two).
  _focus->ClearFocus();
  _focus->SetPreferred(twoButtons ? rightButton.button : dismissButton.button);
  titleLabel->SetActive(Present(title));
  if (Present(title)) titleLabel->text = *title;
  messageLabel->SetActive(Present(message));
  if (Present(message)) messageLabel->text = *message;
  separator->SetActive(Present(title) && Present(message));
  oneButtonContainer->SetActive(!twoButtons);
  twoButtonContainer->SetActive(twoButtons);
  // Has to come last: Layout measures the labels' current text. A hidden label keeps its old text,
  // so Layout goes by the active flag and gives it zero height.
  Layout(twoButtons);
}

// Positions are relative to the panel's centre, y upwards. For a title 80 high, a message 120 high
// and one button, content is 130 + 120 + 40 + 160 = 450 and the height 590; y starts at 225, the
// title lands at 185, the message at 5 and the button at -160.
void AlertCanvas::Layout(bool twoButtons) {
  // Stack from the top: title, separator, message, buttons; the panel fits around them.
  const bool hasTitle = titleLabel->ActiveSelf(), hasMessage = messageLabel->ActiveSelf();
  const float titleH = hasTitle ? titleLabel->Size().y : 0;
  const float messageH = hasMessage ? messageLabel->Size().y : 0;
  const float buttonH = twoButtons ? kTwoButton.y : kOneButton.y;
  float content = buttonH;
  if (hasTitle) content += titleH + kGap;
  if (hasTitle && hasMessage) content += kGap;
  if (hasMessage) content += messageH + kGap;
  // The floor of 360 applies to short alerts: one 130 button alone needs 270, and a 46-high
  // message with it 356.
  const float height = std::max(360.f, content + kPadding * 2);
  _panel.SetSize({kPanelWidth, height});

  float y = height * 0.5f - kPadding;
  if (hasTitle) {
    titleLabel->localPosition = {0, y - titleH * 0.5f, 0};
    y -= titleH + kGap;
  }
  if (hasTitle && hasMessage) {
    separator->localPosition = {0, y + kGap * 0.5f, 0};
    y -= kGap;
  }
  if (hasMessage) {
    messageLabel->localPosition = {0, y - messageH * 0.5f, 0};
    y -= messageH + kGap;
  }
  // Any spare height (short texts) goes above the buttons so they sit at the bottom.
  const float buttonY = -height * 0.5f + kPadding + buttonH * 0.5f;
  oneButtonContainer->localPosition = {0, buttonY, 0};
  twoButtonContainer->localPosition = {0, buttonY, 0};
  if (!hasTitle && hasMessage) {
    // A lone message is centred in the space above the buttons.
    float top = height * 0.5f - kPadding, bottom = buttonY + buttonH * 0.5f + kGap;
    // For that 46-high message in a 360 panel, top is 110, bottom is -45 + 65 + 40 = 60, and the
    // centre becomes 85 instead of 87.
    messageLabel->localPosition.y = (top + bottom) * 0.5f;
  }
}

// The Subscription slot owns the handler, so storing a new one there drops the handler of an
// earlier Show, and the button runs just its latest action.
void AlertCanvas::SetAction(overlay::FramedButton& button, Subscription& click, Action action) {
  click = button.button->OnClick.SubscribeScoped(std::move(action));
}

void AlertCanvas::Show(Text title, Text message, const std::string& dismissTitle, Action action) {
  SetTexts(title, message, false);
  dismissButton.label->text = dismissTitle;
  // Copied before the next line moves the action away; taken afterwards, the back key could be
  // left with an empty function.
  _backAction = action;
  SetAction(dismissButton, _dismissClick, std::move(action));
  animator->Play(ShowState);
}

void AlertCanvas::Show(Text title, Text message, const std::string& dismissTitle) {
  Show(std::move(title), std::move(message), dismissTitle, [this] { Hide(); });
}

void AlertCanvas::Show(Text title, Text message, const std::string& leftTitle,
                       const std::string& rightTitle, Action onLeftAction, Action onRightAction) {
  SetTexts(title, message, true);
  leftButton.label->text = leftTitle;
  rightButton.label->text = rightTitle;
  SetAction(leftButton, _leftClick, std::move(onLeftAction));
  SetAction(rightButton, _rightClick, std::move(onRightAction));
  _backAction = nullptr;  // both answers mean something: the player picks one
  animator->Play(ShowState);
}

void AlertCanvas::Show(Text title, Text message, const std::string& leftTitle,
                       const std::string& rightTitle, Action onRightAction) {
  Show(
      std::move(title), std::move(message), leftTitle, rightTitle, [this] { Hide(); },
      [this, onRightAction = std::move(onRightAction)] {
        if (onRightAction) onRightAction();
        Hide();
      });
  // Must follow the call above, because the six-parameter Show resets _backAction to null.
  _backAction = [this] { Hide(); };  // the left button only closes
}

// _backAction stays null from the inner Show, so Escape closes nothing here. The left action has
// to call Hide itself if it should close the alert.
void AlertCanvas::ShowWithDismissRight(Text title, Text message, const std::string& leftTitle,
                                       const std::string& rightTitle, Action onLeftAction,
                                       Action onRightAction) {
  Show(std::move(title), std::move(message), leftTitle, rightTitle, std::move(onLeftAction),
       [this, onRightAction = std::move(onRightAction)] {
         if (onRightAction) onRightAction();
         Hide();
       });
}

void AlertCanvas::Back() {
  if (_backAction) {
    // A nested Show assigns to _backAction, which would destroy the stored function while it is
    // still executing; the local copy outlives the call.
    Action action = _backAction;  // the action may show the alert again
    action();
  }
}

void AlertCanvas::Hide() {
  // A second call neither restarts the hide animation nor schedules another removal, so a
  // right-button action may call Hide before its wrapper does.
  if (_isHiding) return;
  _isHiding = true;
  animator->Play(HideState);
  Destroy(RemoveDelay);
}

}  // namespace zk
