// The haptics switch and the hand-over of feedback to the platform's haptics.
#include "services/vibration_manager.h"

#include "progress/player_info_controller.h"

namespace zk {

VibrationManager::VibrationManager() : Node("VibrationManager") {
  if (!Manager) Manager = this;
}

VibrationManager::~VibrationManager() {
  if (Manager == this) Manager = nullptr;
}

void VibrationManager::ReadSwitch(bool fallback) {
  PlayerInfoController* player = PlayerInfoController::Controller;
  isOn = player ? player->HasVibration() : fallback;
}

void VibrationManager::Manage() {
  if (!_switch.IsActive()) {
    // The record is the truth: the event's value is only used when there is no record.
    _switch = PlayerInfoController::OnChangeVibration.SubscribeScoped(
        [this](bool on) { ReadSwitch(on); });
  }
  ReadSwitch(isOn);
}

void VibrationManager::Haptic(HapticKind type, bool /*defaultToRegularVibrate*/) {
  if (!isOn) return;
  Haptics::Shared().Play(type);
}

void VibrationManager::OnDisable() {
  _switch.Reset();
}

void VibrationManager::OnDestroy() {
  OnDisable();
}

}  // namespace zk
