// LoadingCanvas: the modal loading overlay with its spinner and a line of text.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/draw/canvas.h"
#include "platform/scene/animator.h"
#include "services/overlay_style.h"

namespace zk {

class LoadingCanvas : public Canvas {
 public:
  static constexpr const char* ShowState = "LoadingCanvas_Show";
  static constexpr const char* HideState = "LoadingCanvas_Hide";
  // The spinner's own animator: triggers "Show" and "Hide".
  static constexpr const char* SpinnerShowTrigger = "Show";
  static constexpr const char* SpinnerHideTrigger = "Hide";

  explicit LoadingCanvas(std::string name = "LoadingCanvas");

  Animator* animator = nullptr;
  Animator* spinnerAnimator = nullptr;
  Node* spinner = nullptr;
  Label* textLabel = nullptr;
  Button* bkgButton = nullptr;

  void Show(const std::string& text);
  // Sets the text (a closing word such as "Done") and plays the hide states; the owner
  // removes the overlay.
  void Hide(const std::string& text);

  // Raised when the panel is removed (its holder forgets it then).
  Event<> OnRemoved;
  void OnDestroy() override { OnRemoved.Raise(); }

  void Awake() override;

 private:
  CanvasGroup* _group = nullptr;
  Node* _card = nullptr;
};

}  // namespace zk
