// Oscillators, envelopes, filters and the beat-based score.
#include "platform/audio/synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/log.h"

namespace zk::synth {
namespace {
// Builds sounds as buffers of float samples: Tone and Noise generate them, and the helpers after
// them mix, join, filter, fade and level them. Times in seconds become sample counts through
// SampleCount, so buffer lengths and start offsets share one rounding and one upper bound. Tone
// steps a phase through Oscillator and shapes it with EnvelopeAt; Noise runs random samples
// through FilterSweep first and the envelope after. Score turns beats into seconds and adds
// everything into one growing mix, which RenderLoop finally folds to the length of the loop. Sums
// are not clamped to -1..1 here, so levels are up to the caller.
constexpr double kPi = 3.14159265358979323846;
constexpr float kMaxSeconds = 600;  // a safety bound on every buffer built here

// The negated test also catches NaN, which gives 0 samples just as zero and negative times do.
std::size_t SampleCount(float seconds) {
  if (!(seconds > 0)) return 0;
  return static_cast<std::size_t>(std::lround(std::min(seconds, kMaxSeconds) * kRate));
}

// Level of an ADSR envelope at time t for a note held `hold` seconds.
float EnvelopeAt(const Envelope& e, float t, float hold) {
  // The level while the note is held. A stage of zero length is skipped, which also avoids
  // dividing by zero.
  auto heldLevel = [&](float at) {
    if (e.attack > 0 && at < e.attack) return at / e.attack;
    at -= std::max(e.attack, 0.0f);
    if (e.decay > 0 && at < e.decay) return 1 - (1 - e.sustain) * (at / e.decay);
    return e.sustain;
  };
  if (t < hold) return heldLevel(t);
  // The release starts from the level actually reached, so a note let go during its attack does
  // not jump. With attack 0.1, hold 0.05 and release 0.2, the level at release is 0.5, and at t =
  // 0.15 it is 0.25.
  const float from = heldLevel(hold);
  if (!(e.release > 0)) return 0;
  const float r = (t - hold) / e.release;
  return r >= 1 ? 0 : from * (1 - r);
}

// Band-limiting correction for a jump at phase 0 (phase and step in cycles).
double PolyBlep(double phase, double step) {
  // Just after the jump the result climbs from -1 to 0 over one step; just before it, in the
  // branch below, it climbs from 0 towards 1. Added to an upward jump from -1 to 1 it makes both
  // sides meet at 0. For a downward jump it must be subtracted.
  if (phase < step) {
    double t = phase / step;
    return t + t - t * t - 1;
  }
  if (phase > 1 - step) {
    double t = (phase - 1) / step;
    return t * t + t + t + 1;
  }
  return 0;
}

// Expects phase in 0..1, with 1 excluded, and step in cycles per sample. Sine and triangle have no
// jumps, so they need no correction.
double Oscillator(Wave wave, double phase, double step, float duty) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(2 * kPi * phase);
    case Wave::Triangle:
      return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::Saw:
      return 2 * phase - 1 - PolyBlep(phase, step);
    case Wave::Square: {
      // Keeps both halves of the square present; a duty of 0 or 1 would leave a constant level
      // with no wave.
      const double d = std::clamp(static_cast<double>(duty), 0.01, 0.99);
      double v = phase < d ? 1 : -1;
      v += PolyBlep(phase, step);
      // The falling edge sits at phase d, so the phase is shifted to put that edge at 0 and
      // wrapped back into 0..1 before the correction is subtracted.
      double shifted = phase - d;
      if (shifted < 0) shifted += 1;
      v -= PolyBlep(shifted, step);
      return v;
    }
  }
  return 0;
}

