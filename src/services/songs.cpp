// The two music loops: small instruments, a note cache and the scores of both songs.
//
// Speed: a song holds a few hundred notes but only a few dozen different ones (pitch, length,
// instrument), so each different note is rendered once and then mixed in wherever it sounds.
// The oscillators read a sine table and the envelopes are plain arithmetic.
#include "services/songs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/core/log.h"
#include "services/sound_levels.h"

namespace zk {
namespace {

using synth::Samples;
constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = AudioClip::kSampleRate;

// ---- oscillators

constexpr int kTableSize = 4096;
const std::array<float, kTableSize + 1>& SineTable() {
  static const auto table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i) {
      t[i] = static_cast<float>(std::sin(2 * kPi * i / kTableSize));
    }
    return t;
  }();
  return table;
}

float SineAt(const std::array<float, kTableSize + 1>& table, float phase) {
  const float x = phase * kTableSize;
  const int i = std::min(static_cast<int>(x), kTableSize - 1);  // phase may round up to 1
  const float f = x - static_cast<float>(i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

// Band-limiting correction for a jump at phase 0 (phase and step in cycles).
float PolyBlep(float phase, float step) {
  if (phase < step) {
    const float t = phase / step;
    return t + t - t * t - 1;
  }
  if (phase > 1 - step) {
    const float t = (phase - 1) / step;
    return t * t + t + t + 1;
  }
  return 0;
}

enum class Wave { Sine, Triangle, Square, Saw };

float WaveAt(Wave wave, const std::array<float, kTableSize + 1>& table, float phase, float step) {
  switch (wave) {
    case Wave::Sine:
      return SineAt(table, phase);
    case Wave::Triangle:
      return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::Saw:
      return 2 * phase - 1 - PolyBlep(phase, step);
    case Wave::Square: {
      float v = phase < 0.5f ? 1 : -1;
      v += PolyBlep(phase, step);
      float shifted = phase + 0.5f;
      if (shifted >= 1) shifted -= 1;
      v -= PolyBlep(shifted, step);
      return v;
    }
  }
  return 0;
}

// ---- instruments

// One partial of a voice: a wave at `ratio` × the note's pitch, fading with time constant
// `decay` seconds (0 = it holds).
struct Partial {
  Wave wave = Wave::Sine;
  float ratio = 1;
  float gain = 1;
  float decay = 0;
};

struct Voice {
  std::vector<Partial> partials;
  synth::Envelope envelope;
  float fmIndex = 0;  // the first partial is phase-modulated by a sine at its own pitch,
  float fmDecay = 0;  // with this depth fading over this time constant (a bell or piano bite)
  float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  float lowpass = 0;                        // Hz, 0 = none
};

enum class Instrument {
  Bass,      // round, staccato
  Pluck,     // plucked, bright attack
  Reed,      // clarinet-like, odd harmonics and vibrato
  Stab,      // short off-beat chords
  Pad,       // two detuned saws under a low cut-off
  EPiano,    // FM electric piano
  Bell,      // soft bell
  SoftBass,  // sine bass
  WarmPad,   // triangle pad with a slow swell
};

const Voice& VoiceOf(Instrument instrument) {
  using W = Wave;
  static const Voice kBass{.partials = {{W::Triangle, 1, 0.7f, 0}, {W::Sine, 1, 0.5f, 0}},
                           .envelope = {0.004f, 0.12f, 0.6f, 0.05f},
                           .lowpass = 1200};
  static const Voice kPluck{.partials = {{W::Triangle, 1, 0.7f, 0}, {W::Square, 1, 0.22f, 0.12f}},
                            .envelope = {0.002f, 0.2f, 0.3f, 0.1f},
                            .lowpass = 3500};
  static const Voice kReed{.partials = {{W::Square, 1, 0.3f, 0}, {W::Sine, 1, 0.45f, 0}},
                           .envelope = {0.04f, 0.1f, 0.85f, 0.09f},
                           .vibratoRate = 5,
                           .vibratoDepth = 0.1f,
                           .lowpass = 1700};
  static const Voice kStab{.partials = {{W::Triangle, 1, 0.6f, 0}, {W::Sine, 2, 0.15f, 0.05f}},
                           .envelope = {0.002f, 0.07f, 0.12f, 0.05f},
                           .lowpass = 2500};
  static const Voice kPad{.partials = {{W::Saw, 1, 0.3f, 0}, {W::Saw, 1.004f, 0.3f, 0}},
                          .envelope = {0.35f, 0.4f, 0.7f, 0.5f},
                          .lowpass = 900};
  static const Voice kEPiano{.partials = {{W::Sine, 1, 0.8f, 1.4f}, {W::Sine, 2, 0.1f, 0.3f}},
                             .envelope = {0.003f, 0.3f, 0.7f, 0.25f},
                             .fmIndex = 1.5f,
                             .fmDecay = 0.35f};
  static const Voice kBell{
      .partials = {{W::Sine, 1, 0.7f, 2.0f}, {W::Sine, 2, 0.25f, 0.8f}, {W::Sine, 3, 0.1f, 0.3f}},
      .envelope = {0.006f, 0.1f, 0.9f, 0.4f}};
  static const Voice kSoftBass{.partials = {{W::Sine, 1, 0.8f, 0}, {W::Triangle, 1, 0.3f, 0}},
                               .envelope = {0.02f, 0.3f, 0.7f, 0.2f}};
  static const Voice kWarmPad{.partials = {{W::Triangle, 1, 0.5f, 0}},
                              .envelope = {0.8f, 0.5f, 0.8f, 0.9f}};
  switch (instrument) {
    case Instrument::Bass:
      return kBass;
    case Instrument::Pluck:
      return kPluck;
    case Instrument::Reed:
      return kReed;
    case Instrument::Stab:
      return kStab;
    case Instrument::Pad:
      return kPad;
    case Instrument::EPiano:
      return kEPiano;
    case Instrument::Bell:
      return kBell;
    case Instrument::SoftBass:
      return kSoftBass;
    case Instrument::WarmPad:
      return kWarmPad;
  }
  return kBass;
}

// Level of the envelope at time t (seconds) of a note let go at `hold`; linear in every
// segment, so the render below only needs it at the segment ends.
float EnvelopeLevel(const synth::Envelope& e, float t, float hold) {
  auto held = [&](float at) {
    if (e.attack > 0 && at < e.attack) return at / e.attack;
    at -= std::max(e.attack, 0.0f);
    if (e.decay > 0 && at < e.decay) return 1 - (1 - e.sustain) * (at / e.decay);
    return e.sustain;
  };
  if (t <= hold) return held(t);
  const float r = e.release > 0 ? (t - hold) / e.release : 1;
  return r >= 1 ? 0 : held(hold) * (1 - r);
}

// Adds one partial into `out`. The pitch may bend per sample (vibrato) and the first
// partial may carry the FM bite.
template <Wave W>
void AddPartial(Samples& out, const Voice& voice, const Partial& part, float baseStep,
                const std::vector<float>& bend, float fmIndex) {
  const auto& table = SineTable();
  const float fade =
      part.decay > 0 ? static_cast<float>(std::exp(-1.0 / (part.decay * kRate))) : 1.0f;
  const float fmFade =
      voice.fmDecay > 0 ? static_cast<float>(std::exp(-1.0 / (voice.fmDecay * kRate))) : 1.0f;
  constexpr auto kInvTwoPi = static_cast<float>(1 / (2 * kPi));
  const float silent = part.gain * 1e-3f;  // -60 dB: a decayed partial is no longer heard
  float phase = 0, modPhase = 0;
  float amp = part.gain, fm = fmIndex;
  const std::size_t n = out.size();
  float* dst = out.data();
  for (std::size_t i = 0; i < n; ++i) {
    const float step = std::min(bend.empty() ? baseStep : baseStep * bend[i], 0.5f);
    float ph = phase;
    if (fm > 1e-4f) {
      ph += fm * SineAt(table, modPhase) * kInvTwoPi;
      if (ph < 0) ph += 1;
      if (ph >= 1) ph -= 1;
      modPhase += step / part.ratio;
      if (modPhase >= 1) modPhase -= 1;
      fm *= fmFade;
    }
    dst[i] += WaveAt(W, table, ph, step) * amp;
    amp *= fade;
    if (amp < silent) break;
    phase += step;
    if (phase >= 1) phase -= 1;
  }
}

// A note held `hold` seconds, with its release tail.
Samples RenderNote(const Voice& voice, float frequency, float hold) {
  const synth::Envelope& e = voice.envelope;
  const auto length = static_cast<std::size_t>((hold + std::max(e.release, 0.0f)) * kRate);
  Samples out(length, 0.0f);
  if (length == 0) return out;
  std::vector<float> bend;
  if (voice.vibratoRate > 0 && voice.vibratoDepth > 0) {
    // Vibrato comes in gently over the first 0.3 s.
    bend.resize(length);
    const auto& table = SineTable();
    const double scale = std::log(2.0) / 12 * voice.vibratoDepth;
    float ph = 0;
    for (std::size_t i = 0; i < length; ++i) {
      const float t = static_cast<float>(i) / kRate;
      bend[i] = static_cast<float>(1 + scale * std::min(1.0f, t / 0.3f) * SineAt(table, ph));
      ph += voice.vibratoRate / kRate;
      if (ph >= 1) ph -= 1;
    }
  }
  for (std::size_t p = 0; p < voice.partials.size(); ++p) {
    const Partial& part = voice.partials[p];
    const float step = frequency * part.ratio / kRate;
    const float fm = p == 0 ? voice.fmIndex : 0;
    switch (part.wave) {
      case Wave::Sine:
        AddPartial<Wave::Sine>(out, voice, part, step, bend, fm);
        break;
      case Wave::Triangle:
        AddPartial<Wave::Triangle>(out, voice, part, step, bend, fm);
        break;
      case Wave::Square:
        AddPartial<Wave::Square>(out, voice, part, step, bend, fm);
        break;
      case Wave::Saw:
        AddPartial<Wave::Saw>(out, voice, part, step, bend, fm);
        break;
    }
  }
  // The envelope, segment by segment (attack, decay, sustain, release).
  const float a = std::max(e.attack, 0.0f), d = std::max(e.decay, 0.0f);
  const std::array<float, 5> marks = {0, std::min(a, hold), std::min(a + d, hold), hold,
                                      static_cast<float>(length) / kRate};
  std::size_t i = 0;
  for (std::size_t m = 1; m < marks.size(); ++m) {
    const auto end = std::min(length, static_cast<std::size_t>(marks[m] * kRate));
    if (end <= i) continue;
    const float from = EnvelopeLevel(e, static_cast<float>(i) / kRate, hold);
    const float to = EnvelopeLevel(e, marks[m] - 1e-6f, hold);
    const float inc = (to - from) / static_cast<float>(end - i);
    float level = from;
    for (; i < end; ++i, level += inc) out[i] *= level;
  }
  if (voice.lowpass > 0) synth::ApplyFilter(out, synth::Filter::LowPass, voice.lowpass);
  return out;
}

// ---- score parsing: "D5:0.5 R:0.5 [D4,F4,A4]:1"

struct Step {
  std::vector<int> pitches;  // empty = rest
  float beats = 1;
};

std::vector<Step> ParseSteps(std::string_view text) {
  std::vector<Step> steps;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ' || text[pos] == '\n') {
      ++pos;
      continue;
    }
    std::size_t end = text.find_first_of(" \n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view token = text.substr(pos, end - pos);
    pos = end;
    Step step;
    std::string_view what = token;
    if (auto colon = token.rfind(':'); colon != std::string_view::npos) {
      what = token.substr(0, colon);
      std::string_view beats = token.substr(colon + 1);
#ifdef __EMSCRIPTEN__
      // The browser build's C++ library reads no floats with from_chars; its locale is "C".
      step.beats = std::strtof(std::string(beats).c_str(), nullptr);
#else
      std::from_chars(beats.data(), beats.data() + beats.size(), step.beats);
#endif
    }
    if (what.size() > 2 && what.front() == '[' && what.back() == ']') what = what.substr(1);
    while (!what.empty() && what != "]" && what != "R") {
      std::size_t comma = what.find_first_of(",]");
      if (auto midi = synth::NoteToMidi(what.substr(0, comma))) {
        step.pitches.push_back(*midi);
      } else {
        Log("Songs: bad step \"" + std::string(token) + "\"");
      }
      what = comma == std::string_view::npos ? std::string_view() : what.substr(comma + 1);
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

// ---- the loop under construction

void AddScaled(float* __restrict dst, const float* __restrict src, std::size_t n, float gain) {
  for (std::size_t k = 0; k < n; ++k) dst[k] += src[k] * gain;
}

class Loop {
 public:
  Loop(float bpm, int beats)
      : _samplesPerBeat(kRate * 60.0 / bpm),
        _out(static_cast<std::size_t>(std::lround(beats * _samplesPerBeat)), 0.0f) {}

  // Adds `src` × gain at `beat`; whatever runs past the end comes round to the start.
  void Place(const Samples& src, float beat, float gain) {
    const std::size_t n = _out.size();
    std::size_t at = static_cast<std::size_t>(std::lround(beat * _samplesPerBeat)) % n;
    std::size_t i = 0;
    while (i < src.size()) {
      const std::size_t run = std::min(src.size() - i, n - at);
      AddScaled(_out.data() + at, src.data() + i, run, gain);
      i += run;
      at = 0;
    }
  }

  void Note(Instrument instrument, int midi, float beat, float holdBeats, float gain) {
    const auto holdSamples = static_cast<int>(std::lround(holdBeats * _samplesPerBeat));
    const auto key = std::make_tuple(static_cast<int>(instrument), midi, holdSamples);
    auto it = _cache.find(key);
    if (it == _cache.end()) {
      const float hold = static_cast<float>(holdSamples) / kRate;
      it = _cache
               .emplace(key, RenderNote(VoiceOf(instrument),
                                        synth::MidiToFrequency(static_cast<float>(midi)), hold))
               .first;
    }
    Place(it->second, beat, gain);
  }

  // Plays `steps` from `beat`; each note is held for `legato` × its step. Returns the beat
  // after the last step.
  float Steps(Instrument instrument, std::string_view steps, float beat, float gain, float legato) {
    for (const Step& s : ParseSteps(steps)) {
      const float share = s.pitches.size() > 1 ? gain / std::sqrt(float(s.pitches.size())) : gain;
      for (int p : s.pitches) Note(instrument, p, beat, s.beats * legato, share);
      beat += s.beats;
    }
    return beat;
  }

  // No DC, at the music's loudness. Removing the mean keeps the loop seamless.
  const Samples& Buffer() const { return _out; }

  Samples Finish() {
    double sum = 0;
    for (float s : _out) sum += s;
    const auto mean = static_cast<float>(sum / static_cast<double>(_out.size()));
    for (float& s : _out) s -= mean;
    synth::NormalizeLoudness(_out, SoundLevels::Music, 0, SoundLevels::MusicPeak);
    return std::move(_out);
  }

 private:
  double _samplesPerBeat;
  Samples _out;
  std::map<std::tuple<int, int, int>, Samples> _cache;
};

// Drum hits (rendered once per song and placed many times).
Samples Kick(float from, float to, float length) {
  synth::ToneParams kick;
  kick.frequency = from;
  kick.endFrequency = to;
  kick.duration = length;
  kick.volume = 1;
  kick.envelope = {0.002f, length * 0.7f, 0.25f, 0.06f};
  return synth::Tone(kick);
}

Samples NoiseHit(synth::Filter filter, float cutoff, float q, float length, uint32_t seed) {
  synth::NoiseParams hit;
  hit.duration = length;
  hit.volume = 1;
  hit.envelope = {0.001f, length, 0.0f, 0.02f};
  hit.filter = filter;
  hit.cutoff = cutoff;
  hit.resonance = q;
  hit.seed = seed;
  return synth::Noise(hit);
}

// One whole song part: a step string per bar joined, for readability of the scores below.
std::string Bars(std::initializer_list<std::string_view> bars) {
  std::string out;
  for (auto b : bars) {
    out += b;
    out += ' ';
  }
  return out;
}

}  // namespace

synth::Samples Songs::RenderMain() {
  Loop loop(MainBpm, LoopBeats);

  // Harmony: A = Dm Dm Gm A7 Dm Bb Gm|A7 Dm, B = Bb F Gm A Bb F Gm A7 (back to Dm).
  const std::string melodyA = Bars({
      "D5:0.5 R:0.5 A4:0.5 D5:0.5 E5:0.5 F5:0.5 E5:0.5 D5:0.5",
      "C#5:0.5 D5:0.5 R:1 A4:0.5 R:1.5",
      "Bb4:0.5 D5:0.5 G5:0.5 F5:0.5 E5:0.5 D5:0.5 Bb4:1",
      "A4:0.5 C#5:0.5 E5:0.5 G5:0.5 F5:0.5 E5:0.5 C#5:1",
      "D5:0.5 R:0.5 A4:0.5 D5:0.5 F5:0.5 A5:0.5 G5:0.5 F5:0.5",
      "D5:1 F5:0.5 D5:0.5 Bb4:1 R:1",
      "G4:0.5 Bb4:0.5 D5:0.5 G5:0.5 F5:0.5 E5:0.5 C#5:0.5 E5:0.5",
      "D5:1.5 A4:0.5 D4:1 R:1",
  });
  const std::string melodyB = Bars({
      "F5:1.5 D5:0.5 Bb4:1 D5:1",
      "C5:1.5 A4:0.5 F4:1 A4:1",
      "Bb4:0.5 C5:0.5 D5:1 G5:1 F5:1",
      "E5:1.5 C#5:0.5 A4:2",
      "F5:0.5 G5:0.5 F5:0.5 D5:0.5 Bb4:1 D5:1",
      "C5:0.5 D5:0.5 C5:0.5 A4:0.5 F4:1 A4:1",
      "G4:0.5 A4:0.5 Bb4:0.5 D5:0.5 G5:1 Bb5:1",
      "A5:1 G5:0.5 E5:0.5 C#5:1 A4:1",
  });
  // The tiptoeing answer of the pluck over the long notes of the B part.
  const std::string answerB = Bars({
      "R:2.5 D6:0.25 R:0.25 Bb5:0.5 R:0.5",
      "R:2.5 C6:0.25 R:0.25 A5:0.5 R:0.5",
      "R:4",
      "R:2 E5:0.25 F5:0.25 E5:0.25 C#5:0.25 A4:0.5 R:0.5",
      "R:4",
      "R:2.5 C6:0.25 R:0.25 A5:0.5 R:0.5",
      "R:4",
      "R:4",
  });
  const std::string bass = Bars({
      "D2 A2 D3 A2",
      "D2 A2 D3 C#3",
      "G2 D3 G3 D3",
      "A2 E3 G3 E3",
      "D2 A2 D3 A2",
      "Bb1 F2 Bb2 F2",
      "G2 D3 A2 C#3",
      "D2 A2 D3 C3",
      "Bb1 F2 Bb2 F2",
      "F2 C3 F3 C3",
      "G2 D3 G3 D3",
      "A2 E3 A3 E3",
      "Bb1 F2 Bb2 F2",
      "F2 C3 F3 C3",
      "G2 D3 G2 Bb2",
      "A2 C#3 E3 C#3",
  });
  const char* dm = "[D4,F4,A4]";
  const char* gm = "[D4,G4,Bb4]";
  const char* a7 = "[C#4,E4,G4]";
  const char* bb = "[D4,F4,Bb4]";
  const char* f = "[C4,F4,A4]";
  const char* a = "[C#4,E4,A4]";
  const std::vector<std::pair<const char*, const char*>> chords = {
      {dm, dm}, {dm, dm}, {gm, gm}, {a7, a7}, {dm, dm}, {bb, bb}, {gm, a7}, {dm, dm},
      {bb, bb}, {f, f},   {gm, gm}, {a, a},   {bb, bb}, {f, f},   {gm, gm}, {a7, a7},
  };

  float beat = loop.Steps(Instrument::Pluck, melodyA, 0, 0.5f, 0.8f);
  loop.Steps(Instrument::Reed, melodyB, beat, 0.42f, 0.95f);
  loop.Steps(Instrument::Pluck, answerB, beat, 0.22f, 0.8f);
  loop.Steps(Instrument::Bass, bass, 0, 0.55f, 0.5f);
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    const float at = static_cast<float>(bar) * 4;
    const auto [first, second] = chords[bar];
    // Oom-pah: the bass on 1 and 3, the chord on 2 and 4; a quiet pad under each half bar.
    loop.Steps(Instrument::Stab, std::string("R:1 ") + first + ":1 R:1 " + second + ":1", at, 0.2f,
               0.35f);
    loop.Steps(Instrument::Pad, std::string(first) + ":2 " + second + ":2", at, 0.1f, 1.0f);
  }

  const Samples kick = Kick(140, 48, 0.12f);
  const Samples snap = NoiseHit(synth::Filter::BandPass, 2200, 2.0f, 0.03f, 7);
  const Samples hat = NoiseHit(synth::Filter::HighPass, 7500, 0.707f, 0.02f, 11);
  for (int bar = 0; bar < LoopBeats / 4; ++bar) {
    const float at = static_cast<float>(bar) * 4;
    loop.Place(kick, at, 0.45f);
    loop.Place(kick, at + 2, 0.35f);
    loop.Place(snap, at + 1, 0.14f);
    loop.Place(snap, at + 3, 0.14f);
    const bool fill = bar % 8 == 7;  // a busier hat at the end of each part
    for (int k = 0; k < (fill ? 16 : 4); ++k) {
      const float step = fill ? 0.25f : 1.0f;
      loop.Place(hat, at + (fill ? 0 : 0.5f) + k * step, fill ? 0.06f : 0.08f);
    }
  }
  return loop.Finish();
}

synth::Samples Songs::RenderGameplay() {
  Loop loop(GameplayBpm, LoopBeats);

  // Fmaj7 Em7 Dm7 Cmaj7 Bbmaj7 Am7 Gm7 C7, twice: a slow descent that leans back to F.
  const std::vector<std::array<const char*, 4>> chords = {
      {"F3", "C4", "E4", "A4"},  {"E3", "B3", "D4", "G4"},  {"D3", "A3", "C4", "F4"},
      {"C3", "G3", "B3", "E4"},  {"Bb2", "F3", "A3", "D4"}, {"A2", "E3", "G3", "C4"},
      {"G2", "D3", "F3", "Bb3"}, {"C3", "G3", "Bb3", "E4"},
  };
  const std::array<const char*, 8> roots = {"F2", "E2", "D2", "C2", "Bb1", "A1", "G1", "C2"};
  const std::array<const char*, 8> fifths = {"C3", "B2", "A2", "G2", "F2", "E2", "D2", "G2"};
  const std::string melody = Bars({
      "A4:1.5 C5:0.5 E5:2",
      "D5:1.5 B4:0.5 G4:2",
      "F4:1 A4:1 C5:1.5 D5:0.5",
      "E5:3 R:1",
      "D5:1.5 F5:0.5 A5:2",
      "G5:1 E5:1 C5:2",
      "Bb4:1 D5:1 F5:1.5 E5:0.5",
      "C5:3 R:1",
      "C5:0.5 F5:0.5 A5:1 G5:1 F5:1",
      "E5:1.5 D5:0.5 B4:2",
      "A4:1 D5:1 F5:1 E5:1",
      "D5:1 C5:1 G4:2",
      "F4:1 Bb4:1 D5:1 F5:1",
      "E5:2 C5:1 A4:1",
      "Bb4:1.5 A4:0.5 G4:1 F4:1",
      "E4:1 G4:1 Bb4:1 C5:1",
  });
  loop.Steps(Instrument::Bell, melody, 0, 0.38f, 0.9f);

  constexpr std::array<int, 8> kFirstPattern = {0, 1, 2, 3, 1, 2, 3, 2};
  constexpr std::array<int, 8> kSecondPattern = {0, 2, 1, 3, 2, 3, 1, 2};
  for (int bar = 0; bar < LoopBeats / 4; ++bar) {
    const auto& chord = chords[static_cast<std::size_t>(bar % 8)];
    const float at = static_cast<float>(bar) * 4;
    const auto& pattern = bar < 8 ? kFirstPattern : kSecondPattern;
    for (int k = 0; k < 8; ++k) {
      const int midi = *synth::NoteToMidi(chord[static_cast<std::size_t>(pattern[k])]);
      loop.Note(Instrument::EPiano, midi, at + 0.5f * static_cast<float>(k), 0.8f,
                k == 0 ? 0.2f : 0.15f);
    }
  }

  // Pad, bass and drums repeat every 8 bars: built once as an 8-bar loop and laid in twice,
  // which sounds the same as building all 16 bars (the tails wrap the same way).
  Loop half(GameplayBpm, LoopBeats / 2);
  const Samples shaker = NoiseHit(synth::Filter::HighPass, 5000, 0.707f, 0.04f, 5);
  const Samples kick = Kick(110, 45, 0.16f);
  for (int bar = 0; bar < 8; ++bar) {
    const auto b = static_cast<std::size_t>(bar);
    const auto& chord = chords[b];
    const float at = static_cast<float>(bar) * 4;
    for (std::size_t v = 1; v < 4; ++v) {
      half.Note(Instrument::WarmPad, *synth::NoteToMidi(chord[v]) + 12, at, 4, 0.06f);
    }
    half.Note(Instrument::SoftBass, *synth::NoteToMidi(roots[b]), at, 2.8f, 0.5f);
    half.Note(Instrument::SoftBass, *synth::NoteToMidi(fifths[b]), at + 3, 0.9f, 0.35f);
    half.Place(kick, at, 0.3f);
    for (int k = 0; k < 4; ++k) half.Place(shaker, at + 0.5f + static_cast<float>(k), 0.05f);
  }
  loop.Place(half.Buffer(), 0, 1);
  loop.Place(half.Buffer(), LoopBeats / 2, 1);
  return loop.Finish();
}

namespace {

#ifdef __EMSCRIPTEN__
// The browser build has no threads: each song is rendered on the game thread the second time
// it is asked for without waiting (a frame after the first ask, so the first frame is not held
// up), one song per frame at most.
struct SongBuilder {
  AudioClipRef main, gameplay;
  int mainAsks = 0, gameplayAsks = 0;
  AudioClipRef Main() {
    if (!main) main = MakeClip("Main", Songs::RenderMain());
    return main;
  }
  AudioClipRef Gameplay() {
    if (!gameplay) gameplay = MakeClip("Gameplay", Songs::RenderGameplay());
    return gameplay;
  }
  AudioClipRef MainIfReady() { return main || ++mainAsks < 2 ? main : Main(); }
  AudioClipRef GameplayIfReady() {
    return gameplay || ++gameplayAsks < 2 ? gameplay : Gameplay();
  }
};

SongBuilder& Builder() {
  static SongBuilder builder;
  return builder;
}

}  // namespace

void Songs::StartBuilding() {
  Builder();
}

AudioClipRef Songs::Main() {
  return Builder().Main();
}

AudioClipRef Songs::Gameplay() {
  return Builder().Gameplay();
}

AudioClipRef Songs::MainIfReady() {
  return Builder().MainIfReady();
}

AudioClipRef Songs::GameplayIfReady() {
  return Builder().GameplayIfReady();
}

#else
// One worker renders both songs, the menu theme first, so the game thread never waits for them.
struct SongBuilder {
  std::shared_future<AudioClipRef> main, gameplay;

  SongBuilder() {
    // The worker's tables are made here first, so they outlive the join at exit.
    SineTable();
    VoiceOf(Instrument::Bass);
    std::promise<AudioClipRef> mainDone, gameplayDone;
    main = mainDone.get_future().share();
    gameplay = gameplayDone.get_future().share();
    worker = std::thread([m = std::move(mainDone), g = std::move(gameplayDone)]() mutable {
      m.set_value(MakeClip("Main", Songs::RenderMain()));
      g.set_value(MakeClip("Gameplay", Songs::RenderGameplay()));
    });
  }
  ~SongBuilder() {
    if (worker.joinable()) worker.join();
  }

 private:
  std::thread worker;
};

SongBuilder& Builder() {
  static SongBuilder builder;
  return builder;
}

AudioClipRef IfReady(const std::shared_future<AudioClipRef>& song) {
  return song.wait_for(std::chrono::seconds(0)) == std::future_status::ready ? song.get() : nullptr;
}

}  // namespace

void Songs::StartBuilding() {
  Builder();
}

AudioClipRef Songs::Main() {
  return Builder().main.get();
}

AudioClipRef Songs::Gameplay() {
  return Builder().gameplay.get();
}

AudioClipRef Songs::MainIfReady() {
  return IfReady(Builder().main);
}

AudioClipRef Songs::GameplayIfReady() {
  return IfReady(Builder().gameplay);
}

#endif

}  // namespace zk
