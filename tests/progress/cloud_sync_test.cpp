// Cloud sync of the player record over both real backends (a shared folder and a WebDAV
// server): the play-time merge, first sync, pause uploads, delete-all, bad cloud copies,
// racing writes, sync clients' conflict copies, and secrets kept out of the log.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/scene/scene_tree.h"
#include "platform/services/cloud_folder.h"
#include "platform/services/cloud_saves.h"
#include "platform/services/cloud_webdav.h"
#include "platform/storage/save_store.h"
#include "progress/cloud_merge.h"
#include "progress/player_info_controller.h"
#include "record/player_progress.h"
#include "support/fake_cloud_server.h"
#include "support/webdav_server.h"

namespace zk {

void PrintTo(const PlayerData& d, std::ostream* os) {
  *os << nlohmann::json(d).dump();
}

namespace {
namespace fs = std::filesystem;

// Fake: the misbehaving server of support/fake_cloud_server.py.
enum class Kind { Folder, WebDav, Fake };

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct TempFolder {
  fs::path path;
  explicit TempFolder(const char* tag) {
    std::string pattern = (fs::temp_directory_path() / (std::string(tag) + "_XXXXXX")).string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// A record with `seconds` of play, world 0 at `world0` and world 1 at `world1`.
PlayerData Record(int seconds, int world0, int world1 = 0, int hints = 3) {
  PlayerData d;
  d.info.firstTime = false;
  d.info.totalPlayTime = seconds;
  d.info.hints = hints;
  for (int w = 0; w < 6; ++w) d.info.worldStates[std::to_string(w)] = 0;
  d.info.worldStates["0"] = world0;
  d.info.worldStates["1"] = world1;
  return d;
}

// The bytes of a whole store holding `record` and a few single-value keys.
std::string StoreBytes(const PlayerData& record, const Json& extra = Json::object()) {
  Json store = Json::object();
  std::string error;
  store[PlayerData::StoreKey] = *ToJson(record, &error);
  store["hints"] = record.info.hints;
  for (auto& [k, v] : extra.items()) store[k] = v;
  return SaveStore::Encode(store);
}

class CloudSyncTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (GetParam() == Kind::Fake) {
      if (!testing::FakeCloudServer::Available()) GTEST_SKIP() << "no /usr/bin/python3";
      fake = std::make_unique<testing::FakeCloudServer>();
      ASSERT_TRUE(fake->Started()) << "the fake server did not start";
    }
    if (GetParam() == Kind::WebDav) {
      if (testing::WebDavServer::Binary().empty() || !testing::WebDavServer::HasWebDavModule())
        GTEST_SKIP() << "lighttpd with mod_webdav is not installed (./zirka setup installs it)";
      server = std::make_unique<testing::WebDavServer>();
      ASSERT_TRUE(server->Start()) << "lighttpd did not start";
    }
    CloudSaves::Shared().Reset();
    CloudSaves::Shared().SetDeviceName("test-device");
    // The account's identity, and one backend the test uses to look at the cloud directly.
    direct = MakeBackend();
    ASSERT_EQ(direct->SignIn(account), "");
    ASSERT_FALSE(account.id.empty());
  }
  void TearDown() override {
    tree.reset();
    CloudSaves::Shared().Reset();
  }

  std::unique_ptr<CloudBackend> MakeBackend() const {
    if (GetParam() == Kind::Folder) return std::make_unique<FolderCloudBackend>(cloudDir.path);
    if (GetParam() == Kind::Fake)
      return std::make_unique<WebDavCloudBackend>(fake->Url(), "ann", "any password");
    return std::make_unique<WebDavCloudBackend>(server->Url(), testing::WebDavServer::kUser,
                                                server->password);
  }

  // A run of the game over the local save: the controller loads locally (signed out).
  PlayerInfoController& Boot() {
    tree.reset();
    faults.clear();
    CloudSaves::Shared().UseBackend(nullptr);  // a new run starts signed out
    tree = std::make_unique<SceneTree>();
    tree->Root().AddChild<CloudSavesPump>();
    controller = tree->Root().AddChild<PlayerInfoController>(local.path / "save.dat");
    return *controller;
  }
  // Signs the service in to the account, as the start-up does.
  void SignIn() {
    CloudSaves::Shared().UseBackend(MakeBackend());
    CloudSaves::Shared().SignIn(true);
    Settle();
    ASSERT_TRUE(CloudSaves::Shared().IsSignedIn());
  }
  // Frames until the cloud service has nothing left to do. They take no game time, so the
  // play-time count (the merge's measure) stays where the fixture put it.
  void Settle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
      tree->Step(0);
      if (!CloudSaves::Shared().IsBusy()) {
        tree->Step(0);
        if (!CloudSaves::Shared().IsBusy()) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < until);
    FAIL() << "the cloud service did not settle";
  }
  // Puts `bytes` into the account as the saved game `name` (another device's upload).
  void PutCloud(const std::string& name, const std::string& bytes) {
    SavedGame game;
    ASSERT_EQ(direct->Open(name, game), "");
    game.deviceName = "other-device";
    ASSERT_EQ(direct->Write(game, bytes, nullptr, nullptr), "");
  }
  std::string GetCloud(const std::string& name) {
    SavedGame game;
    EXPECT_EQ(direct->Open(name, game), "");
    std::string bytes;
    EXPECT_EQ(direct->Read(game, bytes, nullptr), "");
    return bytes;
  }
  // The local save file as a previous run left it.
  void PutLocal(const PlayerData& record, const Json& extra = Json::object()) {
    tree.reset();  // a running game would write its own record over it
    SaveStore store(local.path / "save.dat");
    ASSERT_TRUE(store.ImportBytes(StoreBytes(record, extra)));
  }
  Json OnDisk() {
    SaveStore disk(local.path / "save.dat");
    auto tree = SaveStore::Decode(disk.ExportBytes(), nullptr);
    return tree.value_or(Json());
  }

