// Pictures of the menu screens for a look by eye (./zirka shots): the menu fresh and with
// progress, a world scrolled to its middle, a map page, the daily screen on a Wednesday.
#include <gtest/gtest.h>

#include <string>

#include "daily/daily_manager.h"
#include "platform/host/headless_backend.h"
#include "platform/ui/scroll_view.h"
#include "screens/daily_controller.h"
#include "screens/map_controller.h"
#include "screens/menu_controller.h"
#include "screens/world_controller.h"
#include "support/menu_run.h"
#include "support/shots_dir.h"

namespace zk {
namespace {

using testing::MenuRun;
using testing::ShotPath;

// Saves one picture of each menu state through the headless backend. Each block builds its own
// MenuRun, waits until the wanted screen is up, lets it settle and then saves the frame, and the
// block's end tears the run down before the next one starts. The fixed Wednesday clock and the
// shared progress keep the pictures alike from run to run.
constexpr const char* kWednesday = "2024-05-15T10:00";

// SaveLevel takes the index of the last solved level, so 99 means 100 of world 0's 200 levels,
// which puts the open cell halfway down its list. World 2 is left without progress.
void Progress(PlayerInfoController& p) {
  p.SaveLevel(0, 99);
  p.SaveLevel(1, 29);
  p.SaveLevel(3, 4);
  p.SaveLevel(4, 0);
  // The scores go under the week of the run's own clock, on the two days before Wednesday, which
  // has index 2.
  std::string week = DailyManager::GetWeekKey(DailyManager::ToCivil(*DateTime::Parse(kWednesday)));
  p.SaveDailyScore(week, 0, ScoreData(75, true));
  p.SaveDailyScore(week, 1, ScoreData(20, false));
}

void Shot(MenuRun& run, const std::string& name) {
  EXPECT_TRUE(run.boot->backend->SaveScreenshot(ShotPath(name)));
}

TEST(MenuScreenshots, EveryMenuScreen) {
  {
    MenuRun run(SceneType::Menu, -1, -1, {}, kWednesday);
    ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));
    run.Seconds(1);
    Shot(run, "menu_fresh");
  }
  {
    MenuRun run(SceneType::Menu, -1, -1, Progress, kWednesday);
    ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));
    run.Seconds(1);
    Shot(run, "menu_progress");
  }
  {
    MenuRun run(SceneType::World, 0, -1, Progress, kWednesday);
    ASSERT_TRUE(run.WaitForScreen(WorldController::SceneName));
    run.Seconds(1);
    Shot(run, "world_middle");
  }
  {
    MenuRun run(SceneType::Map, 1, -1, Progress, kWednesday);
    ASSERT_TRUE(run.WaitForScreen(MapController::SceneName));
    // The map needs longer than the others: its links grow only after the level icons are in.
    run.Seconds(2.5f);
    Shot(run, "map_page");
  }
  {
    MenuRun run(SceneType::Daily, -1, -1, Progress, kWednesday);
    ASSERT_TRUE(run.WaitForScreen(DailyController::SceneName));
    run.Seconds(1);
    Shot(run, "daily_wednesday");
  }
}

}  // namespace
}  // namespace zk
