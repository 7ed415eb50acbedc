// Audio sources in null mode, the mixer's samples and device fallback, and the synthesiser.
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/limiter.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"

namespace zk {
namespace {

AudioClipRef Constant(float seconds, float value = 0.5f) {
  return MakeClip("const", std::vector<float>(
                               static_cast<std::size_t>(seconds * AudioClip::kSampleRate), value));
}

void Step(AudioMixer& mixer, float seconds) {
  for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) mixer.Advance(1.0f / 60);
}

TEST(AudioNullMode, PlaysForTheClipLengthThenStops) {
  AudioMixer mixer;
  AudioSource source(&mixer);
  source.SetClip(Constant(1.0f));
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  Step(mixer, 0.5f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.5f, 1e-3f);
  Step(mixer, 0.45f);
  EXPECT_TRUE(source.IsPlaying());
  Step(mixer, 0.1f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0f);

  source.Play();  // Play starts over
  Step(mixer, 0.25f);
  source.Play();
  EXPECT_EQ(source.Time(), 0.0f);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioNullMode, LoopPauseAndResume) {
  AudioMixer mixer;
  AudioSource music(&mixer);
  music.SetClip(Constant(1.0f));
  music.SetLoop(true);
  music.Play();
  Step(mixer, 2.5f);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_NEAR(music.Time(), 0.5f, 1e-3f);

  music.Pause();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_TRUE(music.IsPaused());
  Step(mixer, 3.0f);
  EXPECT_NEAR(music.Time(), 0.5f, 1e-3f);
  music.UnPause();
  Step(mixer, 0.25f);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_NEAR(music.Time(), 0.75f, 1e-3f);

  // Muted still plays on; a new clip stops the old one.
  music.SetMute(true);
  Step(mixer, 0.5f);
  EXPECT_TRUE(music.IsPlaying());
  music.SetClip(Constant(2.0f));
  EXPECT_FALSE(music.IsPlaying());
}

TEST(AudioNullMode, OneShotsOverlapAndEnd) {
  AudioMixer mixer;
  AudioSource sfx(&mixer);
  auto blip = Constant(0.2f);
  sfx.PlayOneShot(blip, 0.8f);
  sfx.PlayOneShot(blip, 0.8f);
  EXPECT_FALSE(sfx.IsPlaying());  // one-shots are not the main clip
  EXPECT_EQ(sfx.ActiveOneShots(), 2);
  Step(mixer, 0.1f);
  EXPECT_EQ(sfx.ActiveOneShots(), 2);
  Step(mixer, 0.15f);
  EXPECT_EQ(sfx.ActiveOneShots(), 0);

  for (int i = 0; i < AudioSource::kMaxOneShots + 3; ++i) sfx.PlayOneShot(blip);
  EXPECT_EQ(sfx.ActiveOneShots(), AudioSource::kMaxOneShots);
  sfx.Stop();
  EXPECT_EQ(sfx.ActiveOneShots(), 0);
}

TEST(AudioNullMode, DisabledSourcesStayQuiet) {
  AudioMixer mixer;
  AudioSource sfx(&mixer);
  sfx.SetClip(Constant(1.0f));
  sfx.Play();
  sfx.SetEnabled(false);
  EXPECT_FALSE(sfx.IsPlaying());
  sfx.Play();
  sfx.PlayOneShot(Constant(0.1f));
  EXPECT_FALSE(sfx.IsPlaying());
  EXPECT_EQ(sfx.ActiveOneShots(), 0);
  sfx.SetEnabled(true);
  sfx.Play();
  EXPECT_TRUE(sfx.IsPlaying());
}

// Output frames run this far behind the sources.
constexpr int kLatency = PeakLimiter::LookaheadFrames - 1;

TEST(AudioMixer, MixesVolumesWithHeadroomAndLimitsTheSum) {
  AudioMixer mixer;
  AudioSource a(&mixer), b(&mixer);
  a.SetClip(Constant(1.0f, 0.5f));
  a.SetVolume(0.5f);
  b.SetClip(Constant(1.0f, 0.5f));
  a.Play();
  b.Play();
  constexpr int kFrames = 512;
  std::vector<float> out(kFrames * 2);
  mixer.Render(out.data(), kFrames, 2);
  EXPECT_EQ(out[0], 0.0f);  // still in the limiter's look-ahead
  EXPECT_FLOAT_EQ(out[2 * kLatency], 0.75f * AudioMixer::kMixGain);  // 0.5 × 0.5 + 0.5 × 1
  EXPECT_FLOAT_EQ(out[2 * kFrames - 1], 0.75f * AudioMixer::kMixGain);
  EXPECT_EQ(out[2 * kFrames - 1], out[2 * kFrames - 2]);  // the same in both channels

  // A volume change ramps across one block instead of jumping.
  a.SetVolume(0);
  mixer.Render(out.data(), kFrames, 2);
  mixer.Render(out.data(), kFrames, 2);
  float biggestStep = 0;
  for (int i = 1; i < kFrames; ++i) {
    biggestStep = std::max(biggestStep, std::fabs(out[2 * i] - out[2 * i - 2]));
  }
  EXPECT_LT(biggestStep, 0.001f);
  EXPECT_NEAR(out[2 * kFrames - 1], 0.5f * AudioMixer::kMixGain, 1e-6f);

  mixer.SetMasterVolume(0.5f);
  for (int i = 0; i < 3; ++i) mixer.Render(out.data(), kFrames, 2);
  EXPECT_FLOAT_EQ(out[0], 0.25f * AudioMixer::kMixGain);

  // Two sources at full scale sum to 2: the limiter holds the result at its ceiling.
  b.SetClip(Constant(1.0f, 1.0f));
  a.SetClip(Constant(1.0f, 1.0f));
  a.SetVolume(1);
  mixer.SetMasterVolume(1);
  a.Play();
  b.Play();
  float peak = 0;
  for (int i = 0; i < 20; ++i) {
    mixer.Render(out.data(), kFrames, 2);
    for (float v : out) peak = std::max(peak, std::fabs(v));
  }
  EXPECT_LE(peak, PeakLimiter::Ceiling);
  EXPECT_NEAR(out[100], PeakLimiter::Ceiling, 1e-4f);
}

TEST(AudioMixer, MusicStepsBackWhileAVoiceSpeaks) {
  AudioMixer mixer;
  AudioSource music(&mixer), voice(&mixer), effect(&mixer);
  music.SetBus(AudioBus::Music);
  voice.SetBus(AudioBus::Voice);
  music.SetClip(Constant(10.0f, 0.2f));
  music.SetLoop(true);
  music.Play();
  const int block = 1024;
  std::vector<float> out(block * 2);
  auto level = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * AudioClip::kSampleRate / block); ++i) {
      mixer.Render(out.data(), block, 2);
    }
    return out[2 * block - 1] / AudioMixer::kMixGain;
  };
  EXPECT_NEAR(level(0.2f), 0.2f, 1e-5f);

  // An effect does not duck the music; the voice does, within its attack, and the music
  // comes back after the release.
  effect.SetClip(Constant(0.5f, 0.0001f));
  effect.Play();
  EXPECT_NEAR(level(0.2f) - 0.0001f, 0.2f, 1e-5f);
  voice.SetClip(Constant(1.0f, 0.0001f));
  voice.Play();
  EXPECT_NEAR(level(5 * AudioMixer::kDuckAttackSeconds) - 0.0001f, 0.2f * AudioMixer::kDuckGain,
              0.005f);
  EXPECT_NEAR(mixer.MusicDuck(), AudioMixer::kDuckGain, 0.01f);
  EXPECT_NEAR(level(0.5f) - 0.0001f, 0.2f * AudioMixer::kDuckGain, 0.001f);  // held
  EXPECT_TRUE(voice.IsPlaying());
  EXPECT_NEAR(level(0.4f + 5 * AudioMixer::kDuckReleaseSeconds), 0.2f, 0.002f);
  EXPECT_FALSE(voice.IsPlaying());

  // A muted or paused voice is not heard, so it ducks nothing.
  voice.SetMute(true);
  voice.Play();
  EXPECT_NEAR(level(0.3f), 0.2f, 0.002f);
}