  TempFolder local{"zirka_local"};
  TempFolder cloudDir{"zirka_cloud"};
  std::unique_ptr<testing::WebDavServer> server;
  std::unique_ptr<testing::FakeCloudServer> fake;
  std::unique_ptr<CloudBackend> direct;
  CloudUser account;
  std::unique_ptr<SceneTree> tree;
  PlayerInfoController* controller = nullptr;
  // How each cloud sync of the run since Boot ended in a fault.
  std::vector<CloudFault> faults;
  Subscription faultsHeard = PlayerInfoController::OnCloudSyncFailed.SubscribeScoped(
      [this](CloudFault f) { faults.push_back(f); });
};

TEST_P(CloudSyncTest, MergeByPlayTimeKeepsTheBetterRecordAndTheRightSingleValueKeys) {
  struct Case {
    int local, cloud;
    bool cloudWins;
  };
  for (Case c : {Case{500, 499, false}, Case{500, 500, false}, Case{500, 501, true}}) {
    SCOPED_TRACE("local " + std::to_string(c.local) + " s, cloud " + std::to_string(c.cloud));
    PlayerData mine = Record(c.local, 4, 2, 7);
    mine.info.savedGameName = account.id;
    PutLocal(mine, {{"localOnly", true}});
    PlayerData theirs = Record(c.cloud, 3, 1, 1);
    theirs.info.name = "Cloud name";
    theirs.info.savedGameName = account.id;
    PutCloud(account.id, StoreBytes(theirs, {{"cloudOnly", true}}));

    PlayerInfoController& pic = Boot();
    SignIn();
    LogCapture log;
    pic.LoadSave();
    Settle();
    EXPECT_TRUE(log.Contains(
        "<b><color=teal>PERSISTENCE \u25BA </color></b> Saved game opened successfully!"));
    Json disk = OnDisk();
    EXPECT_TRUE(disk.contains("cloudOnly")) << "the store is the cloud's in every case";
    EXPECT_FALSE(disk.contains("localOnly"));
    EXPECT_EQ(disk["hints"], 1) << "the cloud's single-value keys stay";
    if (c.cloudWins) {
      EXPECT_TRUE(log.Contains("READING: CLOUD was better than LOCAL. LOADING CLOUD SAVE"));
      // Cloud progress is ahead of local in this fixture: the cloud's store, whole.
      theirs.info.worldStates["0"] = 4;  // ... but nothing solved here is lost
      theirs.info.worldStates["1"] = 2;
      theirs.info.hints = 7;  // nor a hint held here
      EXPECT_EQ(pic.playerData, theirs);
    } else {
      EXPECT_TRUE(log.Contains("READING: LOCAL was better than CLOUD. LOADING LOCAL SAVE"));
      EXPECT_EQ(pic.playerData, mine);
      PlayerData stored;
      LoadPlayerData(disk[PlayerData::StoreKey], stored);
      EXPECT_EQ(stored, mine);
    }
    EXPECT_TRUE(log.Contains("PERSISTENCE: Loading LOCAL data"));
  }
}

TEST_P(CloudSyncTest, ACloudThatPlayedLongerTakesTheWholeStoreWhenNothingElseIsAhead) {
  PutLocal(Record(500, 2, 1, 1), {{"localOnly", true}});
  PlayerData theirs = Record(501, 5, 3, 1);
  theirs.info.savedGameName = account.id;
  const std::string cloudBytes = StoreBytes(theirs, {{"cloudOnly", true}});
  PutCloud(account.id, cloudBytes);
  Boot().SetSavedGameName(account.id);
  SignIn();
  controller->LoadSave();
  Settle();
  EXPECT_EQ(controller->playerData, theirs);
  EXPECT_EQ(OnDisk(), *SaveStore::Decode(cloudBytes, nullptr)) << "the cloud's store, whole";
}

TEST_P(CloudSyncTest, AMergeNeverLosesSolvedLevelsOrFinishedDays) {
  // The cloud played longer, but this device solved more of world 1 and finished a day.
  PlayerData mine = Record(100, 1, 9);
  mine.info.weekScores["2024-20"].dayScores[2] = ScoreData(42, true);
  mine.info.savedGameName = account.id;
  PutLocal(mine);
  PlayerData theirs = Record(900, 12, 0, 1);
  theirs.info.weekScores["2024-20"].dayScores[2] = ScoreData(80, false);
  theirs.info.weekScores["2024-20"].dayScores[3] = ScoreData(30, true);
  PutCloud(account.id, StoreBytes(theirs));
  Boot();
  SignIn();
  controller->LoadSave();
  Settle();
  const PlayerData& live = controller->playerData;
  EXPECT_EQ(live.info.totalPlayTime, 900);
  EXPECT_EQ(live.info.name, "Player") << "the winner's other members";
  EXPECT_EQ(live.info.hints, 3) << "the larger of two counts that no device accounts for";
  EXPECT_EQ(live.info.worldStates.at("0"), 12);
  EXPECT_EQ(live.info.worldStates.at("1"), 9);
  EXPECT_EQ(live.info.weekScores.at("2024-20").dayScores[2], ScoreData(42, true));
  EXPECT_EQ(live.info.weekScores.at("2024-20").dayScores[3], ScoreData(30, true));
}

TEST_P(CloudSyncTest, NoLocalRecordTakesTheCloudStore) {
  PlayerData theirs = Record(50, 3);
  theirs.info.savedGameName = account.id;
  const std::string cloudBytes = StoreBytes(theirs, {{"cloudOnly", true}});
  PutCloud(account.id, cloudBytes);
  PlayerInfoController& pic = Boot();
  // The record's name is set before any sync (as the first open would).
  pic.playerData.info.savedGameName = account.id;
  SignIn();
  LogCapture log;
  pic.LoadSave();
  Settle();
  EXPECT_TRUE(
      log.Contains("READING: LOCAL didnt exist, but there was a CLOUD save. LOADING CLOUD SAVE"));
  EXPECT_EQ(pic.playerData, theirs);
  EXPECT_EQ(OnDisk(), *SaveStore::Decode(cloudBytes, nullptr));
}

TEST_P(CloudSyncTest, FirstSyncNamesTheCopyAfterTheAccountAndPauseUploadsTheWholeStore) {
  PutLocal(Record(30, 2));
  PlayerInfoController& pic = Boot();
  ASSERT_TRUE(pic.playerData.info.savedGameName.empty());
  SignIn();
  LogCapture log;
  pic.OnApplicationPause(true);
  // The name is set and written before the open goes out.
  EXPECT_EQ(pic.playerData.info.savedGameName, account.id);
  EXPECT_EQ(pic.Store().Get("saveGameName").value_or(Json()), account.id);
  Settle();
  EXPECT_EQ(log.Count("PERSITENCE: Save LOCAL data"), 2)
      << "once in SaveGame, once before the write";
  EXPECT_TRUE(log.Contains("PERSITENCE: Cloud Saved Game Data has been written successfully!"));
  const std::string uploaded = GetCloud(account.id);
  EXPECT_EQ(SaveStore::Decode(uploaded, nullptr),
            SaveStore::Decode(pic.Store().ExportBytes(), nullptr));
  EXPECT_EQ(CloudMerge::ReadRecordBytes(uploaded)->info.worldStates.at("0"), 2);

  // The listing shows the copy with this device's name and a date.
  std::vector<SavedGame> games;
  ASSERT_EQ(direct->FetchAll(games), "");
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].name, account.id);
  EXPECT_EQ(games[0].deviceName, "test-device");
  EXPECT_GT(games[0].modified, 1700000000);
}

