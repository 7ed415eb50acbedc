// Zirka's voice: short synthesised syllables ("voices") and little throat sounds for
// punctuation ("punctuations"), the chatter of a small creature while her text is revealed.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "services/warmup_sounds.h"

namespace zk {

struct ZirkaVoice {
  // Every call returns the same clips (built on the first). Voices are syllables of 70 to
  // 120 ms: a consonant tick, then a vowel sung through two vocal resonances with a little
  // pitch bend, so a stream of them sounds like babble rather than beeps. Punctuations are
  // lower and a little longer: a questioning "hm?", a content "mm", a short "uh".
  static const std::vector<AudioClipRef>& Voices();
  static const std::vector<AudioClipRef>& Punctuations();
  // Adds both sets to the launch's warm-up (the first start opens on the mascot's lines).
  static void AddWarmup(WarmupSounds& sounds);
};

}  // namespace zk
