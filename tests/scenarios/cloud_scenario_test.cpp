// Cloud saves with the game binary itself: connecting accounts with `zirka cloud`, and two
// data folders (two computers) that share one account and play in turns.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/game_boot.h"
#include "platform/storage/save_store.h"
#include "support/run_command.h"
#include "support/webdav_server.h"

namespace zk {
namespace {

using testing::RunCommand;

using testing::TempDir;

// Each test drives the built game as a separate process through a shell and judges it by exit
// status, printed text and the files it leaves. Nothing is carried between runs in memory: the
// data folder holds a computer's save and account settings, and the cloud folder or WebDAV server
// holds what is shared. An account must therefore be connected before a game run can sign in and
// upload. Progress then opens the save on disk through SaveStore, so the two-computer test checks
// what was really stored rather than what the log says.
std::string Game() {
  return std::string(ZIRKA_BINARY);
}

// The single quotes keep a path with spaces as one shell argument. The path itself must hold no
// single quote, since that would end the quoting early.
std::string Quote(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

// World numbers are stored as text keys, so world 0 is looked up as "0". The result is -1 both
// when there is no PlayerData record and when the record lacks that world, which no expected level
// can match.
int Progress(const std::filesystem::path& data, int world) {
  SaveStore store(data / "save.dat");
  auto record = store.Get("PlayerData");
  if (!record) return -1;
  return (*record)["info"]["worldStates"].value(std::to_string(world), -1);
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(CloudCommand, FolderAccountConnectsShowsAndIsForgotten) {
  TempDir data, cloud;
  int status = -1;
  // Error output is joined to standard output here and in the later runs, so a message is found
  // whichever stream it was written to, and a failed check prints the whole run.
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
  EXPECT_NE(out.find("Signed in to folder " + cloud.path.string()), std::string::npos) << out;

  out = RunCommand(Game() + " cloud --data-dir " + Quote(data.path) + " --forget 2>&1", status);
  EXPECT_EQ(status, 0) << out;
  // Forgetting is checked on this computer's side: the account settings must be gone from the data
  // folder.
  EXPECT_FALSE(std::filesystem::exists(data.path / "cloud.json"));

  // Faults are told, not crashed on.
  out = RunCommand(
      Game() + " cloud --data-dir " + Quote(data.path) + " --folder /no/such/folder 2>&1", status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("is not a folder"), std::string::npos) << out;
  // Standard input is empty, so a run that asked for a password would meet end of file instead of
  // hanging the test. The refusal has to come from the plain http address, which is not on this
  // machine.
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
  if (testing::WebDavServer::Binary().empty() || !testing::WebDavServer::HasWebDavModule())
    GTEST_SKIP() << "lighttpd with mod_webdav is not installed (./zirka setup installs it)";
  testing::WebDavServer server;
  ASSERT_TRUE(server.Start());
  TempDir data;
  // A shell assignment in front of a command holds for that command alone, so each run below
  // repeats it. Without it a run would not be told to look in the secret file the first one wrote.
  const std::string env = "ZIRKA_SECRET_STORE=file ";
  // The password file lies beside the data folder, not in it, because the search at the end reads
  // the files below the data folder and would find the password there. The port in the name sets
  // it apart from that of a server on another port.
  const std::string pwFile = (data.path / ".." / ("pw_" + std::to_string(server.port))).string();
  std::ofstream(pwFile) << server.password << "\n";
  int status = -1;
  std::string out = RunCommand(env + Game() + " cloud --data-dir " + Quote(data.path) +
                                   " --webdav " + server.Url() + " --user " +
                                   testing::WebDavServer::kUser + " < '" + pwFile + "' 2>&1",
                               status);
  std::filesystem::remove(pwFile);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Connected."), std::string::npos) << out;
  EXPECT_EQ(out.find(server.password), std::string::npos) << out;

  // The password sits in the secret file, readable by the user only, and nowhere else.
  struct stat st {};
  ASSERT_EQ(stat((data.path / "cloud_secret").c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries, leaving the permissions: 0600 is
  // read and write for the owner and nothing for group or others.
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
  EXPECT_NE(out.find("saved games: 1"), std::string::npos) << out;
  EXPECT_EQ(out.find(server.password), std::string::npos) << out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(data.path)) {
    // The secret file is the one place where the password belongs, so it is left out of the
    // search. The walk goes into subfolders, so files written by the game run are searched too.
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
  // A turn opens `world` at level `from` and lets autoplay finish `levels` levels, so that world's
  // progress should end at from + levels.
  struct Turn {
    const TempDir* device;
    int world, from, levels;
  };
  // A plays world 0, B world 1, A world 2, then B carries on in world 0 where A left it.
  const Turn turns[] = {{&a, 0, 1, 2}, {&b, 1, 1, 2}, {&a, 2, 1, 2}, {&b, 0, 3, 2}};
  for (const Turn& t : turns) {
    std::string out = RunCommand(Game() + " --headless --data-dir " + Quote(t.device->path) +
                                     " --open Gameplay:" + std::to_string(t.world) + ":" +
                                     std::to_string(t.from) + " --autoplay " +
                                     std::to_string(t.levels) + " --log - 2>&1",
                                 status);
    ASSERT_EQ(status, 0) << out;
    // Sign-in and upload are asserted in each turn because the next one builds on them: B can
    // carry on in world 0 only from what A has uploaded.
    ASSERT_NE(out.find("User logged in successfully."), std::string::npos) << out;
    ASSERT_NE(out.find("Cloud Saved Game Data has been written successfully!"), std::string::npos)
        << out;
  }
  // One more start of each pulls the other's last turn.
  for (const auto* d : {&a, &b}) {
    std::string out = RunCommand(
        Game() + " --headless --frames 180 --data-dir " + Quote(d->path) + " --log - 2>&1", status);
    ASSERT_EQ(status, 0) << out;
  }
  for (const auto* d : {&a, &b}) {
    SCOPED_TRACE(d == &a ? "device A" : "device B");
    // World 0 ends at 3 after A's turn (1 + 2) and at 5 after B's (3 + 2). Worlds 1 and 2 were
    // each played once, by different devices, and end at 1 + 2 = 3. Equal numbers on both show
    // that merging lost neither side's progress.
    EXPECT_EQ(Progress(d->path, 0), 5);
    EXPECT_EQ(Progress(d->path, 1), 3);
    EXPECT_EQ(Progress(d->path, 2), 3);
  }
  // One account, one saved game, no conflict copies left behind.
  int saves = 0;
  // The comparison adds 1 for a saved game and 0 for other files, so the account file does not
  // count.
  for (const auto& e : std::filesystem::directory_iterator(cloud.path))
    saves += e.path().extension() == ".zirkasave";
  EXPECT_EQ(saves, 1);
}

}  // namespace
}  // namespace zk