// ---- master limiter

float Sine(float amplitude, float frequency, int frame) {
  return amplitude * std::sin(6.2831853f * frequency * static_cast<float>(frame) /
                              static_cast<float>(AudioClip::kSampleRate));
}

TEST(PeakLimiter, StepsBurstsAndSilence) {
  constexpr int kRate = AudioClip::kSampleRate;
  constexpr int kNever = -1;
  struct Case {
    const char* name;
    float (*signal)(int frame);
    int frames;
    int loudFrom;   // first frame above the ceiling, or kNever
    int loudUntil;  // first quiet frame after it (frames when it stays loud)
    bool flatInput;
  };
  const Case cases[] = {
      {"silence", [](int) { return 0.0f; }, kRate / 2, kNever, 0, true},
      {"tone just under the ceiling", [](int i) { return Sine(0.89f, 440, i); }, kRate / 2, kNever,
       0, false},
      {"step up to a loud tone", [](int i) { return Sine(i < 4410 ? 0.3f : 2.5f, 220, i); },
       kRate / 2, 4410, kRate / 2, false},
      {"step up to a loud constant", [](int i) { return i < 4410 ? 0.2f : -3.0f; }, kRate / 4, 4410,
       kRate / 4, true},
      {"10 ms burst in a tone",
       [](int i) { return Sine(i >= 8820 && i < 9261 ? 4.0f : 0.4f, 330, i); }, kRate, 8820, 9261,
       false},
      {"single spike", [](int i) { return i == 5000 ? 10.0f : 0.0f; }, kRate / 4, 5000, 5001,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PeakLimiter limiter;
    std::vector<float> out, gains;
    for (int i = 0; i < c.frames; ++i) {
      out.push_back(limiter.Process(c.signal(i)));
      gains.push_back(limiter.Gain());
    }
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, PeakLimiter::Ceiling);
    const float lowest = *std::min_element(gains.begin(), gains.end());
    if (c.loudFrom == kNever) {
      // Transparent: the input, late by the look-ahead, sample for sample.
      EXPECT_EQ(lowest, 1.0f);
      for (int i = kLatency; i < c.frames; i += 97) {
        ASSERT_EQ(out[static_cast<std::size_t>(i)], c.signal(i - kLatency)) << i;
      }
      continue;
    }
    EXPECT_LT(lowest, 0.5f);
    // The gain starts falling a look-ahead before the loud part leaves (no gain change can
    // come too late), and moves by at most a look-ahead's share of its fall per sample.
    EXPECT_LT(gains[static_cast<std::size_t>(c.loudFrom + kLatency - 1)], 1.0f);
    float biggestStep = 0;
    for (std::size_t i = 1; i < gains.size(); ++i) {
      biggestStep = std::max(biggestStep, std::fabs(gains[i] - gains[i - 1]));
    }
    EXPECT_LE(biggestStep, (1 - lowest) / PeakLimiter::LookaheadFrames * 1.01f);
    // Back to full gain within a few release times after the loud part has passed.
    const auto back = static_cast<std::size_t>(c.loudUntil + 2 * PeakLimiter::LookaheadFrames +
                                               8 * PeakLimiter::ReleaseSeconds * kRate);
    if (back < gains.size()) {
      EXPECT_GT(gains[back], 0.999f);
    }
    // No clipped tops: a wave that was not flat does not come out flat.
    if (!c.flatInput) {
      int run = 1, longest = 1;
      for (std::size_t i = 1; i < out.size(); ++i) {
        run = std::fabs(out[i]) > 0.3f && out[i] == out[i - 1] ? run + 1 : 1;
        longest = std::max(longest, run);
      }
      EXPECT_LT(longest, 3);
    }
  }
}

