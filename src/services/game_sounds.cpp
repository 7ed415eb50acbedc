// Recipes of the sound effects of the services and the screens: the circle's opening, the
// button click and the remark's voice.
#include "services/game_sounds.h"

#include <array>
#include <string>
#include <utility>

#include "platform/audio/synth.h"
#include "services/sound_levels.h"

namespace zk {
namespace {

using synth::Filter;
using synth::NoiseOf;
using synth::Samples;
using synth::ToneOf;
using synth::ToneParams;
using synth::Wave;

}  // namespace

AudioClipRef GameSounds::TransitionOpen() {
  // The static local is built on the first call and the same clip is returned from then on, so the
  // synthesis cost is paid once.
  static const AudioClipRef clip = [] {
    Samples s = synth::Noise(
        NoiseOf(0.5f, 0.7f, {0.25f, 0.2f, 0.6f, 0.25f}, Filter::BandPass, 350, 3200, 1.4f, 23));
    // The sine glide is mixed into the noise buffer before FinishEffect, so both layers are
    // finished as one effect.
    synth::MixInto(
        s, synth::Tone(ToneOf(Wave::Sine, 300, 620, 0.5f, 0.25f, {0.2f, 0.2f, 0.6f, 0.25f})));
    return SoundLevels::FinishEffect("TransitionOpen", std::move(s), SoundLevels::Soft);
  }();
  return clip;
}

AudioClipRef GameSounds::ButtonClick() {
  static const AudioClipRef clip = [] {
    Samples s =
        synth::Tone(ToneOf(Wave::Sine, 1800, 1100, 0.015f, 0.8f, {0.0005f, 0.015f, 0, 0.01f}));
    synth::MixInto(s, synth::Noise(NoiseOf(0.008f, 0.3f, {0.0005f, 0.008f, 0, 0.005f},
                                           Filter::HighPass, 4000, 0, 0.707f, 29)));
    return SoundLevels::FinishEffect("ButtonClick", std::move(s), SoundLevels::Soft);
  }();
  return clip;
}

// The first call, whatever its index, synthesizes the whole set; later calls only pick from it.
AudioClipRef GameSounds::VoiceBlip(int index) {
  static const std::array<AudioClipRef, VoiceBlipCount> clips = [] {
    // A pentatonic handful around the mascot's speaking pitch.
    constexpr std::array<float, VoiceBlipCount> kPitches = {523, 587, 659, 784, 880, 698};
    std::array<AudioClipRef, VoiceBlipCount> out;
    for (int i = 0; i < VoiceBlipCount; ++i) {
      const float f = kPitches[static_cast<std::size_t>(i)];
      // Each blip glides up by 4 percent, for example from 523 to about 544.
      ToneParams voice =
          ToneOf(Wave::Square, f, f * 1.04f, 0.045f, 0.5f, {0.003f, 0.03f, 0.5f, 0.025f});
      voice.duty = 0.3f;
      Samples s = synth::Tone(voice);
      // Filters the square wave before FinishEffect takes the samples over by move; s is not to be
      // used after that.
      synth::ApplyFilter(s, Filter::LowPass, 2400);
      out[static_cast<std::size_t>(i)] = SoundLevels::FinishEffect(
          "VoiceBlip" + std::to_string(i), std::move(s), SoundLevels::Voice);
    }
    return out;
  }();
  // The remainder of a negative index is negative in C++, so the count is added and the remainder
  // taken again: with 6 blips, -1 gives 5 and 7 gives 1.
  const int n = ((index % VoiceBlipCount) + VoiceBlipCount) % VoiceBlipCount;
  return clips[static_cast<std::size_t>(n)];
}

// Each step calls a getter for its side effect of filling the static clip and drops the result, so
// later plays find the sound ready.
void GameSounds::AddWarmup(WarmupSounds& sounds) {
  sounds.Add([] { TransitionOpen(); });
  sounds.Add([] { ButtonClick(); });
  sounds.Add([] {
    for (int i = 0; i < VoiceBlipCount; ++i) VoiceBlip(i);
  });
}

}  // namespace zk