TEST_P(CloudSyncTest, BadCloudCopiesNeverReplaceTheLocalProgress) {
  Json array = Json::array({1, 2, 3});
  std::string gz = StoreBytes(Record(900, 20));
  Json wrongTypes = {
      {"PlayerData", {{"info", {{"worldStates", "lots"}, {"totalPlayTime", 9000}}}}}};
  Json notObject = {{"PlayerData", "hello"}};
  // A copy with a lot of progress, one of whose members does not parse.
  Json badField = *SaveStore::Decode(StoreBytes(Record(5000, 200, 150)), nullptr);
  badField["PlayerData"]["info"]["rateCount"] = 1.5;
  // More worlds than a record can have: refused before it is read.
  Json huge = *SaveStore::Decode(StoreBytes(Record(900, 20)), nullptr);
  for (int w = 0; w < 80000; ++w) huge["PlayerData"]["info"]["worldStates"][std::to_string(w)] = 1;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"truncated gzip", gz.substr(0, gz.size() / 2)},
      {"random bytes", std::string("\x13\x99zirka\x00\xff junk", 14)},
      {"a JSON array", SaveStore::Encode(array)},
      {"wrong member types", SaveStore::Encode(wrongTypes)},
      {"PlayerData not an object", SaveStore::Encode(notObject)},
      {"no PlayerData", SaveStore::Encode(Json{{"hints", 99}})},
      {"a member that does not parse (rateCount 1.5)", SaveStore::Encode(badField)},
      {"80 000 worlds", SaveStore::Encode(huge)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerData mine = Record(100, 6, 4);
    mine.info.savedGameName = account.id;
    PutLocal(mine, {{"localOnly", true}});
    PutCloud(account.id, c.bytes);
    Boot();
    SignIn();
    LogCapture log;
    controller->LoadSave();
    Settle();
    EXPECT_TRUE(log.Contains("READING: COULD NOT READ CLOUD DATA, LOADING LOCAL"));
    EXPECT_EQ(controller->playerData, mine);
    EXPECT_TRUE(OnDisk().contains("localOnly")) << "the local store was not replaced";
    // Nor is the cloud copy, by the load or by the quit's save: it may be all the player has.
    controller->OnApplicationQuit();
    Settle();
    EXPECT_EQ(GetCloud(account.id), c.bytes);
    EXPECT_FALSE(log.Contains("Cloud Saved Game Data has been written successfully!"));
    EXPECT_EQ(faults, (std::vector<CloudFault>{CloudFault::Unreadable, CloudFault::Unreadable}));
    EXPECT_EQ(controller->lastCloudFault, CloudFault::Unreadable);
    EXPECT_TRUE(OnDisk().contains("localOnly"));
  }
  // An empty copy (never written) changes nothing and is no error.
  PutLocal(Record(100, 6, 4), {{"localOnly", true}});
  PutCloud(account.id, "");
  Boot().SetSavedGameName(account.id);
  SignIn();
  LogCapture log;
  controller->LoadSave();
  Settle();
  EXPECT_FALSE(log.Contains("COULD NOT READ"));
  EXPECT_EQ(controller->playerData.info.worldStates.at("0"), 6);
}