TEST(PeakLimiter, BadSamplesPassAsSilence) {
  PeakLimiter limiter;
  for (int i = 0; i < 1000; ++i) {
    const float in = i == 10 ? std::nanf("") : (i == 20 ? INFINITY : 0.5f);
    const float out = limiter.Process(in);
    ASSERT_TRUE(std::isfinite(out)) << i;
    ASSERT_LE(std::fabs(out), PeakLimiter::Ceiling);
  }
  EXPECT_EQ(limiter.Gain(), 1.0f);
  EXPECT_EQ(limiter.Process(0.5f), 0.5f);
}

TEST(AudioMixer, SourcesSurviveTheirMixer) {
  auto mixer = std::make_unique<AudioMixer>();
  AudioSource source(mixer.get());
  source.SetClip(Constant(0.5f));
  source.Play();
  mixer.reset();
  EXPECT_TRUE(source.IsPlaying());  // frozen, but safe to use
  source.Stop();
}

TEST(AudioMixer, FallsBackToTheDummyDriver) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  {
    LogCapture log;
    AudioMixer mixer;
    ASSERT_TRUE(mixer.OpenDevice());
    EXPECT_TRUE(mixer.HasDevice());
    EXPECT_EQ(mixer.DriverName(), "dummy");
    EXPECT_EQ(log.Lines().size(), 1u);
    AudioSource source(&mixer);
    source.SetClip(Constant(0.1f));
    source.Play();
    mixer.CloseDevice();
  }
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

