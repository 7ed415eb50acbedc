// The sound effects built ahead on a worker thread, from the lists the folders add to.
#include "app/sound_warmup.h"

#include <system_error>
#include <utility>

#include "board/board_sounds.h"
#include "characters/character_sounds.h"
#include "platform/core/log.h"
#include "screens/level_complete_controller.h"
#include "services/game_sounds.h"
#include "tutorial/zirka_voice.h"

namespace zk {

SoundWarmup::SoundWarmup(WarmupSounds sounds, std::string name)
    : Node(std::move(name)), _sounds(std::move(sounds)) {
  try {
    _worker = std::thread([this] {
      for (const auto& build : _sounds.builders) build();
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

WarmupSounds SoundWarmup::GameSoundsInOrder() {
  WarmupSounds sounds;
  GameSounds::AddWarmup(sounds);       // the circle's opening, buttons, the remark's voice
  ZirkaVoice::AddWarmup(sounds);       // the mascot's lines of the first start
  CharacterSounds::AddWarmup(sounds);  // the sword's strike, the figures
  BoardSounds::AddWarmup(sounds);
  LevelCompleteController::AddWarmup(sounds);
  return sounds;
}

void SoundWarmup::BuildAll() {
  for (const auto& build : GameSoundsInOrder().builders) build();
}

}  // namespace zk