TEST_P(CloudSyncTest, DeleteAllLeavesAFreshRecordAndNoCloudCopy) {
  PutLocal(Record(300, 8));
  PutCloud(account.id, StoreBytes(Record(200, 5)));
  PutCloud("older-copy", StoreBytes(Record(10, 1)));
  Boot().SetSavedGameName(account.id);
  SignIn();
  std::vector<SavedGameRef> listed;
  CloudSaves::Shared().FetchAll(
      [&](const std::vector<SavedGameRef>& games, const std::string& error) {
        EXPECT_EQ(error, "");
        listed = games;
      });
  Settle();
  ASSERT_EQ(listed.size(), 2u);
  for (const SavedGameRef& g : listed) CloudSaves::Shared().Delete(g);
  controller->ResetPlayerData();
  Settle();
  // A fresh record, which the reload (signed in) names after the account again.
  PlayerData fresh;
  fresh.info.savedGameName = account.id;
  EXPECT_EQ(controller->playerData, fresh);
  std::vector<SavedGame> left;
  ASSERT_EQ(direct->FetchAll(left), "");
  EXPECT_TRUE(left.empty());
  Json disk = OnDisk();
  EXPECT_FALSE(disk.contains("hints")) << "the old store is gone";
  if (disk.contains(PlayerData::StoreKey)) {
    PlayerData stored;
    LoadPlayerData(disk[PlayerData::StoreKey], stored);
    EXPECT_EQ(stored, fresh);
  }
}