// ---- synthesiser

TEST(Synth, NoteNames) {
  const std::pair<const char*, int> notes[] = {{"A4", 69}, {"C4", 60},  {"C#4", 61}, {"Db4", 61},
                                               {"C-1", 0}, {"G9", 127}, {"B3", 59}};
  for (const auto& [name, midi] : notes) EXPECT_EQ(synth::NoteToMidi(name), midi) << name;
  for (const char* bad : {"H4", "C", "C10", "Cb-1", "c4", "C#", "A4x"}) {
    EXPECT_FALSE(synth::NoteToMidi(bad).has_value()) << bad;
  }
  EXPECT_NEAR(*synth::NoteFrequency("A3"), 220.0f, 1e-3f);
}

TEST(Synth, TonesHaveTheirLengthPitchAndEnvelope) {
  synth::ToneParams params;
  params.frequency = 441;  // 100 samples per period
  params.duration = 0.5f;
  params.envelope = {0.01f, 0.0f, 1.0f, 0.1f};
  params.volume = 0.8f;
  synth::Samples s = synth::Tone(params);
  ASSERT_EQ(s.size(), static_cast<std::size_t>(0.6 * synth::kRate));
  int crossings = 0;
  float peak = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    crossings += (s[i - 1] < 0) != (s[i] < 0);
    peak = std::max(peak, std::fabs(s[i]));
  }
  EXPECT_NEAR(crossings, 2 * 441 * 0.6, 4);
  EXPECT_NEAR(peak, 0.8f, 0.01f);
  EXPECT_NEAR(s.back(), 0.0f, 1e-3f);  // the release has run out

  for (synth::Wave w : {synth::Wave::Square, synth::Wave::Triangle, synth::Wave::Saw}) {
    params.wave = w;
    params.endFrequency = 880;
    for (float v : synth::Tone(params)) ASSERT_LE(std::fabs(v), 1.0f);
  }
  synth::NoiseParams hit;
  hit.filter = synth::Filter::LowPass;
  hit.cutoff = 800;
  EXPECT_EQ(synth::Noise(hit), synth::Noise(hit));  // seeded: the same every run
}

