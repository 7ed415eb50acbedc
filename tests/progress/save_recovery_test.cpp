// Player progress against damaged saves and failing disks: a record that cannot be read
// whole never replaces the good backup, bad files are kept as read, a save that cannot be
// opened is never written over, the player is told what happened, play time alone writes at
// a calm rate, a failing save is reported once, and a huge record reads or is refused whole.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/scene_tree.h"
#include "platform/storage/file_faults.h"
#include "platform/storage/files.h"
#include "platform/storage/save_store.h"
#include "progress/player_info_controller.h"

namespace zk {
namespace {
namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;

class SaveRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zirka_recovery_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    file = dir / "save.dat";
    FileFaults::Clear();
  }
  void TearDown() override {
    tree.reset();
    FileFaults::Clear();
    fs::remove_all(dir);
  }
  PlayerInfoController* Boot() {
    tree.reset();
    tree = std::make_unique<SceneTree>();
    controller = tree->Root().AddChild<PlayerInfoController>(file);
    return controller;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) tree->Step(kFrame);
  }
  static void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  static std::string Read(const fs::path& p) { return ReadWholeFile(p).value_or("<missing>"); }
  // A store as the game writes it: world 0 at 7, 5 hints.
 public:
  static Json GoodStore() {
    PlayerData record;
    record.info.worldStates = {{"0", 7}, {"1", 2}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", 0}};
    record.info.hints = 5;
    record.info.firstTime = false;
    return Json{{"PlayerData", Json(record)}, {"hints", 5}};
  }

 protected:
  // World 0's progress in a file, read the way the game reads it (-1: no record).
  static int StoredWorld0(const fs::path& p) {
    auto bytes = ReadWholeFile(p);
    if (!bytes) return -1;
    auto tree = SaveStore::Decode(*bytes, nullptr);
    if (!tree || !tree->contains("PlayerData")) return -1;
    return (*tree)["PlayerData"]["info"]["worldStates"].value("0", -1);
  }

  fs::path dir, file;
  std::unique_ptr<SceneTree> tree;
  PlayerInfoController* controller = nullptr;
};

