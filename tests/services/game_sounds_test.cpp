// The game's sound effects and the two songs: sane levels, no clicks, seamless loops.
#include "services/game_sounds.h"
#include "board/board_sounds.h"
#include "characters/character_sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "services/songs.h"

namespace zk {
namespace {

constexpr int kRate = AudioClip::kSampleRate;

float Peak(const std::vector<float>& s) {
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::fabs(x));
  return peak;
}

double Mean(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += x;
  return sum / static_cast<double>(s.size());
}

// RMS of the samples after a one-pole low-pass (cutoff in Hz) or, with `high`, of what the
// low-pass takes away.
double BandRms(const std::vector<float>& s, float cutoff, bool high) {
  const float a = 1 - std::exp(-2 * 3.14159265f * cutoff / kRate);
  float lp = 0;
  double sum = 0;
  for (float x : s) {
    lp += a * (x - lp);
    const float y = high ? x - lp : lp;
    sum += static_cast<double>(y) * y;
  }
  return std::sqrt(sum / static_cast<double>(s.size()));
}

// 16-bit mono WAV, to listen to.
void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples) {
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(bytes);
  for (float x : samples) {
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(x, -1.f, 1.f) * 32767))));
  }
}

TEST(GameSounds, EveryEffectIsShortLevelAndStartsAndEndsAtSilence) {
  struct Case {
    const char* name;
    AudioClipRef (*make)();
    float maxSeconds;
  };
  const std::vector<Case> cases = {
      {"Drag", &BoardSounds::Drag, 0.3f},
      {"Drop", &BoardSounds::Drop, 0.3f},
      {"DropOut", &BoardSounds::DropOut, 0.4f},
      {"Appear", &CharacterSounds::Appear, 0.4f},
      {"Damage", &CharacterSounds::Damage, 0.4f},
      {"SwordHit", &CharacterSounds::SwordHit, 0.8f},
      {"ShieldHit", &CharacterSounds::ShieldHit, 0.5f},
      {"SlotShow", &BoardSounds::SlotShow, 0.2f},
      {"TransitionOpen", &GameSounds::TransitionOpen, 1.0f},
      {"ButtonClick", &GameSounds::ButtonClick, 0.1f},
  };
  std::set<const AudioClip*> distinct;
  for (const Case& c : cases) {
    AudioClipRef clip = c.make();
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_EQ(clip->name, c.name);
    EXPECT_EQ(c.make(), clip) << c.name << " is built again";
    ASSERT_GT(clip->samples.size(), 100u) << c.name;
    EXPECT_LE(clip->Length(), c.maxSeconds) << c.name;
    const float peak = Peak(clip->samples);
    EXPECT_LE(peak, 0.8f + 1e-4f) << c.name;
    EXPECT_GT(peak, 0.3f) << c.name;
    EXPECT_LT(std::fabs(clip->samples.front()), 0.05f) << c.name;
    EXPECT_LT(std::fabs(clip->samples.back()), 1e-3f) << c.name;
    distinct.insert(clip.get());
  }
  EXPECT_EQ(distinct.size(), cases.size());
}

TEST(GameSounds, VoiceBlipsDifferInPitchAndWrapAround) {
  std::set<const AudioClip*> blips;
  for (int i = 0; i < GameSounds::VoiceBlipCount; ++i) {
    AudioClipRef clip = GameSounds::VoiceBlip(i);
    ASSERT_NE(clip, nullptr);
    EXPECT_LE(Peak(clip->samples), 0.8f);
    EXPECT_LT(clip->Length(), 0.15f);
    blips.insert(clip.get());
  }
  EXPECT_EQ(blips.size(), static_cast<size_t>(GameSounds::VoiceBlipCount));
  EXPECT_EQ(GameSounds::VoiceBlip(GameSounds::VoiceBlipCount + 2), GameSounds::VoiceBlip(2));
  EXPECT_EQ(GameSounds::VoiceBlip(-1), GameSounds::VoiceBlip(GameSounds::VoiceBlipCount - 1));
}

TEST(Songs, BothLoopsAreLongCleanAndSeamless) {
  LogCapture log;
  struct Case {
    const char* name;
    AudioClipRef clip;
    float bpm;
  };
  const std::vector<Case> songs = {{"Main", Songs::Main(), Songs::MainBpm},
                                   {"Gameplay", Songs::Gameplay(), Songs::GameplayBpm}};
  EXPECT_FALSE(log.Contains("Songs: bad step"));
  const auto folder = std::filesystem::path(::testing::TempDir()) / "zirka_songs";
  std::filesystem::create_directories(folder);
  for (const Case& c : songs) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.clip, nullptr);
    EXPECT_EQ(c.clip->name, c.name);
    const std::vector<float>& s = c.clip->samples;
    // Exactly 64 beats, and at least half a minute.
    EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(Songs::LoopBeats * 60.0 / c.bpm * kRate)));
    EXPECT_GE(c.clip->Length(), 30.f);
    // Not clipping, no DC offset.
    EXPECT_LE(Peak(s), 1.f);
    EXPECT_GT(Peak(s), 0.5f);
    EXPECT_LT(std::fabs(Mean(s)), 1e-3);
    // The end runs into the start: no jump bigger than the song makes between neighbours.
    EXPECT_LT(std::fabs(s.back() - s.front()), 0.05f);
    // A bass line and a melody: real energy both low and high, not a single beep.
    const double low = BandRms(s, 200, false);
    const double high = BandRms(s, 400, true);
    EXPECT_GT(low, 0.02);
    EXPECT_GT(high, 0.02);
    // Never silent for long: every two seconds carry sound.
    for (size_t at = 0; at + 2 * kRate <= s.size(); at += 2 * kRate) {
      std::vector<float> window(s.begin() + static_cast<long>(at),
                                s.begin() + static_cast<long>(at + 2 * kRate));
      EXPECT_GT(Peak(window), 0.1f) << "silent near " << at / kRate << " s";
    }
    WriteWav(folder / (std::string(c.name) + ".wav"), s);
    EXPECT_EQ(std::filesystem::file_size(folder / (std::string(c.name) + ".wav")),
              44 + 2 * s.size());
  }
  EXPECT_EQ(Songs::Main(), songs[0].clip);  // cached
  EXPECT_NE(songs[0].clip->samples.size(), songs[1].clip->samples.size());
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// Without threads a song is rendered a slice per frame: however thin the slices, the song is
// the same to the last sample.
TEST(Songs, RenderedInSlicesTheSongIsTheSame) {
  struct Case {
    const char* name;
    SongWork (*work)();
    synth::Samples (*whole)();
  };
  for (const Case& c : {Case{"Main", &SongWork::Main, &Songs::RenderMain},
                        Case{"Gameplay", &SongWork::Gameplay, &Songs::RenderGameplay}}) {
    SCOPED_TRACE(c.name);
    SongWork work = c.work();
    int slices = 1;
    while (!work.Work(0)) ++slices;  // one note per slice
    EXPECT_GT(slices, 100);
    EXPECT_TRUE(work.Work(0)) << "done stays done";
    EXPECT_EQ(work.Finish(), c.whole());
  }
}

}  // namespace
}  // namespace zk
