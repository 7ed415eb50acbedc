// Player progress controller: a fresh install, unlocking, recording levels, the rate
// counter, play time, switches, and what reaches the save file and when.
#include "progress/player_info_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/scene_tree.h"
#include "platform/services/device.h"
#include "platform/storage/save_store.h"

namespace zk {
namespace {
namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;

// Runs an action in its Update, i.e. in the middle of a frame.
class Actor : public Node {
 public:
  std::function<void()> action;
  void Update(float) override {
    if (action) std::exchange(action, nullptr)();
  }
};

class PlayerInfoControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zirka_progress_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    file = dir / "save.dat";
  }
  void TearDown() override {
    tree.reset();
    fs::remove_all(dir);
  }
  // A new run of the game over the same save file.
  PlayerInfoController* Boot() {
    tree.reset();
    tree = std::make_unique<SceneTree>();
    controller = tree->Root().AddChild<PlayerInfoController>(file);
    actor = tree->Root().AddChild<Actor>();
    return controller;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) tree->Step(kFrame);
  }
  // What the file on disk holds now, read by a store of its own.
  Json OnDisk(const std::string& key) {
    SaveStore disk(file);
    return disk.Get(key).value_or(Json());
  }

  fs::path dir, file;
  std::unique_ptr<SceneTree> tree;
  PlayerInfoController* controller = nullptr;
  Actor* actor = nullptr;
};

TEST_F(PlayerInfoControllerTest, FreshInstall) {
  LogCapture log;
  PlayerInfoController& pic = *Boot();
  EXPECT_TRUE(log.Contains("PERSISTENCE: NO KEY FOUNDED! Creating new SAVE!"));
  EXPECT_TRUE(pic.GetIsReady());
  EXPECT_EQ(PlayerInfoController::Controller, &pic);
  EXPECT_EQ(pic.GetHints(), 3);
  EXPECT_TRUE(pic.IsFirstTime());
  EXPECT_FALSE(pic.IsPrivacyPolicyAccepted());
  EXPECT_TRUE(pic.HasSFX() && pic.HasMusic() && pic.HasVibration());
  EXPECT_FALSE(pic.IsRateDone());
  // The start-up screen fills the world entries of a new player.
  ASSERT_FALSE(pic.HasSaveData());
  pic.InitSaveData();
  EXPECT_TRUE(pic.HasSaveData());
  for (int w = 0; w < 6; ++w) EXPECT_EQ(pic.playerData.info.worldStates.at(std::to_string(w)), 0);
  for (int w = 0; w < 5; ++w) EXPECT_TRUE(pic.IsUnlockWorld(w)) << w;
  EXPECT_FALSE(pic.IsUnlockWorld(5));
  for (int d = 0; d < 7; ++d) EXPECT_FALSE(pic.IsUnlockChallenge(d)) << d;
  // Play time counts from the first second of the first session, stored record or not.
  EXPECT_TRUE(pic.IsPlayTimeRunning());
}

TEST_F(PlayerInfoControllerTest, FirstLevelOfEachStartWorldOpensWorldFiveAndTheWeekend) {
  PlayerInfoController& pic = *Boot();
  pic.InitSaveData();
  pic.SaveLevel(5, 8);  // stored for the locked world, yet it reads 0
  EXPECT_EQ(pic.GetLevel(5), 0);
  for (int w = 0; w < 5; ++w) {
    EXPECT_FALSE(pic.IsUnlockChallenge(w)) << w;
    EXPECT_FALSE(pic.IsUnlockWorld(5)) << w;
    pic.SaveLevel(w, 0);
    EXPECT_TRUE(pic.IsUnlockChallenge(w)) << w;
    EXPECT_EQ(pic.GetLevel(w), 1);
  }
  EXPECT_TRUE(pic.IsUnlockWorld(5));
  EXPECT_TRUE(pic.IsUnlockChallenge(5));
  EXPECT_TRUE(pic.IsUnlockChallenge(6));
  EXPECT_EQ(pic.GetLevel(5), 9);
}