TEST(Synth, LoudnessHearsLikeAnEar) {
  auto tone = [](float frequency, float seconds, float amplitude) {
    synth::Samples s(static_cast<std::size_t>(seconds * synth::kRate));
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = Sine(amplitude, frequency, static_cast<int>(i));
    return s;
  };
  const synth::Samples mid = tone(1000, 1, 0.5f);
  // About the plain RMS (-9 dB) in the middle; deep lows count less, the presence range more.
  EXPECT_NEAR(synth::Loudness(mid), -9.0f, 1.0f);
  EXPECT_LT(synth::Loudness(tone(40, 1, 0.5f)), synth::Loudness(mid) - 2);
  EXPECT_GT(synth::Loudness(tone(4000, 1, 0.5f)), synth::Loudness(mid) + 2);
  // A blip shorter than the window counts as softer; silence is -inf.
  EXPECT_NEAR(synth::Loudness(tone(1000, 0.05f, 0.5f), 0.1f), synth::Loudness(mid) - 3, 0.5f);
  EXPECT_TRUE(std::isinf(synth::Loudness(synth::Samples(100, 0.0f))));
  EXPECT_TRUE(std::isinf(synth::Loudness({})));

  struct Case {
    float target, maxPeak;
    bool reachesTarget;
  };
  for (const Case& c : {Case{-20, 0.9f, true}, Case{-3, 0.9f, false}}) {
    synth::Samples s = tone(1000, 0.5f, 0.1f);
    synth::NormalizeLoudness(s, c.target, 0.1f, c.maxPeak);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, c.maxPeak + 1e-5f);
    if (c.reachesTarget) {
      EXPECT_NEAR(synth::Loudness(s, 0.1f), c.target, 0.01f);
    } else {
      EXPECT_NEAR(peak, c.maxPeak, 1e-5f);  // stopped by the peak
    }
  }
}

TEST(Synth, ScoreSequencesAndSeamlessLoops) {
  synth::Score score(120);  // half a second per beat
  synth::ToneParams lead;
  lead.envelope.release = 0.2f;
  auto end = score.Sequence(lead, "C4:1 E4:0.5 R:0.5 [C4,E4,G4]:2 62", 0);
  ASSERT_TRUE(end.has_value());
  EXPECT_FLOAT_EQ(*end, 5);
  EXPECT_FALSE(score.Sequence(lead, "C4:1 X9:1", 0).has_value());
  EXPECT_FALSE(score.Sequence(lead, "C4:-1", 0).has_value());

  synth::Samples loop = score.RenderLoop(4);  // the last note sticks out and wraps
  ASSERT_EQ(loop.size(), static_cast<std::size_t>(2 * synth::kRate));
  EXPECT_GT(score.Render().size(), loop.size());
  EXPECT_NE(loop[100], score.Render()[100]);  // the wrapped tail landed at the start
}

TEST(AudioChannels, AClosedEffectsChannelStopsAndRefusesEffectsAndLeavesMusicPlaying) {
  AudioMixer mixer;
  AudioSource effect(&mixer);
  AudioSource music(&mixer);
  music.SetBus(AudioBus::Music);
  music.SetClip(Constant(2.0f));
  music.Play();
  effect.SetClip(Constant(1.0f));
  effect.Play();
  effect.PlayOneShot(Constant(1.0f));
  EXPECT_EQ(mixer.Played(AudioBus::Effects).started, 2u);

  mixer.SetBusOpen(AudioBus::Effects, false);
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_EQ(effect.ActiveOneShots(), 0);
  effect.Play();
  effect.PlayOneShot(Constant(1.0f));
  AudioSource later(&mixer);  // a player made while the channel is closed obeys it too
  later.PlayOneShot(Constant(1.0f));
  EXPECT_EQ(later.ActiveOneShots(), 0);
  EXPECT_EQ(mixer.Played(AudioBus::Effects).started, 2u) << "nothing more was heard";
  EXPECT_TRUE(music.IsPlaying());

  // Silent samples while closed, even though the music source plays on (at its volume).
  music.SetVolume(0);
  mixer.Advance(1.0f / 60);  // the volume ramp to 0 completes
  std::vector<float> out(2 * 256, 1.0f);
  mixer.Render(out.data(), 256, 2);
  for (float s : out) ASSERT_EQ(s, 0.0f);

  // A source moved onto a closed channel falls silent as well.
  AudioSource moved(&mixer);
  moved.SetClip(Constant(1.0f));
  moved.Play();
  moved.SetBus(AudioBus::Music);
  mixer.SetBusOpen(AudioBus::Music, false);
  EXPECT_FALSE(moved.IsPlaying());

  mixer.SetBusOpen(AudioBus::Effects, true);
  effect.Play();
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_EQ(mixer.Played(AudioBus::Effects).started, 3u);
  EXPECT_EQ(mixer.Played(AudioBus::Effects).lastClip, "const");
}

}  // namespace
}  // namespace zk
