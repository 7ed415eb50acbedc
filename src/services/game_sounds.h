// The sound effects of the services and the screens (the circle, buttons, the remark's voice),
// synthesised in code on first use and then shared. The board's and the figures' effects live
// with them (BoardSounds, CharacterSounds).
#pragma once

#include "platform/audio/audio.h"
#include "services/warmup_sounds.h"

namespace zk {

// Every function returns the same clip on every call (built on the first). Clips are mono,
// short, at the loudness of their kind (SoundLevels), peak at most 0.8, and start and end at
// silence.
struct GameSounds {
  static AudioClipRef TransitionOpen();  // the circle transition opening: a rising whoosh
  static AudioClipRef ButtonClick();     // a button tapped: a short tick

  // The mascot's voice while its text is revealed: a few blips of different pitch, so a
  // reveal that cycles through them sounds like chatter.
  static constexpr int VoiceBlipCount = 6;
  // `index` is taken modulo VoiceBlipCount (negative values too).
  static AudioClipRef VoiceBlip(int index);

  // Adds the effects above to the launch's warm-up, the circle's opening first.
  static void AddWarmup(WarmupSounds& sounds);
};

}  // namespace zk
