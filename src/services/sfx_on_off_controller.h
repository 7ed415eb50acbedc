// The sound switch on an object: enables or disables the object's sound-effect players.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/scene/node.h"

namespace zk {

// A node holding sound-effect players implements this so that a switcher on its object
// finds them.
class AudioSourceOwner {
 public:
  virtual ~AudioSourceOwner() = default;
  virtual void CollectAudioSources(std::vector<AudioSource*>& out) = 0;
};

// One sound-effect player as a node of an object (its click, its thud...).
class SoundEffectPlayer : public Node, public AudioSourceOwner {
 public:
  explicit SoundEffectPlayer(std::string name = "SoundEffectPlayer") : Node(std::move(name)) {}
  AudioSource source;
  void CollectAudioSources(std::vector<AudioSource*>& out) override { out.push_back(&source); }
};

// Put it on an object (as a child of the object's node). When it starts it listens to the
// record's sound switch, finds every sound-effect player of the object (the parent and all
// its descendants that are AudioSourceOwners) and enables them when the switch is on,
// disables them when it is off. While deactivated it does not listen; on coming back it
// listens again and catches up with the switch.
class SFXOnOffController : public Node {
 public:
  SFXOnOffController() : Node("SFXOnOffController") {}
  ~SFXOnOffController() override;

  // The object's players, as last found.
  std::vector<AudioSource*> audioSources;

  // Enables (true) or disables every player of the object. The players are looked up again
  // first, so one destroyed since is never touched and one added since is included.
  void ActivateAudioSource(bool on);
  // Listener of the record's sound switch.
  void HandleSettingsDidChange(bool isOn);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static bool SoundSwitchOn();
  void Listen();
  void CollectSources();
  Subscription _switch;
};

}  // namespace zk
