// Whole-game runs through the menu screens: a tour by injected pointer events from the menu
// into a level and back, the daily challenges, the autoplay bot between worlds, and the
// --open forms of the command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/game_command_line.h"
#include "platform/core/log.h"
#include "play/autoplay.h"
#include "play/gameplay_screen.h"
#include "screens/daily_challenge_button.h"
#include "screens/daily_controller.h"
#include "screens/event_button.h"
#include "screens/level_cell.h"
#include "screens/levels_row.h"
#include "screens/menu_controller.h"
#include "screens/screen_autoplay.h"
#include "screens/world_button.h"
#include "screens/world_controller.h"
#include "support/menu_run.h"
#include "support/shown_screen.h"

namespace zk {
namespace {

using testing::MenuRun;

// `C` is named by the caller and `of` is the screen's own finder, such as
// MenuScreen::ControllerOf. Null if the scene is not the one up.
template <class C, class Of>
C* On(MenuRun& run, const char* scene, Of of) {
  Node* root = run.Screen(scene);
  return root ? of(*root) : nullptr;
}

// Solves the level in play by dragging each solution piece from its slot, as a player would.
void SolveByDrags(MenuRun& run) {
  // Looked up once, before the wait: if no gameplay screen is up yet, the wait cannot succeed. A
  // failed assertion leaves only this helper, and the calling test runs on.
  GameplayController* c = testing::Shown<GameplayScreen>();
  ASSERT_TRUE(run.WaitFor([&] { return c && c->IsPlaying(); }));
  run.Seconds(1);  // the tray shows its pieces
  for (size_t k = 0; k < c->level.hints.size(); ++k) {
    // Negative entries have no drag to make and are passed over.
    if (c->level.hints[k] < 0) continue;
    Vec2 from, to;
    ASSERT_TRUE(Autoplay::DragFor(*c, static_cast<int>(k), from, to));
    // The first move goes three drag thresholds towards negative y, far enough to count as a drag
    // before the piece heads for its place.
    Vec2 start = from + Vec2(0, -GestureRecognizer::kDragThreshold * 3);
    run.host().InjectPointerDown(from);
    run.Step(1);
    run.host().InjectPointerMove(start);
    run.Step(1);
    for (int i = 1; i <= 6; ++i) {
      // Six even moves: i = 3 is halfway and i = 6 is exactly `to`. The float divisor matters, as
      // whole-number division would give 0 until the last move.
      run.host().InjectPointerMove(start + (to - start) * (i / 6.f));
      run.Step(1);
    }
    run.host().InjectPointerUp(to);
    // Lets the drop finish before the next drag is worked out from the state of the board.
    run.Step(20);
  }
}

TEST(MenusTour, MenuWorldLevelBackAndTheDailyChallengesInOneRun) {
  const char* monday = "2024-05-13T10:00";
  MenuRun run(
      SceneType::Menu, -1, -1, [](PlayerInfoController& p) { p.SaveLevel(0, 2); }, monday);
  // Capturing starts before the first wait, so the list of loads at the end includes the opening
  // MenuScene.
  LogCapture log;
  ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));
  // Functions rather than stored pointers: each visit loads a screen again, and a controller kept
  // from an earlier visit would be stale.
  auto menu = [&] {
    return On<MenuController>(run, MenuController::SceneName, MenuScreen::ControllerOf);
  };
  auto world = [&] {
    return On<WorldController>(run, WorldController::SceneName, WorldScreen::ControllerOf);
  };
  auto daily = [&] {
    return On<DailyController>(run, DailyController::SceneName, DailyScreen::ControllerOf);
  };

  run.Tap(*menu()->worldButtons[0]->iconImage);
  ASSERT_TRUE(run.WaitForScreen(WorldController::SceneName));
  run.Tap(*world()->_levelsRows[0]->levelCells[3]);
  ASSERT_TRUE(run.WaitForScreen("GameplayScene"));
  EXPECT_EQ(run.session().levelIndex, 3);
  SolveByDrags(run);
  // The next level comes in place; the player goes back from it.
  ASSERT_TRUE(run.WaitFor([&] { return run.session().levelIndex == 4; }));
  // The stored level is one past the last solved index: solving level 3 gives 4.
  EXPECT_EQ(PlayerInfoController::Controller->GetLevel(0), 4);
  // The back button is tapped only once the next level is in play. The screen is looked up at
  // every poll and may be null meanwhile.
  ASSERT_TRUE(run.WaitFor([] {
    return testing::Shown<GameplayScreen>() && testing::Shown<GameplayScreen>()->IsPlaying();
  }));
  run.Tap(*testing::Shown<GameplayScreen>()->backButton);
  ASSERT_TRUE(run.WaitForScreen(WorldController::SceneName));
  EXPECT_TRUE(world()->_levelsRows[0]->levelCells[3]->IsComplete())
      << "the world screen shows it solved";
  EXPECT_TRUE(world()->_levelsRows[0]->levelCells[4]->isUnlock);
  // Levels 0 to 3 are solved, 4 of the world's 200, which is 2%.
  EXPECT_EQ(world()->progressLabel->text, "2%");

