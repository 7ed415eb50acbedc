// Haptic feedback for the game's moments, obeying the haptics switch of the player record.
#pragma once

#include "platform/core/event.h"
#include "platform/scene/node.h"
#include "platform/services/haptics.h"

namespace zk {

// Feedback by moment: a piece tapped → LightImpact, picked up → RigidImpact, dropped on the
// board or a hint piece dropped → Success, a settings switch tapped → Selection, the sword
// sticking into a demon → HeavyImpact.
class VibrationManager : public Node {
 public:
  // The first manager created; a later one works but is not shared.
  static inline VibrationManager* Manager = nullptr;

  VibrationManager();
  ~VibrationManager() override;

  // The haptics switch as last read (off until Manage reads it).
  bool isOn = false;

  // Reads the switch and follows its changes until the manager is deactivated. The start-up
  // routine calls it once; calling it again only reads the switch again.
  void Manage();
  // Plays `type` on the platform's haptics (a game controller's rumble, else a debug log
  // line) when the switch is on; nothing when it is off. There is no plain-vibration
  // fallback on this platform, so the flag has no effect.
  void Haptic(HapticKind type, bool defaultToRegularVibrate = false);

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ReadSwitch(bool fallback);
  Subscription _switch;
};

}  // namespace zk
