// The main menu: world buttons from the player's progress, the world lock, the entry
// transition, and the buttons that lead on.
#include <gtest/gtest.h>

#include "level/world_index.h"
#include "localization/localization_manager.h"
#include "platform/draw/text.h"
#include "platform/scene/animator.h"
#include "platform/ui/button.h"
#include "play/hint_button.h"
#include "screens/event_button.h"
#include "screens/menu_controller.h"
#include "screens/world_button.h"
#include "support/menu_run.h"

namespace zk {
namespace {

using testing::MenuRun;

// Drives the main menu as a player would: each test starts a run with chosen progress, waits for
// the menu, reads its controls and taps them, then checks which screen loads and what the game
// controller holds. The lookup here gives null until the menu's node exists, so tests wait for the
// screen before they use the result. A LogCapture made after that wait sees only the loads caused
// by the taps.
MenuController* Menu(MenuRun& run) {
  Node* root = run.Screen(MenuController::SceneName);
  return root ? MenuScreen::ControllerOf(*root) : nullptr;
}

TEST(MenuScreen, WithNoProgressWorldsZeroToFourShowNothingSolvedAndWorldFiveIsLocked) {
  MenuRun run(SceneType::Menu);
  ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));
  MenuController* menu = Menu(run);
  // Stops here on a wrong count, since the buttons are indexed below without a check.
  ASSERT_EQ(menu->worldButtons.size(), 6u);
  for (int w = 0; w < 5; ++w) {
    WorldButton* b = menu->worldButtons[static_cast<size_t>(w)];
    EXPECT_FALSE(b->IsLocked()) << w;
    EXPECT_EQ(b->progressLabel->text, "0%") << w;
    EXPECT_TRUE(b->progressLabel->ActiveSelf());
  }
  EXPECT_EQ(menu->worldButtons[0]->titleLabel->text, "LUST");
  EXPECT_EQ(menu->worldButtons[0]->subtitleLabel->text, Localize("lust_info"));
  WorldButton* wrath = menu->worldButtons[5];
  EXPECT_TRUE(wrath->IsLocked());
  EXPECT_TRUE(wrath->lockImage->ActiveSelf());
  EXPECT_FALSE(wrath->progressLabel->ActiveSelf());

  LogCapture log;
  run.Tap(*wrath->iconImage);
  // Half a second gives a wrongly started load time to show up in the log.
  run.Seconds(0.5f);
  auto alerts = MenuRun::Alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->titleLabel->text, Localize("world_lock_title"));
  EXPECT_EQ(alerts[0]->messageLabel->text, Localize("world_lock_message"));
  EXPECT_TRUE(MenuRun::Loads(log).empty()) << "a locked world goes nowhere";
  EXPECT_EQ(run.Current(), MenuController::SceneName);
}

TEST(MenuScreen, OneSolvedLevelInEachOfTheFirstFiveWorldsOpensWorldFive) {
  MenuRun run(SceneType::Menu, -1, -1, [](PlayerInfoController& p) {
    // One solved level per world is enough for the lock; world 5 itself gets none.
    for (int w = 0; w < 5; ++w) p.SaveLevel(w, 0);
    p.SaveLevel(0, 39);  // 40 of world 0's 200
  });
  ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));
  MenuController* menu = Menu(run);
  EXPECT_EQ(menu->worldButtons[0]->progressLabel->text, "20%");
  // World 1 has only level 0 solved: 1 of 200 is 0.5%, so the label keeps a decimal where one is
  // needed, while 40 of 200 shows as plain 20%.
  EXPECT_EQ(menu->worldButtons[1]->progressLabel->text, "0.5%");
  WorldButton* wrath = menu->worldButtons[5];
  EXPECT_FALSE(wrath->IsLocked());
  EXPECT_EQ(wrath->progressLabel->text, "0%");

  LogCapture log;
  run.Tap(*wrath->iconImage);
  ASSERT_TRUE(run.WaitForScreen("WorldScene"));
  EXPECT_EQ(GameController::Controller->worldIndex, 5);
  // Comparing the whole list also proves that one tap starts just one load.
  EXPECT_EQ(MenuRun::Loads(log), std::vector<std::string>{"WorldScene"});
  EXPECT_TRUE(MenuRun::Alerts().empty());
}

