// The crack that runs over the board when the sword strikes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "services/sfx_on_off_controller.h"

namespace zk {

class Animator;
class Sprite;

// States "CrackLine_Org" (no crack), "CrackLine_Show" (it splits open, calling
// WillFinishAnimation shortly before its end), "CrackLine_Static" (open). Centred on the
// strike point; drawn over the laid pieces and under the figures.
class CrackLine : public Node, public AudioSourceOwner {
 public:
  static constexpr float kShowLength = 0.5f;
  static constexpr float kWillFinishAt = 0.4f;

  explicit CrackLine(std::string name = "CrackLine");

  Event<> WillFinish;
  Sprite* icon = nullptr;
  Animator* animator = nullptr;
  std::unique_ptr<AudioSource> audioSource;

  void Show(Color color);
  void ForceShow(Color color);
  void Reset();
  // From the show animation: raises WillFinish when it has listeners.
  void WillFinishAnimation();
  // For the screen's sound switch.
  void CollectAudioSources(std::vector<AudioSource*>& out) override {
    out.push_back(audioSource.get());
  }
};

}  // namespace zk