TEST_P(CloudSyncTest, AWriteThatRacesAnotherDevicesWriteKeepsBothSidesProgress) {
  PutCloud(account.id, StoreBytes(Record(100, 1, 1)));
  auto mine = MakeBackend();
  auto other = MakeBackend();
  SavedGame myCopy, theirCopy;
  std::string bytes;
  ASSERT_EQ(mine->Open(account.id, myCopy), "");
  ASSERT_EQ(mine->Read(myCopy, bytes, nullptr), "");
  ASSERT_EQ(other->Open(account.id, theirCopy), "");
  ASSERT_EQ(other->Read(theirCopy, bytes, nullptr), "");
  // The other device writes first, with more play time and world 1 ahead.
  ASSERT_EQ(
      other->Write(theirCopy, StoreBytes(Record(400, 1, 7)), &CloudMerge::ResolveStores, nullptr),
      "");
  EXPECT_EQ(theirCopy.writeRounds, 1);
  // This device's write finds the copy moved on since its read, merges, and writes once more.
  std::string written;
  ASSERT_EQ(
      mine->Write(myCopy, StoreBytes(Record(300, 9, 1)), &CloudMerge::ResolveStores, &written), "");
  EXPECT_EQ(myCopy.writeRounds, 2);
  EXPECT_EQ(written, GetCloud(account.id)) << "the caller learns what the copy holds now";
  auto merged = CloudMerge::ReadRecordBytes(written);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->info.totalPlayTime, 400);
  EXPECT_EQ(merged->info.worldStates.at("0"), 9);
  EXPECT_EQ(merged->info.worldStates.at("1"), 7);
  // This device holds the version of the result: a further write goes straight through.
  ASSERT_EQ(mine->Write(myCopy, StoreBytes(Record(500, 9, 7)), nullptr, nullptr), "");
  EXPECT_EQ(CloudMerge::ReadRecordBytes(GetCloud(account.id))->info.totalPlayTime, 500);
  // The other one's version is old now: without a merge it may not write.
  EXPECT_NE(other->Write(theirCopy, StoreBytes(Record(600, 0, 0)), nullptr, nullptr), "");
  EXPECT_EQ(CloudMerge::ReadRecordBytes(GetCloud(account.id))->info.totalPlayTime, 500);

  // A copy that another device left unreadable after this one's read is not written over.
  ASSERT_EQ(mine->Read(myCopy, bytes, nullptr), "");
  ASSERT_EQ(other->Read(theirCopy, bytes, nullptr), "");
  ASSERT_EQ(other->Write(theirCopy, "not a save", nullptr, nullptr), "");
  const std::string error =
      mine->Write(myCopy, StoreBytes(Record(700, 9, 9)), &CloudMerge::ResolveStores, nullptr);
  EXPECT_EQ(CloudFaultOf(error), CloudFault::Unreadable) << error;
  EXPECT_EQ(GetCloud(account.id), "not a save");
}

