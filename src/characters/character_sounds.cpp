// Synthesised clips of the board figures: squelchy deaths, metal clinks, a shadowy whoosh.
#include "characters/character_sounds.h"

#include "platform/synth.h"

namespace zk {

namespace {

// Synthesises the clips from tones and filtered noise. A recipe mixes its layers into one sample
// buffer, normalises the mix so that the layers together set the peak, and wraps it as a named
// clip. CharacterSounds::Get runs the recipes on its first call and hands every caller the same
// set.
AudioClipRef Damage() {
  synth::ToneParams growl;
  growl.wave = synth::Wave::Saw;
  growl.frequency = 220;
  growl.endFrequency = 55;
  growl.duration = 0.22f;
  growl.volume = 0.45f;
  growl.envelope = {0.005f, 0.08f, 0.6f, 0.12f};
  synth::Samples s = synth::Tone(growl);
  synth::NoiseParams squish;
  squish.duration = 0.18f;
  squish.volume = 0.5f;
  squish.filter = synth::Filter::LowPass;
  squish.cutoff = 2400;
  squish.endCutoff = 300;
  squish.seed = 7;
  synth::MixInto(s, synth::Noise(squish));
  synth::Normalize(s, 0.8f);
  return MakeClip("demon_damage", std::move(s));
}

// Rings like struck metal because the partials are not whole multiples of the base: 1250 Hz gives
// 1250, 3450 and 6750 Hz. `length` goes into the envelope, while the tone's own duration is fixed
// at 0.02 s.
AudioClipRef Clink(const char* name, float freq, float length, uint32_t seed) {
  synth::ToneParams ring;
  ring.wave = synth::Wave::Triangle;
  ring.frequency = freq;
  ring.endFrequency = freq * 0.97f;
  ring.duration = 0.02f;
  ring.volume = 0.5f;
  ring.envelope = {0.001f, 0.05f, 0.4f, length};
  synth::Samples s = synth::Chord(ring, {freq, freq * 2.76f, freq * 5.4f});
  synth::NoiseParams tick;
  tick.duration = 0.03f;
  tick.volume = 0.35f;
  tick.filter = synth::Filter::HighPass;
  tick.cutoff = 3000;
  tick.seed = seed;
  synth::MixInto(s, synth::Noise(tick));
  synth::Normalize(s, 0.7f);
  return MakeClip(name, std::move(s));
}

AudioClipRef Thud(const char* name, float freq) {
  synth::ToneParams body;
  body.frequency = freq;
  // Drops an octave, so the shield hit falls from 180 to 90 Hz.
  body.endFrequency = freq * 0.5f;
  body.duration = 0.06f;
  body.volume = 0.6f;
  body.envelope = {0.002f, 0.05f, 0.5f, 0.12f};
  synth::Samples s = synth::Tone(body);
  synth::NoiseParams knock;
  knock.duration = 0.06f;
  knock.volume = 0.4f;
  knock.filter = synth::Filter::BandPass;
  knock.cutoff = 900;
  knock.seed = 3;
  synth::MixInto(s, synth::Noise(knock));
  synth::Normalize(s, 0.75f);
  return MakeClip(name, std::move(s));
}

AudioClipRef Appear() {
  synth::NoiseParams whoosh;
  whoosh.duration = 0.3f;
  whoosh.volume = 0.4f;
  whoosh.envelope = {0.12f, 0.1f, 0.5f, 0.15f};
  whoosh.filter = synth::Filter::BandPass;
  whoosh.cutoff = 400;
  // The noise band sweeps upward, as does the pitch of the tone mixed in below.
  whoosh.endCutoff = 1800;
  whoosh.resonance = 2;
  whoosh.seed = 11;
  synth::Samples s = synth::Noise(whoosh);
  synth::ToneParams giggle;
  giggle.wave = synth::Wave::Square;
  giggle.duty = 0.3f;
  giggle.frequency = 330;
  giggle.endFrequency = 520;
  giggle.duration = 0.12f;
  giggle.volume = 0.18f;
  giggle.vibratoRate = 18;
  giggle.vibratoDepth = 1.5f;
  synth::MixInto(s, synth::Tone(giggle), 0.14f);
  synth::Normalize(s, 0.6f);
  return MakeClip("demon_appear", std::move(s));
}

}  // namespace

const CharacterSounds& CharacterSounds::Get() {
  // A function-local static is initialised once even if several threads arrive together, and the
  // returned reference stays valid until the program shuts down.
  static const CharacterSounds sounds = [] {
    CharacterSounds c;
    c.damage = Damage();
    c.swordHit = Clink("sword_hit", 1250, 0.18f, 5);
    c.shieldHit = Thud("shield_hit", 180);
    c.appear = Appear();
    // Higher than the hit (1650 against 1250 Hz) and with a smaller `length`, so the return sounds
    // lighter than the blow.
    c.swordBack = Clink("sword_back", 1650, 0.12f, 9);
    c.shieldBack = Clink("shield_back", 620, 0.14f, 13);
    return c;
  }();
  return sounds;
}

}  // namespace zk