// RBJ biquad, recomputed when the cutoff moves.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // Changes the coefficients only and leaves the past inputs and outputs alone, so the cutoff can
  // move in the middle of a sound without restarting the filter. The clamps keep the cutoff under
  // half the sample rate and q above zero, which alpha divides by.
  void Set(Filter f, double cutoff, double q) {
    cutoff = std::clamp(cutoff, 10.0, kRate * 0.45);
    q = std::max(q, 0.05);
    const double w = 2 * kPi * cutoff / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    switch (f) {
      case Filter::LowPass:
        b0 = (1 - c) / 2 / a0, b1 = (1 - c) / a0, b2 = b0;
        break;
      case Filter::HighPass:
        b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0;
        break;
      case Filter::BandPass:
        b0 = alpha / a0, b1 = 0, b2 = -alpha / a0;
        break;
      case Filter::None:
        // Passes the input through unchanged. It returns early because the lines after the switch
        // would set feedback terms again.
        b0 = 1, b1 = b2 = 0, a1 = a2 = 0;
        return;
    }
    a1 = -2 * c / a0;
    a2 = (1 - alpha) / a0;
  }
  float Run(float x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return static_cast<float>(y);
  }
};

void FilterSweep(Samples& s, Filter filter, float from, float to, float q) {
  if (filter == Filter::None || s.empty()) return;
  Biquad bq;
  // An end cutoff of zero or less means no sweep: the ratio end / from is then 1 and the cutoff
  // stays at its start.
  const double end = to > 0 ? to : from;
  const double n = static_cast<double>(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The cutoff moves by equal ratios, so from 200 to 3200 it is at 800 halfway. Recomputing it
    // every 32 samples spares a pow, a sine and a cosine on each one.
    if (i % 32 == 0) bq.Set(filter, from * std::pow(end / from, static_cast<double>(i) / n), q);
    s[i] = bq.Run(s[i]);
  }
}

std::optional<float> ParseNumber(std::string_view text) {
  float v = 0;
#ifdef __EMSCRIPTEN__
  // The browser build's C++ library reads no floats with from_chars: strtof (locale "C"), held
  // to the same plain decimal form.
  const std::string copy(text);
  char* stop = nullptr;
  // The character check turns away forms strtof would otherwise take, such as leading spaces,
  // hexadecimal, inf and nan.
  const bool plain = !copy.empty() && copy.find_first_not_of("0123456789.-eE") == std::string::npos;
  v = plain ? std::strtof(copy.c_str(), &stop) : 0;
  const bool whole = plain && stop == copy.c_str() + copy.size();
  const auto ec = whole ? std::errc() : std::errc::invalid_argument;
  const char* end = text.data() + text.size();
#else
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
#endif
  // The whole text must be used, so trailing characters fail. The finite check is needed because
  // from_chars accepts inf and nan.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
    return std::nullopt;
  }
  return v;
}

// A note name or a MIDI number.
std::optional<float> ParsePitch(std::string_view text) {
  // Names start with a letter from A to G and numbers do not, so the order of the two tries cannot
  // confuse them. A number may have a fraction: 60.5 lies a quarter tone above middle C.
  if (auto midi = NoteToMidi(text)) return static_cast<float>(*midi);
  auto number = ParseNumber(text);
  if (number && *number >= 0 && *number <= 127) return number;
  return std::nullopt;
}
}  // namespace

Samples Tone(const ToneParams& params) {
  const float release = std::max(params.envelope.release, 0.0f);
  Samples out(SampleCount(params.duration + release));
  // An unusable frequency still gives silence of the full length, so whatever is timed by this
  // buffer keeps its place.
  if (out.empty() || !(params.frequency > 0)) return Samples(out.size(), 0.0f);
  const double f0 = params.frequency;
  const double f1 = params.endFrequency > 0 ? params.endFrequency : f0;
  const double n = static_cast<double>(out.size());
  // The glide is exponential: f0 * (f1 / f0)^(i / n), as exp of a scaled logarithm (a third
  // of the cost of pow per sample, which is most of building a sound).
  const double glide = f1 != f0 ? std::log(f1 / f0) / n : 0;
  const bool vibrato = params.vibratoDepth != 0 && params.vibratoRate > 0;
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double f = glide != 0 ? f0 * std::exp(glide * static_cast<double>(i)) : f0;
    if (vibrato) {
      // Depth is in semitones: at the top of the sine a depth of 1 multiplies the frequency by
      // 2^(1/12), about 1.059.
      f *= std::exp2(params.vibratoDepth * std::sin(2 * kPi * params.vibratoRate * t) / 12);
    }
    const double step = std::min(f / kRate, 0.5);
    const double env = EnvelopeAt(params.envelope, static_cast<float>(t), params.duration);
    out[i] =
        static_cast<float>(Oscillator(params.wave, phase, step, params.duty) * env * params.volume);
    // Adding up steps, rather than computing the phase from the time, keeps the wave continuous
    // while glide and vibrato change the frequency. The wrap keeps the phase in the range
    // Oscillator expects.
    phase += step;
    phase -= std::floor(phase);
  }
  return out;
}