// A save that wrote what this device has without reading what another device uploaded since
// the last sync lost that device's play. Every save reads and merges first.
TEST_P(CloudSyncTest, ASaveMergesWhatAnotherDeviceUploadedBeforeItWrites) {
  PlayerData mine = Record(300, 4, 0, 5);
  mine.info.savedGameName = account.id;
  PutLocal(mine);
  Boot();
  SignIn();
  controller->LoadSave();
  Settle();
  // Another device plays world 0 to 6 and uploads while this one plays world 1.
  PutCloud(account.id, StoreBytes(Record(400, 6, 0, 3)));
  controller->SaveLevel(1, 3);
  LogCapture log;
  controller->OnApplicationQuit();
  Settle();
  EXPECT_TRUE(log.Contains("Cloud Saved Game Data has been written successfully!"));
  for (const PlayerData& held :
       {*CloudMerge::ReadRecordBytes(GetCloud(account.id)), controller->playerData}) {
    EXPECT_EQ(held.info.worldStates.at("0"), 6);
    EXPECT_EQ(held.info.worldStates.at("1"), 4);
    EXPECT_EQ(held.info.hints, 5);
    EXPECT_GE(held.info.totalPlayTime, 400);
  }
  PlayerData stored;
  LoadPlayerData(OnDisk()[PlayerData::StoreKey], stored);
  EXPECT_EQ(stored, controller->playerData) << "the merge is in the save file too";
  EXPECT_EQ(controller->lastCloudFault, CloudFault::None);
}

TEST_P(CloudSyncTest, ResultsArriveOnALaterFrame) {
  Boot();
  SignIn();
  bool opened = false;
  CloudSaves::Shared().Open(account.id, [&](SavedGameRef, const std::string&) { opened = true; });
  // However fast the backend is, the frame that asked never sees the result.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(opened);
  Settle();
  EXPECT_TRUE(opened);
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudSyncTest, ::testing::Values(Kind::Folder, Kind::WebDav),
                         [](const auto& info) {
                           return info.param == Kind::Folder ? "Folder" : "WebDav";
                         });

// --- a server that misbehaves

using CloudBadRepliesTest = CloudSyncTest;

