// WarningCanvas: a short notice over the board (not modal), shown and hidden by animation.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/draw/canvas.h"
#include "platform/scene/animator.h"
#include "services/overlay_style.h"

namespace zk {

class WarningCanvas : public Canvas {
 public:
  static constexpr const char* ShowState = "WarningCanvas_Show";
  static constexpr const char* HideState = "WarningCanvas_Hide";
  static constexpr float RemoveDelay = 0.5f;

  explicit WarningCanvas(std::string name = "WarningCanvas");

  Animator* animator = nullptr;
  Label* textLabel = nullptr;

  void Show(const std::string& message);
  // Plays the hide state and removes the panel 0.5 s later (once).
  void Hide();
  bool IsHiding() const { return _isHiding; }

  // Raised when the panel is removed (its holder forgets it then).
  Event<> OnRemoved;
  void OnDestroy() override { OnRemoved.Raise(); }

  void Awake() override;
  void Start() override;

 private:
  overlay::PanelArt _panel;
  CanvasGroup* _group = nullptr;
  Node* _content = nullptr;
  bool _isHiding = false;
};

// The slide-and-fade states shared by the warning and the mascot's remark.
void AddSlideStates(Animator& animator, CanvasGroup& group, Node& content, float restY);

}  // namespace zk
