// The daily challenge screen on a Wednesday: which days are open, solved or still to come,
// the lock alerts, the way into a day and back, and a broken challenge file.
#include <gtest/gtest.h>

#include "daily/daily_manager.h"
#include "level/world_index.h"
#include "localization/localization_manager.h"
#include "platform/draw/text.h"
#include "platform/ui/button.h"
#include "screens/daily_challenge_button.h"
#include "screens/daily_controller.h"
#include "screens/event_button.h"
#include "screens/menu_controller.h"
#include "support/menu_run.h"
#include "support/temp_asset_folder.h"

namespace zk {
namespace {

using testing::MenuRun;

// Opens the daily screen at a fixed date with a seeded player, taps its buttons, and reads the
// outcome from the buttons, the alerts and the screen loads in the log. Days are indexed from
// Monday as 0 to Sunday as 6, and the same index picks the button, the stored score and the level
// to play. Where a test checks that a tap loads nothing, its capture starts after the screen is
// up, so the loads of the opening are not counted.
constexpr const char* kWednesday = "2024-05-15T10:00";

// Scores are stored under a week key, so the seeded ones must use the key of the date the run is
// set to. The text must be one that DateTime::Parse accepts, because the result is dereferenced
// directly.
std::string WeekOf(const char* date) {
  return DailyManager::GetWeekKey(DailyManager::ToCivil(*DateTime::Parse(date)));
}

// Null while the daily screen is not up. After leaving and coming back, ask again instead of
// keeping the earlier pointer.
DailyController* Daily(MenuRun& run) {
  Node* root = run.Screen(DailyController::SceneName);
  return root ? DailyScreen::ControllerOf(*root) : nullptr;
}

// Monday solved in 75 s, Tuesday begun but not solved; worlds 0 and 1 have a solved level,
// world 2 none.
std::unique_ptr<MenuRun> OpenWednesday() {
  auto run = std::make_unique<MenuRun>(
      SceneType::Daily, -1, -1,
      [](PlayerInfoController& p) {
        p.SaveLevel(0, 0);
        p.SaveLevel(1, 0);
        p.SaveDailyScore(WeekOf(kWednesday), 0, ScoreData(75, true));
        p.SaveDailyScore(WeekOf(kWednesday), 1, ScoreData(40, false));
      },
      kWednesday);
  // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot be used in a
  // function that returns one. The callers get the run even when the wait fails.
  EXPECT_TRUE(run->WaitForScreen(DailyController::SceneName));
  return run;
}

TEST(DailyScreen, AWednesdayShowsMondaysTimeOpensTheWeekSoFarAndLeavesTheRestEmpty) {
  auto run = OpenWednesday();
  DailyController* d = Daily(*run);
  ASSERT_NE(d, nullptr);
  // Wednesday is index 2, counted from Monday.
  EXPECT_EQ(d->Today(), 2);
  EXPECT_EQ(GameController::Controller->worldIndex, kDailyWorldIndex);
  DailyChallengeButton* monday = d->dailyButtons[0];
  EXPECT_TRUE(monday->ShowsTime());
  // 75 seconds are 1 minute and 15 seconds.
  EXPECT_EQ(monday->progressLabel->text, "1:15");
  EXPECT_FALSE(monday->accessoryContent->ActiveSelf());
  // Two days before Wednesday the 15th.
  EXPECT_EQ(monday->subtitleLabel->text, "May 13th");
  // Tuesday and Wednesday both take taps. Wednesday does so in spite of its lock, because the tap
  // is what brings up the explanation.
  for (int day : {1, 2}) {
    DailyChallengeButton* b = d->dailyButtons[static_cast<size_t>(day)];
    EXPECT_FALSE(b->IsEmpty()) << day;
    EXPECT_FALSE(b->ShowsTime()) << day;
    EXPECT_TRUE(b->button->interactable) << day;
  }
  EXPECT_TRUE(d->dailyButtons[1]->accessoryContent->ActiveSelf());
  EXPECT_TRUE(d->dailyButtons[2]->lockContent->ActiveSelf()) << "greed has no solved level";
  // Thursday to Sunday are still to come: the content is hidden and the day's name stays.
  for (int day = 3; day < 7; ++day) {
    DailyChallengeButton* b = d->dailyButtons[static_cast<size_t>(day)];
    EXPECT_TRUE(b->IsEmpty()) << day;
    EXPECT_FALSE(b->button->interactable) << day;
    EXPECT_FALSE(b->mainContent->ActiveSelf()) << day;
    EXPECT_TRUE(b->dayLabel->ActiveSelf()) << day;
  }
  EXPECT_EQ(d->dailyButtons[3]->dayLabel->text, "Thursday");
  // A future day takes no tap.
  LogCapture log;
  run->Tap(*d->dailyButtons[4]);
  run->Seconds(0.5f);
  EXPECT_TRUE(MenuRun::Loads(log).empty());
  // No alert either, unlike a locked day that has already come.
  EXPECT_TRUE(MenuRun::Alerts().empty());
}

TEST(DailyScreen, WednesdayIsRefusedUntilGreedHasASolvedLevel) {
  auto run = OpenWednesday();
  DailyController* d = Daily(*run);
  LogCapture log;
  run->Tap(*d->dailyButtons[2]);
  run->Seconds(0.5f);
  EXPECT_TRUE(log.Contains("Current Challenge: Play Tutorial First"));
  auto alerts = MenuRun::Alerts();
  // Fatal, because the lines below index the first alert.
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->titleLabel->text, Localize("challenge_lock_title"));
  // The message names the world to be played first, so the test looks for the name and not for the
  // whole text.
  EXPECT_NE(alerts[0]->messageLabel->text.find("GREED"), std::string::npos)
      << alerts[0]->messageLabel->text;
  EXPECT_TRUE(MenuRun::Loads(log).empty());
  EXPECT_EQ(run->Current(), DailyController::SceneName);
}

TEST(DailyScreen, ABrokenChallengeFileIsReadOnEntryAndATapShowsTheErrorAndStays) {
  // The shipped assets with Monday's challenge file cut short; a solved Monday.
  MenuRun run(
      SceneType::Daily, -1, -1,
      [](PlayerInfoController& p) { p.SaveDailyScore(WeekOf(kWednesday), 0, ScoreData(75, true)); },
      kWednesday);
  // The altered assets must be in place before the wait below, since the challenge files are read
  // when the screen opens.
  TempAssetFolder assets("zirka_daily_broken");
  for (const auto& entry : std::filesystem::directory_iterator(ZIRKA_SOURCE_ASSETS)) {
    std::filesystem::copy(entry.path(), assets.dir / entry.path().filename(),
                          std::filesystem::copy_options::recursive);
  }
  // The text breaks off inside an object, so it cannot be parsed as JSON.
  assets.Write("pride_0.json", "[{\"size\": ");
  // Started before the screen opens, to catch the error logged on entry; the second capture
  // further down covers just the tap.
  LogCapture log;
  ASSERT_TRUE(run.WaitForScreen(DailyController::SceneName));
  DailyController* d = Daily(run);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(log.Contains("DailyManager: pride_0.json")) << "read when the screen opened";
  EXPECT_TRUE(DailyManager::Manager->HasFailed());
  LogCapture tap;
  // Monday is solved, and with a readable file this tap would open its board. The failed read has
  // to stop it.
  run.Tap(*d->dailyButtons[0]);
  run.Seconds(1);
  EXPECT_EQ(MenuRun::Alerts().size(), 1u);
  EXPECT_EQ(run.Current(), DailyController::SceneName);
  EXPECT_TRUE(MenuRun::Loads(tap).empty());
}

TEST(DailyScreen, SolvedMondayOpensItsBoardAndTheBackButtonOfThePlayScreenComesBack) {
  auto run = OpenWednesday();
  DailyController* d = Daily(*run);
  LogCapture log;
  run->Tap(*d->dailyButtons[0]);
  ASSERT_TRUE(run->WaitForScreen("GameplayScene"));
  // A solved day and an unsolved one log different messages, which tells the two ways into the
  // board apart.
  EXPECT_TRUE(log.Contains("Complete Challenge: Check Score or Share"));
  // The day's index becomes the level index: 0 for Monday, 1 for Tuesday below.
  EXPECT_EQ(GameController::Controller->levelIndex, 0);
  GameplayController* play = GameplayController::Current;
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->isChallenge);
  run->Seconds(1);
  run->Tap(*play->backButton);
  ASSERT_TRUE(run->WaitForScreen(DailyController::SceneName));
  // The capture spans the way in and the way back, so this checks the order and that nothing else
  // was loaded.
  EXPECT_EQ(MenuRun::Loads(log), (std::vector<std::string>{"GameplayScene", "DailyScene"}));
  // Tuesday was begun, not solved: it is played again.
  log.Clear();
  // The controller is looked up again because the daily screen was opened anew; d dates from the
  // first visit.
  run->Tap(*Daily(*run)->dailyButtons[1]);
  ASSERT_TRUE(run->WaitForScreen("GameplayScene"));
  EXPECT_TRUE(log.Contains("Current Challenge or Played Challenge"));
  EXPECT_EQ(GameController::Controller->levelIndex, 1);
}