// Saves that decode but hold no record that can be read whole: the game plays on from the
// backup, keeps the bad file as it was, and the backup never takes an empty record.
TEST_F(SaveRecoveryTest, ARecordThatCannotBeReadWholeNeverReplacesTheBackup) {
  Json good = GoodStore();
  auto with = [&](const char* pointer, Json value) {
    Json j = good;
    j[Json::json_pointer(pointer)] = std::move(value);
    return j;
  };
  const struct {
    const char* what;
    Json store;
  } cases[] = {
      {"empty object", Json::object()},
      {"record is an array", with("/PlayerData", Json::array({1, 2}))},
      {"worldStates is text", with("/PlayerData/info/worldStates", "0:7")},
      {"world 0 out of range", with("/PlayerData/info/worldStates/0", Json::parse("1e20"))},
      {"world 0 is text", with("/PlayerData/info/worldStates/0", "9")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tree.reset();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string bad = SaveStore::Encode(c.store);
    Write(file, bad);
    Write(dir / "save.dat.bak", SaveStore::Encode(good));

    LogCapture log;
    PlayerInfoController& pic = *Boot();
    EXPECT_TRUE(log.Contains("using the backup save.dat.bak")) << c.what;
    EXPECT_EQ(pic.GetLevel(0), 7);
    EXPECT_EQ(pic.GetHints(), 5);
    // A few runs of play with changes in them.
    for (int run = 0; run < 3; ++run) {
      PlayerInfoController& now = run == 0 ? pic : *Boot();
      now.AddHints(1);
      Frames(2);
      EXPECT_GE(StoredWorld0(dir / "save.dat.bak"), 7) << "run " << run;
    }
    EXPECT_EQ(Read(dir / "save.dat.corrupt"), bad) << "kept exactly as read";
    PlayerInfoController& last = *Boot();
    EXPECT_EQ(last.GetLevel(0), 7);
    EXPECT_EQ(last.GetHints(), 8);
  }
}

// With no good copy at all the partly readable record is still used, and the file kept.
TEST_F(SaveRecoveryTest, WithoutABackupThePartlyReadableRecordIsUsedAndKept) {
  Json store = GoodStore();
  store["PlayerData"]["info"]["worldStates"]["1"] = "nine";
  const std::string bytes = SaveStore::Encode(store);
  Write(file, bytes);
  LogCapture log;
  PlayerInfoController& pic = *Boot();
  EXPECT_EQ(pic.GetLevel(0), 7);
  EXPECT_EQ(pic.GetHints(), 5);
  pic.AddHints(1);
  Frames(1);
  EXPECT_EQ(Read(dir / "save.dat.corrupt"), bytes);
  EXPECT_EQ(StoredWorld0(file), 7);
}

TEST_F(SaveRecoveryTest, NegativeHintsFromAHandEditedSaveReadAsZero) {
  Json store = GoodStore();
  store["PlayerData"]["info"]["hints"] = -100;
  Write(file, SaveStore::Encode(store));
  LogCapture log;
  PlayerInfoController& pic = *Boot();
  EXPECT_EQ(pic.GetHints(), 0);
  EXPECT_TRUE(log.Contains("hints: -100 is below 0; read as 0"));
  EXPECT_EQ(pic.GetLevel(0), 7) << "the rest of the record is read";
}

// Idle play: play time alone rewrites the file every 30 s, not every second; a real change
// is still on disk by the end of its frame.
TEST_F(SaveRecoveryTest, IdlePlayWritesAtACalmRate) {
  Write(file, SaveStore::Encode(GoodStore()));
  PlayerInfoController& pic = *Boot();
  ASSERT_TRUE(pic.IsPlayTimeRunning());
  FileFaults::Clear();
  Frames(60 * 60);
  EXPECT_EQ(pic.playerData.info.totalPlayTime, 60);
  const int renames = FileFaults::Calls(FileStep::Rename);
  EXPECT_LE(renames, 4) << "two whole-record saves a minute, each with its backup";
  EXPECT_GE(renames, 2);
  SaveStore disk(file);
  EXPECT_GE(disk.Get("PlayerData").value()["info"]["totalPlayTime"].get<int>(), 30);

  pic.AddHints(1);
  Frames(1);
  SaveStore after(file);
  EXPECT_EQ(after.Get("PlayerData").value()["info"]["hints"], 6);
}

// Seconds counted but not yet written survive a reload of the record (a sign-in reloads).
TEST_F(SaveRecoveryTest, UnwrittenPlayTimeSurvivesAReload) {
  Write(file, SaveStore::Encode(GoodStore()));
  PlayerInfoController& pic = *Boot();
  Frames(10 * 60);
  ASSERT_EQ(pic.playerData.info.totalPlayTime, 10);
  pic.LoadLocalPlayerData();
  EXPECT_EQ(pic.playerData.info.totalPlayTime, 10);
  SaveStore disk(file);
  EXPECT_EQ(disk.Get("PlayerData").value()["info"]["totalPlayTime"], 10);
}

// A disk that stays full: one event for the player, one log line per kind, and the change
// arrives once writing works again.
TEST_F(SaveRecoveryTest, AFailingSaveIsReportedOnceAndRecovers) {
  Write(file, SaveStore::Encode(GoodStore()));
  PlayerInfoController& pic = *Boot();
  std::vector<bool> reports;
  EventToken token = PlayerInfoController::OnSaveFailing.Subscribe(
      [&](bool failing) { reports.push_back(failing); });
  FileFaults::Arm(FileStep::Write, 1, FileFaultKind::NoSpace, -1);
  LogCapture log;
  for (int i = 0; i < 3 * 60; ++i) {
    pic.AddHints(1);
    Frames(1);
  }
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_EQ(log.Count("No space left on device"), 2) << "the main file's and the backup's";
  FileFaults::Clear();
  Frames(31 * 60);
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
  EXPECT_EQ(log.Count("writing again"), 1);
  PlayerInfoController::OnSaveFailing.Unsubscribe(token);
  EXPECT_EQ(Boot()->GetHints(), 5 + 3 * 60);
}

// A save the game may not open (another user's file): the game plays with what it could read,
// every change stays in memory, and the files are exactly as they were after play, a reset of
// all progress and the quit. The player is told once, at the end of a frame.
TEST_F(SaveRecoveryTest, ASaveThatCannotBeOpenedIsNeverWrittenOver) {
  const std::string main = SaveStore::Encode(GoodStore());
  Write(file, main);
  Write(dir / "save.dat.bak", main);
  std::vector<SaveNotice> told;
  Subscription listen =
      PlayerInfoController::OnSaveNotice.SubscribeScoped([&](SaveNotice n) { told.push_back(n); });
  FileFaults::Arm(FileStep::Open, 1, FileFaultKind::NoAccess, 2);  // the main file and its backup
  PlayerInfoController& pic = *Boot();
  FileFaults::Clear();
  const SaveNotice expected{SaveNotice::Kind::CannotOpen, file.string(), "permission denied"};
  EXPECT_EQ(pic.LoadNotice(), expected);
  EXPECT_TRUE(pic.IsFirstTime()) << "nothing could be read";
  EXPECT_FALSE(pic.HasSaveData());
  Frames(1);
  EXPECT_EQ(told, std::vector<SaveNotice>{expected});

  pic.InitSaveData();
  pic.SaveLevel(0, 0);
  pic.AddHints(2);
  Frames(120);
  pic.OnApplicationPause(true);
  pic.ResetPlayerData();
  pic.AddHints(1);
  pic.OnApplicationQuit();
  tree.reset();
  EXPECT_EQ(Read(file), main);
  EXPECT_EQ(Read(dir / "save.dat.bak"), main);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  EXPECT_EQ(Boot()->GetLevel(0), 7) << "readable again, all the progress is there";
  EXPECT_FALSE(controller->LoadNotice());
}

// Damage is told with where the damaged files are now: the backup stood in, or nothing could
// be used and a new record began.
TEST_F(SaveRecoveryTest, DamageIsToldWithWhereTheDamagedFilesAre) {
  struct Case {
    const char* what;
    bool goodBackup;
    SaveNotice::Kind kind;
    std::vector<std::string> files;  // where the damaged files are told to be
    int world0;
  };
  const Case cases[] = {
      {"good backup", true, SaveNotice::Kind::BackupUsed, {"save.dat.corrupt"}, 7},
      {"damaged backup",
       false,
       SaveNotice::Kind::NothingUsed,
       {"save.dat.corrupt", "save.dat.bak"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree.reset();
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write(file, "damaged main");
    Write(dir / "save.dat.bak",
          c.goodBackup ? SaveStore::Encode(GoodStore()) : std::string("damaged backup"));
    PlayerInfoController& pic = *Boot();
    ASSERT_TRUE(pic.LoadNotice());
    EXPECT_EQ(pic.LoadNotice()->kind, c.kind);
    std::string where;
    for (const auto& f : c.files) where += (where.empty() ? "" : ", ") + (dir / f).string();
    EXPECT_EQ(pic.LoadNotice()->path, where);
    EXPECT_EQ(Read(dir / "save.dat.corrupt"), "damaged main") << "moved there before any write";
    EXPECT_EQ(pic.GetLevel(0), c.world0);
  }
}

// The text of the good store with `entries` more weeks of daily results, or more junk keys.
std::string HugeStoreText(int entries, bool weeks) {
  std::string text = DumpJson(SaveRecoveryTest::GoodStore());
  std::string more;
  for (int i = 0; i < entries; ++i) {
    if (weeks) {
      more += (i ? ",\"" : "\"") + std::to_string(2000 + i / 53) + "-" + std::to_string(i % 53) +
              "\":{\"dayScores\":[";
      for (int d = 0; d < 7; ++d)
        more += std::string(d ? "," : "") + "{\"score\":0.0,\"isFinish\":false}";
      more += "]}";
    } else {
      more += "\"k" + std::to_string(i) + "\":0,";
    }
  }
  if (weeks) {
    const std::string empty = "\"weekScores\":{}";
    text.replace(text.find(empty), empty.size(), "\"weekScores\":{" + more + "}");
  } else {
    text.insert(1, more);
  }
  return text;
}

// Records far larger than a player makes (a hundred thousand weeks of daily results, or of
// junk keys) are read whole or refused whole, never half; the time they take is the
// benchmark's to judge.
TEST_F(SaveRecoveryTest, AHugeRecordIsReadOrRefusedWhole) {
  struct Case {
    const char* what;
    int entries;
    bool weeks;  // daily results (else junk keys of the store)
  };
  const Case cases[] = {{"100 k weeks", 100000, true},
                        {"100 k junk keys", 100000, false},
                        {"60 k junk keys", 60000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree.reset();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string text = HugeStoreText(c.entries, c.weeks);
    gzFile out = gzopen(file.c_str(), "wb");
    ASSERT_TRUE(out);
    gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
    gzclose(out);
    const std::string bytes = Read(file);
    const bool fits = text.size() <= SaveStore::kMaxStoreBytes;
    PlayerInfoController& pic = *Boot();
    EXPECT_EQ(pic.GetLevel(0), fits ? 7 : 0);
    EXPECT_EQ(pic.Store().LoadedFrom(),
              fits ? SaveStore::Source::Main : SaveStore::Source::Nothing);
    if (!fits) {
      ASSERT_TRUE(pic.LoadNotice());
      EXPECT_EQ(pic.LoadNotice()->kind, SaveNotice::Kind::NothingUsed);
      EXPECT_EQ(Read(dir / "save.dat.corrupt"), bytes) << "kept as it was";
    }
  }
}

}  // namespace
}  // namespace zk
