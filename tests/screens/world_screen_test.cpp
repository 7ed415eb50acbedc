// The World screen: cells, share and snap from the player's progress, and where a cell or the
// back button leads.
#include <gtest/gtest.h>

#include "platform/draw/text.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "screens/level_cell.h"
#include "screens/levels_row.h"
#include "screens/menu_controller.h"
#include "screens/world_button.h"
#include "screens/world_controller.h"
#include "support/menu_run.h"

namespace zk {
namespace {

using testing::MenuRun;

WorldController* World(MenuRun& run) {
  Node* root = run.Screen(WorldController::SceneName);
  return root ? WorldScreen::ControllerOf(*root) : nullptr;
}

LevelCell* Cell(WorldController& w, int level) {
  return w._levelsRows[static_cast<size_t>(level / 8)]->levelCells[static_cast<size_t>(level % 8)];
}

// Opens world 1 with `solved` levels solved in order.
std::unique_ptr<MenuRun> OpenWorld(int solved) {
  auto run = std::make_unique<MenuRun>(SceneType::World, 1, -1, [solved](PlayerInfoController& p) {
    if (solved > 0) p.SaveLevel(1, solved - 1);
  });
  EXPECT_TRUE(run->WaitForScreen(WorldController::SceneName));
  return run;
}

TEST(WorldScreen, CellsShareAndSnapFollowTheSolvedLevels) {
  struct Case {
    int solved;
    const char* share;
    float snap;  // scroll offset the list rests at
  };
  // Row 1 rests half a row below the list's top; its second half 240 further on.
  const float row1 = LevelsRow::kHeight - WorldController::kSnapMargin;
  for (Case c : {Case{0, "0%", 0}, Case{11, "5.5%", row1}, Case{12, "6%", row1 + 240},
                 Case{200, "100%", 0}}) {
    auto run = OpenWorld(c.solved);
    WorldController* w = World(*run);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->_levelsRows.size(), 25u);
    EXPECT_EQ(w->progressLabel->text, c.share) << c.solved;
    EXPECT_EQ(w->titleLabel->text, "GLUTTONY");
    EXPECT_FLOAT_EQ(w->scrollRect->Offset(), c.snap) << c.solved;
    for (int level : {0, c.solved - 1, c.solved, c.solved + 1, 199}) {
      if (level < 0 || level > 199) continue;
      LevelCell* cell = Cell(*w, level);
      EXPECT_EQ(cell->IsComplete(), level < c.solved) << c.solved << " cell " << level;
      EXPECT_EQ(cell->isUnlock, level <= c.solved) << c.solved << " cell " << level;
      EXPECT_EQ(cell->lockImage->ActiveSelf(), level > c.solved);
      EXPECT_EQ(cell->numberLabel->ActiveSelf(), level <= c.solved);
    }
    if (c.solved == 12) {
      // Solved: world colour with a dark number; open: second colour, white border.
      const Palette& palette = run->services().palette;
      EXPECT_EQ(Cell(*w, 11)->bkgImage->color, palette.worldColors[1].As<Color>());
      EXPECT_EQ(Cell(*w, 11)->numberLabel->color, palette.dark.As<Color>());
      EXPECT_EQ(Cell(*w, 12)->bkgImage->color, palette.secondColors[1].As<Color>());
      EXPECT_EQ(Cell(*w, 12)->borderImage->color, Color::White());
      EXPECT_EQ(Cell(*w, 13)->borderImage->color, palette.worldColors[1].As<Color>());
      EXPECT_EQ(Cell(*w, 12)->numberLabel->text, "13");
      // The open cell is in sight after the snap, and rows far away are not built for drawing.
      EXPECT_TRUE(w->scrollRect->Contains(run->At(*Cell(*w, 12))));
      EXPECT_FALSE(w->_levelsRows[20]->ActiveInHierarchy());
    }
  }
}

TEST(WorldScreen, CellZeroOpensTheTutorialAnyOtherOpenCellThePlayScreenLockedCellsNothing) {
  auto run = OpenWorld(3);  // the first row stays in sight
  WorldController* w = World(*run);
  LogCapture log;
  // A locked cell: nothing at all.
  run->Tap(*Cell(*w, 9));
  run->Seconds(0.5f);
  EXPECT_TRUE(MenuRun::Loads(log).empty());
  // Level 0 is the tutorial level (its screen is not part of this build yet: the World
  // screen stays as it is).
  run->Tap(*Cell(*w, 0));
  run->Seconds(0.5f);
  EXPECT_TRUE(log.Contains("World:1 Level:0"));
  EXPECT_EQ(MenuRun::Loads(log), std::vector<std::string>{"TutorialScene"});
  EXPECT_EQ(run->Current(), WorldController::SceneName);
  // A solved level can be played again.
  run->Tap(*Cell(*w, 2));
  ASSERT_TRUE(run->WaitForScreen("GameplayScene"));
  EXPECT_EQ(run->session().worldIndex, 1);
  EXPECT_EQ(run->session().levelIndex, 2);
}

TEST(WorldScreen, DraggingTheListScrollsItWithoutOpeningALevel) {
  auto run = OpenWorld(30);
  WorldController* w = World(*run);
  float before = w->scrollRect->Offset();
  LogCapture log;
  Vec2 from = run->At(*Cell(*w, 30));
  run->Drag(from, from + Vec2(0, -200), 10);
  run->Seconds(4);
  EXPECT_FALSE(w->scrollRect->IsScrolling());
  const float flung = w->scrollRect->Offset();
  EXPECT_GT(flung, before + 400) << "the list follows the finger up and flies on";
  EXPECT_TRUE(MenuRun::Loads(log).empty());
  // The mouse wheel scrolls it back, four steps.
  run->host().InjectWheel(from, {0, 4});
  run->Seconds(1);
  EXPECT_FLOAT_EQ(w->scrollRect->Offset(), flung - 4 * ScrollView::kWheelStep);
}

TEST(WorldScreen, BackReturnsToTheMenuWhichOpensOnThatWorldsButton) {
  auto run = OpenWorld(3);
  WorldController* w = World(*run);
  LogCapture log;
  run->Tap(*w->backButton);
  ASSERT_TRUE(run->WaitForScreen(MenuController::SceneName));
  EXPECT_EQ(MenuRun::Loads(log), std::vector<std::string>{"MenuScene"});
  MenuController* menu = MenuScreen::ControllerOf(*run->Screen(MenuController::SceneName));
  EXPECT_EQ(menu->animator->CurrentStateName(), MenuController::StaticState);
  Vec2 icon = run->View().ScreenToCanvas(run->At(*menu->worldButtons[1]->iconImage));
  EXPECT_NEAR(run->overlays().transitionScreen->Center().x, icon.x, 1);
  EXPECT_NEAR(run->overlays().transitionScreen->Center().y, icon.y, 1);
}

}  // namespace
}  // namespace zk
