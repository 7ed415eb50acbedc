// Audio sources in null mode, the mixer's samples and device fallback, and the synthesiser.
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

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

TEST(AudioMixer, MixesVolumesAndClampsToFullScale) {
  AudioMixer mixer;
  AudioSource a(&mixer), b(&mixer);
  a.SetClip(Constant(1.0f, 0.5f));
  a.SetVolume(0.5f);
  b.SetClip(Constant(1.0f, 0.5f));
  a.Play();
  b.Play();
  std::vector<float> out(256 * 2);
  mixer.Render(out.data(), 256, 2);
  EXPECT_FLOAT_EQ(out[0], 0.75f);  // 0.5 × 0.5 + 0.5 × 1
  EXPECT_FLOAT_EQ(out[511], 0.75f);

  // A volume change ramps across one block instead of jumping.
  a.SetVolume(0);
  mixer.Render(out.data(), 256, 2);
  EXPECT_GT(out[0], 0.5f);
  EXPECT_NEAR(out[510], 0.5f, 1e-6f);

  mixer.SetMasterVolume(0.5f);
  mixer.Render(out.data(), 256, 2);
  mixer.Render(out.data(), 256, 2);
  EXPECT_FLOAT_EQ(out[0], 0.25f);

  b.SetClip(Constant(1.0f, 1.0f));
  a.SetClip(Constant(1.0f, 1.0f));
  a.SetVolume(1);
  mixer.SetMasterVolume(1);
  a.Play();
  b.Play();
  mixer.Render(out.data(), 256, 2);
  mixer.Render(out.data(), 256, 2);
  EXPECT_EQ(out[100], 1.0f);  // 2.0 summed, clamped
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

}  // namespace
}  // namespace zk