// Whatever the server answers, the local save and the cloud copy stay as they were, the
// player is told what happened, and it costs a few seconds at most (no reply here waits).
TEST_P(CloudBadRepliesTest, EveryBadReplyLeavesBothCopiesAsTheyWereAndSaysWhat) {
  const std::string cloudBytes = StoreBytes(Record(5000, 200, 150));
  struct Case {
    const char* mode;
    CloudFault fault;
  };
  const Case cases[] = {
      {"error500", CloudFault::Unreachable},  {"refuse", CloudFault::Refused},
      {"redirect", CloudFault::Other},        {"garbage", CloudFault::Unreadable},
      {"truncated", CloudFault::Unreachable}, {"endless", CloudFault::Unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    PutCloud(account.id, cloudBytes);
    PlayerData mine = Record(100, 6, 4);
    mine.info.savedGameName = account.id;
    PutLocal(mine, {{"localOnly", true}});
    const Json localBefore = OnDisk();
    Boot();
    SignIn();
    fake->SetMode(c.mode);
    LogCapture log;
    controller->LoadSave();
    Settle();
    controller->OnApplicationQuit();
    Settle();
    tree.reset();
    fake->SetMode("normal");
    EXPECT_EQ(faults, (std::vector<CloudFault>{c.fault, c.fault}));
    EXPECT_EQ(GetCloud(account.id), cloudBytes);
    EXPECT_EQ(OnDisk()[PlayerData::StoreKey], localBefore[PlayerData::StoreKey]);
    EXPECT_TRUE(OnDisk().contains("localOnly"));
    EXPECT_FALSE(log.Contains("Cloud Saved Game Data has been written successfully!"));
  }
}

INSTANTIATE_TEST_SUITE_P(Fake, CloudBadRepliesTest, ::testing::Values(Kind::Fake),
                         [](const auto&) { return "FakeServer"; });

// --- folder only: the copies sync clients leave

TEST(CloudFolder, ConflictCopiesAreMergedByPlayTimeAndTidiedUp) {
  TempFolder dir("zirka_sync");
  FolderCloudBackend backend(dir.path);
  const std::string name = "a1b2c3";
  auto write = [&](const std::string& file, const std::string& bytes) {
    std::ofstream(dir.path / file, std::ios::binary) << bytes;
  };
  write(name + ".zirkasave", StoreBytes(Record(100, 3, 0)));
  write(name + ".sync-conflict-20240501-101500-ABCDEF7.zirkasave", StoreBytes(Record(300, 1, 6)));
  write(name + " (conflicted copy 2024-05-01 101700).zirkasave", StoreBytes(Record(50, 0, 0, 9)));
  write(name + "_conflict-20240501-101800.zirkasave", "not a store at all");
  write(name + ".sync-conflict-20240501-101500-ABCDEF7.device", "laptop\n");
  write("other.zirkasave", StoreBytes(Record(1, 1)));
  write("other (conflicted copy 2024-05-01 101700).zirkasave", StoreBytes(Record(2, 2)));

  SavedGame game;
  ASSERT_EQ(backend.Open(name, game), "");
  std::string bytes;
  ASSERT_EQ(backend.Read(game, bytes, &CloudMerge::ResolveStores), "");
  auto merged = CloudMerge::ReadRecordBytes(bytes);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->info.totalPlayTime, 300) << "the copy that played longest wins";
  EXPECT_EQ(merged->info.worldStates.at("0"), 3) << "with the others' progress";
  EXPECT_EQ(merged->info.worldStates.at("1"), 6);

  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir.path)) files.push_back(e.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"a1b2c3.zirkasave",
                                             "a1b2c3_conflict-20240501-101800.zirkasave",
                                             "other (conflicted copy 2024-05-01 "
                                             "101700).zirkasave",
                                             "other.zirkasave"}))
      << "this game's copies are folded in and removed, except the one that does not read; "
         "another game's are left for its read";

  std::vector<SavedGame> listed;
  ASSERT_EQ(backend.FetchAll(listed), "");
  ASSERT_EQ(listed.size(), 2u) << "conflict copies are not listed as saved games";
}

