// The sound-effects switch over a whole level: with "sfx" off nothing but music is heard, and
// a change reaches every effect player at once.
#include <gtest/gtest.h>

#include "gameplay_fixture.h"
#include "platform/audio/audio.h"
#include "platform/storage/save_store.h"
#include "services/music_manager.h"

namespace zk {
namespace {

using testing::GameplayRun;
using testing::TempDir;

// A returning player's save: past the tutorial, world 0 open at `level`, effects as given.
void WriteSave(const std::filesystem::path& dir, bool sfx, int level) {
  PlayerData d;
  d.info.firstTime = false;
  for (int w = 0; w < 6; ++w) d.info.worldStates[std::to_string(w)] = 0;
  d.info.worldStates["0"] = level;
  d.settings.sfx = sfx;
  SaveStore store(dir / "save.dat");
  store.Save(PlayerData::StoreKey, d);
  ASSERT_TRUE(store.Flush());
}

// Effects and the mascot's voice: everything the sound-effects switch governs.
AudioMixer::PlayCount Effects(GameplayRun& run) {
  AudioMixer::PlayCount fx = run.host().Audio().Played(AudioBus::Effects);
  AudioMixer::PlayCount voice = run.host().Audio().Played(AudioBus::Voice);
  fx.started += voice.started;
  if (fx.lastClip.empty()) fx.lastClip = voice.lastClip;
  return fx;
}

// Plays the level through to the sword's strike and the next level's start.
void SolveLevel(GameplayRun& run) {
  const size_t pieces = run.C()->level.hints.size();
  for (size_t k = 0; k < pieces; ++k) run.PlaceOnHint(static_cast<int>(k));
  run.Seconds(3);
}

TEST(GameplaySoundSwitch, AStoredSfxOffSilencesEveryEffectOfALevelButNotTheMusic) {
  for (bool sfx : {true, false}) {
    SCOPED_TRACE(sfx ? "sfx on" : "sfx off");
    TempDir data;
    WriteSave(data.path, sfx, 1);
    GameplayRun run(0, 1, {}, 540, 960, data.path);
    // A stand-in song: the real ones are rendered on a worker, in their own time.
    const AudioClipRef standIn =
        MakeClip("Gameplay", std::vector<float>(4 * AudioClip::kSampleRate, 0.1f));
    for (int i = 0; i < 600 && !MusicManager::Manager; ++i) run.Step(1);
    ASSERT_NE(MusicManager::Manager, nullptr);
    MusicManager::Manager->songSource = [standIn](MusicManager::SongType) { return standIn; };
    ASSERT_TRUE(run.WaitPlaying());
    SolveLevel(run);
    EXPECT_GT(run.Player().GetLevel(0), 1) << "the level was solved";
    AudioMixer::PlayCount fx = Effects(run);
    if (sfx) {
      // The same run with effects on does make sounds, so silence below means the switch.
      EXPECT_GT(fx.started, 5u);
    } else {
      EXPECT_EQ(fx.started, 0u) << "last effect heard: " << fx.lastClip;
    }
    EXPECT_GT(run.host().Audio().Played(AudioBus::Music).started, 0u)
        << "the music switch is on: the song plays";
  }
}

TEST(GameplaySoundSwitch, SwitchingDuringALevelReachesPlayersMadeBeforeAndAfter) {
  TempDir data;
  WriteSave(data.path, true, 1);
  GameplayRun run(0, 1, {}, 540, 960, data.path);
  ASSERT_TRUE(run.WaitPlaying());
  run.PlaceOnHint(0);

  run.Player().SetSound(false);
  EXPECT_FALSE(run.host().Audio().BusOpen(AudioBus::Effects)) << "at once, same frame";
  const uint64_t before = Effects(run).started;
  SolveLevel(run);  // the pieces, demons, sword and crack of the next level are new players
  EXPECT_EQ(Effects(run).started, before) << Effects(run).lastClip;

  run.Player().SetSound(true);
  ASSERT_TRUE(run.WaitPlaying());
  run.PlaceOnHint(0);
  EXPECT_GT(Effects(run).started, before) << "switched on again, the next drop is heard";
}

}  // namespace
}  // namespace zk
