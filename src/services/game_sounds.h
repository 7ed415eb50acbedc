// The game's sound effects, synthesised in code on first use and then shared.
#pragma once

#include "platform/audio/audio.h"

namespace zk {

// Every function returns the same clip on every call (built on the first). Clips are mono,
// short, at the loudness of their kind (SoundLevels), peak at most 0.8, and start and end at
// silence.
struct GameSounds {
  static AudioClipRef Drag();            // a piece picked up: a soft rising pop
  static AudioClipRef Drop();            // a piece laid on the board: a wooden knock
  static AudioClipRef DropOut();         // a piece flying back to its slot: a falling swish
  static AudioClipRef Appear();          // a character appearing: a bright bloop
  static AudioClipRef Damage();          // a demon losing a life: a thud with a crunch
  static AudioClipRef SwordHit();        // the sword striking: a ringing clang
  static AudioClipRef ShieldHit();       // a blow on a shield: a dull clank
  static AudioClipRef SlotShow();        // a tray slot showing its piece: a small blip
  static AudioClipRef TransitionOpen();  // the circle transition opening: a rising whoosh
  static AudioClipRef ButtonClick();     // a button tapped: a short tick

  // The mascot's voice while its text is revealed: a few blips of different pitch, so a
  // reveal that cycles through them sounds like chatter.
  static constexpr int VoiceBlipCount = 6;
  // `index` is taken modulo VoiceBlipCount (negative values too).
  static AudioClipRef VoiceBlip(int index);
};

}  // namespace zk
