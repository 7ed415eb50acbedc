// Cloud saves with the game binary against a cloud that fails: a new computer meeting a copy it
// cannot read (once, or for good), the game killed at every rename of a merge, a server that
// sends without end, and one that never answers.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <string>

#include "app/game_boot.h"
#include "platform/services/cloud_folder.h"
#include "platform/services/cloud_webdav.h"
#include "platform/storage/save_store.h"
#include "progress/cloud_merge.h"
#include "support/fake_cloud_server.h"
#include "support/run_command.h"

namespace zk {
namespace {

namespace fs = std::filesystem;
using testing::FakeCloudServer;
using testing::RunCommand;
using testing::TempDir;

std::string Game() {
  return std::string(ZIRKA_BINARY);
}

std::string Quote(const fs::path& p) {
  return "'" + p.string() + "'";
}

// One run of a command, with what it printed, its wall time and its peak memory.
struct Measured {
  int status = -1;
  double seconds = 0;
  long maxRssKb = 0;
  std::string out;
};

Measured RunMeasured(const std::string& command) {
  Measured run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    // exec: the measured process is the command itself, not a shell around it.
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) run.out.append(buf, static_cast<size_t>(n));
  close(pipeFds[0]);
  int raw = 0;
  rusage usage{};
  wait4(pid, &raw, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.maxRssKb = usage.ru_maxrss;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : raw;
  return run;
}

// A record with this much play, these worlds, and the cloud copy's name.
PlayerData Record(int seconds, std::map<std::string, int32_t> worlds, const std::string& name) {
  PlayerData d;
  d.info.firstTime = false;
  d.info.privacyPolicy = true;
  d.info.totalPlayTime = seconds;
  for (int w = 0; w < 6; ++w) d.info.worldStates[std::to_string(w)] = 0;
  for (const auto& [w, v] : worlds) d.info.worldStates[w] = v;
  d.info.savedGameName = name;
  return d;
}

Json StoreOf(const PlayerData& record) {
  std::string error;
  return Json{{PlayerData::StoreKey, *ToJson(record, &error)}};
}

int Levels(const PlayerData& d) {
  int sum = 0;
  for (const auto& [w, v] : d.info.worldStates) sum += v;
  return sum;
}

std::optional<PlayerData> LocalRecord(const fs::path& data) {
  SaveStore store(data / "save.dat");
  auto tree = store.Get(PlayerData::StoreKey);
  if (!tree) return std::nullopt;
  PlayerData d;
  LoadPlayerData(*tree, d);
  return d;
}

// Connects a data folder to a WebDAV account with `zirka cloud` (password from a file).
void ConnectWebDav(const fs::path& data, const std::string& url) {
  const fs::path pw = data / ".." / (data.filename().string() + "_pw");
  std::ofstream(pw) << "any password\n";
  int status = -1;
  std::string out =
      RunCommand("env ZIRKA_SECRET_STORE=file " + Game() + " cloud --data-dir " + Quote(data) +
                     " --webdav " + url + " --user ann < " + Quote(pw) + " 2>&1",
                 status);
  fs::remove(pw);
  ASSERT_EQ(status, 0) << out;
}

std::string RunGame(const fs::path& data, const std::string& env = "") {
  return "env ZIRKA_SECRET_STORE=file " + env + Game() + " --headless --frames 180 --data-dir " +
         Quote(data) + " --log -";
}

// The first start of a new computer on an account whose copy it cannot read: the copy (355
// levels, 5 000 s of play) must come through whole, whatever the computer holds.
TEST(CloudFaults, ANewComputerNeverWipesACopyItCannotRead) {
  if (!FakeCloudServer::Available()) GTEST_SKIP() << "no /usr/bin/python3";
  struct Case {
    const char* what;
    const char* mode;      // the server's mode during the run
    const char* badField;  // a member of the copy that does not parse ("" = none)
  };
  const Case cases[] = {
      {"one failed download (HTTP 500)", "fail-once", ""},
      {"a member that does not parse (rateCount 1.5)", "normal", "rateCount"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeCloudServer server;
    ASSERT_TRUE(server.Started());
    WebDavCloudBackend direct(server.Url(), "ann", "any password");
    CloudUser user;
    ASSERT_EQ(direct.SignIn(user), "");
    Json store = StoreOf(Record(5000, {{"0", 100}, {"1", 100}, {"2", 100}, {"3", 55}}, user.id));
    if (*c.badField) store[PlayerData::StoreKey]["info"][c.badField] = 1.5;
    const std::string before = SaveStore::Encode(store);
    SavedGame game;
    ASSERT_EQ(direct.Open(user.id, game), "");
    ASSERT_EQ(direct.Write(game, before, nullptr, nullptr), "");

    TempDir computer;
    ConnectWebDav(computer.path, server.Url());
    server.SetMode(c.mode);
    Measured run = RunMeasured(RunGame(computer.path));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("COULD NOT READ CLOUD DATA"), std::string::npos) << run.out;
    server.SetMode("normal");

    std::string after;
    ASSERT_EQ(direct.Open(user.id, game), "");
    ASSERT_EQ(direct.Read(game, after, nullptr), "");
    auto local = LocalRecord(computer.path);
    ASSERT_TRUE(local) << "the new computer keeps its own record";
    if (*c.badField) {
      EXPECT_EQ(after, before) << "a copy that does not read is left as it is";
    } else {
      // The quit read the copy again, merged it, and wrote the merge up: nothing lost.
      auto cloud = CloudMerge::ReadRecordBytes(after);
      ASSERT_TRUE(cloud);
      EXPECT_GE(Levels(*cloud), 355);
      EXPECT_GE(cloud->info.totalPlayTime, 5000);
      EXPECT_GE(Levels(*local), 355) << "and the new computer has the progress too";
    }
  }
}

// The merge is one atomic write. The game is killed at each rename of its sign-in merge and
// its quit's merge, locally and in the cloud folder: afterwards neither copy holds less than
// it did, and the next start holds both.
TEST(CloudFaults, AKillAtEveryRenameOfAMergeLosesNothing) {
  struct Setup {
    TempDir local, cloud;
    std::string id;
  };
  // This computer: world 0 at 5; the cloud: world 1 at 7 with more play.
  auto prepare = [](Setup& s) {
    FolderCloudBackend folder(s.cloud.path);
    CloudUser user;
    ASSERT_EQ(folder.SignIn(user), "");
    s.id = user.id;
    SavedGame game;
    ASSERT_EQ(folder.Open(s.id, game), "");
    ASSERT_EQ(folder.Write(game, SaveStore::Encode(StoreOf(Record(900, {{"1", 7}}, s.id))), nullptr,
                           nullptr),
              "");
    SaveStore store(s.local.path / "save.dat");
    ASSERT_TRUE(store.ImportBytes(SaveStore::Encode(StoreOf(Record(100, {{"0", 5}}, s.id)))));
    int status = -1;
    std::string out = RunCommand(Game() + " cloud --data-dir " + Quote(s.local.path) +
                                     " --folder " + Quote(s.cloud.path) + " 2>&1",
                                 status);
    ASSERT_EQ(status, 0) << out;
  };
  auto cloudRecord = [](const Setup& s) {
    std::ifstream in(s.cloud.path / (s.id + kSavedGameSuffix), std::ios::binary);
    return CloudMerge::ReadRecordBytes(std::string((std::istreambuf_iterator<char>(in)), {}));
  };
  int kills = 0;
  for (int n = 1; n < 40; ++n) {
    SCOPED_TRACE("killed at rename " + std::to_string(n));
    Setup s;
    prepare(s);
    // Every rename onto the local save, its backup, the cloud copy and its device note.
    std::string targets;
    for (const fs::path& p :
         {s.local.path / "save.dat", s.local.path / "save.dat.bak",
          s.cloud.path / (s.id + kSavedGameSuffix), s.cloud.path / (s.id + ".device")})
      targets += (targets.empty() ? "" : ":") + p.string();
    Measured run = RunMeasured(RunGame(
        s.local.path, "LD_PRELOAD=" + std::string(ZIRKA_KILL_AT_RENAME) + " ZIRKA_KILL_AT_RENAME=" +
                          std::to_string(n) + " ZIRKA_KILL_RENAME_TARGETS=" + Quote(targets) +
                          " ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1 "));
    if (run.status != 128 + SIGKILL) {
      // Past the last rename: the run went through.
      EXPECT_EQ(run.status, 0) << run.out;
      break;
    }
    ++kills;
    auto local = LocalRecord(s.local.path);
    ASSERT_TRUE(local);
    EXPECT_GE(local->info.worldStates.at("0"), 5);
    EXPECT_GE(local->info.totalPlayTime, 100);
    auto cloud = cloudRecord(s);
    ASSERT_TRUE(cloud);
    EXPECT_GE(cloud->info.worldStates.at("1"), 7);
    EXPECT_GE(cloud->info.totalPlayTime, 900);
    // The next start settles it: both copies hold both sides.
    Measured again = RunMeasured(RunGame(s.local.path));
    ASSERT_EQ(again.status, 0) << again.out;
    for (const auto& held : {LocalRecord(s.local.path), cloudRecord(s)}) {
      ASSERT_TRUE(held);
      EXPECT_EQ(held->info.worldStates.at("0"), 5);
      EXPECT_EQ(held->info.worldStates.at("1"), 7);
    }
  }
  EXPECT_GE(kills, 4) << "a sign-in merge and a quit's merge rename these files";
  std::cout << "[ figures  ] killed at each of " << kills << " renames\n";
}

// A reply without end is cut at the limit (memory stays put) and a server that never answers
// costs at most the quit's wait.
TEST(CloudFaults, AnEndlessReplyCostsNoMemoryAndASilentServerNoLongWait) {
  if (!FakeCloudServer::Available()) GTEST_SKIP() << "no /usr/bin/python3";
  FakeCloudServer server;
  ASSERT_TRUE(server.Started());
  TempDir data;
  ConnectWebDav(data.path, server.Url());
  // A copy to be read (so the reads reach the data file).
  Measured first = RunMeasured(RunGame(data.path));
  ASSERT_EQ(first.status, 0) << first.out;
  ASSERT_NE(first.out.find("Cloud Saved Game Data has been written successfully!"),
            std::string::npos)
      << first.out;
  Measured plain = RunMeasured(RunGame(data.path));
  ASSERT_EQ(plain.status, 0) << plain.out;

  server.SetMode("endless");
  Measured endless = RunMeasured(RunGame(data.path));
  EXPECT_EQ(endless.status, 0) << endless.out;
  EXPECT_NE(endless.out.find("more than a saved game holds"), std::string::npos) << endless.out;
  EXPECT_LT(endless.maxRssKb - plain.maxRssKb, 100 * 1024)
      << "peak memory " << endless.maxRssKb << " kB against " << plain.maxRssKb << " kB";

  server.SetMode("silent");
  Measured silent = RunMeasured(RunGame(data.path));
  EXPECT_EQ(silent.status, 0) << silent.out;
  EXPECT_NE(silent.out.find("the upload is left for the next start"), std::string::npos)
      << silent.out;
  // The run's frames take what the plain run took; the rest is the quit's wait.
  EXPECT_LT(silent.seconds - plain.seconds, 5.0)
      << silent.seconds << " s against " << plain.seconds << " s";
  server.SetMode("normal");
  std::cout << "[ figures  ] peak memory: plain run " << plain.maxRssKb / 1024 << " MB, endless "
            << endless.maxRssKb / 1024 << " MB; wall time: plain " << plain.seconds
            << " s, endless " << endless.seconds << " s, silent server " << silent.seconds
            << " s\n";
}

}  // namespace
}  // namespace zk