Samples Noise(const NoiseParams& params) {
  const float release = std::max(params.envelope.release, 0.0f);
  Samples out(SampleCount(params.duration + release));
  // This generator would stay at zero forever if started there, so a zero seed is replaced. The
  // same seed gives the same noise.
  uint32_t state = params.seed ? params.seed : 0x9E3779B9u;
  for (float& s : out) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    s = static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
  // Filtering comes before the envelope, so the filter's own ringing fades with the sound and the
  // buffer still ends quietly.
  FilterSweep(out, params.filter, params.cutoff, params.endCutoff, params.resonance);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    out[i] *= EnvelopeAt(params.envelope, t, params.duration) * params.volume;
  }
  return out;
}

Samples Chord(const ToneParams& params, const std::vector<float>& frequencies) {
  Samples out;
  if (frequencies.empty()) return Silence(params.duration + params.envelope.release);
  ToneParams voice = params;
  // Sharing the volume out keeps the sum of the voices within the volume of a single tone, even
  // when their peaks line up.
  voice.volume = params.volume / static_cast<float>(frequencies.size());
  const float glide = params.endFrequency > 0 ? params.endFrequency / params.frequency : 1;
  for (float f : frequencies) {
    voice.frequency = f;
    // Each voice slides by the same ratio, which keeps the intervals: if the parameters go from
    // 440 to 220, a voice at 330 ends at 165.
    voice.endFrequency = params.endFrequency > 0 ? f * glide : 0;
    MixInto(out, Tone(voice));
  }
  return out;
}

Samples Silence(float seconds) {
  return Samples(SampleCount(seconds), 0.0f);
}

// Adds to what dst holds, growing it with silence when src reaches past its end. A negative start
// counts as 0, and an empty src does not lengthen dst.
void MixInto(Samples& dst, const Samples& src, float atSeconds, float gain) {
  const std::size_t at = SampleCount(atSeconds);
  if (src.empty()) return;
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

Samples Concat(std::initializer_list<const Samples*> parts) {
  Samples out;
  for (const Samples* p : parts) {
    if (p) out.insert(out.end(), p->begin(), p->end());
  }
  return out;
}

void ApplyGain(Samples& samples, float gain) {
  for (float& s : samples) s *= gain;
}

void Normalize(Samples& samples, float peak) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  // Silence is left as it is, since there is no peak to divide by.
  if (loudest > 0) ApplyGain(samples, peak / loudest);
}

