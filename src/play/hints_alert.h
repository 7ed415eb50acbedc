// HintsAlert: the panel offered when the hint button is tapped with no hints left: a title,
// a separator, one offer button (watch a video for more hints) and a close button.
#pragma once

#include <functional>
#include <string>

#include "platform/draw/canvas.h"
#include "platform/scene/animator.h"
#include "services/overlay_style.h"

namespace zk {

class HintsAlert : public Canvas {
 public:
  static constexpr const char* ShowState = "AlertCanvas_Show";
  static constexpr const char* HideState = "AlertCanvas_Hide";
  static constexpr float RemoveDelay = 0.5f;  // seconds from Hide to removal

  explicit HintsAlert(std::string name = "HintsAlert");

  Animator* animator = nullptr;
  Label* titleLabel = nullptr;
  Shape* separator = nullptr;
  overlay::FramedButton offerButton;
  overlay::FramedButton closeButton;
  overlay::Backdrop backdrop;

  // Called by the offer button (the alert then closes).
  std::function<void()> onOffer;
  // Called once when the panel is removed (after Hide, or with its parent).
  std::function<void()> onRemoved;

  // Texts: the localized "hints_title", "hints_value" with `videoHints`, "default_close";
  // colours from the game controller. Plays "AlertCanvas_Show".
  void Show(int videoHints);
  // Plays "AlertCanvas_Hide" once and removes the panel 0.5 s later; a second call is ignored.
  void Hide();
  bool IsHiding() const { return _isHiding; }

  // Creates the alert under `parent` (the game controller's parent node) and shows it.
  static HintsAlert* Open(Node& parent, int videoHints, std::function<void()> onOffer);

  void Awake() override;
  void OnDestroy() override;

 private:
  overlay::PanelArt _panel;
  CanvasGroup* _group = nullptr;
  bool _isHiding = false;
  Subscription _backKey;  // Escape closes the panel
};

}  // namespace zk