// Entered from nowhere (-1) the menu plays its show animation. Entered from a world or from the
// daily screen it stands still, and the transition circle opens around the button that led there.
TEST(MenuScreen, EntryTransitionOpensOnTheWorldOrDailyButtonTheMenuWasLeftBy) {
  struct Case {
    int from;  // the world index the menu is entered with
    const char* state;
  };
  for (Case c : {Case{-1, MenuController::ShowState}, Case{3, MenuController::StaticState},
                 Case{6, MenuController::StaticState}}) {
    MenuRun run(SceneType::Menu, c.from, -1);
    // Waits for the entry alone, not for the finished screen, so the animator state and the
    // circle's centre are read as the transition begins. The null check comes first because the
    // menu may not exist in the early frames.
    ASSERT_TRUE(run.WaitFor([&] { return Menu(run) && Menu(run)->HasEntered(); })) << c.from;
    GameController* gc = GameController::Controller;
    MenuController* menu = Menu(run);
    EXPECT_EQ(menu->animator->CurrentStateName(), c.state) << c.from;
    EXPECT_EQ(gc->worldIndex, -1) << "the menu takes the world index back";
    if (c.from >= 0) {
      // Index 6 stands for the daily button; the only other case with a button is world 3. The
      // cast gives both branches of the conditional one type.
      const Node& icon = c.from == 6 ? static_cast<const Node&>(*menu->dailyButton->iconImage)
                                     : *menu->worldButtons[3]->iconImage;
      // The icon's place is in screen coordinates and the circle's centre in canvas units, so one
      // is converted before they are compared.
      Vec2 expected = run.View().ScreenToCanvas(run.At(icon));
      EXPECT_NEAR(gc->transitionScreen->Center().x, expected.x, 1) << c.from;
      EXPECT_NEAR(gc->transitionScreen->Center().y, expected.y, 1) << c.from;
    }
    ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));
    // By the time the screen counts as ready the circle must be open to its full size, give or
    // take one unit.
    EXPECT_GE(gc->transitionScreen->OpeningSize(), gc->transitionScreen->MaxSize - 1);
  }
}

TEST(MenuScreen, DailySettingsAndMapButtonsLeadOnOrSayTheScreenIsMissing) {
  // Only world 2 has progress, so it is the one the map must open on below.
  MenuRun run(SceneType::Menu, -1, -1, [](PlayerInfoController& p) { p.SaveLevel(2, 4); });
  ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));
  MenuController* menu = Menu(run);
  EXPECT_EQ(menu->dailyButton->titleLabel->text, Localize("challenge_name"));
  EXPECT_FALSE(menu->dailyButton->completeLabel->ActiveSelf());

  LogCapture log;
  run.Tap(*menu->settingsButton);
  run.Seconds(1);
  EXPECT_TRUE(log.Contains("screen SettingsScene is not available"));
  EXPECT_EQ(run.Current(), MenuController::SceneName);
  // A menu left in its hide state after the failed load could not serve the map tap that follows.
  EXPECT_NE(menu->animator->CurrentStateName(), MenuController::HideState)
      << "the menu stays usable";

  run.Tap(*menu->mapButton);
  ASSERT_TRUE(run.WaitForScreen("MapScene"));
  EXPECT_EQ(GameController::Controller->worldIndex, 2) << "the map opens on the world last played";
}

TEST(MenuScreen, DailyButtonSetsTheDailyWorldAndTodaysDate) {
  // The clock is fixed because both the colours and the date come from the current day.
  MenuRun run(SceneType::Menu, -1, -1, {}, "2024-05-15T10:00");
  ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));
  MenuController* menu = Menu(run);
  // Wednesday is greed's day: the title and heart take its colours.
  GameController* gc = GameController::Controller;
  // Days count from Monday as 0, so Wednesday picks entry 2 of both colour lists.
  EXPECT_EQ(menu->titleImage->color, gc->demonColors[2]);
  EXPECT_EQ(menu->heartImage->color, gc->demonSecColors[2]);
  run.Tap(*menu->dailyButton->iconImage);
  ASSERT_TRUE(run.WaitForScreen("DailyScene"));
  EXPECT_EQ(gc->worldIndex, kDailyWorldIndex);
  EXPECT_EQ(gc->currentDate.day, 15);
}

}  // namespace
}  // namespace zk
