// Keeping the mixer's effects channel in step with the sound-effects switch.
#include "services/sound_effects_gate.h"

#include "platform/audio/audio.h"
#include "platform/host/host.h"
#include "progress/player_info_controller.h"

namespace zk {

void SoundEffectsGate::Awake() {
  if (!mixer) {
    if (Host* host = Host::Current()) mixer = &host->Audio();
  }
  if (!_sfxSwitch.IsActive()) {
    _sfxSwitch =
        PlayerInfoController::OnChangeSfx.SubscribeScoped([this](bool isOn) { Apply(isOn); });
  }
  ApplyRecord();
}

void SoundEffectsGate::Update(float) {
  ApplyRecord();
}

void SoundEffectsGate::OnDestroy() {
  _sfxSwitch.Reset();
  // Effects play again once the game that switched them off is gone.
  if (mixer) {
    mixer->SetBusOpen(AudioBus::Effects, true);
    mixer->SetBusOpen(AudioBus::Voice, true);
  }
  mixer = nullptr;
}

void SoundEffectsGate::ApplyRecord() {
  if (PlayerInfoController* player = PlayerInfoController::Controller) Apply(player->HasSFX());
}

void SoundEffectsGate::Apply(bool sfxOn) {
  if (!mixer) return;
  // The mascot's voice is a sound effect too.
  mixer->SetBusOpen(AudioBus::Effects, sfxOn);
  mixer->SetBusOpen(AudioBus::Voice, sfxOn);
}

}  // namespace zk
