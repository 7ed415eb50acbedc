// Music per screen, the half-second fades, the music and sound switches, pause around videos.
#include "services/music_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/scene_tree.h"
#include "progress/player_info_controller.h"
#include "services/sfx_on_off_controller.h"

namespace zk {
namespace {
namespace fs = std::filesystem;
using SongType = MusicManager::SongType;

constexpr float kFrame = 1.f / 60.f;

// The host's default ease (out-quad) from `from` to `to` after `seconds` of a 0.5 s fade.
float Faded(float from, float to, float seconds) {
  // Time past the end of the fade counts as its end, so a late sample gives `to`. Halfway, at 0.25
  // s, p is 0.5 and three quarters of the change is done: 0.75 on a fade from 0 to 1, 0.25 on one
  // from 1 to 0.
  const float p = std::min(1.f, seconds / MusicManager::FadeDuration);
  return from + (to - from) * (1 - (1 - p) * (1 - p));
}

// A scene tree with a player whose save file lies in a fresh temporary directory. SetUp adds no
// MusicManager: each test does that itself, so it can set the switches first or keep the real song
// source.
class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array, not
    // a pointer to a literal.
    char pattern[] = "/tmp/zirka_music_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    mixer = std::make_unique<AudioMixer>();
    tree = std::make_unique<SceneTree>();
    player = tree->Root().AddChild<PlayerInfoController>(dir / "save.dat");
  }
  void TearDown() override {
    // The nodes hold audio sources, so the tree goes while the mixer still exists. The directory
    // goes last, once the player that was given a file in it is gone.
    tree.reset();
    mixer.reset();
    fs::remove_all(dir);
  }
  // The manager with short stand-in songs, so no test waits for the real ones.
  MusicManager* AddMusic() {
    music = tree->Root().AddChild<MusicManager>();
    // Both clips are set before a test calls PlaySong, so no song has to be rendered. Four seconds
    // also outlasts the stretches over which the tests compare playback times, so looping does not
    // disturb them.
    music->mainMusic = MakeClip("Main", std::vector<float>(4 * AudioClip::kSampleRate, 0.1f));
    music->gameplayMusic =
        MakeClip("Gameplay", std::vector<float>(4 * AudioClip::kSampleRate, 0.2f));
    return music;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      tree->Step(kFrame);
      mixer->Advance(kFrame);
    }
  }
  // Main playing at full volume.
  void MenuAtFullVolume() {
    AddMusic()->PlaySong(SceneType::Menu);
    Frames(30);
    ASSERT_EQ(music->PlayingSongType(), SongType::Main);
    ASSERT_FLOAT_EQ(music->Volume(), 1.f);
  }

  fs::path dir;
  std::unique_ptr<AudioMixer> mixer;
  std::unique_ptr<SceneTree> tree;
  // Owned by the tree, like music below, so neither may be used after the tree is reset. music
  // stays null until a test adds the manager.
  PlayerInfoController* player = nullptr;
  MusicManager* music = nullptr;
};

TEST(MusicSongTable, EveryScreenTypeHasItsSong) {
  // Raw numbers, cast below, tie each song to the numeric value of the screen type. 9 and -1 lie
  // past both ends of the named types and must give no song.
  const std::vector<std::pair<int, SongType>> table = {
      {0, SongType::Main},      // Menu
      {1, SongType::None},      // Map
      {2, SongType::Gameplay},  // Gameplay
      {3, SongType::None},      // Tutorial
      {4, SongType::None},      // Editor
      {5, SongType::Main},      // World
      {6, SongType::Main},      // Daily
      {7, SongType::Main},      // Settings
      {8, SongType::None},      // LevelComplete
      {9, SongType::None},     {-1, SongType::None},
  };
  for (auto [value, song] : table) {
    EXPECT_EQ(MusicManager::SongFor(static_cast<SceneType>(value)), song) << "screen " << value;
  }
}

