// Building sound in code: tones with envelopes and slides, filtered noise, chords, mixing, and
// a small score of notes in beats for music loops. All output is mono at 44100 Hz.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace zk::synth {

using Samples = std::vector<float>;
inline constexpr int kRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds; sustain is a level 0..1 held until the note is let go.
struct Envelope {
  float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;
};

// A pitched note. It is held for `duration` seconds, then fades over the envelope's release,
// so its length is duration + release. The pitch glides from `frequency` to `endFrequency`
// (0 = no glide) over the whole length, exponentially.
struct ToneParams {
  Wave wave = Wave::Sine;
  float frequency = 440;
  float endFrequency = 0;
  float duration = 0.2f;
  float volume = 0.5f;
  Envelope envelope;
  float duty = 0.5f;       // square waves: the high part of a period, 0..1
  float vibratoRate = 0;   // Hz
  float vibratoDepth = 0;  // semitones
};

enum class Filter { None, LowPass, HighPass, BandPass };

// A noise burst (white noise through an optional resonant filter whose cutoff sweeps from
// `cutoff` to `endCutoff`, 0 = fixed). Same seed, same noise.
struct NoiseParams {
  float duration = 0.1f;
  float volume = 0.5f;
  Envelope envelope{0.001f, 0.05f, 0.3f, 0.05f};
  Filter filter = Filter::None;
  float cutoff = 2000;
  float endCutoff = 0;
  float resonance = 0.707f;  // filter Q
  uint32_t seed = 1;
};

// The parameters of a tone gliding from `frequency` to `endFrequency` (0 = none); duty and
// vibrato keep their defaults.
inline ToneParams ToneOf(Wave wave, float frequency, float endFrequency, float duration,
                         float volume, Envelope envelope) {
  ToneParams t;
  t.wave = wave;
  t.frequency = frequency;
  t.endFrequency = endFrequency;
  t.duration = duration;
  t.volume = volume;
  t.envelope = envelope;
  return t;
}

// The parameters of a noise burst through `filter`, its cutoff sweeping from `cutoff` to
// `endCutoff` (0 = none) at resonance `q`; `seed` picks the noise.
inline NoiseParams NoiseOf(float duration, float volume, Envelope envelope, Filter filter,
                           float cutoff, float endCutoff = 0, float q = 0.707f, uint32_t seed = 1) {
  NoiseParams n;
  n.duration = duration;
  n.volume = volume;
  n.envelope = envelope;
  n.filter = filter;
  n.cutoff = cutoff;
  n.endCutoff = endCutoff;
  n.resonance = q;
  n.seed = seed;
  return n;
}

Samples Tone(const ToneParams& params);
Samples Noise(const NoiseParams& params);
// Several pitches of one instrument together, each at volume / count.
Samples Chord(const ToneParams& params, const std::vector<float>& frequencies);
Samples Silence(float seconds);

// Adds `src` × gain into `dst` starting at `atSeconds`, growing `dst` as needed.
void MixInto(Samples& dst, const Samples& src, float atSeconds = 0, float gain = 1);
Samples Concat(std::initializer_list<const Samples*> parts);
void ApplyGain(Samples& samples, float gain);
// Scales so the loudest sample reaches `peak` (silence stays silent).
void Normalize(Samples& samples, float peak = 0.9f);
void FadeOut(Samples& samples, float seconds);

// How loud samples sound, in dB: the RMS after a weighting that hears deep lows less and the
// presence range a little more, over the loudest stretch of `windowSeconds` (a clip shorter
// than the window counts as padded with silence, as short blips sound softer), or over the
// whole buffer for 0. Silence gives -inf.
float Loudness(const Samples& samples, float windowSeconds = 0);
// Scales towards Loudness(samples, windowSeconds) == targetDb, but no further than the
// loudest sample reaching `maxPeak`. Returns the gain applied.
float NormalizeLoudness(Samples& samples, float targetDb, float windowSeconds, float maxPeak);
// Runs a filter over finished samples (cutoff in Hz).
void ApplyFilter(Samples& samples, Filter filter, float cutoff, float resonance = 0.707f);

// "C4" = 60, "A4" = 69, "F#3", "Bb2", "C-1" = 0; nullopt for anything else.
std::optional<int> NoteToMidi(std::string_view name);
float MidiToFrequency(float midi);  // A4 (69) = 440 Hz
// Frequency of a note name; nullopt when the name is not a note.
std::optional<float> NoteFrequency(std::string_view name);

// Notes placed in beats at a tempo, rendered into one buffer.
class Score {
 public:
  explicit Score(float beatsPerMinute) : _bpm(beatsPerMinute > 0 ? beatsPerMinute : 120) {}
  float BeatSeconds() const { return 60.0f / _bpm; }

  // A note of `instrument` at a MIDI pitch, held for `beats`, velocity scaling its volume.
  void Note(const ToneParams& instrument, float midi, float startBeat, float beats,
            float velocity = 1);
  // A noise hit (drums) at `startBeat`; its own duration is kept.
  void Hit(const NoiseParams& hit, float startBeat, float velocity = 1);
  // Finished samples placed at `startBeat`.
  void Place(const Samples& samples, float startBeat, float gain = 1);
  // Space-separated steps from `startBeat`: "C4:1 E4:0.5 R:0.5 [C4,E4,G4]:2 62:1". A step is
  // a note name, a MIDI number, "R" (rest) or a bracketed chord, then ":beats" (default 1).
  // Returns the beat after the last step, or nullopt (nothing added) when a step is invalid.
  std::optional<float> Sequence(const ToneParams& instrument, std::string_view steps,
                                float startBeat, float velocity = 1);

  // Everything, with tails running past the last note.
  Samples Render() const { return _mix; }
  // Exactly `beats` long; what sounds past the end wraps around to the start, so the buffer
  // loops without a gap or a click.
  Samples RenderLoop(float beats) const;

 private:
  float _bpm;
  Samples _mix;
};

}  // namespace zk::synth
