// The sound effects built ahead on a worker thread.
#include "app/sound_warmup.h"

#include <system_error>
#include <utility>

#include "characters/sword_fx.h"
#include "platform/core/log.h"
#include "screens/level_complete_controller.h"
#include "services/game_sounds.h"
#include "tutorial/zirka_voice.h"

namespace zk {

SoundWarmup::SoundWarmup(std::string name) : Node(std::move(name)) {
  try {
    _worker = std::thread([this] {
      BuildAll();
      _done.store(true);
    });
  } catch (const std::system_error&) {
    // No threads on this platform: each effect is built when first asked for.
    Log("SoundWarmup: no worker thread; effects are built when first played");
    _done.store(true);
  }
}

SoundWarmup::~SoundWarmup() {
  if (_worker.joinable()) _worker.join();
}

void SoundWarmup::BuildAll() {
  // The first screen's first: the transition, the mascot's voice, the sword.
  GameSounds::TransitionOpen();
  ZirkaVoice::Voices();
  ZirkaVoice::Punctuations();
  CompletionSounds::SwordFall();
  CompletionSounds::SwordImpact();
  CompletionSounds::Crack();
  CompletionSounds::Check();
  GameSounds::SwordHit();
  GameSounds::ButtonClick();
  GameSounds::SlotShow();
  GameSounds::Appear();
  GameSounds::Drag();
  GameSounds::Drop();
  GameSounds::DropOut();
  GameSounds::Damage();
  GameSounds::ShieldHit();
  for (int i = 0; i < GameSounds::VoiceBlipCount; ++i) GameSounds::VoiceBlip(i);
  LevelCompleteController::KillSound();
}

}  // namespace zk