TEST_F(MusicTest, FirstSongFadesInAndMenuToWorldKeepsItPlaying) {
  AddMusic();
  EXPECT_EQ(MusicManager::Manager, music);
  EXPECT_EQ(music->currentSongType, SongType::None);
  music->PlaySong(SceneType::Menu);
  // Nothing to fade out: the song starts at once, from silence.
  EXPECT_TRUE(music->audioSource.IsPlaying());
  EXPECT_TRUE(music->audioSource.Loop());
  EXPECT_FLOAT_EQ(music->Volume(), 0.f);
  Frames(15);
  EXPECT_NEAR(music->Volume(), Faded(0, 1, 0.25f), 1e-3f);
  Frames(45);
  EXPECT_FLOAT_EQ(music->Volume(), 1.f);

  const float before = music->audioSource.Time();
  music->PlaySong(SceneType::World);
  // World uses Main too. 40 frames outlast a fade-out, so a needless song change would show as a
  // dip in some frame.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    ASSERT_FLOAT_EQ(music->Volume(), 1.f) << "frame " << i;
  }
  EXPECT_EQ(music->PlayingSongType(), SongType::Main);
  // This is about 1.67 s into a 4 s clip, so the position has not wrapped and a restart would show
  // as a smaller time.
  EXPECT_NEAR(music->audioSource.Time(), before + 40 * kFrame, 1e-3f);  // not restarted
}

TEST_F(MusicTest, EnteringGameplayFadesOutThenInOverHalfASecondEach) {
  MenuAtFullVolume();
  music->PlaySong(SceneType::Gameplay);
  // The wanted song changes with the call; the one heard changes when the fade-out ends, so the
  // two are read separately.
  EXPECT_EQ(music->currentSongType, SongType::Gameplay);
  float last = 1;
  for (int frame = 1; frame <= 60; ++frame) {
    Frames(1);
    const float t = frame * kFrame;
    const float v = music->Volume();
    // Frames 1 to 29 are the old song falling. Frame 30 is t = 0.5, where the swap has already
    // happened and the new song is expected at volume 0.
    if (frame < 30) {
      ASSERT_EQ(music->PlayingSongType(), SongType::Main) << "frame " << frame;
      ASSERT_NEAR(v, Faded(1, 0, t), 2e-3f) << "frame " << frame;
      ASSERT_LT(v, last);
    } else {
      ASSERT_EQ(music->PlayingSongType(), SongType::Gameplay) << "frame " << frame;
      ASSERT_NEAR(v, Faded(0, 1, t - 0.5f), 2e-3f) << "frame " << frame;
    }
    last = v;
  }
  EXPECT_FLOAT_EQ(music->Volume(), 1.f);
  // The gameplay song started from its beginning when the fade-out ended.
  EXPECT_NEAR(music->audioSource.Time(), 30 * kFrame, 2 * kFrame);
}

TEST_F(MusicTest, SilentScreensCutTheVolumeAtOnceAndTheNextSongFadesInFromSilence) {
  MenuAtFullVolume();
  // Map has no song. The volume is cut in the call itself, while the source is only required to
  // have stopped half a second later.
  music->PlaySong(SceneType::Map);
  EXPECT_FLOAT_EQ(music->Volume(), 0.f);
  Frames(30);
  EXPECT_FALSE(music->audioSource.IsPlaying());
  EXPECT_EQ(music->PlayingSongType(), SongType::None);
  Frames(30);
  music->PlaySong(SceneType::Tutorial);  // None again: stays silent
  EXPECT_FALSE(music->audioSource.IsPlaying());

  music->PlaySong(SceneType::Daily);
  EXPECT_TRUE(music->audioSource.IsPlaying());
  EXPECT_FLOAT_EQ(music->Volume(), 0.f);
  Frames(15);
  EXPECT_NEAR(music->Volume(), Faded(0, 1, 0.25f), 1e-3f);
}

