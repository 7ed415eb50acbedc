// The board figures' sound effects, synthesised in code on first use and then shared.
#pragma once

#include "platform/audio/audio.h"
#include "services/warmup_sounds.h"

namespace zk {

// Every function returns the same clip on every call (built on the first), at the loudness of
// its kind (SoundLevels), starting and ending at silence.
struct CharacterSounds {
  static AudioClipRef Appear();     // a character appearing: a bright bloop
  static AudioClipRef Damage();     // a demon losing a life: a thud with a crunch
  static AudioClipRef SwordHit();   // the sword striking: a ringing clang
  static AudioClipRef ShieldHit();  // a blow on a shield: a dull clank
  // Adds the effects above and the completion effects' (CompletionSounds) to the launch's
  // warm-up, in the order they are first played.
  static void AddWarmup(WarmupSounds& sounds);
};

}  // namespace zk
