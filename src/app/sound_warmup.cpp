// The sound effects built ahead on a worker thread.
#include "app/sound_warmup.h"

#include <utility>

#include "characters/sword_fx.h"
#include "screens/level_complete_controller.h"
#include "services/game_sounds.h"
#include "tutorial/zirka_voice.h"

namespace zk {

SoundWarmup::SoundWarmup(std::string name) : Node(std::move(name)) {
  _worker = std::thread([this] {
    BuildAll();
    _done.store(true);
  });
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
