// RateAlertCanvas: the rate prompt with its rate, remind-later and dismiss buttons.
#pragma once

#include <functional>
#include <string>

#include "platform/draw/canvas.h"
#include "platform/scene/animator.h"
#include "services/overlay_style.h"

namespace zk {

class RateAlertCanvas : public Canvas {
 public:
  using Action = std::function<void()>;
  static constexpr float RemoveDelay = 0.5f;

  explicit RateAlertCanvas(std::string name = "RateAlertCanvas");

  Animator* animator = nullptr;
  Button* bkgButton = nullptr;
  Shape* bkgImage = nullptr;
  Label* titleLabel = nullptr;
  Label* messageLabel = nullptr;
  Shape* separator = nullptr;
  overlay::FramedButton rateButton;
  overlay::FramedButton remindButton;
  overlay::FramedButton dismissButton;

  // Texts come from the localized "rate_title", "rate_message", "rate_now", "rate_later" and
  // "rate_never". Each button runs its action, then closes the prompt.
  void Show(Action rateAction, Action remindAction, Action dismissAction);
  // As AlertCanvas::Hide: once, removed 0.5 s later.
  void Hide();
  bool IsHiding() const { return _isHiding; }

  void Awake() override;
  void Start() override;

 private:
  overlay::PanelArt _panel;
  CanvasGroup* _group = nullptr;
  bool _isHiding = false;
  Subscription _backKey;  // Escape answers "later"
};

}  // namespace zk
