// The game's mix at its busiest, rendered offline through the mixer: no clipping, even levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "board/board_sounds.h"
#include "characters/character_sounds.h"
#include "characters/sword_fx.h"
#include "platform/audio/audio.h"
#include "services/game_sounds.h"
#include "services/songs.h"
#include "services/sound_levels.h"

namespace zk {
namespace {

constexpr int kRate = AudioClip::kSampleRate;
constexpr int kBlock = 1024;  // as the device asks for

float Db(double rms) {
  return static_cast<float>(20 * std::log10(std::max(rms, 1e-12)));
}

// RMS of [from, to), cut at the end of the samples.
double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  to = std::min(to, s.size());
  if (from >= to) return 0;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// A scripted moment: the gameplay song and effects started at given times, mixed the way the
// audio callback does it, block by block. Returns the left channel.
struct Moment {
  struct Cue {
    float at;
    AudioClipRef clip;
    AudioBus bus = AudioBus::Effects;
  };
  std::vector<Cue> cues;
  bool music = true;
  float musicFrom = 0;  // seconds into the song

  std::vector<float> Render(float seconds) const {
    AudioMixer mixer;
    AudioSource song(&mixer);
    song.SetBus(AudioBus::Music);
    song.SetClip(Songs::Gameplay());
    song.SetLoop(true);
    if (music) {
      song.Play();
      song.SetTime(musicFrom);
    }
    // One source per cue, as every character, crack and icon has its own.
    std::vector<std::unique_ptr<AudioSource>> sources;
    std::vector<bool> started(cues.size(), false);
    std::vector<float> out(kBlock * 2), left;
    const int blocks = static_cast<int>(seconds * kRate / kBlock);
    for (int b = 0; b < blocks; ++b) {
      const float now = static_cast<float>(b * kBlock) / kRate;
      for (std::size_t i = 0; i < cues.size(); ++i) {
        if (started[i] || cues[i].at > now) continue;
        started[i] = true;
        auto& source = sources.emplace_back(std::make_unique<AudioSource>(&mixer));
        source->SetBus(cues[i].bus);
        source->PlayOneShot(cues[i].clip);
      }
      mixer.Render(out.data(), kBlock, 2);
      for (int f = 0; f < kBlock; ++f) left.push_back(out[2 * f]);
    }
    return left;
  }
};

// The sword's strike on a level with several demons and humans: the fall, the impact, cracks
// running, demons dying, angels appearing, the check chimes, over the song's loudest stretch.
Moment SwordStrike() {
  Moment m;
  // Start the song at its loudest second.
  const std::vector<float>& song = Songs::Gameplay()->samples;
  double loudest = 0;
  for (std::size_t at = 0; at + kRate <= song.size(); at += kRate / 4) {
    const double r = Rms(song, at, at + kRate);
    if (r > loudest) loudest = r, m.musicFrom = static_cast<float>(at) / kRate;
  }
  m.cues = {{0.3f, CompletionSounds::SwordFall()},   {0.78f, BoardSounds::Drop()},
            {0.8f, CompletionSounds::SwordImpact()}, {0.8f, CompletionSounds::Crack()},
            {0.82f, CompletionSounds::Crack()},      {0.85f, CompletionSounds::Crack()},
            {0.8f, CharacterSounds::Damage()},       {0.81f, CharacterSounds::Damage()},
            {0.83f, CharacterSounds::Damage()},      {0.82f, CharacterSounds::Appear()},
            {0.84f, CharacterSounds::Appear()},      {0.8f, CharacterSounds::SwordHit()},
            {0.81f, CharacterSounds::ShieldHit()},   {1.1f, CompletionSounds::Check()},
            {1.15f, CompletionSounds::Check()}};
  return m;
}

TEST(Mix, ASwordStrikeOverTheMusicNeverClips) {
  const Moment strike = SwordStrike();
  const std::vector<float> out = strike.Render(2.5f);

  // The moment is busy: summed plainly, the sounds at the strike go well past full scale.
  std::vector<float> plain(static_cast<std::size_t>(2.5f * kRate), 0.0f);
  for (const Moment::Cue& c : strike.cues) {
    const auto start = static_cast<std::size_t>(c.at * kRate);
    for (std::size_t i = 0; i < c.clip->samples.size() && start + i < plain.size(); ++i) {
      plain[start + i] += c.clip->samples[i];
    }
  }
  EXPECT_GT(*std::max_element(plain.begin(), plain.end()), 1.5f);

  // Never at or above full scale, and never a flat top.
  float peak = 0;
  int longestFlat = 1, flat = 1;
  for (std::size_t i = 0; i < out.size(); ++i) {
    peak = std::max(peak, std::fabs(out[i]));
    flat = i > 0 && std::fabs(out[i]) > 0.1f && out[i] == out[i - 1] ? flat + 1 : 1;
    longestFlat = std::max(longestFlat, flat);
  }
  EXPECT_LT(peak, 1.0f);
  EXPECT_LE(peak, PeakLimiter::Ceiling);
  EXPECT_GT(peak, 0.5f);  // and still loud where it should be
  EXPECT_LT(longestFlat, 3);

  // The second around the strike sits at a healthy level: loud, not squashed to the ceiling.
  const float strikeDb =
      Db(Rms(out, static_cast<std::size_t>(0.5f * kRate), static_cast<std::size_t>(1.5f * kRate)));
  EXPECT_GT(strikeDb, -22.0f);
  EXPECT_LT(strikeDb, -10.0f);

  // No pumping: once the effects have rung out the music is back at its own level.
  Moment musicOnly = strike;
  musicOnly.cues.clear();
  const std::vector<float> bed = musicOnly.Render(2.5f);
  const auto from = static_cast<std::size_t>(1.9f * kRate), to = out.size();
  EXPECT_NEAR(Db(Rms(out, from, to)), Db(Rms(bed, from, to)), 0.5f);
}

TEST(Mix, EffectsAndVoiceStandAboveTheMusicAndSongsMatch) {
  // The music bed, measured the way the effects are (its loudest 100 ms stretches).
  const float main = synth::Loudness(Songs::Main()->samples);
  const float gameplay = synth::Loudness(Songs::Gameplay()->samples);
  EXPECT_NEAR(main, gameplay, 0.5f);  // the same from screen to screen
  EXPECT_NEAR(main, SoundLevels::Music, 0.5f);
  const float bed = synth::Loudness(Songs::Gameplay()->samples, SoundLevels::EffectWindow);

  struct Case {
    const char* name;
    AudioClipRef clip;
    float aboveBed;  // dB over the music's loudest moments, at least
  };
  const Case cases[] = {
      {"Drop", BoardSounds::Drop(), 3},
      {"Damage", CharacterSounds::Damage(), 3},
      {"Appear", CharacterSounds::Appear(), 3},
      {"SwordImpact", CompletionSounds::SwordImpact(), 2},
      {"Check", CompletionSounds::Check(), 3},
      {"SwordHit", CharacterSounds::SwordHit(), 0},
      {"ShieldHit", CharacterSounds::ShieldHit(), 3},
      {"VoiceBlip", GameSounds::VoiceBlip(0), 3},
      {"Drag", BoardSounds::Drag(), 0},
      {"SlotShow", BoardSounds::SlotShow(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_GT(synth::Loudness(c.clip->samples, SoundLevels::EffectWindow), bed + c.aboveBed)
        << c.name;
  }
}

TEST(Mix, TheMascotsVoiceDucksTheMusicAndLetsGo) {
  Moment talk;
  talk.musicFrom = 5;
  for (int i = 0; i < 12; ++i) {
    talk.cues.push_back(
        {0.5f + 0.09f * static_cast<float>(i), GameSounds::VoiceBlip(i), AudioBus::Voice});
  }
  const std::vector<float> out = talk.Render(3.0f);
  Moment voiceOnly = talk;
  voiceOnly.music = false;
  const std::vector<float> voice = voiceOnly.Render(3.0f);
  Moment musicOnly = talk;
  musicOnly.cues.clear();
  const std::vector<float> bed = musicOnly.Render(3.0f);

  // Below the limiter the mix is a plain sum: taking the voice away leaves the music heard.
  std::vector<float> heard(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) heard[i] = out[i] - voice[i];
  auto at = [](float s) { return static_cast<std::size_t>(s * kRate); };
  auto change = [&](float from, float to) {
    return Db(Rms(heard, at(from), at(to))) - Db(Rms(bed, at(from), at(to)));
  };
  EXPECT_NEAR(change(0.1f, 0.45f), 0, 0.1f);  // before the mascot speaks
  EXPECT_NEAR(change(0.8f, 1.5f), 20 * std::log10(AudioMixer::kDuckGain), 1.0f);
  EXPECT_NEAR(change(2.8f, 3.0f), 0, 0.3f);  // let go after the last blip
}

}  // namespace
}  // namespace zk