TEST(CloudFolder, ALockLeftBehindIsBrokenAndALiveOneKeepsOthersOut) {
  TempFolder dir("zirka_lock");
  FolderCloudBackend backend(dir.path);
  const std::string name = "a1b2c3";
  const fs::path lock = dir.path / (name + ".lock");
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  auto writeWithLock = [&](const std::string& holder, int ageSeconds) {
    std::ofstream(lock) << holder << "\n";
    fs::last_write_time(lock, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    SavedGame game;
    EXPECT_EQ(backend.Open(name, game), "");
    return backend.Write(game, StoreBytes(Record(ageSeconds, 1)), nullptr, nullptr);
  };
  struct Case {
    const char* what;
    std::string holder;
    int age;
    bool writes;
  };
  const Case cases[] = {
      {"its process on this machine is gone", std::string(host) + " " + std::to_string(gone) + " x",
       0, true},
      {"another machine's, old", "far-away 4242 x", 60, true},
      {"this machine's, alive", std::string(host) + " " + std::to_string(getpid()) + " x", 0,
       false},
      {"another machine's, recent", "far-away 4242 x", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = ReadFile(dir.path / (name + ".zirkasave"));
    const std::string error = writeWithLock(c.holder, c.age);
    if (c.writes) {
      EXPECT_EQ(error, "");
      EXPECT_FALSE(fs::exists(lock)) << "released after the write";
      EXPECT_EQ(CloudMerge::ReadRecordBytes(ReadFile(dir.path / (name + ".zirkasave")))
                    ->info.totalPlayTime,
                c.age);
    } else {
      EXPECT_EQ(CloudFaultOf(error), CloudFault::Unreachable) << error;
      EXPECT_TRUE(fs::exists(lock)) << "another's lock is left alone";
      EXPECT_EQ(ReadFile(dir.path / (name + ".zirkasave")), before);
    }
    fs::remove(lock);
  }
}

TEST(CloudFolder, ConflictCopyNamesOfTheSyncClients) {
  struct Case {
    const char* file;
    bool conflict;
  };
  const Case cases[] = {
      {"abc.sync-conflict-20240501-101500-ABCDEF7.zirkasave", true},  // Syncthing
      {"abc (conflicted copy 2024-05-01 101700).zirkasave", true},    // Nextcloud, ownCloud
      {"abc (Ann's conflicted copy 2024-05-01).zirkasave", true},     // Dropbox
      {"abc_conflict-20240501-101800.zirkasave", true},               // ownCloud (newer)
      {"abc.zirkasave", false},
      {"abcd.sync-conflict-20240501-101500-X.zirkasave", false},  // another saved game
      {"abc.zirkasave.tmp", false},
      {"abc.backup.zirkasave", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderCloudBackend::IsConflictCopy(c.file, "abc", ".zirkasave"), c.conflict)
        << c.file;
  }
}

// --- WebDAV only: addresses and secrets

TEST(CloudWebDav, OnlyHttpsOrLoopbackHttpAndNoCredentialsInTheAddress) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://cloud.example.org/remote.php/dav/files/ann/Zirka/", true},
      {"http://127.0.0.1:8080/dav/", true},
      {"http://localhost/dav/", true},
      {"http://[::1]:81/dav/", true},
      {"http://cloud.example.org/dav/", false},
      {"http://127.0.0.1.evil.example/dav/", false},
      {"https://ann:secret@cloud.example.org/dav/", false},
      {"ftp://cloud.example.org/", false},
      {"file:///etc/", false},
      {"https://cloud.example.org/dav/ x", false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(WebDavCloudBackend::IsAcceptableUrl(c.url, &why), c.ok) << c.url << ": " << why;
  }
}

TEST(CloudWebDav, TheWrongPasswordFailsAndNoLogLineOfASessionHoldsThePassword) {
  if (testing::WebDavServer::Binary().empty() || !testing::WebDavServer::HasWebDavModule())
    GTEST_SKIP() << "lighttpd with mod_webdav is not installed (./zirka setup installs it)";
  testing::WebDavServer server;
  ASSERT_TRUE(server.Start());
  TempFolder local("zirka_local");
  LogCapture log;
  {
    SceneTree tree;
    CloudSaves::Shared().Reset();
    tree.Root().AddChild<CloudSavesPump>();
    auto* pic = tree.Root().AddChild<PlayerInfoController>(local.path / "save.dat");
    auto settle = [&] {
      for (int i = 0; i < 5000 && (CloudSaves::Shared().IsBusy() || i < 2); ++i) {
        tree.Step(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
    // A wrong password: refused, and said so without the password.
    CloudSaves::Shared().UseBackend(std::make_unique<WebDavCloudBackend>(
        server.Url(), testing::WebDavServer::kUser, server.password + "-wrong"));
    CloudSaves::Shared().SignIn(false);
    settle();
    EXPECT_FALSE(CloudSaves::Shared().IsSignedIn());
    EXPECT_TRUE(log.Contains("refused the user name or password"));
    // The right one: a whole session of load, save and list.
    CloudSaves::Shared().UseBackend(std::make_unique<WebDavCloudBackend>(
        server.Url(), testing::WebDavServer::kUser, server.password));
    CloudSaves::Shared().SignIn(false);
    settle();
    ASSERT_TRUE(CloudSaves::Shared().IsSignedIn());
    pic->LoadSave();
    settle();
    pic->SaveLevel(0, 0);
    pic->SaveGame();
    settle();
    CloudSaves::Shared().FetchAll({});
    settle();
    EXPECT_TRUE(log.Contains("Cloud Saved Game Data has been written successfully!"));
    CloudSaves::Shared().Reset();
  }
  ASSERT_GT(log.Lines().size(), 5u);
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find(server.password), std::string::npos) << line;
    EXPECT_EQ(line.find("Authorization"), std::string::npos) << line;
  }
  // Nor in what the game wrote to its own data folder.
  for (const auto& e : fs::recursive_directory_iterator(local.path)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.find(server.password), std::string::npos) << e.path();
  }
}

}  // namespace
}  // namespace zk
