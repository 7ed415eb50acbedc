// Battle grid rules through the board object: geometry, placement, strikes and lives,
// counters, completion, nearest cell, and figures kept in step with the rules.
#include "board/battle_grid.h"

#include <gtest/gtest.h>

#include "board/grid_cell.h"
#include "board_test_screen.h"
#include "characters/character_item.h"
#include "platform/core/log.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"

namespace zk {
namespace {

using CT = CharacterType;

// The test framework builds a new fixture for every test, so each starts with its own screen and
// grid.
class BattleGridTest : public ::testing::Test {
 protected:
  // Must stay declared before the reference below, because members are initialised in order and
  // the reference is taken from this object's grid.
  BoardScreen screen;
  BattleGrid& grid = *screen.grid;

  // Takes columns first, like the sizes written in the tests, while Setup takes rows first.
  // Swapping the two would go unnoticed on a square board.
  void Board(int columns, int rows, std::vector<CharacterInfo> figures = {}) {
    grid.Setup(rows, columns, Color(1, 0, 0, 0.1f));
    grid.CreateCharacters(figures, Color::White(), rows);
  }
};

TEST_F(BattleGridTest, SetupThreeRowsFiveColumnsGeometry) {
  grid.Setup(3, 5, Color(0.2f, 0.4f, 0.6f, 0.1f));
  EXPECT_EQ(grid.GetRows(), 3);
  EXPECT_EQ(grid.GetColumns(), 5);
  int visible = 0;
  // Cells() also holds the cells outside the board, so this checks that the spare ones are
  // switched off as well as that the used ones are on.
  for (GridCell* cell : grid.Cells()) {
    bool used = cell->matPos.x < 5 && cell->matPos.y < 3;
    EXPECT_EQ(cell->IsAvailable(), used) << cell->matPos.x << "," << cell->matPos.y;
    EXPECT_EQ(cell->ActiveSelf(), used);
    if (used) {
      ++visible;
      EXPECT_EQ(cell->bkgImage->color, Color(0.2f, 0.4f, 0.6f, 0.1f));
    }
  }
  EXPECT_EQ(visible, 15);
  ASSERT_EQ(grid.GridCells().size(), 15u);
  EXPECT_EQ(grid.GridCells().front()->matPos, (BoardPos{0, 0}));
  // With five columns the index is y * 5 + x, so 5 is the first cell of row 1.
  EXPECT_EQ(grid.GridCells()[5]->matPos, (BoardPos{0, 1})) << "row 0 first, left to right";
  // The offsets fit a step of 0.54 per cell on the 8 x 8 array: half of the three unused columns
  // is 0.81 and half of the five unused rows is 1.35.
  EXPECT_NEAR(grid.grid->localPosition.x, 0.81f, 1e-5f);
  EXPECT_NEAR(grid.grid->localPosition.y, 1.35f, 1e-5f);
  EXPECT_EQ(grid.grid->localPosition.z, 0.f);

  // With the same step, five columns give 5 * 0.54 - 0.04 = 2.66 and three rows give 1.58. The
  // outer area is one step larger each way: 3.2 by 2.12.
  Vec2 area = grid.boxCollider->size, wide = grid.externalCollider->size;
  EXPECT_NEAR(area.x, 2.66f, 1e-5f);
  EXPECT_NEAR(area.y, 1.58f, 1e-5f);
  EXPECT_NEAR(wide.x, 3.2f, 1e-5f);
  EXPECT_NEAR(wide.y, 2.12f, 1e-5f);
  Vec2 size = BattleGrid::GetSize(5, 3);
  EXPECT_NEAR(size.x, 2.66f, 1e-5f);
  EXPECT_NEAR(size.y, 1.58f, 1e-5f);

  // The used part is centred on the board areas.
  Vec3 first = grid.ClosestToPosition(BoardPos{0, 0}),
       last = grid.ClosestToPosition(BoardPos{4, 2});
  // The midpoint of two opposite corner cells is the middle of the used part, so a wrong offset of
  // the grid shows up here.
  Vec2 center = grid.boxCollider->WorldCenter();
  EXPECT_NEAR((first.x + last.x) * 0.5f, center.x, 1e-5f);
  EXPECT_NEAR((first.y + last.y) * 0.5f, center.y, 1e-5f);
}

TEST_F(BattleGridTest, PlacementOutOfBoundsIsLogged) {
  Board(5, 3);
  LogCapture log;
  // One bad position refuses the whole list, even though {4, 0} is on the board, and it is logged
  // once.
  EXPECT_FALSE(grid.IsAllowedPositions({{4, 0}, {5, 0}}));
  EXPECT_EQ(log.Count("IS OUT OF BOUNDS"), 1);
  EXPECT_FALSE(grid.IsAllowedPositions({{0, -1}}));
  EXPECT_FALSE(grid.IsAllowedPositions({{0, 3}}));
  EXPECT_EQ(log.Count("IS OUT OF BOUNDS"), 3);
  // The cells need not touch each other: this call asks about bounds, not about the shape of a
  // piece.
  EXPECT_TRUE(grid.IsAllowedPositions({{3, 0}, {4, 0}, {4, 2}}));
}

TEST_F(BattleGridTest, CountersWithOverlappingPieces) {
  Board(2, 1);
  grid.ManageDrop({{0, 0}, {1, 0}});
  grid.ManageDrop({{1, 0}});
  // The count is kept both in the cell and in the rules, and a drop must raise the two together.
  EXPECT_EQ(grid.GetCell({1, 0})->GetPieceCount(), 2);
  EXPECT_EQ(grid.Rules().GetPieceCount({1, 0}), 2);
  EXPECT_TRUE(grid.IsComplete());
  grid.ManageDrag({{1, 0}});
  EXPECT_TRUE(grid.GetCell({1, 0})->HasPiece()) << "lifting one of two leaves it covered";
  EXPECT_TRUE(grid.IsComplete());
  // Counts on {1, 0} go 1, 2, 1 and now 0, so this lift is the one that uncovers it.
  grid.ManageDrag({{0, 0}, {1, 0}});
  EXPECT_FALSE(grid.GetCell({0, 0})->HasPiece());
  EXPECT_FALSE(grid.IsComplete());
}

TEST_F(BattleGridTest, BishopAndKnightLivesThroughDrops) {
  Board(2, 1, {{0, 0, CT::Bishop}, {1, 0, CT::Knight}});
  Character* bishop = grid.Characters()[0];
  Character* knight = grid.Characters()[1];

  // ManageDrop returns the figure it struck, or null when it struck none. The Bishop starts with
  // two lives, so the second drop kills it.
  EXPECT_EQ(grid.ManageDrop({{0, 0}}), bishop);
  EXPECT_FALSE(bishop->IsDead());
  EXPECT_EQ(bishop->lifes, 1);
  EXPECT_EQ(grid.ManageDrop({{0, 0}}), bishop);
  EXPECT_TRUE(bishop->IsDead());
  EXPECT_EQ(grid.ManageDrop({{0, 0}}), nullptr) << "a third drop strikes nothing";
  // A dead figure still has its place in the list but is reported as Empty.
  EXPECT_EQ(grid.GetCharactersForPositions({{0, 0}})[0].second, CT::Empty);

  // One piece over both: only the first living figure in creation order is struck.
  EXPECT_EQ(grid.ManageDrop({{0, 0}, {1, 0}}), knight);
  EXPECT_EQ(grid.ManageDrop({{1, 0}}), knight);
  EXPECT_EQ(knight->lifes, 1);
  // Both cells are covered by now, so the living figure is the sole thing left to finish.
  EXPECT_FALSE(grid.IsComplete()) << "a living Knight keeps the board open";
  EXPECT_EQ(grid.ManageDrop({{1, 0}}), knight);
  EXPECT_TRUE(knight->IsDead());
  EXPECT_TRUE(grid.IsComplete());

  // A life given back reaches both the figure and the rules.
  EXPECT_TRUE(grid.AddLife(bishop)) << "the dead Bishop comes back";
  EXPECT_FALSE(bishop->IsDead());
  EXPECT_EQ(grid.GetCharactersForPositions({{0, 0}})[0].second, CT::Bishop);
  // The pieces still lie on both cells; the revived Bishop alone reopens the board.
  EXPECT_FALSE(grid.IsComplete());
}

TEST_F(BattleGridTest, AddLifeNeverGoesPastTheStartingLives) {
  Board(2, 1, {{0, 0, CT::Pawn}, {1, 0, CT::Human}});
  Character* pawn = grid.Characters()[0];
  // An unhurt Pawn already has its full single life, so the call is refused and changes nothing.
  EXPECT_FALSE(grid.AddLife(pawn));
  EXPECT_EQ(pawn->lifes, 1);
  EXPECT_FALSE(grid.AddLife(grid.Characters()[1])) << "humans are never struck";
  EXPECT_FALSE(grid.AddLife(nullptr));
  grid.ManageDrop({{0, 0}});
  EXPECT_TRUE(grid.AddLife(pawn)) << "a dead Pawn comes back to life";
  EXPECT_EQ(pawn->lifes, 1);
}

TEST_F(BattleGridTest, CompletionNeedsEveryFreeCellAndEveryDemon) {
  // 3 x 2: a Human and an Obstacle need no piece; the Pawn must die.
  Board(3, 2, {{0, 0, CT::Human}, {2, 1, CT::Obstacle}, {1, 0, CT::Pawn}});
  // Humans and obstacles share this list, in creation order, although each kind also has a list of
  // its own.
  EXPECT_EQ(grid.obstaclePositions, (std::vector<BoardPos>{{0, 0}, {2, 1}}));
  EXPECT_EQ(grid.Humans().size(), 1u);
  EXPECT_EQ(grid.Obstacles().size(), 1u);
  EXPECT_EQ(grid.Enemies().size(), 1u);
  // Kills the Pawn and covers two of the four cells that need a piece. {0, 1} and {1, 1} are still
  // bare, so the board stays open with no demon alive.
  grid.ManageDrop({{1, 0}, {2, 0}});
  EXPECT_FALSE(grid.IsComplete());
  grid.ManageDrop({{0, 1}, {1, 1}});
  EXPECT_TRUE(grid.IsComplete());
  grid.ManageDrop({{1, 1}});  // double cover changes nothing
  EXPECT_TRUE(grid.IsComplete());
}

TEST_F(BattleGridTest, NearestCellTiesGoToTheEarlierCell) {
  Board(3, 2);
  // The test points are built from real cell positions, so they stay on the borders between cells
  // if the layout moves. Earlier means lower row first, then further left.
  Vec3 a = grid.ClosestToPosition(BoardPos{0, 0}), b = grid.ClosestToPosition(BoardPos{1, 0});
  Vec3 c = grid.ClosestToPosition(BoardPos{0, 1}), d = grid.ClosestToPosition(BoardPos{1, 1});
  struct Case {
    Vec3 point;
    BoardPos expected;
  } cases[] = {
      {(a + b) * 0.5f, {0, 0}},           // between two in a row
      {(b + d) * 0.5f, {1, 0}},           // between two in a column
      {(a + b + c + d) * 0.25f, {0, 0}},  // between four
      {b + Vec3(0.01f, 0, 0), {1, 0}},    // plainly nearer
      {Vec3(100, -100, 0), {2, 0}},       // far off: the nearest corner
      {(c + d) * 0.5f + Vec3(0.001f, 0, 0), {1, 1}},
  };
  for (const Case& k : cases) {
    GridCell* cell = grid.ClosestGridCell(k.point);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->matPos, k.expected) << k.point.x << "," << k.point.y;
  }
  // Cells of the 8 x 8 array outside the board are never chosen.
  EXPECT_EQ(grid.ClosestGridCell(grid.ClosestToPosition(BoardPos{7, 7}))->matPos, (BoardPos{2, 1}));
}

TEST_F(BattleGridTest, FiguresStandOnTheirCellsAndLowerRowsDrawInFront) {
  Board(2, 3, {{0, 2, CT::Pawn}, {1, 0, CT::Pawn}, {9, 0, CT::Pawn}});
  ASSERT_EQ(grid.Characters().size(), 2u) << "a figure off the board is left out";
  // Creation order is kept: index 0 is the figure in row 2. Row 0 is the lowest on screen, so the
  // figure at index 1 stands below it.
  Character* top = grid.Characters()[0];
  Character* bottom = grid.Characters()[1];
  Vec3 p = top->WorldPosition(), cell = grid.ClosestToPosition(BoardPos{0, 2});
  EXPECT_NEAR(p.x, cell.x, 1e-5f);
  EXPECT_NEAR(p.y, cell.y, 1e-5f);
  ASSERT_FALSE(top->bodyRenders.empty());
  // A higher sorting order is drawn later and so lies on top.
  EXPECT_GT(bottom->bodyRenders[0]->sortingOrder, top->bodyRenders[0]->sortingOrder);
  // The rules kept the same figures: the one off the board strikes nothing.
  EXPECT_EQ(grid.Rules().Figures().size(), 2u);
}

TEST_F(BattleGridTest, ResetClearsCountersCellsAndFigures) {
  Board(3, 2, {{0, 0, CT::Knight}, {1, 0, CT::Human}});
  // Covers a cell with a figure and one without, so the reset has both counts and a lost life to
  // clear.
  grid.ManageDrop({{0, 0}, {0, 1}});
  grid.Reset();
  screen.Frames(1);
  EXPECT_TRUE(grid.Characters().empty());
  EXPECT_TRUE(grid.Enemies().empty());
  EXPECT_TRUE(grid.obstaclePositions.empty());
  EXPECT_TRUE(grid.characterContent->Children().empty());
  for (GridCell* cell : grid.GridCells()) {
    EXPECT_EQ(cell->counter, 0);
    EXPECT_FALSE(cell->ActiveSelf());
  }
  EXPECT_EQ(grid.Rules().GetPieceCount({0, 0}), 0);
}

TEST_F(BattleGridTest, TimedItemRoutinesWaitTheirSeconds) {
  Board(2, 1, {{0, 0, CT::Knight}});
  // The list holds the base type, and the shield is a member of Demon.
  Demon* knight = dynamic_cast<Demon*>(grid.Characters()[0]);
  ASSERT_NE(knight, nullptr);
  ASSERT_NE(knight->shield, nullptr);
  RigidBody* body = knight->shield->rigid;
  // Gravity tells the shield's state: 0 while it is held, 1 once it falls.
  ASSERT_EQ(body->gravityScale, 0.f);
  grid.ForceShields();
  screen.Frames(115);  // 1.92 s
  EXPECT_EQ(body->gravityScale, 0.f);
  // At 60 frames a second this reaches 125 frames, about 2.08 s, just past the 2 s wait that 115
  // frames had not yet used up.
  screen.Frames(10);
  EXPECT_EQ(body->gravityScale, 1.f) << "the shield is thrown off after 2 s";
  grid.ResetShields();
  // 245 frames are about 4.08 s, counted from the ResetShields call and not from the throw.
  screen.Frames(245);
  EXPECT_EQ(body->gravityScale, 0.f) << "and comes back 4 s later";
}

}  // namespace
}  // namespace zk
