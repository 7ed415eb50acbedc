// The game binary against the worst a machine does to a save: killed at random moments,
// started twice on one data folder, and run on a full disk.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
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

// kill -9 at random moments of autoplay: the save is always whole and progress never goes
// back. Each run opens the next level to play, so progress keeps moving.
TEST(SaveCrash, KilledAtRandomMomentsTheSaveStaysWholeAndProgressNeverGoesBack) {
  TempFolder data;
  ASSERT_FALSE(data.path.empty());
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> lifeMs(50, 3000);
  int best = 0;
  constexpr int kKills = 40;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const int next = std::max(1, best);
    fs::remove(data.path / "game.log");
    pid_t pid =
        StartGame(data.path, {"--open", "Gameplay:0:" + std::to_string(next), "--autoplay", "1000"},
                  data.path / "game.log");
    ASSERT_GT(pid, 0);
    // The moment counts from the start of play, so a slow machine still gets kills in play
    // and not only during start-up; every fourth run is killed just after a level is saved.
    const fs::path log = data.path / "game.log";
    for (int i = 0; i < 600 && ReadText(log).find("Autoplay: playing") == std::string::npos; ++i)
      std::this_thread::sleep_for(50ms);
    if (kill % 4 == 3) {
      const int target = StoredProgress(data.path) + 1;
      for (int i = 0; i < 1200 && StoredProgress(data.path) < target; ++i)
        std::this_thread::sleep_for(50ms);
      std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(random) / 8));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(random)));
    }
    ::kill(pid, SIGKILL);
    WaitGame(pid);
    const int progress = StoredProgress(data.path);
    if (progress == -1) {
      EXPECT_EQ(best, 0) << "the save file disappeared";
      continue;
    }
    EXPECT_GE(progress, best) << "progress went back";
    best = std::max(best, progress);
  }
  EXPECT_GT(best, 1) << "the bot made progress between the kills";
  std::printf("%d kills; world 0 progress reached %d\n", kKills, best);
  for (const auto& entry : fs::directory_iterator(data.path))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
}

// A second game on the same data folder says so and stops; the first plays on unharmed.
TEST(SaveCrash, ASecondGameOnTheSameFolderStopsWithStatusOne) {
  TempFolder data;
  pid_t first = StartGame(data.path, {"--open", "Gameplay:0:1", "--autoplay", "1000"},
                          data.path / "first.log");
  ASSERT_GT(first, 0);
  // Wait until the first game plays (it takes the lock before anything else), then check
  // the lock without racing it for the folder.
  for (int i = 0; i < 400; ++i) {
    if (ReadText(data.path / "first.log").find("Autoplay: playing") != std::string::npos) break;
    std::this_thread::sleep_for(50ms);
  }
  FolderLock probe;
  bool busy = false;
  probe.Acquire(data.path, &busy);
  ASSERT_TRUE(busy) << "the first game does not hold the lock";
  std::this_thread::sleep_for(1500ms);
  const int before = StoredProgress(data.path);

  int status = -1;
  std::string out = RunCommand(std::string(ZIRKA_BINARY) + " --headless --seconds 2 --data-dir '" +
                                   data.path.string() + "' --log - 2>&1",
                               status);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("Zirka is already running with the data folder " + data.path.string()),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("PERSISTENCE"), std::string::npos) << "the second game never loads the save";

  std::this_thread::sleep_for(1500ms);
  ::kill(first, SIGKILL);
  WaitGame(first);
  EXPECT_GE(StoredProgress(data.path), before);
  const std::string log = ReadText(data.path / "first.log");
  EXPECT_EQ(log.find("rename"), std::string::npos) << log;

  // The lock dies with its game: the folder is free again.
  FolderLock again;
  EXPECT_TRUE(again.Acquire(data.path));
}

// A full disk (a small tmpfs filled to the last block): the game plays on, tells the player
// once, logs each kind of failure once, and the last good save stays.
TEST(SaveCrash, AFullDiskKeepsTheOldSaveAndIsReportedOnce) {
  TempFolder base;
  const fs::path mount = base.path / "disk";
  fs::create_directories(mount);
  if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64k") != 0) {
    const std::string why = std::strerror(errno);
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << why << "); disk-full test skipped";
  }
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mount};
  const fs::path data = mount / "data";

  ASSERT_EQ(WaitGame(StartGame(data, {"--open", "Gameplay:0:1", "--autoplay", "2"},
                               base.path / "first.log")),
            0)
      << ReadText(base.path / "first.log");
  const int saved = StoredProgress(data);
  ASSERT_EQ(saved, 3);

  {  // fill the disk to the last block
    std::ofstream filler(mount / "filler", std::ios::binary);
    std::string block(4096, 'x');
    for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) filler.flush();
  }
  const fs::path fullLog = base.path / "full.log";
  EXPECT_EQ(WaitGame(StartGame(data, {"--open", "Gameplay:0:3", "--autoplay", "3"}, fullLog)), 0)
      << ReadText(fullLog);
  const std::string log = ReadText(fullLog);
  EXPECT_NE(log.find("Autoplay: done after 3 levels"), std::string::npos) << log;
  EXPECT_EQ(CountOf(log, "Progress cannot be saved right now"), 1) << log;
  EXPECT_LE(CountOf(log, "No space left on device"), 2) << log;
  EXPECT_GE(CountOf(log, "No space left on device"), 1) << log;
  EXPECT_EQ(StoredProgress(data), saved) << "the old save is still whole";

  // Space again: the next run saves as usual.
  fs::remove(mount / "filler");
  EXPECT_EQ(WaitGame(StartGame(data, {"--open", "Gameplay:0:3", "--autoplay", "1"},
                               base.path / "after.log")),
            0);
  EXPECT_EQ(StoredProgress(data), 4);
}

}  // namespace
}  // namespace zk
