// Whole start-up runs: the game binary headless on a fresh data folder, and in process.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "app/game_boot.h"
#include "platform/core/log.h"
#include "platform/storage/save_store.h"
#include "support/run_command.h"

namespace zk {
namespace {

using testing::RunCommand;

using zk::testing::TempDir;

// These runs start the game on an empty temporary folder and judge it by its log text, its exit
// status and the save file it leaves. The first three tests launch the binary through RunCommand
// and compare the order of log lines as positions in one captured string. The last test boots the
// game in process instead, because it has to inject focus and quit events between frames and look
// at the host's state after each.
InputEvent Event(InputEventType type) {
  InputEvent e;
  e.type = type;
  return e;
}

TEST(StartupScenario, FreshInstallLoadsEverythingAsksForTheTutorialAndSaves) {
  TempDir data;
  int status = -1;
  std::string out = RunCommand(std::string(ZIRKA_BINARY) + " --headless --seconds 2 --data-dir '" +
                                   data.path.string() + "' --log - 2>&1",
                               status);
  EXPECT_EQ(status, 0) << out;
  for (const char* line : {"Data loaded, dictionary contains: ", "Finish loading Worlds",
                           "Load screen: TutorialScene", "Tutorial line 1/"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
  EXPECT_EQ(out.find("screen TutorialScene is not available"), std::string::npos) << out;
  // A text that is not found gives npos, the largest size_t, so an absent tutorial line would pass
  // here; the loop above has already failed in that case.
  EXPECT_LT(out.find("Finish loading Worlds"), out.find("Load screen: TutorialScene"));
  // The challenge files wait until a challenge is first needed: the tutorial never reads them.
  EXPECT_EQ(out.find("Finish loading Daily Worlds"), std::string::npos) << out;

  SaveStore store(data.path / "save.dat");
  auto record = store.Get("PlayerData");
  ASSERT_TRUE(record.has_value());
  const Json& states = (*record)["info"]["worldStates"];
  ASSERT_EQ(states.size(), 6u);
  for (int w = 0; w < 6; ++w) EXPECT_EQ(states.at(std::to_string(w)), 0);
  EXPECT_EQ((*record)["info"]["firstTime"], true);
}

TEST(StartupScenario, ChallengeFilesAreReadWhenTheDailyScreenOrAChallengeOpens) {
  TempDir data;
  int status = -1;
  // Both runs use the same folder, so the second finds what the first left there. World 6 lies
  // just past the six worlds, 0 to 5, that the save record counts.
  for (const char* open : {"Daily", "Gameplay:6:2"}) {
    SCOPED_TRACE(open);
    std::string out =
        RunCommand(std::string(ZIRKA_BINARY) + " --headless --frames 30 --data-dir '" +
                       data.path.string() + "' --open " + open + " --log - 2>&1",
                   status);
    EXPECT_EQ(status, 0) << out;
    const size_t screen = out.find("Load screen: ");
    const size_t daily = out.find("Finish loading Daily Worlds");
    ASSERT_NE(daily, std::string::npos) << out;
    // A missing screen line would pass this check as npos, but the next one then fails, since no
    // position is greater than npos.
    EXPECT_LT(out.find("Finish loading Worlds"), screen);
    EXPECT_LT(screen, daily) << out;
    // Searching again from one past the first hit proves that the files are read once per run.
    EXPECT_EQ(out.find("Finish loading Daily Worlds", daily + 1), std::string::npos) << out;
  }
}

TEST(StartupScenario, OpenFlagChecksTheScreenName) {
  TempDir data;
  int status = -1;
  std::string out = RunCommand(std::string(ZIRKA_BINARY) + " --headless --frames 1 --data-dir '" +
                                   data.path.string() + "' --open Nowhere 2>&1",
                               status);
  EXPECT_EQ(status, 2);
  EXPECT_NE(out.find("usage:"), std::string::npos) << out;
  out = RunCommand(std::string(ZIRKA_BINARY) + " --headless --frames 20 --data-dir '" +
                       data.path.string() + "' --open Gameplay:2:5 --log - 2>&1",
                   status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("Load screen: GameplayScene"), std::string::npos) << out;
}

TEST(StartupScenario, PauseAndQuitWriteTheRecord) {
  TempDir data;
  zk::testing::GameBoot boot(data.path);
  boot.Step(10);
  ASSERT_TRUE(GameController::Controller->HasOpenedFirstScreen());
  // With the old file gone, the one found below can only have been written after focus was lost.
  std::filesystem::remove(data.path / "save.dat");
  boot.host->InjectEvent(Event(InputEventType::FocusLost));
  boot.Step(1);
  EXPECT_TRUE(boot.host->IsPaused());
  EXPECT_TRUE(std::filesystem::exists(data.path / "save.dat"));  // paused: saved
  boot.host->InjectEvent(Event(InputEventType::FocusGained));
  boot.Step(1);
  EXPECT_FALSE(boot.host->IsPaused());
  // Capture starts after the pause, so the save made there stays out of the count.
  LogCapture log;
  boot.host->InjectEvent(Event(InputEventType::Quit));
  boot.Step(1);
  EXPECT_TRUE(boot.host->QuitRequested());
  EXPECT_EQ(log.Count("Save LOCAL data"), 1);  // quit: saved once
}

}  // namespace
}  // namespace zk
