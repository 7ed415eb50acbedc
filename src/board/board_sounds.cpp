// Recipes of the board's and the tray's sound effects.
#include "board/board_sounds.h"

#include <utility>
#include <vector>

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

// The lambda runs only on the first call, because a function-local static is initialised once;
// later calls skip the synthesis and return the stored clip. The other three getters work the same
// way.
AudioClipRef BoardSounds::SlotShow() {
  static const AudioClipRef clip = [] {
    Samples s =
        synth::Tone(ToneOf(Wave::Triangle, 660, 880, 0.04f, 0.7f, {0.002f, 0.03f, 0.4f, 0.04f}));
    return SoundLevels::FinishEffect("SlotShow", std::move(s), SoundLevels::Soft);
  }();
  return clip;
}

AudioClipRef BoardSounds::Drag() {
  static const AudioClipRef clip = [] {
    Samples s =
        synth::Tone(ToneOf(Wave::Triangle, 380, 720, 0.05f, 0.8f, {0.003f, 0.04f, 0.3f, 0.04f}));
    // The noise goes into the same samples as the tone before FinishEffect runs, so the level
    // applies to the finished mix and not to each layer.
    synth::MixInto(s, synth::Noise(NoiseOf(0.02f, 0.15f, {0.001f, 0.02f, 0, 0.01f},
                                           Filter::BandPass, 2500, 0, 1.5f, 3)));
    // The samples are moved out here, so anything that still has to change them must come before
    // this line.
    return SoundLevels::FinishEffect("Drag", std::move(s), SoundLevels::Soft);
  }();
  return clip;
}

AudioClipRef BoardSounds::Drop() {
  static const AudioClipRef clip = [] {
    Samples s =
        synth::Tone(ToneOf(Wave::Sine, 240, 130, 0.06f, 0.9f, {0.001f, 0.06f, 0.2f, 0.05f}));
    synth::MixInto(s, synth::Noise(NoiseOf(0.025f, 0.4f, {0.001f, 0.025f, 0, 0.015f},
                                           Filter::BandPass, 900, 500, 2.0f, 5)));
    return SoundLevels::FinishEffect("Drop", std::move(s), SoundLevels::Effect);
  }();
  return clip;
}

AudioClipRef BoardSounds::DropOut() {
  static const AudioClipRef clip = [] {
    // Here the noise is the base layer and the tone is mixed into it, the reverse of Drag and
    // Drop.
    Samples s = synth::Noise(
        NoiseOf(0.16f, 0.7f, {0.02f, 0.12f, 0.3f, 0.06f}, Filter::BandPass, 1800, 500, 1.2f, 9));
    synth::MixInto(
        s, synth::Tone(ToneOf(Wave::Triangle, 520, 240, 0.14f, 0.35f, {0.01f, 0.1f, 0.3f, 0.06f})));
    return SoundLevels::FinishEffect("DropOut", std::move(s), SoundLevels::Effect);
  }();
  return clip;
}

// Each entry drops the returned clip: the call itself fills the getter's static, so a later play
// finds it built.
void BoardSounds::AddWarmup(WarmupSounds& sounds) {
  sounds.Add([] { SlotShow(); });
  sounds.Add([] { Drag(); });
  sounds.Add([] { Drop(); });
  sounds.Add([] { DropOut(); });
}

}  // namespace zk
