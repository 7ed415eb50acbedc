// The game binary on saves and folders it may not use: another user's save, a read-only
// folder, a lock file taken away from under the first game, and data folders that are no
// folders. Progress is never written over, and the player is told.
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/storage/files.h"
#include "platform/storage/folder_lock.h"
#include "platform/storage/save_store.h"
#include "record/player_data.h"
#include "save_fixture.h"
#include "support/run_command.h"

namespace zk {
namespace {

using testing::CountOf;
using testing::ReadText;
using testing::RunCommand;
using testing::StartGame;
using testing::StoredProgress;
using testing::TempFolder;
using testing::WaitGame;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Quote(const fs::path& p) {
  return "'" + p.string() + "'";
}

// A player past the tutorial with `world0` levels of the first world solved; the second write
// leaves a backup beside the save, as play does.
void WriteReturningPlayer(const fs::path& data, int world0) {
  fs::create_directories(data);
  PlayerData record;
  record.info.firstTime = false;
  record.info.privacyPolicy = true;
  record.info.worldStates = {{"0", world0}, {"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", 0}};
  SaveStore store(data / "save.dat");
  record.info.hints = 4;
  store.Save(PlayerData::StoreKey, record);
  ASSERT_TRUE(store.Flush());
  record.info.hints = 5;
  store.Save(PlayerData::StoreKey, record);
  ASSERT_TRUE(store.Flush());
}

// Name → (bytes, mode, owner) of the files whose names start with `prefix`.
using Files = std::map<std::string, std::tuple<std::string, unsigned, unsigned>>;
Files Snapshot(const fs::path& folder, const std::string& prefix = "") {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    struct stat info {};
    ::lstat(entry.path().c_str(), &info);
    files[name] = {ReadWholeFile(entry.path()).value_or("?"), info.st_mode, info.st_uid};
  }
  return files;
}

// Root reads every file, so the game is run as another user to meet a save it may not read:
// after one run as root, the save files are root's and 0600 in a folder of the player's. The
// game starts with nothing, writes nothing over them, and says so with the path and reason.
TEST(SaveAccess, ASaveOfAnotherUserIsLeftAsItIsAndThePlayerIsTold) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, whose files another user may not read";
  const passwd* nobody = ::getpwnam("nobody");
  int status = -1;
  RunCommand("runuser -u nobody -- true 2>&1", status);
  if (!nobody || status != 0) GTEST_SKIP() << "runuser -u nobody does not work here";
  TempFolder base;
  ::chmod(base.path.c_str(), 0755);
  const fs::path data = base.path / "data";
  WriteReturningPlayer(data, 31);
  for (const char* name : {"save.dat", "save.dat.bak"}) ::chmod((data / name).c_str(), 0600);
  ASSERT_EQ(::chown(data.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << std::strerror(errno);
  const Files before = Snapshot(data, "save.dat");
  ASSERT_EQ(before.size(), 2u);

  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const std::string out =
        RunCommand("runuser -u nobody -- env HOME=" + Quote(base.path) + " " + ZIRKA_BINARY +
                       " --headless --seconds 3 --data-dir " + Quote(data) + " --log - 2>&1",
                   status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(CountOf(out,
                      "Telling the player about the save (save_cannot_open_message): "
                      "Zirka can't read your save at " +
                          (data / "save.dat").string() + " (permission denied)"),
              1)
        << out;
    EXPECT_EQ(Snapshot(data, "save.dat"), before) << "nothing moved, replaced or added";
  }
  EXPECT_EQ(StoredProgress(data), 31);
}

// A read-only folder (a read-only mount: root writes anywhere else) with a readable save: the
// player plays with their progress, is told once that nothing new is saved, and nothing in
// the folder changes.
TEST(SaveAccess, AReadOnlyFolderShowsTheProgressAndWritesNothing) {
  TempFolder base;
  const fs::path data = base.path / "data", ro = base.path / "ro";
  WriteReturningPlayer(data, 31);
  fs::create_directories(ro);
  if (::mount(data.c_str(), ro.c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "cannot bind-mount here (" << std::strerror(errno) << ")";
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{ro};
  ASSERT_EQ(::mount(nullptr, ro.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  const Files before = Snapshot(data);

  int status = -1;
  std::string out = RunCommand(std::string(ZIRKA_BINARY) + " --headless --seconds 3 --data-dir " +
                                   Quote(ro) + " --log - 2>&1",
                               status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("PERSISTENCE: Loading LOCAL data"), std::string::npos) << out;
  EXPECT_NE(out.find("Load screen: MenuScene"), std::string::npos) << "no new game: " << out;
  EXPECT_EQ(out.find("TutorialScene"), std::string::npos) << out;
  EXPECT_EQ(CountOf(out, "(save_read_only_message): Zirka can't save in " + ro.string() +
                             " (read-only file system)"),
            1)
      << out;
  EXPECT_EQ(CountOf(out, "save_failed_message"), 0) << "not a failing write: " << out;

  out = RunCommand(std::string(ZIRKA_BINARY) + " --headless --data-dir " + Quote(ro) +
                       " --open Gameplay:0:31 --autoplay 1 --log - 2>&1",
                   status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Autoplay: done after 1 levels"), std::string::npos) << out;
  EXPECT_EQ(Snapshot(data), before);
}

// The lock file deleted, replaced by another file or by a folder while a game plays: a second
// game on the folder still stops at once, and the first one's progress all arrives. The
// second runs longer than the first, so a second that saved would end with its older record.
TEST(SaveAccess, TwoGamesWithTheLockFileReplacedNeverLoseProgress) {
  TempFolder data;
  constexpr int kRounds = 20, kLevels = 2;
  const fs::path lockFile = data.path / FolderLock::kFileName;
  int progress = 1;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path firstLog = data.path / "first.log";
    fs::remove(firstLog);
    pid_t first = StartGame(
        data.path,
        {"--open", "Gameplay:0:" + std::to_string(progress), "--autoplay", std::to_string(kLevels)},
        firstLog);
    ASSERT_GT(first, 0);
    for (int i = 0; i < 600 && ReadText(firstLog).find("Autoplay: playing") == std::string::npos;
         ++i)
      std::this_thread::sleep_for(20ms);
    std::error_code ec;
    fs::remove_all(lockFile, ec);
    if (round % 3 == 1) std::ofstream(lockFile) << "";
    if (round % 3 == 2) fs::create_directory(lockFile, ec);
    const fs::path secondLog = data.path / "second.log";
    fs::remove(secondLog);
    pid_t second = StartGame(data.path, {"--seconds", "30"}, secondLog);
    ASSERT_GT(second, 0);
    EXPECT_EQ(WaitGame(first), 0) << ReadText(firstLog);
    // A second game that got in would still be running: it must be gone by now.
    int secondStatus = -1;
    for (int i = 0; i < 100; ++i) {
      int raw = 0;
      if (::waitpid(second, &raw, WNOHANG) == second) {
        secondStatus = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        break;
      }
      std::this_thread::sleep_for(20ms);
    }
    if (secondStatus == -1) {
      ::kill(second, SIGTERM);
      WaitGame(second);
    }
    EXPECT_EQ(secondStatus, 1) << ReadText(secondLog);
    EXPECT_NE(ReadText(secondLog).find("Zirka is already running"), std::string::npos)
        << ReadText(secondLog);
    EXPECT_EQ(StoredProgress(data.path), progress + kLevels) << "the first game's progress";
    progress = std::max(progress, StoredProgress(data.path));
  }
  std::printf("%d rounds; world 0 progress reached %d\n", kRounds, progress);
}

// However the data folder is named, one that is no folder and cannot become one is refused
// at once with the reason and status 2; one that exists but cannot be written is played
// without saving.
TEST(SaveAccess, EveryWayOfNamingAFolderThatCannotBeOneIsRefused) {
  TempFolder base;
  const fs::path file = base.path / "file";
  std::ofstream(file) << "not a folder";
  fs::create_symlink(base.path / "nowhere", base.path / "dangling");
  struct Case {
    const char* what;
    std::string env, args;
    int status;
    std::string says;
  };
  const std::string f = file.string();
  const Case cases[] = {
      {"--data-dir a file", "", "--data-dir " + f, 2, "is a file, not a folder"},
      {"--data-dir under a file", "", "--data-dir " + f + "/sub", 2,
       "--data-dir '" + f + "/sub': " + f + " is a file, not a folder"},
      {"--data-dir a dangling link", "", "--data-dir " + (base.path / "dangling").string(), 2,
       "it is a link to " + (base.path / "nowhere").string() + ", which does not exist"},
      {"ZIRKA_DATA_DIR a file", "ZIRKA_DATA_DIR=" + f, "", 2,
       "ZIRKA_DATA_DIR '" + f + "': it is a file, not a folder"},
      {"ZIRKA_DATA_DIR under a file", "ZIRKA_DATA_DIR=" + f + "/sub", "", 2,
       f + " is a file, not a folder"},
      {"the user data folder under a file", "XDG_DATA_HOME=" + f, "", 2, "the user data folder"},
      {"a folder of the system", "", "--data-dir /proc/self", 0,
       "(save_read_only_message): Zirka can't save in /proc/self"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int status = -1;
    const std::string out =
        RunCommand("env -u ZIRKA_DATA_DIR HOME=" + Quote(base.path) + " " + c.env + " " +
                       ZIRKA_BINARY + " --headless --frames 150 " + c.args + " --log - 2>&1",
                   status);
    EXPECT_EQ(status, c.status) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    if (c.status == 2) {
      EXPECT_EQ(out.find("PERSISTENCE"), std::string::npos) << out;
    }
  }
  EXPECT_EQ(ReadText(file), "not a folder");
}

}  // namespace
}  // namespace zk
