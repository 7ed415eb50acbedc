// How loud each kind of the game's sounds is made: the music a steady bed, effects and the
// mascot's voice clearly above it.
#pragma once

#include <string>
#include <utility>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace zk {

// Targets in dB of synth::Loudness. A song is measured over its whole loop; an effect over
// its loudest EffectWindow, so short blips count as softer, as they sound. An effect never
// peaks above EffectPeak: a clip with a sharp attack may stay below its target.
struct SoundLevels {
  static constexpr float EffectWindow = 0.1f;
  static constexpr float EffectPeak = 0.8f;
  static constexpr float MusicPeak = 0.85f;

  static constexpr float Music = -20;   // both songs, so every screen sounds as loud
  static constexpr float Accent = -10;  // the sword's strike
  static constexpr float Effect = -11;  // drops, hits, appearances, chimes
  static constexpr float Voice = -12;   // the mascot's chatter
  static constexpr float Soft = -15;    // pick-ups, slots, clicks, whooshes, the crack

  // Brings a finished effect to `level`.
  static void LevelEffect(synth::Samples& samples, float level) {
    synth::NormalizeLoudness(samples, level, EffectWindow, EffectPeak);
  }
  // The clip of a finished effect: brought to `level`, its last `fadeSeconds` faded so it ends
  // at silence.
  static AudioClipRef FinishEffect(std::string name, synth::Samples samples, float level,
                                   float fadeSeconds = 0.004f) {
    LevelEffect(samples, level);
    synth::FadeOut(samples, fadeSeconds);
    return MakeClip(std::move(name), std::move(samples));
  }
};

}  // namespace zk
