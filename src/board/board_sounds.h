// The board's and the tray's sound effects, synthesised in code on first use and then shared.
#pragma once

#include "platform/audio/audio.h"
#include "services/warmup_sounds.h"

namespace zk {

// Every function returns the same clip on every call (built on the first), at the loudness of
// its kind (SoundLevels), starting and ending at silence.
struct BoardSounds {
  static AudioClipRef Drag();      // a piece picked up: a soft rising pop
  static AudioClipRef Drop();      // a piece laid on the board: a wooden knock
  static AudioClipRef DropOut();   // a piece flying back to its slot: a falling swish
  static AudioClipRef SlotShow();  // a tray slot showing its piece: a small blip
  // Adds the effects above to the launch's warm-up, in the order they are first played.
  static void AddWarmup(WarmupSounds& sounds);
};

}  // namespace zk
