// Recipes of the board figures' sound effects: appearing, losing a life, the sword and the
// shield.
#include "characters/character_sounds.h"

#include <utility>
#include <vector>

#include "characters/sword_fx.h"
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

// Sines at inharmonic ratios, each fading on its own: metal.
Samples Ring(const std::vector<std::pair<float, float>>& partials, float duration) {
  // Starts empty and gains one sine per pair, so an empty list of partials gives back no samples.
  Samples out;
  for (auto [frequency, gain] : partials) {
    synth::MixInto(out, synth::Tone(ToneOf(Wave::Sine, frequency, 0, duration, gain,
                                           {0.001f, duration, 0.0f, 0.02f})));
  }
  return out;
}

}  // namespace

AudioClipRef CharacterSounds::SwordHit() {
  // The lambda runs on the first call alone, and C++ makes a second thread wait until that build
  // is done. Later calls hand back the stored clip, so the recipe can't depend on anything that
  // changes between calls.
  static const AudioClipRef clip = [] {
    // The partials sit at about 2.5, 4.29 and 6.48 times 523; whole multiples would fuse into a
    // musical note instead of a clang.
    Samples s = Ring({{523, 0.5f}, {1307, 0.3f}, {2243, 0.2f}, {3391, 0.1f}}, 0.45f);
    synth::MixInto(s, synth::Noise(NoiseOf(0.02f, 0.8f, {0.0005f, 0.02f, 0, 0.02f},
                                           Filter::HighPass, 3000, 0, 0.707f, 17)));
    synth::MixInto(
        s, synth::Tone(ToneOf(Wave::Sine, 160, 60, 0.08f, 0.6f, {0.001f, 0.08f, 0.1f, 0.05f})));
    // Finishing comes last because `s` is moved away here; a new layer has to be mixed in above.
    return SoundLevels::FinishEffect("SwordHit", std::move(s), SoundLevels::Effect);
  }();
  return clip;
}

AudioClipRef CharacterSounds::Appear() {
  static const AudioClipRef clip = [] {
    Samples s =
        synth::Tone(ToneOf(Wave::Sine, 480, 1050, 0.1f, 0.8f, {0.004f, 0.08f, 0.4f, 0.08f}));
    // 1575 is 1.5 times the first tone's 1050, so retune the two together.
    synth::MixInto(
        s, synth::Tone(ToneOf(Wave::Sine, 1575, 0, 0.05f, 0.2f, {0.002f, 0.12f, 0, 0.05f})), 0.05f);
    return SoundLevels::FinishEffect("Appear", std::move(s), SoundLevels::Effect);
  }();
  return clip;
}

AudioClipRef CharacterSounds::Damage() {
  static const AudioClipRef clip = [] {
    ToneParams body = ToneOf(Wave::Square, 190, 70, 0.1f, 0.6f, {0.001f, 0.08f, 0.3f, 0.06f});
    Samples s = synth::Tone(body);
    // Filtered before the noise is mixed in, so this low-pass dulls the square wave alone; the
    // noise brings its own filter.
    synth::ApplyFilter(s, Filter::LowPass, 900);
    synth::MixInto(s, synth::Noise(NoiseOf(0.07f, 0.5f, {0.001f, 0.06f, 0.1f, 0.04f},
                                           Filter::LowPass, 2500, 600, 0.9f, 13)));
    return SoundLevels::FinishEffect("Damage", std::move(s), SoundLevels::Effect);
  }();
  return clip;
}

AudioClipRef CharacterSounds::ShieldHit() {
  static const AudioClipRef clip = [] {
    // Fewer, lower partials than the sword's, at less than half its length (0.22 against 0.45),
    // keep this a clank.
    Samples s = Ring({{330, 0.5f}, {871, 0.3f}, {1423, 0.12f}}, 0.22f);
    synth::MixInto(s, synth::Noise(NoiseOf(0.03f, 0.6f, {0.0005f, 0.03f, 0, 0.02f},
                                           Filter::BandPass, 1200, 700, 1.5f, 19)));
    return SoundLevels::FinishEffect("ShieldHit", std::move(s), SoundLevels::Effect);
  }();
  return clip;
}

// Each lambda drops the clip it gets: the call matters for filling that function's static, which
// later plays reuse. A sound not listed here is built when first requested.
void CharacterSounds::AddWarmup(WarmupSounds& sounds) {
  // The sword's fall and strike end the first level.
  sounds.Add([] { CompletionSounds::SwordFall(); });
  sounds.Add([] { CompletionSounds::SwordImpact(); });
  sounds.Add([] { CompletionSounds::Crack(); });
  sounds.Add([] { CompletionSounds::Check(); });
  sounds.Add([] { SwordHit(); });
  sounds.Add([] { Appear(); });
  sounds.Add([] { Damage(); });
  sounds.Add([] { ShieldHit(); });
}

}  // namespace zk
