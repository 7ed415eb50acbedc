// The sound clips the board figures and their items play.
#pragma once

#include "platform/audio.h"

namespace zk {

struct CharacterSounds {
  AudioClipRef damage;      // a demon dies
  AudioClipRef swordHit;    // a hit on a figure with fewer than two items
  AudioClipRef shieldHit;   // a hit on a figure with two or more items
  AudioClipRef appear;      // a demon appears or comes back to life
  AudioClipRef swordBack;   // a sword returns to its demon
  AudioClipRef shieldBack;  // a shield returns to its demon

  // Built once, on first use.
  static const CharacterSounds& Get();
};

}  // namespace zk