TEST(DailyScreen, SaturdayBeforeWorldFiveOpensShowsTheWorldLockAndAZeroTimeShowsNoTime) {
  const char* sunday = "2024-05-19T10:00";
  MenuRun run(
      SceneType::Daily, -1, -1,
      [sunday](PlayerInfoController& p) {
        // Solved in 0 seconds: the day counts as solved, but there is no time worth showing, so
        // the accessory appears in its place.
        p.SaveDailyScore(WeekOf(sunday), 6, ScoreData(0, true));
      },
      sunday);
  ASSERT_TRUE(run.WaitForScreen(DailyController::SceneName));
  DailyController* d = Daily(run);
  // On a Sunday no day of the week is still to come, so none is empty.
  for (DailyChallengeButton* b : d->dailyButtons) EXPECT_FALSE(b->IsEmpty());
  EXPECT_FALSE(d->dailyButtons[6]->ShowsTime());
  EXPECT_TRUE(d->dailyButtons[6]->accessoryContent->ActiveSelf());
  run.Tap(*d->dailyButtons[5]);
  run.Seconds(0.5f);
  auto alerts = MenuRun::Alerts();
  ASSERT_EQ(alerts.size(), 1u);
  // No world has a solved level here, yet the alert is the one for a closed world and not the
  // play-the-tutorial one that Wednesday gives.
  EXPECT_EQ(alerts[0]->titleLabel->text, Localize("world_lock_title"));
  EXPECT_EQ(alerts[0]->messageLabel->text, Localize("world_lock_message"));
}

TEST(DailyScreen, BackLeadsToTheMenuWhichOpensOnTheDailyButton) {
  auto run = OpenWednesday();
  DailyController* d = Daily(*run);
  LogCapture log;
  run->Tap(*d->backButton);
  ASSERT_TRUE(run->WaitForScreen(MenuController::SceneName));
  EXPECT_EQ(MenuRun::Loads(log), std::vector<std::string>{"MenuScene"});
  MenuController* menu = MenuScreen::ControllerOf(*run->Screen(MenuController::SceneName));
  // At gives a window position, while the transition's centre is in canvas units, so the icon is
  // converted before the two are compared.
  Vec2 icon = run->View().ScreenToCanvas(run->At(*menu->dailyButton->iconImage));
  // Only the height is compared, to within one canvas unit: the transition is centred level with
  // the daily button's icon.
  EXPECT_NEAR(GameController::Controller->transitionScreen->Center().y, icon.y, 1);
}

}  // namespace
}  // namespace zk
