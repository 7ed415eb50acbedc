// The haptics switch and the hand-over of feedback to the platform's haptics.
#include "services/vibration_manager.h"

#include "progress/player_info_controller.h"

namespace zk {

VibrationManager::VibrationManager() : Node("VibrationManager") {
  if (!Manager) Manager = this;
}

VibrationManager::~VibrationManager() {
  if (Manager == this) Manager = nullptr;
  PlayerInfoController::OnChangeVibration.Unsubscribe(_token);
}

void VibrationManager::ReadSwitch(bool fallback) {
  PlayerInfoController* player = PlayerInfoController::Controller;
  isOn = player ? player->HasVibration() : fallback;
}

void VibrationManager::Manage() {
  if (_token == 0) {
    // The record is the truth: the event's value is only used when there is no record.
    _token = PlayerInfoController::OnChangeVibration.Subscribe([this](bool on) { ReadSwitch(on); });
  }
  ReadSwitch(isOn);
}

void VibrationManager::Haptic(HapticKind type, bool /*defaultToRegularVibrate*/) {
  if (!isOn) return;
  Haptics::Shared().Play(type);
}

void VibrationManager::OnDisable() {
  PlayerInfoController::OnChangeVibration.Unsubscribe(_token);
  _token = 0;
}

void VibrationManager::OnDestroy() {
  OnDisable();
}

}  // namespace zk
