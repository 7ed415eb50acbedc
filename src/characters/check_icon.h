// The check badge that can mark a solved level.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "services/sfx_on_off_controller.h"

namespace zk {

class Animator;
class Sprite;

// States "CheckIcon_Org" (hidden) and "CheckIcon_Show" (pops in, calling WillFinishAnimation
// shortly before its end, then stays).
class CheckIcon : public Node, public AudioSourceOwner {
 public:
  static constexpr float kShowLength = 0.6f;
  static constexpr float kWillFinishAt = 0.5f;

  explicit CheckIcon(std::string name = "CheckIcon");

  Event<> WillFinish;
  Sprite* icon = nullptr;
  Animator* animator = nullptr;
  std::unique_ptr<AudioSource> audioSource;

  // At once, without sound.
  void Show(Color color);
  // After `delay` seconds, with the check sound. A Reset before then cancels it.
  void Show(Color color, float delay);
  void Reset();
  // From the show animation: raises WillFinish when it has listeners.
  void WillFinishAnimation();
  // For the screen's sound switch.
  void CollectAudioSources(std::vector<AudioSource*>& out) override {
    out.push_back(audioSource.get());
  }

 private:
  Routine ShowLater(float delay);
  RoutineHandle _pending = 0;
};

}  // namespace zk
