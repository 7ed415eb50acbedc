// Cloud saves with the game binary itself: connecting accounts with `zirka cloud`, and two
// data folders (two computers) that share one account and play in turns.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <string>

#include "app/game_boot.h"
#include "platform/services/cloud_folder.h"
#include "platform/services/cloud_webdav.h"
#include "platform/storage/save_store.h"
#include "progress/cloud_merge.h"
#include "support/run_command.h"
#include "support/webdav_server.h"

namespace zk {
namespace {

using testing::RunCommand;

using testing::TempDir;

// ZIRKA_BINARY is a macro the build has to supply. The path comes back bare, so callers add their
// arguments with a leading space.
std::string Game() {
  return std::string(ZIRKA_BINARY);
}

// Single quotes keep blanks and dollar signs in a path literal for the shell. The path itself must
// hold no single quote, which would end the quoting early.
std::string Quote(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

// Opens the save file afresh from disk, so call it once the game process using that folder has
// ended. Worlds are keyed by their number as text. The result is -1 both when there is no record
// and when the world has no entry.
int Progress(const std::filesystem::path& data, int world) {
  SaveStore store(data / "save.dat");
  auto record = store.Get("PlayerData");
  if (!record) return -1;
  return (*record)["info"]["worldStates"].value(std::to_string(world), -1);
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// a caller that needs the file to exist checks that separately.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Takes one data folder through status, connect, status and forget, then three refused connects.
// Each command is its own process, so what one leaves for the next has to be on disk.
TEST(CloudCommand, FolderAccountConnectsShowsAndIsForgotten) {
  TempDir data, cloud;
  int status = -1;
  std::string out =
      RunCommand(Game() + " cloud --data-dir " + Quote(data.path) + " --status 2>&1", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("No cloud account is connected"), std::string::npos) << out;

  out = RunCommand(
      Game() + " cloud --data-dir " + Quote(data.path) + " --folder " + Quote(cloud.path) + " 2>&1",
      status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Connected."), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::exists(cloud.path / "zirka-account.json"));

  out = RunCommand(Game() + " cloud --data-dir " + Quote(data.path) + " --status 2>&1", status);
  EXPECT_EQ(status, 0) << out;
  // The command that connected has already exited, so the folder path shown here was stored in the
  // data folder by it.
  EXPECT_NE(out.find("Signed in to folder " + cloud.path.string()), std::string::npos) << out;

  out = RunCommand(Game() + " cloud --data-dir " + Quote(data.path) + " --forget 2>&1", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_FALSE(std::filesystem::exists(data.path / "cloud.json"));

  // Faults are told, not crashed on.
  out = RunCommand(
      Game() + " cloud --data-dir " + Quote(data.path) + " --folder /no/such/folder 2>&1", status);
  // Refusals are held to a non-zero status and a telling phrase; the exact exit code is left open.
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("is not a folder"), std::string::npos) << out;
  // Plain http to another machine is refused. Input comes from /dev/null so that a password prompt
  // would meet the end of input instead of holding the test up.
  out = RunCommand(Game() + " cloud --data-dir " + Quote(data.path) +
                       " --webdav http://cloud.example.org/dav/ --user ann 2>&1 </dev/null",
                   status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("only accepted for this machine"), std::string::npos) << out;
  out = RunCommand(Game() + " cloud --data-dir " + Quote(data.path) +
                       " --webdav https://x.example/ --user ann --password hunter2 2>&1",
                   status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("never given on the command line"), std::string::npos) << out;
}

TEST(CloudCommand, WebDavPasswordIsReadFromTheTerminalKeptForTheUserOnlyAndNeverShown) {
  // Without the server program or its WebDAV module the test is skipped, so a machine lacking them
  // does not report a failure.
  if (testing::WebDavServer::Binary().empty() || !testing::WebDavServer::HasWebDavModule())
    GTEST_SKIP() << "lighttpd with mod_webdav is not installed (./zirka setup installs it)";
  testing::WebDavServer server;
  ASSERT_TRUE(server.Start());
  TempDir data;
  // Each command below carries this setting: the connect puts the password in cloud_secret, and
  // the later runs have to look for it in the same store.
  const std::string env = "ZIRKA_SECRET_STORE=file ";
  // The password file lies beside the data folder, not in it, because the whole folder is searched
  // for the password at the end. The port in the name keeps it apart from that of another running
  // server.
  const std::string pwFile = (data.path / ".." / ("pw_" + std::to_string(server.port))).string();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the command reads it.
  std::ofstream(pwFile) << server.password << "\n";
  int status = -1;
  std::string out = RunCommand(env + Game() + " cloud --data-dir " + Quote(data.path) +
                                   " --webdav " + server.Url() + " --user " +
                                   testing::WebDavServer::kUser + " < '" + pwFile + "' 2>&1",
                               status);
  // Removed before the checks, so a failing one cannot leave the password file behind.
  std::filesystem::remove(pwFile);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Connected."), std::string::npos) << out;
  EXPECT_EQ(out.find(server.password), std::string::npos) << out;

  // The password sits in the secret file, readable by the user only, and nowhere else.
  struct stat st {};
  ASSERT_EQ(stat((data.path / "cloud_secret").c_str(), &st), 0);
  // The mask drops the file type bits; 0600 is read and write for the owner and nothing for group
  // or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadAll(data.path / "cloud.json").find(server.password), std::string::npos);

  // A game run signs in with it and uploads at quit; its log holds no password.
  out = RunCommand(
      env + Game() + " --headless --frames 240 --data-dir " + Quote(data.path) + " --log - 2>&1",
      status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("User logged in successfully."), std::string::npos) << out;
  EXPECT_NE(out.find("Cloud Saved Game Data has been written successfully!"), std::string::npos)
      << out;
  EXPECT_EQ(out.find(server.password), std::string::npos) << out;
  out =
      RunCommand(env + Game() + " cloud --data-dir " + Quote(data.path) + " --status 2>&1", status);
  EXPECT_EQ(status, 0) << out;
  // A separate process asks the account, so this count shows that the upload of the run above
  // arrived.
  EXPECT_NE(out.find("saved games: 1"), std::string::npos) << out;
  EXPECT_EQ(out.find(server.password), std::string::npos) << out;
  // Walks the folder instead of naming files, so a file the game starts to write later is searched
  // too.
  for (const auto& e : std::filesystem::recursive_directory_iterator(data.path)) {
    if (!e.is_regular_file() || e.path().filename() == "cloud_secret") continue;
    EXPECT_EQ(ReadAll(e.path()).find(server.password), std::string::npos) << e.path();
  }
}

// Two computers, one account, played in turns: each start merges what the other saved.
TEST(CloudTwoDevices, PlayingInTurnsEachShowsTheBestProgressOfBoth) {
  TempDir a, b, cloud;
  int status = -1;
  for (const auto* d : {&a, &b}) {
    std::string out = RunCommand(
        Game() + " cloud --data-dir " + Quote(d->path) + " --folder " + Quote(cloud.path) + " 2>&1",
        status);
    ASSERT_EQ(status, 0) << out;
  }
  // A turn opens level `from` of a world and solves `levels` levels, which leaves the world's
  // state at from + levels. Opening at 3 and solving 2 gives 5.
  struct Turn {
    const TempDir* device;
    int world, from, levels;
  };
  // A plays world 0, B world 1, A world 2, then B carries on in world 0 where A left it.
  const Turn turns[] = {{&a, 0, 1, 2}, {&b, 1, 1, 2}, {&a, 2, 1, 2}, {&b, 0, 3, 2}};
  // Each run ends before the next begins, so the turns do not overlap. Sign-in and upload are
  // asserted in every turn, because a turn without them would only show later as a wrong number on
  // the other device.
  for (const Turn& t : turns) {
    std::string out = RunCommand(Game() + " --headless --data-dir " + Quote(t.device->path) +
                                     " --open Gameplay:" + std::to_string(t.world) + ":" +
                                     std::to_string(t.from) + " --autoplay " +
                                     std::to_string(t.levels) + " --log - 2>&1",
                                 status);
    ASSERT_EQ(status, 0) << out;
    ASSERT_NE(out.find("User logged in successfully."), std::string::npos) << out;
    ASSERT_NE(out.find("Cloud Saved Game Data has been written successfully!"), std::string::npos)
        << out;
  }
  // One more start of each pulls the other's last turn.
  for (const auto* d : {&a, &b}) {
    // A needs this start most: its last run ended before B took world 0 from 3 to 5.
    std::string out = RunCommand(
        Game() + " --headless --frames 180 --data-dir " + Quote(d->path) + " --log - 2>&1", status);
    ASSERT_EQ(status, 0) << out;
  }
  for (const auto* d : {&a, &b}) {
    SCOPED_TRACE(d == &a ? "device A" : "device B");
    // World 0 went 1 + 2 = 3 on A, then 3 + 2 = 5 on B; worlds 1 and 2 were each played once, 1 +
    // 2 = 3.
    EXPECT_EQ(Progress(d->path, 0), 5);
    EXPECT_EQ(Progress(d->path, 1), 3);
    EXPECT_EQ(Progress(d->path, 2), 3);
  }
  // One account, one saved game, no conflict copies left behind.
  int saves = 0;
  // A true comparison adds 1. Other files, such as zirka-account.json, are passed over by the
  // extension.
  for (const auto& e : std::filesystem::directory_iterator(cloud.path))
    saves += e.path().extension() == ".zirkasave";
  EXPECT_EQ(saves, 1);
}

// Two computers on one account play different worlds and quit together, round after round:
// their uploads race (a refused conditional write, a held lock) and every round the cloud copy
// holds both; a third computer that connects afterwards starts with both.
class CloudRace : public ::testing::TestWithParam<bool> {
 protected:
  // The test parameter picks the backend: true for a WebDAV server, false for a shared folder.
  bool WebDav() const { return GetParam(); }
  // A skip here keeps the test body from running. The folder case needs no preparation.
  void SetUp() override {
    if (WebDav()) {
      if (testing::WebDavServer::Binary().empty() || !testing::WebDavServer::HasWebDavModule())
        GTEST_SKIP() << "lighttpd with mod_webdav is not installed (./zirka setup installs it)";
      server = std::make_unique<testing::WebDavServer>();
      ASSERT_TRUE(server->Start());
    }
  }
  // Connects one computer to the fixture's account. The ASSERT at the end leaves this helper but
  // not the calling test, which goes on after a failure.
  void Connect(const TempDir& data) {
    int status = -1;
    std::string out;
    if (WebDav()) {
      // Named after the data folder and placed beside it, so each computer has its own password
      // file.
      const std::string pw = (data.path.string() + "_pw");
      std::ofstream(pw) << server->password << "\n";
      out = RunCommand(Env() + Game() + " cloud --data-dir " + Quote(data.path) + " --webdav " +
                           server->Url() + " --user " + testing::WebDavServer::kUser + " < '" + pw +
                           "' 2>&1",
                       status);
      std::filesystem::remove(pw);
    } else {
      out = RunCommand(Game() + " cloud --data-dir " + Quote(data.path) + " --folder " +
                           Quote(folder.path) + " 2>&1",
                       status);
    }
    ASSERT_EQ(status, 0) << out;
  }
  // Connecting and playing have to use the same prefix, or the game would look for the password in
  // another store. A folder account has no password and needs none.
  std::string Env() const { return WebDav() ? "ZIRKA_SECRET_STORE=file " : ""; }
  // The cloud copy's record, read as another device would.
  std::optional<PlayerData> Cloud() const {
    // Signs in with a backend object of its own and reads the bytes the cloud holds, bypassing
    // both computers' data folders.
    std::unique_ptr<CloudBackend> look;
    if (WebDav()) {
      look = std::make_unique<WebDavCloudBackend>(server->Url(), testing::WebDavServer::kUser,
                                                  server->password);
    } else {
      look = std::make_unique<FolderCloudBackend>(folder.path);
    }
    CloudUser user;
    SavedGame game;
    std::string bytes;
    // The calls return an error text, empty on success. Their order matters: SignIn fills the user
    // whose id Open takes, and Open fills the game that Read takes. The first failure ends the
    // chain.
    if (!look->SignIn(user).empty() || !look->Open(user.id, game).empty() ||
        !look->Read(game, bytes, nullptr).empty())
      return std::nullopt;
    return CloudMerge::ReadRecordBytes(bytes);
  }

  // Null in the folder case, so each use is behind WebDav().
  std::unique_ptr<testing::WebDavServer> server;
  TempDir folder;
};

TEST_P(CloudRace, TwoComputersQuittingTogetherKeepBothInEveryRound) {
  TempDir a, b;
  Connect(a);
  Connect(b);
  // Each round raises both worlds by one level, so they end at kRounds + 1 = 21.
  constexpr int kRounds = 20;
  // These two feed the printed figures; the EXPECT lines decide the test.
  int passed = 0, retries = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    // A solves the next level of world 1, B of world 2; both quit at once.
    auto play = [&](const TempDir& d, int world) {
      // The async policy starts a thread at once. With the default policy a run could be put off
      // until get(), and the two games would play one after the other without racing.
      return std::async(std::launch::async, [this, &d, world, round] {
        int status = -1;
        // Round 0 opens level 1, round 1 level 2, and so on: the level the previous round left
        // open.
        std::string out = RunCommand(Env() + Game() + " --headless --data-dir " + Quote(d.path) +
                                         " --open Gameplay:" + std::to_string(world) + ":" +
                                         std::to_string(round + 1) + " --autoplay 1 --log - 2>&1",
                                     status);
        return std::make_pair(status, out);
      });
    };
    auto runA = play(a, 1);
    auto runB = play(b, 2);
    for (auto* run : {&runA, &runB}) {
      auto [status, out] = run->get();
      ASSERT_EQ(status, 0) << out;
      EXPECT_NE(out.find("Cloud Saved Game Data has been written successfully!"), std::string::npos)
          << out;
      // Counts the log's mentions of a repeated merge; ++at moves past the start of a hit so that
      // it is not found again.
      for (size_t at = 0; (at = out.find("merged again", at)) != std::string::npos; ++at) ++retries;
    }
    auto cloud = Cloud();
    ASSERT_TRUE(cloud);
    // Round 0 solves level 1 and leaves the state at 2; round 19 solves level 20 and leaves 21.
    const int want = round + 2;
    EXPECT_EQ(cloud->info.worldStates["1"], want) << "A's play";
    EXPECT_EQ(cloud->info.worldStates["2"], want) << "B's play";
    if (cloud->info.worldStates["1"] == want && cloud->info.worldStates["2"] == want) ++passed;
  }
  // A third computer connects and starts with both.
  TempDir c;
  // This computer has played nothing, so its progress in both worlds has to come from the cloud
  // copy.
  Connect(c);
  int status = -1;
  std::string out = RunCommand(
      Env() + Game() + " --headless --frames 180 --data-dir " + Quote(c.path) + " --log - 2>&1",
      status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(Progress(c.path, 1), kRounds + 1);
  EXPECT_EQ(Progress(c.path, 2), kRounds + 1);
  std::cout << "[ figures  ] " << (WebDav() ? "WebDAV" : "folder") << ": " << passed << " of "
            << kRounds << " rounds kept both computers' play; writes merged again " << retries
            << " times\n";
}

// The last argument names the two instances, so a filter can pick one by Folder or WebDav.
INSTANTIATE_TEST_SUITE_P(Backends, CloudRace, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WebDav" : "Folder"; });

}  // namespace
}  // namespace zk