  run.Tap(*world()->backButton);
  ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));
  EXPECT_EQ(menu()->worldButtons[0]->progressLabel->text, "2%");
  run.Tap(*menu()->dailyButton->iconImage);
  ASSERT_TRUE(run.WaitForScreen(DailyController::SceneName));
  run.Tap(*daily()->dailyButtons[0]);  // Monday: lust has a solved level
  ASSERT_TRUE(run.WaitForScreen("GameplayScene"));
  EXPECT_TRUE(testing::Shown<GameplayScreen>()->isChallenge);
  run.Seconds(1);
  run.Tap(*testing::Shown<GameplayScreen>()->backButton);
  // A challenge goes back to the daily screen, not to the world its level belongs to.
  ASSERT_TRUE(run.WaitForScreen(DailyController::SceneName));
  run.Tap(*daily()->backButton);
  ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));

  // GameplayScene stands once for levels 3 and 4 together, because the next level comes without a
  // new load.
  EXPECT_EQ(MenuRun::Loads(log),
            (std::vector<std::string>{"MenuScene", "WorldScene", "GameplayScene", "WorldScene",
                                      "MenuScene", "DailyScene", "GameplayScene", "DailyScene",
                                      "MenuScene"}));
  EXPECT_EQ(log.Count("not available"), 0);
}

TEST(MenusTour, AutoplayGoesFromAFinishedWorldThroughTheMenuIntoTheNextOne) {
  // World 0 is finished; world 1 has five levels solved. The bot starts on world 0's screen.
  MenuRun run(SceneType::World, 0, -1, [](PlayerInfoController& p) {
    // Levels count from 0, so 199 is the last of 200.
    p.SaveLevel(0, 199);
    // Levels 0 to 4 are solved, which leaves level 5 for the bot to play.
    p.SaveLevel(1, 4);
  });
  // Added to the tree's root rather than to a screen, since it has to last through several screen
  // changes.
  auto* bot = run.host().Tree().Root().AddChild<Autoplay>();
  bot->services = &run.services();
  bot->levelsToPlay = 1;
  // The host keeps running when the bot is done, and the test reads the results itself.
  bot->quitWhenDone = false;
  AddScreenGuides(*bot);
  LogCapture log;
  // At most 5400 steps, 90 seconds of game time at 60 steps a second.
  ASSERT_TRUE(run.WaitFor([&] { return bot->IsDone(); }, 60 * 90));
  EXPECT_EQ(bot->SolvedLevels(), 1);
  EXPECT_TRUE(log.Contains("Autoplay: world 0 done, back to the menu"));
  EXPECT_TRUE(log.Contains("Autoplay: opening world 1"));
  EXPECT_TRUE(log.Contains("Autoplay: solved level 5 of world 1"));
  EXPECT_EQ(PlayerInfoController::Controller->GetLevel(1), 6);
  EXPECT_EQ(MenuRun::Loads(log),
            (std::vector<std::string>{"WorldScene", "MenuScene", "WorldScene", "GameplayScene"}));
}

TEST(MenusTour, OpenTakesAScreenAloneWithAWorldOrWithAWorldAndALevel) {
  struct Case {
    const char* arg;
    bool ok;
    const char* screen;
    int world, level;
  };
  // In accepted cases -1 stands for a number not given. The refused ones are a world out of range,
  // a world that is no number, and a colon with no level after it.
  for (Case c : {Case{"Menu", true, "Menu", -1, -1}, Case{"World:2", true, "World", 2, -1},
                 Case{"Map:0", true, "Map", 0, -1}, Case{"Daily", true, "Daily", -1, -1},
                 Case{"Gameplay:2:5", true, "Gameplay", 2, 5}, Case{"World:9", false, "", 0, 0},
                 Case{"World:x", false, "", 0, 0}, Case{"World:1:", false, "", 0, 0}}) {
    Options o;
    ParseResult r = GameCommandLine::Parse(std::vector<std::string>{"--open", c.arg}, o);
    EXPECT_EQ(r.ok, c.ok) << c.arg << ": " << r.error;
    // For a refused argument the remaining fields of the case are fillers and are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(o.openScreen, c.screen) << c.arg;
    EXPECT_EQ(o.openWorld, c.world) << c.arg;
    EXPECT_EQ(o.openLevel, c.level) << c.arg;
  }
}

TEST(MenusTour, TheGameBinaryOpensTheDailyScreenOnTheWeekOfItsDate) {
  testing::TempDir data;
  // A temporary data folder keeps the run away from real saves, and the frame limit makes it end
  // by itself. The log goes to standard output and errors are joined to it, because popen reads
  // just that stream.
  std::string cmd = std::string(ZIRKA_BINARY) + " --headless --frames 90 --data-dir '" +
                    data.path.string() + "' --open Daily --date 2024-05-15T10:00 --log - 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    // The output is read to its end first; pclose then waits for the game, and 0 means it exited
    // normally with status 0.
    EXPECT_EQ(pclose(p), 0) << out;
  }
  // If the command could not be started, the output is empty and this check fails.
  EXPECT_NE(out.find("Load screen: DailyScene"), std::string::npos) << out;
  EXPECT_EQ(out.find("not available"), std::string::npos) << out;
}

}  // namespace
}  // namespace zk
