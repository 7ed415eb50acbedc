// AnimatedScrollContent: the content of a map page that unfolds when its page is reached and
// folds away when the player moves on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"

namespace zk {

class Animator;
class CanvasGroup;

// Put what unfolds under `content`. Hidden at creation: `content` is inactive while folded,
// so nothing on it takes a press.
class AnimatedScrollContent : public Node {
 public:
  static constexpr const char* ShowTrigger = "Show";
  static constexpr const char* HideTrigger = "Hide";
  static constexpr float kHideWait = 0.15f;
  static constexpr float kShowSeconds = 0.3f;
  static constexpr float kHideSeconds = 0.2f;

  explicit AnimatedScrollContent(std::string name = "AnimatedScrollContent");

  CanvasGroup* content = nullptr;
  std::vector<Animator*> animators;
  std::unique_ptr<AudioSource> audioSource;
  AudioClipRef expandClip;
  bool isHide = true;

  // Only when folded: unfold with the expand sound / without it.
  void Show();
  void QuickShow();
  // Only when unfolded: fold after 0.15 s / at once.
  void Hide();
  void QuickHide();
  void PlayExpandSFX();
  bool HidePending() const { return _pendingHide != 0; }

 private:
  void Unfold();
  void FireAll(const char* trigger);
  Routine HideLater(float wait);

  RoutineHandle _pendingHide = 0;
};

}  // namespace zk