float Loudness(const Samples& samples, float windowSeconds) {
  // A high shelf (+4 dB from about 1.7 kHz) and a high-pass at 38 Hz: the usual loudness
  // weighting, in cookbook form for this rate.
  struct Stage {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Run(double x) {
      const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      return y;
    }
  };
  auto shelf = [] {
    // In this form a is the square root of the linear gain, which is why 4 dB is divided by 40 and
    // not 20.
    const double a = std::pow(10.0, 4.0 / 40), w = 2 * kPi * 1681.97 / kRate;
    const double c = std::cos(w), alpha = std::sin(w) / (2 * 0.7072), sa = 2 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * c + sa;
    return Stage{a * ((a + 1) + (a - 1) * c + sa) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
                 a * ((a + 1) + (a - 1) * c - sa) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
                 ((a + 1) - (a - 1) * c - sa) / a0};
  }();
  auto highPass = [] {
    const double w = 2 * kPi * 38.13 / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * 0.5003);
    const double a0 = 1 + alpha;
    return Stage{(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
  }();
  const bool whole = !(windowSeconds > 0) || SampleCount(windowSeconds) >= samples.size();
  // A sound shorter than a given window is still divided by the full window: 0.1 s of steady tone
  // measured over 0.4 s reads about 6 dB lower. The minimum of 1 avoids dividing by zero on empty
  // input.
  const std::size_t window = std::max<std::size_t>(
      whole && !(windowSeconds > 0) ? samples.size() : SampleCount(windowSeconds), 1);
  // The energy of the last `window` samples, kept only when the window is shorter.
  std::vector<double> recent(whole ? 0 : window);
  double sum = 0, loudest = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double y = highPass.Run(shelf.Run(samples[i]));
    sum += y * y;
    if (!whole) {
      // A ring of energies: once the window is full, the slot holds the value that just left it,
      // which must come off the sum before being overwritten.
      double& slot = recent[i % window];
      if (i >= window) sum -= slot;
      slot = y * y;
    }
    loudest = std::max(loudest, sum);
  }
  if (!(loudest > 0)) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(10 * std::log10(loudest / static_cast<double>(window)));
}

float NormalizeLoudness(Samples& samples, float targetDb, float windowSeconds, float maxPeak) {
  const float loudness = Loudness(samples, windowSeconds);
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  if (!std::isfinite(loudness) || !(loudest > 0)) return 1;
  // The smaller gain wins, so the peak limit can leave the sound below its target. From -20 dB to
  // a target of -14 the gain would be about 2, but a peak of 0.6 with maxPeak 0.9 holds it to 1.5.
  const float gain = std::min(std::pow(10.0f, (targetDb - loudness) / 20), maxPeak / loudest);
  ApplyGain(samples, gain);
  return gain;
}

void FadeOut(Samples& samples, float seconds) {
  const std::size_t n = std::min(SampleCount(seconds), samples.size());
  const std::size_t start = samples.size() - n;
  for (std::size_t i = 0; i < n; ++i) {
    // Counting from i + 1 makes the last sample exactly 0: four samples are scaled by 0.75, 0.5,
    // 0.25 and 0.
    samples[start + i] *= 1 - static_cast<float>(i + 1) / static_cast<float>(n);
  }
}

void ApplyFilter(Samples& samples, Filter filter, float cutoff, float resonance) {
  FilterSweep(samples, filter, cutoff, 0, resonance);
}

std::optional<int> NoteToMidi(std::string_view name) {
  // Semitones above C, because octave numbers change at C and not at A.
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) return std::nullopt;
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++semitone, ++i;
  } else if (name[i] == 'b') {
    --semitone, ++i;
  }
  int octave = 0;
  auto rest = name.substr(i);
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), octave);
  if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
  if (octave < -1 || octave > 9) return std::nullopt;
  // A4 gives 5 * 12 + 9 = 69. An accidental may cross the octave: Cb4 gives 59, the same as B3.
  // The range check below is still needed, as G#9 would give 128.
  const int midi = (octave + 1) * 12 + semitone;
  if (midi < 0 || midi > 127) return std::nullopt;
  return midi;
}

float MidiToFrequency(float midi) {
  return 440.0f * static_cast<float>(std::pow(2.0, (midi - 69.0) / 12.0));
}

std::optional<float> NoteFrequency(std::string_view name) {
  auto midi = NoteToMidi(name);
  if (!midi) return std::nullopt;
  return MidiToFrequency(static_cast<float>(*midi));
}

// ---- Score