TEST_F(MusicTest, ANewerChangeTakesOverAndTheOlderNeverSwapsTheSongLater) {
  MenuAtFullVolume();
  music->PlaySong(SceneType::Gameplay);
  Frames(10);
  music->PlaySong(SceneType::Settings);  // back to Main before the swap
  // 90 frames cover the moment of the abandoned swap and a full fade-out and fade-in, so a
  // leftover change would have shown by now.
  Frames(90);
  EXPECT_EQ(music->currentSongType, SongType::Main);
  EXPECT_EQ(music->PlayingSongType(), SongType::Main);
  EXPECT_FLOAT_EQ(music->Volume(), 1.f);
}

TEST_F(MusicTest, MusicSwitchOffStopsAtOnceAndNoScreenStartsASong) {
  MenuAtFullVolume();
  music->PlaySong(SceneType::Gameplay);
  Frames(10);
  player->SetMusic(false);  // in the middle of the fade-out
  EXPECT_FALSE(music->audioSource.IsPlaying());
  Frames(60);
  EXPECT_FALSE(music->audioSource.IsPlaying()) << "the pending change started its song";

  // Requests made with the switch off are silent but not lost: the last one, Settings, decides
  // what plays when it comes back on.
  music->PlaySong(SceneType::Menu);
  music->PlaySong(SceneType::Settings);
  Frames(60);
  EXPECT_FALSE(music->audioSource.IsPlaying());

  // On again in the settings screen: its song, with the fades.
  player->SetMusic(true);
  Frames(1);
  EXPECT_LT(music->Volume(), 1.f);
  Frames(60);
  EXPECT_TRUE(music->audioSource.IsPlaying());
  EXPECT_EQ(music->PlayingSongType(), SongType::Main);
  EXPECT_FLOAT_EQ(music->Volume(), 1.f);
}

TEST_F(MusicTest, MusicOffFromTheStartStillPlaysTheSettingsSongWhenSwitchedOn) {
  player->SetMusic(false);
  AddMusic();
  music->PlaySong(SceneType::Menu);
  music->PlaySong(SceneType::Gameplay);
  music->PlaySong(SceneType::Settings);
  Frames(30);
  EXPECT_FALSE(music->audioSource.IsPlaying());
  player->SetMusic(true);
  Frames(60);
  EXPECT_EQ(music->PlayingSongType(), SongType::Main);
  EXPECT_FLOAT_EQ(music->Volume(), 1.f);
}

TEST_F(MusicTest, PauseKeepsTheSongRunningSilentlyAndResumeBringsItBack) {
  MenuAtFullVolume();
  music->Pause();
  Frames(15);
  EXPECT_NEAR(music->Volume(), Faded(1, 0, 0.25f), 1e-3f);
  Frames(15);
  EXPECT_FLOAT_EQ(music->Volume(), 0.f);
  // The song goes from about 1 s to about 2 s of a 4 s clip, so no loop spoils the comparison of
  // the two times.
  const float at = music->audioSource.Time();
  Frames(60);
  EXPECT_TRUE(music->audioSource.IsPlaying());
  EXPECT_GT(music->audioSource.Time(), at);
  music->Resume();
  Frames(30);
  EXPECT_FLOAT_EQ(music->Volume(), 1.f);

  // Switched off during the video: Resume stays silent.
  music->Pause();
  Frames(30);
  player->SetMusic(false);
  music->Resume();
  Frames(30);
  EXPECT_FALSE(music->audioSource.IsPlaying());
  EXPECT_FLOAT_EQ(music->Volume(), 0.f);
}

TEST_F(MusicTest, PauseDuringASongChangeHoldsTheNewSongSilentUntilResume) {
  MenuAtFullVolume();
  music->PlaySong(SceneType::Gameplay);
  Frames(10);
  // Paused 10 frames into the fade-out, the change still runs to its end: Gameplay becomes the
  // song playing, but its volume is held at 0 until Resume.
  music->Pause();
  Frames(60);
  EXPECT_EQ(music->PlayingSongType(), SongType::Gameplay);
  EXPECT_FLOAT_EQ(music->Volume(), 0.f);
  music->Resume();
  Frames(30);
  EXPECT_FLOAT_EQ(music->Volume(), 1.f);
}

