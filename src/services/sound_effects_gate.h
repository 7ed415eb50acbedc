// The sound-effects switch for the whole game: one gate on the mixer's effect and voice buses.
#pragma once

#include "platform/core/event.h"
#include "platform/scene/node.h"

namespace zk {

class AudioMixer;

// Lives with the persistent objects. It opens or closes the mixer's effect and voice buses to
// match the record's "sfx" switch, so every effect player of every screen (pieces, characters,
// sword, crack, voices, buttons, the transition) obeys it, including players made after the
// switch changed. A switch change applies at once (the record's OnChangeSfx); a record that
// is loaded or reset (a cloud merge, delete-all) is caught within the frame.
class SoundEffectsGate : public Node {
 public:
  SoundEffectsGate() : Node("SoundEffectsGate") {}

  // The mixer it drives (default: the current host's).
  AudioMixer* mixer = nullptr;

  void Apply(bool sfxOn);

 protected:
  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void ApplyRecord();
  Subscription _sfxSwitch;
};

}  // namespace zk