void Score::Note(const ToneParams& instrument, float midi, float startBeat, float beats,
                 float velocity) {
  ToneParams note = instrument;
  // The instrument's own frequency serves only to set the slide ratio, which is then applied to
  // the note's pitch.
  const float slide = instrument.endFrequency > 0 && instrument.frequency > 0
                          ? instrument.endFrequency / instrument.frequency
                          : 0;
  note.frequency = MidiToFrequency(midi);
  note.endFrequency = slide > 0 ? note.frequency * slide : 0;
  // The beats cover the held part only; Tone adds the release after it, so the tail overlaps the
  // next note.
  note.duration = beats * BeatSeconds();
  note.volume = instrument.volume * velocity;
  MixInto(_mix, Tone(note), startBeat * BeatSeconds());
}

void Score::Hit(const NoiseParams& hit, float startBeat, float velocity) {
  // The hit's length stays in seconds, whatever the tempo; only its start follows the beat.
  MixInto(_mix, Noise(hit), startBeat * BeatSeconds(), velocity);
}

void Score::Place(const Samples& samples, float startBeat, float gain) {
  MixInto(_mix, samples, startBeat * BeatSeconds(), gain);
}

std::optional<float> Score::Sequence(const ToneParams& instrument, std::string_view steps,
                                     float startBeat, float velocity) {
  struct Step {
    std::vector<float> pitches;  // empty = rest
    float beats;
  };
  // All steps are parsed before any is played, so a bad step returns with the mix untouched.
  std::vector<Step> parsed;
  std::size_t pos = 0;
  while (pos < steps.size()) {
    if (steps[pos] == ' ' || steps[pos] == '\n' || steps[pos] == '\t') {
      ++pos;
      continue;
    }
    std::size_t end = steps.find_first_of(" \n\t", pos);
    if (end == std::string_view::npos) end = steps.size();
    std::string_view token = steps.substr(pos, end - pos);
    pos = end;
    Step step{{}, 1};
    std::string_view what = token;
    if (auto colon = token.rfind(':'); colon != std::string_view::npos) {
      what = token.substr(0, colon);
      auto beats = ParseNumber(token.substr(colon + 1));
      if (!beats || *beats <= 0) {
        Log("Synth: bad step \"" + std::string(token) + "\"");
        return std::nullopt;
      }
      step.beats = *beats;
    }
    if (what == "R") {
      // a rest
    } else if (what.size() > 2 && what.front() == '[' && what.back() == ']') {
      std::string_view inner = what.substr(1, what.size() - 2);
      while (!inner.empty()) {
        std::size_t comma = inner.find(',');
        auto pitch = ParsePitch(inner.substr(0, comma));
        if (!pitch) {
          Log("Synth: bad step \"" + std::string(token) + "\"");
          return std::nullopt;
        }
        step.pitches.push_back(*pitch);
        inner = comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
      }
    } else if (auto pitch = ParsePitch(what)) {
      step.pitches.push_back(*pitch);
    } else {
      Log("Synth: bad step \"" + std::string(token) + "\"");
      return std::nullopt;
    }
    parsed.push_back(std::move(step));
  }
  // Steps follow one another and a chord shares the velocity among its pitches. From beat 0, "C4
  // [E4,G4]:2 R:0.5" plays C4 at 0 and the chord at 1 with half velocity each, then returns 3.5,
  // where a following sequence can start.
  float beat = startBeat;
  for (const Step& s : parsed) {
    const float share = s.pitches.empty() ? 0 : velocity / static_cast<float>(s.pitches.size());
    for (float p : s.pitches) Note(instrument, p, beat, s.beats, share);
    beat += s.beats;
  }
  return beat;
}

Samples Score::RenderLoop(float beats) const {
  Samples out(SampleCount(beats * BeatSeconds()), 0.0f);
  if (out.empty()) return out;
  // Whatever rings past the end wraps to the start, so the loop repeats without cutting tails: in
  // a 2 s loop, sound at 2.1 s is added at 0.1 s. The empty check above also guards this modulo
  // against zero.
  for (std::size_t i = 0; i < _mix.size(); ++i) out[i % out.size()] += _mix[i];
  return out;
}

}  // namespace zk::synth
