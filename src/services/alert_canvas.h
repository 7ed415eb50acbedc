// AlertCanvas: the modal alert with an optional title, an optional message and one or two
// buttons; it removes itself 0.5 s after it starts hiding.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/draw/canvas.h"
#include "platform/scene/animator.h"
#include "services/overlay_style.h"

namespace zk {

class FocusGroup;

class AlertCanvas : public Canvas {
 public:
  using Action = std::function<void()>;
  using Text = std::optional<std::string>;  // nullopt (or empty): the label is hidden

  static constexpr const char* ShowState = "AlertCanvas_Show";
  static constexpr const char* HideState = "AlertCanvas_Hide";
  static constexpr float RemoveDelay = 0.5f;  // seconds from Hide to removal

  explicit AlertCanvas(std::string name = "AlertCanvas");

  Animator* animator = nullptr;
  Button* bkgButton = nullptr;  // the dimmed background: takes the touches behind the alert
  Shape* bkgImage = nullptr;    // the panel's face
  Label* titleLabel = nullptr;
  Label* messageLabel = nullptr;
  Shape* separator = nullptr;
  Node* oneButtonContainer = nullptr;
  overlay::FramedButton dismissButton;
  Node* twoButtonContainer = nullptr;
  overlay::FramedButton leftButton;
  overlay::FramedButton rightButton;

  // One button labelled `dismissTitle` that runs `action` (and only that).
  void Show(Text title, Text message, const std::string& dismissTitle, Action action);
  // One button that hides the alert.
  void Show(Text title, Text message, const std::string& dismissTitle);
  // Two buttons, each running its own action only.
  void Show(Text title, Text message, const std::string& leftTitle, const std::string& rightTitle,
            Action onLeftAction, Action onRightAction);
  // Two buttons: the left one hides the alert; the right one runs its action, then hides.
  void Show(Text title, Text message, const std::string& leftTitle, const std::string& rightTitle,
            Action onRightAction);
  // Two buttons: the left one runs its action; the right one runs its action, then hides.
  void ShowWithDismissRight(Text title, Text message, const std::string& leftTitle,
                            const std::string& rightTitle, Action onLeftAction,
                            Action onRightAction);
  // Plays the hide state and removes the alert 0.5 s later; later calls do nothing.
  void Hide();

  bool IsHiding() const { return _isHiding; }

  // What Escape does while the alert is up: the one button's action, or the hiding left
  // button; an alert whose every button acts takes the key and waits for a tap.
  void Back();

  void Awake() override;
  void Start() override;

 private:
  void SetTexts(const Text& title, const Text& message, bool twoButtons);
  void SetAction(overlay::FramedButton& button, Subscription& click, Action action);
  void Layout(bool twoButtons);

  overlay::PanelArt _panel;
  CanvasGroup* _group = nullptr;
  Subscription _dismissClick, _leftClick, _rightClick;
  bool _isHiding = false;
  Action _backAction;
  Subscription _backKey;         // Escape goes to the alert on top
  FocusGroup* _focus = nullptr;  // the keys' focus over the alert's buttons
};

}  // namespace zk