TEST_F(MusicTest, StopPlayingSilencesAtOnceAndTheLoopSourceReadsTheSwitch) {
  MenuAtFullVolume();
  music->StopPlaying();
  Frames(30);
  EXPECT_FLOAT_EQ(music->Volume(), 0.f);

  ASSERT_NE(music->loopAudioSource, nullptr);
  // This source follows the music switch, not the sound one. Manage reads the switch anew, so it
  // is called after each change before AllowSound is checked.
  player->SetMusic(false);
  music->loopAudioSource->Manage();
  EXPECT_FALSE(music->loopAudioSource->AllowSound);
  player->SetMusic(true);
  music->loopAudioSource->Manage();
  EXPECT_TRUE(music->loopAudioSource->AllowSound);
}

TEST_F(MusicTest, TheRealSongsAreBuiltOffTheGameThreadAndStartWhenReady) {
  music = tree->Root().AddChild<MusicManager>();
  EXPECT_EQ(music->mainMusic, nullptr);
  EXPECT_EQ(music->gameplayMusic, nullptr);
  music->PlaySong(SceneType::Menu);
  // The frame that asks for the song never waits for it; a later frame starts it.
  for (int i = 0; i < 6000 && music->WaitingForSong(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Frames(1);
  }
  ASSERT_FALSE(music->WaitingForSong());
  ASSERT_NE(music->mainMusic, nullptr);
  EXPECT_EQ(music->mainMusic->name, "Main");
  EXPECT_EQ(music->PlayingSongType(), SongType::Main);
  EXPECT_EQ(music->gameplayMusic, nullptr);
}

// A song that takes `readyAfter` frames to render.
struct SlowSongs {
  int frames = 0, readyAfter = 0;
  AudioClipRef operator()(SongType type) const {
    // Null means not ready yet. With readyAfter 3, calls at counts 0 to 2 give null and a call at
    // 3 gives a clip.
    if (frames < readyAfter) return nullptr;
    const bool main = type == SongType::Main;
    return MakeClip(main ? "Main" : "Gameplay",
                    std::vector<float>(4 * AudioClip::kSampleRate, main ? 0.1f : 0.2f));
  }
};

TEST_F(MusicTest, ASongStillRenderingStartsWhenReadyAfterTheOldOneFadedOut) {
  struct Case {
    int readyAfter;  // frames
    const char* why;
  };
  for (const Case& c : {Case{3, "ready during the fade-out"}, Case{60, "ready long after it"}}) {
    SCOPED_TRACE(c.why);
    MenuAtFullVolume();
    auto slow = std::make_shared<SlowSongs>();
    slow->readyAfter = c.readyAfter;
    music->songSource = [slow](SongType t) { return (*slow)(t); };
    // Clearing the clip makes the manager ask songSource for this song; Main keeps its clip and is
    // the one that fades out.
    music->gameplayMusic = nullptr;
    music->PlaySong(SceneType::Gameplay);
    EXPECT_TRUE(music->WaitingForSong());
    int frames = 0;
    while (music->PlayingSongType() != SongType::Gameplay && frames < 200) {
      ++slow->frames;
      Frames(1);
      ++frames;
      if (music->PlayingSongType() == SongType::Main) {
        EXPECT_LE(music->Volume(), 1.f);  // the old song only fades
      }
    }
    ASSERT_EQ(music->PlayingSongType(), SongType::Gameplay);
    // Never before the old song has faded out, and at once when rendering took longer.
    EXPECT_GE(frames, 30);
    // With 3 the start must fall in frames 30 to 32, with 60 in frames 60 to 62: the later of
    // fade-out and render decides, with two frames of slack.
    EXPECT_LE(frames, std::max(c.readyAfter, 30) + 2);
    EXPECT_LT(music->Volume(), 0.2f);  // fades in from silence
    Frames(30);
    EXPECT_FLOAT_EQ(music->Volume(), 1.f);
    music->Destroy();
    Frames(1);
  }
}

TEST_F(MusicTest, WithoutRenderedSongsTheScreenSongIsRememberedAndNothingPlays) {
  music = tree->Root().AddChild<MusicManager>();
  music->songSource = [](SongType) { return AudioClipRef(); };
  music->PlaySong(SceneType::Gameplay);
  Frames(60);
  EXPECT_EQ(music->currentSongType, SongType::Gameplay);
  EXPECT_EQ(music->PlayingSongType(), SongType::None);
  player->SetMusic(false);
  EXPECT_FALSE(music->WaitingForSong());
}

// ---- sound-effect switch

// An object with players of its own and in a part below it.
class Thing : public Node, public AudioSourceOwner {
 public:
  Thing() : Node("Thing") {}
  AudioSource click;
  // click is a plain member and not a node, so a search of the child nodes would miss it; the
  // object hands it over here.
  void CollectAudioSources(std::vector<AudioSource*>& out) override { out.push_back(&click); }
};

class SfxTest : public MusicTest {
 protected:
  // Not called from SetUp, so a test can turn the sound off first. The three players sit in the
  // object itself, in a part below it and in a direct child.
  void Build() {
    thing = tree->Root().AddChild<Thing>();
    part = thing->AddChild<Node>("Part");
    thud = part->AddChild<SoundEffectPlayer>("Thud");
    whoosh = thing->AddChild<SoundEffectPlayer>("Whoosh");
    sfx = thing->AddChild<SFXOnOffController>();
    for (AudioSource* s : Sources()) s->SetClip(MakeClip("fx", std::vector<float>(44100, 0.3f)));
    Frames(1);
  }
  std::vector<AudioSource*> Sources() { return {&thing->click, &thud->source, &whoosh->source}; }
  void ExpectEnabled(bool on, const char* when) {
    for (AudioSource* s : Sources()) {
      EXPECT_EQ(s->Enabled(), on) << when;
      s->Play();
      EXPECT_EQ(s->IsPlaying(), on) << when;
      s->Stop();
    }
  }

  Thing* thing = nullptr;
  Node* part = nullptr;
  SoundEffectPlayer* thud = nullptr;
  SoundEffectPlayer* whoosh = nullptr;
  SFXOnOffController* sfx = nullptr;
};

TEST_F(SfxTest, FollowsTheSoundSwitchForEveryPlayerOfItsObject) {
  Build();
  EXPECT_EQ(sfx->audioSources.size(), 3u);
  ExpectEnabled(true, "at start");
  player->SetSound(false);
  ExpectEnabled(false, "switched off");
  player->SetSound(true);
  ExpectEnabled(true, "switched on again");
}

TEST_F(SfxTest, StartsSilentWhenTheSwitchIsOff) {
  player->SetSound(false);
  Build();
  ExpectEnabled(false, "at start with sound off");
}

TEST_F(SfxTest, DeactivatedItDoesNotListenAndCatchesUpWhenBack) {
  Build();
  sfx->SetActive(false);
  player->SetSound(false);
  ExpectEnabled(true, "while deactivated");
  // No frame runs before the check, so the controller must read the switch during the activation
  // itself.
  sfx->SetActive(true);
  ExpectEnabled(false, "back, caught up");
  player->SetSound(true);
  ExpectEnabled(true, "listening again");
}

TEST_F(SfxTest, APlayerDestroyedMeanwhileIsNeverTouched) {
  Build();
  whoosh->Destroy();
  Frames(1);
  player->SetSound(false);  // ASan would report a freed player being switched
  EXPECT_EQ(sfx->audioSources.size(), 2u);
  // Sources() still goes through whoosh, which is gone by now, so the two left are checked by
  // hand.
  EXPECT_FALSE(thing->click.Enabled());
  EXPECT_FALSE(thud->source.Enabled());
}

}  // namespace
}  // namespace zk
