// Recipes of Zirka's voice: a buzzing source shaped by vowel resonances.
#include "tutorial/zirka_voice.h"

#include <string>
#include <utility>

#include "platform/audio/synth.h"
#include "services/sound_levels.h"

namespace zk {
namespace {

using synth::Envelope;
using synth::Filter;
using synth::Samples;
using synth::Wave;

enum class Consonant { None, T, K, S, M };

// One syllable. The source is a saw (rich in harmonics, like a voice box) gliding from `f0` to
// `f0End`; two resonant band-passes at the vowel's formants `f1` and `f2` turn it into a
// vowel. A consonant adds a noise tick (or a nasal hum) before the vowel.
Samples Syllable(float f0, float f0End, float length, float f1, float f2, Consonant consonant,
                 uint32_t seed) {
  synth::ToneParams source =
      synth::ToneOf(Wave::Saw, f0, f0End, length, 0.8f, Envelope{0.012f, 0.04f, 0.75f, 0.035f});
  source.vibratoRate = 9;
  source.vibratoDepth = 0.25f;
  const Samples buzz = synth::Tone(source);
  Samples low = buzz, high = buzz, body = buzz;
  synth::ApplyFilter(low, Filter::BandPass, f1, 4.5f);
  synth::ApplyFilter(high, Filter::BandPass, f2, 6.0f);
  synth::ApplyFilter(body, Filter::LowPass, f1 * 0.9f);
  Samples vowel;
  synth::MixInto(vowel, low, 0, 1.0f);
  synth::MixInto(vowel, high, 0, 0.55f);
  synth::MixInto(vowel, body, 0, 0.25f);

  Samples out;
  float vowelAt = 0;
  switch (consonant) {
    case Consonant::None:
      break;
    case Consonant::T:
      synth::MixInto(out, synth::Noise(synth::NoiseOf(0.012f, 0.6f, {0.0005f, 0.01f, 0, 0.004f},
                                                      Filter::HighPass, 3800, 0, 0.7f, seed)));
      vowelAt = 0.008f;
      break;
    case Consonant::K:
      synth::MixInto(out, synth::Noise(synth::NoiseOf(0.016f, 0.6f, {0.0005f, 0.012f, 0, 0.005f},
                                                      Filter::BandPass, 1900, 0, 2.0f, seed)));
      vowelAt = 0.012f;
      break;
    case Consonant::S:
      synth::MixInto(out, synth::Noise(synth::NoiseOf(0.035f, 0.35f, {0.006f, 0.02f, 0.6f, 0.01f},
                                                      Filter::HighPass, 5200, 0, 0.7f, seed)));
      vowelAt = 0.03f;
      break;
    case Consonant::M: {
      Samples hum = synth::Tone(
          synth::ToneOf(Wave::Triangle, f0 * 0.97f, f0, 0.03f, 0.5f, {0.005f, 0.02f, 0.8f, 0.01f}));
      synth::ApplyFilter(hum, Filter::LowPass, 700);
      synth::MixInto(out, hum);
      vowelAt = 0.025f;
      break;
    }
  }
  synth::MixInto(out, vowel, vowelAt);
  return out;
}

// Every syllable at the voice's level; `gain` (dB) sets one a little below it.
AudioClipRef Finish(std::string name, Samples samples, float gain) {
  SoundLevels::LevelEffect(samples, SoundLevels::Voice + gain);
  synth::FadeOut(samples, 0.006f);
  return MakeClip(std::move(name), std::move(samples));
}

// Vowel resonances of a small voice (a child's formants raised a little more).
struct Vowel {
  float f1, f2;
};
constexpr Vowel kA{1050, 1650}, kE{640, 2500}, kI{420, 3000}, kO{680, 1150}, kU{460, 1050};

}  // namespace

const std::vector<AudioClipRef>& ZirkaVoice::Voices() {
  static const std::vector<AudioClipRef> clips = [] {
    struct Recipe {
      float f0, f0End, length;
      Vowel vowel;
      Consonant consonant;
    };
    // Pitches sit around 420 Hz with small rises and falls, like chatter.
    const Recipe recipes[] = {
        {430, 470, 0.07f, kA, Consonant::T}, {400, 380, 0.08f, kE, Consonant::None},
        {460, 500, 0.06f, kI, Consonant::K}, {380, 350, 0.09f, kO, Consonant::M},
        {450, 420, 0.07f, kU, Consonant::S}, {410, 460, 0.08f, kA, Consonant::K},
        {470, 440, 0.06f, kE, Consonant::T}, {390, 410, 0.08f, kO, Consonant::None},
    };
    std::vector<AudioClipRef> out;
    uint32_t seed = 41;
    for (const Recipe& r : recipes) {
      out.push_back(Finish(
          "ZirkaVoice" + std::to_string(out.size()),
          Syllable(r.f0, r.f0End, r.length, r.vowel.f1, r.vowel.f2, r.consonant, seed++), 0));
    }
    return out;
  }();
  return clips;
}

const std::vector<AudioClipRef>& ZirkaVoice::Punctuations() {
  static const std::vector<AudioClipRef> clips = [] {
    std::vector<AudioClipRef> out;
    // "hm?": a closed hum that rises.
    out.push_back(Finish("ZirkaHm", Syllable(330, 470, 0.11f, kU.f1, kU.f2, Consonant::M, 71), -1));
    // "mm": content, falling.
    out.push_back(Finish("ZirkaMm", Syllable(360, 290, 0.12f, kO.f1, kO.f2, Consonant::M, 72), -1));
    // "uh": short and low.
    out.push_back(Finish(
        "ZirkaUh", Syllable(320, 300, 0.07f, kA.f1 * 0.8f, kA.f2 * 0.8f, Consonant::None, 73), -2));
    return out;
  }();
  return clips;
}

void ZirkaVoice::AddWarmup(WarmupSounds& sounds) {
  sounds.Add([] { Voices(); });
  sounds.Add([] { Punctuations(); });
}

}  // namespace zk