TEST_F(PlayerInfoControllerTest, SaveLevelNeverLowersTheProgressValue) {
  PlayerInfoController& pic = *Boot();
  pic.InitSaveData();
  struct Step {
    int world, level, expected;
  } steps[] = {
      {0, 6, 7}, {0, 3, 7}, {0, 7, 8}, {0, 0, 8},
      {5, 6, 7}, {5, 3, 7},  // world 5 locked: GetLevel says 0, the stored value still holds
      {9, 4, 0},             // not a map world: nothing recorded
  };
  for (const Step& s : steps) {
    pic.SaveLevel(s.world, s.level);
    auto it = pic.playerData.info.worldStates.find(std::to_string(s.world));
    int value = it == pic.playerData.info.worldStates.end() ? 0 : it->second;
    EXPECT_EQ(value, s.expected) << s.world << "/" << s.level;
  }
  EXPECT_EQ(pic.Store().Get("worldStates")->at("0"), 8);
}

TEST_F(PlayerInfoControllerTest, RateCounterAndAnswer) {
  PlayerInfoController& pic = *Boot();
  for (int i = 0; i < 39; ++i) pic.IncreaseRateCount();
  EXPECT_FALSE(pic.ShouldShowRateMe());
  pic.IncreaseRateCount();
  EXPECT_TRUE(pic.ShouldShowRateMe());
  EXPECT_EQ(pic.Store().Get("rateCount"), Json(40));
  pic.ResetRateCount();
  EXPECT_FALSE(pic.ShouldShowRateMe());
  EXPECT_EQ(pic.Store().Get("rateCount"), Json(0));
  pic.UserRatedGame();
  EXPECT_TRUE(pic.IsRateDone());
  EXPECT_EQ(pic.playerData.info.ratedVersion, Device::AppVersion());
  EXPECT_EQ(pic.Store().Get("isRateDone"), Json(true));
  EXPECT_EQ(pic.Store().Get("ratedVersion"), Json(Device::AppVersion()));
}

TEST_F(PlayerInfoControllerTest, ChangeIsInTheFileOnDiskByTheEndOfItsFrame) {
  Boot();
  Frames(2);
  ASSERT_TRUE(OnDisk("PlayerData").is_null());  // nothing changed yet, nothing written
  actor->action = [this] {
    controller->AddHints(2);
    controller->SaveDailyScore("2024-20", 2, ScoreData(75, true));
    controller->SetUsername("Ana");
  };
  Frames(1);
  // Read while the controller lives: as if the process died right now.
  Json record = OnDisk("PlayerData");
  ASSERT_TRUE(record.is_object()) << record.dump();
  EXPECT_EQ(record["info"]["hints"], 5);
  EXPECT_EQ(record["info"]["name"], "Ana");
  EXPECT_EQ(record["info"]["weekScores"]["2024-20"]["dayScores"][2]["score"], 75.0);
  EXPECT_EQ(OnDisk("hints"), Json(5));
  EXPECT_FALSE(controller->HasUnsavedChanges());

  // The next run restores all of it from "PlayerData".
  PlayerInfoController& again = *Boot();
  EXPECT_EQ(again.GetHints(), 5);
  EXPECT_EQ(again.playerData.info.name, "Ana");
  EXPECT_EQ(again.GetDailyScore("2024-20", 2), ScoreData(75, true));
  EXPECT_EQ(again.GetDailyScore("2024-21", 0), ScoreData());
}

TEST_F(PlayerInfoControllerTest, SingleValueKeyIsWrittenAtOnceButLoadingReadsTheRecord) {
  PlayerInfoController& pic = *Boot();
  pic.AddHints(4);
  EXPECT_EQ(pic.Store().Get("hints"), Json(7));  // before the frame ends
  pic.RemoveHint();
  EXPECT_EQ(pic.Store().Get("hints"), Json(6));

  // A store whose single-value key disagrees with the record: the record wins.
  tree.reset();
  {
    SaveStore store(file);
    PlayerData record;
    record.info.hints = 5;
    store.Save("PlayerData", record);
    store.Save("hints", Json(9));
    ASSERT_TRUE(store.Flush());
  }
  LogCapture log;
  PlayerInfoController& next = *Boot();
  EXPECT_TRUE(log.Contains("PERSISTENCE: Loading LOCAL data"));
  EXPECT_EQ(next.GetHints(), 5);
}

