// Recipes of the game's sound effects: tones, glides and filtered noise.
#include "services/game_sounds.h"

#include <array>
#include <string>
#include <utility>

#include "platform/audio/synth.h"
#include "services/sound_levels.h"

namespace zk {
namespace {

using synth::Envelope;
using synth::Filter;
using synth::NoiseOf;
using synth::Samples;
using synth::ToneOf;
using synth::ToneParams;
using synth::Wave;

// Brings the clip to its loudness, and fades the last 4 ms so it ends at silence.
AudioClipRef Finish(std::string name, Samples samples, float level) {
  // Levelling comes first, so the loudness is set on the unfaded samples and nothing rescales the
  // faded end afterwards.
  SoundLevels::LevelEffect(samples, level);
  synth::FadeOut(samples, 0.004f);
  return MakeClip(std::move(name), std::move(samples));
}

// Sines at inharmonic ratios, each fading on its own: metal.
Samples Ring(const std::vector<std::pair<float, float>>& partials, float duration) {
  // Starts empty and relies on MixInto to grow the buffer to the partials' length. The gains add
  // up, to 1.1 for SwordHit's four, and Finish sets the final level.
  Samples out;
  for (auto [frequency, gain] : partials) {
    synth::MixInto(out, synth::Tone(ToneOf(Wave::Sine, frequency, 0, duration, gain,
                                           {0.001f, duration, 0.0f, 0.02f})));
  }
  return out;
}

}  // namespace

// Like the other recipes, it synthesizes on the first call only: the lambda initializes a
// function-local static, which C++ does once even with several threads, and later calls return the
// same clip.
AudioClipRef GameSounds::Drag() {
  static const AudioClipRef clip = [] {
    Samples s =
        synth::Tone(ToneOf(Wave::Triangle, 380, 720, 0.05f, 0.8f, {0.003f, 0.04f, 0.3f, 0.04f}));
    synth::MixInto(s, synth::Noise(NoiseOf(0.02f, 0.15f, {0.001f, 0.02f, 0, 0.01f},
                                           Filter::BandPass, 2500, 0, 1.5f, 3)));
    return Finish("Drag", std::move(s), SoundLevels::Soft);
  }();
  return clip;
}

// Mirrors Drag by falling: the sine drops from 240 to 130 while the noise band moves from 900 to
// 500, and it is levelled as Effect rather than Soft.
AudioClipRef GameSounds::Drop() {
  static const AudioClipRef clip = [] {
    Samples s =
        synth::Tone(ToneOf(Wave::Sine, 240, 130, 0.06f, 0.9f, {0.001f, 0.06f, 0.2f, 0.05f}));
    synth::MixInto(s, synth::Noise(NoiseOf(0.025f, 0.4f, {0.001f, 0.025f, 0, 0.015f},
                                           Filter::BandPass, 900, 500, 2.0f, 5)));
    return Finish("Drop", std::move(s), SoundLevels::Effect);
  }();
  return clip;
}

AudioClipRef GameSounds::DropOut() {
  static const AudioClipRef clip = [] {
    // Noise leads here, at gain 0.7 against 0.35 for the tone, and both sweep downwards.
    Samples s = synth::Noise(
        NoiseOf(0.16f, 0.7f, {0.02f, 0.12f, 0.3f, 0.06f}, Filter::BandPass, 1800, 500, 1.2f, 9));
    synth::MixInto(
        s, synth::Tone(ToneOf(Wave::Triangle, 520, 240, 0.14f, 0.35f, {0.01f, 0.1f, 0.3f, 0.06f})));
    return Finish("DropOut", std::move(s), SoundLevels::Effect);
  }();
  return clip;
}

AudioClipRef GameSounds::Appear() {
  static const AudioClipRef clip = [] {
    Samples s =
        synth::Tone(ToneOf(Wave::Sine, 480, 1050, 0.1f, 0.8f, {0.004f, 0.08f, 0.4f, 0.08f}));
    // 1575 is 1.5 times 1050, a perfect fifth above the pitch the glide ends on.
    synth::MixInto(
        s, synth::Tone(ToneOf(Wave::Sine, 1575, 0, 0.05f, 0.2f, {0.002f, 0.12f, 0, 0.05f})), 0.05f);
    return Finish("Appear", std::move(s), SoundLevels::Effect);
  }();
  return clip;
}

AudioClipRef GameSounds::Damage() {
  static const AudioClipRef clip = [] {
    ToneParams body = ToneOf(Wave::Square, 190, 70, 0.1f, 0.6f, {0.001f, 0.08f, 0.3f, 0.06f});
    Samples s = synth::Tone(body);
    // Filters the square body alone, before the noise joins; after the mix it would also dull the
    // noise, whose own filter starts at 2500. The body starts at 190, so its fifth harmonic, 950,
    // already lies past the cutoff.
    synth::ApplyFilter(s, Filter::LowPass, 900);
    synth::MixInto(s, synth::Noise(NoiseOf(0.07f, 0.5f, {0.001f, 0.06f, 0.1f, 0.04f},
                                           Filter::LowPass, 2500, 600, 0.9f, 13)));
    return Finish("Damage", std::move(s), SoundLevels::Effect);
  }();
  return clip;
}

AudioClipRef GameSounds::SwordHit() {
  static const AudioClipRef clip = [] {
    // The upper partials stand at about 2.5, 4.29 and 6.48 times 523, away from whole-number
    // harmonics, which makes the ring sound like struck metal instead of a plain note.
    Samples s = Ring({{523, 0.5f}, {1307, 0.3f}, {2243, 0.2f}, {3391, 0.1f}}, 0.45f);
    synth::MixInto(s, synth::Noise(NoiseOf(0.02f, 0.8f, {0.0005f, 0.02f, 0, 0.02f},
                                           Filter::HighPass, 3000, 0, 0.707f, 17)));
    synth::MixInto(
        s, synth::Tone(ToneOf(Wave::Sine, 160, 60, 0.08f, 0.6f, {0.001f, 0.08f, 0.1f, 0.05f})));
    return Finish("SwordHit", std::move(s), SoundLevels::Effect);
  }();
  return clip;
}

AudioClipRef GameSounds::ShieldHit() {
  static const AudioClipRef clip = [] {
    // A lower base than SwordHit, one partial fewer and about half the length, 0.22 against 0.45
    // s, make a duller, shorter ring.
    Samples s = Ring({{330, 0.5f}, {871, 0.3f}, {1423, 0.12f}}, 0.22f);
    synth::MixInto(s, synth::Noise(NoiseOf(0.03f, 0.6f, {0.0005f, 0.03f, 0, 0.02f},
                                           Filter::BandPass, 1200, 700, 1.5f, 19)));
    return Finish("ShieldHit", std::move(s), SoundLevels::Effect);
  }();
  return clip;
}

AudioClipRef GameSounds::SlotShow() {
  static const AudioClipRef clip = [] {
    Samples s =
        synth::Tone(ToneOf(Wave::Triangle, 660, 880, 0.04f, 0.7f, {0.002f, 0.03f, 0.4f, 0.04f}));
    return Finish("SlotShow", std::move(s), SoundLevels::Soft);
  }();
  return clip;
}

AudioClipRef GameSounds::TransitionOpen() {
  static const AudioClipRef clip = [] {
    // Band and tone climb together, the noise from 350 to 3200 and the sine just over an octave,
    // from 300 to 620.
    Samples s = synth::Noise(
        NoiseOf(0.5f, 0.7f, {0.25f, 0.2f, 0.6f, 0.25f}, Filter::BandPass, 350, 3200, 1.4f, 23));
    synth::MixInto(
        s, synth::Tone(ToneOf(Wave::Sine, 300, 620, 0.5f, 0.25f, {0.2f, 0.2f, 0.6f, 0.25f})));
    return Finish("TransitionOpen", std::move(s), SoundLevels::Soft);
  }();
  return clip;
}

AudioClipRef GameSounds::ButtonClick() {
  static const AudioClipRef clip = [] {
    Samples s =
        synth::Tone(ToneOf(Wave::Sine, 1800, 1100, 0.015f, 0.8f, {0.0005f, 0.015f, 0, 0.01f}));
    // The high-pass at 4000 keeps the noise clear of the tone, which glides from 1800 to 1100.
    synth::MixInto(s, synth::Noise(NoiseOf(0.008f, 0.3f, {0.0005f, 0.008f, 0, 0.005f},
                                           Filter::HighPass, 4000, 0, 0.707f, 29)));
    return Finish("ButtonClick", std::move(s), SoundLevels::Soft);
  }();
  return clip;
}

AudioClipRef GameSounds::VoiceBlip(int index) {
  static const std::array<AudioClipRef, VoiceBlipCount> clips = [] {
    // A pentatonic handful around the mascot's speaking pitch.
    constexpr std::array<float, VoiceBlipCount> kPitches = {523, 587, 659, 784, 880, 698};
    std::array<AudioClipRef, VoiceBlipCount> out;
    // The first call builds every blip, whatever index was asked for. VoiceBlipCount and the pitch
    // list must agree: a larger count would leave zero pitches at the end, a smaller one would not
    // compile.
    for (int i = 0; i < VoiceBlipCount; ++i) {
      const float f = kPitches[static_cast<std::size_t>(i)];
      ToneParams voice =
          ToneOf(Wave::Square, f, f * 1.04f, 0.045f, 0.5f, {0.003f, 0.03f, 0.5f, 0.025f});
      voice.duty = 0.3f;
      Samples s = synth::Tone(voice);
      synth::ApplyFilter(s, Filter::LowPass, 2400);
      out[static_cast<std::size_t>(i)] =
          Finish("VoiceBlip" + std::to_string(i), std::move(s), SoundLevels::Voice);
    }
    return out;
  }();
  // C++ remainders keep the dividend's sign, so the added count lifts negatives into range: with
  // six clips, -1 stays -1 and then becomes 5, while 7 gives 1.
  const int n = ((index % VoiceBlipCount) + VoiceBlipCount) % VoiceBlipCount;
  return clips[static_cast<std::size_t>(n)];
}

}  // namespace zk
