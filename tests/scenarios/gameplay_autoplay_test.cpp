// The autoplay bot: a run of levels played through pointer drags (or keys), in process and
// through the game binary's --autoplay flag.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "app/game_command_line.h"
#include "gameplay_fixture.h"
#include "platform/core/log.h"
#include "platform/storage/save_store.h"
#include "play/autoplay.h"
#include "support/run_command.h"

namespace zk {
namespace {

using testing::RunCommand;

using testing::GameplayRun;

// Reads the save file through a store of its own, so it sees what reached the disk and not what a
// running game still holds in memory. Gives -1 when there is no player record or the world has no
// entry in it.
int StoredProgress(const std::filesystem::path& data, const char* world) {
  SaveStore store(data / "save.dat");
  auto record = store.Get("PlayerData");
  if (!record) return -1;
  return (*record)["info"]["worldStates"].value(world, -1);
}

TEST(GameplayAutoplay, PlaysTwelveLevelsInARowAndQuitsWithTheRecordSaved) {
  GameplayRun run(0, 1);
  Options options;
  options.autoplay = 12;
  int frames = 60;
  // InstallAutoplay gets frames and seconds to adjust; the 60 frames set here must come back as 0.
  double seconds = 0;
  InstallAutoplay(run.host(), {options.autoplay, options.autoplayKeys}, options, frames, seconds,
                  run.services());
  EXPECT_EQ(frames, 0) << "the bot decides when the run ends";
  LogCapture log;
  // A bound for a stuck bot: 7200 steps, two minutes at 60 steps a second, after which the assert
  // below fails instead of the test hanging.
  int steps = 0;
  while (!run.host().QuitRequested() && steps++ < 60 * 120) run.Step(1);
  ASSERT_TRUE(run.host().QuitRequested()) << "the bot ends the run";
  EXPECT_EQ(log.Count("Autoplay: solved level"), 12);
  EXPECT_TRUE(log.Contains("Autoplay: solved level 12 of world 0 (12/12)"));
  EXPECT_TRUE(log.Contains("Autoplay: done after 12 levels"));
  // Progress names the next level to play: starting at 1 and solving 12 leaves 13, both in memory
  // and in the file.
  EXPECT_EQ(run.Player().GetLevel(0), 13);
  EXPECT_EQ(StoredProgress(run.dataPath, "0"), 13);
}

// By keys the bot walks the cursor and presses Enter: the levels are solved without a drag.
TEST(GameplayAutoplay, ByKeysPlaysLevelsWithoutTouchingTheScreen) {
  // Four levels from 38 are 38 to 41, so the run crosses level 40 and ends with progress 42.
  GameplayRun run(0, 38);
  Options options;
  options.autoplay = 4;
  options.autoplayKeys = true;
  int frames = 60;
  double seconds = 0;
  InstallAutoplay(run.host(), {options.autoplay, options.autoplayKeys}, options, frames, seconds,
                  run.services());
  // Declared before the subscriptions that capture them by reference, so the counters outlive the
  // handlers.
  int drags = 0, taps = 0;
  Subscription dragSub =
      GestureRecognizer::Current()->OnDragStart.SubscribeScoped([&](Vec2, Vec2) { ++drags; });
  Subscription tapSub = GestureRecognizer::Current()->OnTap.SubscribeScoped([&](Vec2) { ++taps; });
  LogCapture log;
  int steps = 0;
  while (!run.host().QuitRequested() && steps++ < 60 * 120) run.Step(1);
  ASSERT_TRUE(run.host().QuitRequested());
  EXPECT_TRUE(log.Contains("Autoplay: done after 4 levels"));
  EXPECT_EQ(run.Player().GetLevel(0), 42) << "the 40th level's complete screen is passed too";
  EXPECT_EQ(drags, 0);
  EXPECT_EQ(taps, 0);
}

// A level the bot cannot finish (here: no hint to follow) ends the run after a bounded time,
// with a line naming the level and a failing status.
TEST(GameplayAutoplay, GivesUpOnALevelItCannotFinish) {
  GameplayRun run(0, 3);
  // The level has to be loaded before its hints can be overwritten.
  ASSERT_TRUE(run.WaitPlaying());
  for (int& hint : run.C()->level.hints) hint = -1;
  // The bot is added by hand instead of through InstallAutoplay, so that its give-up time can be
  // cut to 3 s. The loop below allows 600 steps, 10 s, which leaves room for it.
  auto* bot = run.host().Tree().Root().AddChild<Autoplay>();
  bot->services = &run.services();
  bot->levelsToPlay = 2;
  bot->levelGiveUpSeconds = 3;
  // The flag is static and shared by the whole process: it is cleared here and again at the end,
  // so that no other test's result leaks in or out.
  Autoplay::gaveUp = false;
  LogCapture log;
  int steps = 0;
  while (!run.host().QuitRequested() && steps++ < 60 * 10) run.Step(1);
  EXPECT_TRUE(run.host().QuitRequested());
  EXPECT_TRUE(log.Contains("Autoplay: gave up on level 3 of world 0 after 3 s; 0 levels solved"));
  EXPECT_TRUE(AutoplayGaveUp()) << "the run ends with a failing status";
  Autoplay::gaveUp = false;
}

TEST(GameplayAutoplay, FlagIsCheckedAndWithoutItNothingIsAdded) {
  Options o;
  ASSERT_TRUE(GameCommandLine::Parse({"--autoplay", "12"}, o).ok);
  EXPECT_EQ(o.autoplay, 12);
  for (const char* bad : {"0", "-3", "x", "100001"}) {
    // Fresh options for each bad value, so one parse cannot affect the next.
    Options b;
    EXPECT_FALSE(GameCommandLine::Parse({"--autoplay", bad}, b).ok) << bad;
  }
  GameplayRun run(0, 1);
  int frames = 60;
  double seconds = 0;
  // Default options ask for no autoplay: the frame count stays as it was and no bot node joins the
  // tree.
  InstallAutoplay(run.host(), AutoplayOptions{}, HostOptions{}, frames, seconds, run.services());
  EXPECT_EQ(frames, 60);
  EXPECT_EQ(run.host().Tree().Root().Find("Autoplay"), nullptr);
}

TEST(GameplayAutoplay, GameBinaryPlaysAWorldStretchHeadless) {
  testing::TempDir data;
  // Starts as a failure, so the check below cannot pass on a status that was never set.
  int status = -1;
  std::string out =
      RunCommand(std::string(ZIRKA_BINARY) + " --headless --data-dir '" + data.path.string() +
                     "' --open Gameplay:0:1 --autoplay 12 --log - 2>&1",
                 status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Autoplay: done after 12 levels"), std::string::npos) << out;
  EXPECT_EQ(StoredProgress(data.path, "0"), 13);
}

}  // namespace
}  // namespace zk