TEST_F(PlayerInfoControllerTest, PlayTimeCountsSecondsOfFramesAndStopsWhilePaused) {
  PlayerInfoController& pic = *Boot();
  LogCapture log;
  pic.OnApplicationPause(true);  // a first run starts counting on its return from pause
  EXPECT_TRUE(log.Contains("PERSITENCE: Save LOCAL data"));
  EXPECT_TRUE(OnDisk("PlayerData").is_object());
  EXPECT_EQ(OnDisk("totalPlayTime"), Json(0));
  Frames(180);
  EXPECT_EQ(pic.playerData.info.totalPlayTime, 0);
  pic.OnApplicationPause(false);
  Frames(59);
  EXPECT_EQ(pic.playerData.info.totalPlayTime, 0);
  Frames(1);
  EXPECT_EQ(pic.playerData.info.totalPlayTime, 1);
  // Long frames still count every second.
  for (int i = 0; i < 4; ++i) tree->Step(0.75f);
  EXPECT_EQ(pic.playerData.info.totalPlayTime, 4);

  pic.OnApplicationQuit();
  EXPECT_EQ(OnDisk("totalPlayTime"), Json(4));
  EXPECT_EQ(OnDisk("PlayerData")["info"]["totalPlayTime"], 4);
  // A run that finds a stored record counts from the start.
  EXPECT_TRUE(Boot()->IsPlayTimeRunning());
}

TEST_F(PlayerInfoControllerTest, SwitchesRaiseTheirEventsAndWriteTheirKeys) {
  PlayerInfoController& pic = *Boot();
  std::string heard;
  EventToken a = PlayerInfoController::OnChangeMusic.Subscribe(
      [&](bool on) { heard += on ? "music on;" : "music off;"; });
  EventToken b = PlayerInfoController::OnChangeSfx.Subscribe(
      [&](bool on) { heard += on ? "sfx on;" : "sfx off;"; });
  EventToken c = PlayerInfoController::OnChangeVibration.Subscribe(
      [&](bool on) { heard += on ? "vibration on;" : "vibration off;"; });
  pic.SetMusic(false);
  pic.SetSound(false);
  pic.SetVibration(false);
  pic.SetMusic(true);
  PlayerInfoController::OnChangeMusic.Unsubscribe(a);
  PlayerInfoController::OnChangeSfx.Unsubscribe(b);
  PlayerInfoController::OnChangeVibration.Unsubscribe(c);
  EXPECT_EQ(heard, "music off;sfx off;vibration off;music on;");
  EXPECT_TRUE(pic.HasMusic());
  EXPECT_FALSE(pic.HasSFX());
  EXPECT_EQ(pic.Store().Get("sfx"), Json(false));
  EXPECT_EQ(pic.Store().Get("vibration"), Json(false));
  EXPECT_EQ(pic.Store().Get("music"), Json(true));
}

TEST_F(PlayerInfoControllerTest, ResetStartsAFreshRecordWithoutTheOldFile) {
  PlayerInfoController& pic = *Boot();
  pic.InitSaveData();
  pic.RemoveFirstTime();
  pic.SaveGame();
  ASSERT_TRUE(fs::exists(file));
  LogCapture log;
  pic.ResetPlayerData();
  EXPECT_TRUE(log.Contains("PERSISTENCE: NO KEY FOUNDED! Creating new SAVE!"));
  EXPECT_TRUE(pic.GetIsReady());
  EXPECT_TRUE(pic.IsFirstTime());
  EXPECT_FALSE(pic.HasSaveData());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(file.string() + ".bak"));
}

TEST_F(PlayerInfoControllerTest, OnlyTheSharedControllerWritesTheFile) {
  PlayerInfoController& first = *Boot();
  auto* second = tree->Root().AddChild<PlayerInfoController>(file, "Second");
  EXPECT_EQ(PlayerInfoController::Controller, &first);
  EXPECT_TRUE(first.OwnsSaveFile());
  EXPECT_FALSE(second->OwnsSaveFile());
  second->AddHints(10);
  second->SaveGame();
  Frames(1);
  EXPECT_TRUE(OnDisk("PlayerData").is_null());
  EXPECT_EQ(first.GetHints(), 3);
  tree.reset();
  EXPECT_EQ(PlayerInfoController::Controller, nullptr);
}

}  // namespace
}  // namespace zk
