// Piece input through pointer events injected at window positions: slots, drags with
// snapping at the board's edge, refused and accepted releases, taps on empty slots, picking
// the top piece, lifting and letting go, hint pieces and a second finger.
#include "board/player_attack_controller.h"

#include <gtest/gtest.h>

#include "board/attack_box_ui.h"
#include "board/grid_cell.h"
#include "board/piece_block.h"
#include "board/piece_block_box.h"
#include "board_test_screen.h"
#include "platform/core/log.h"
#include "platform/draw/shape.h"
#include "support/drop_cases.h"

namespace zk {
namespace {

using CT = CharacterType;

Level MakeLevel(int columns, int rows, std::vector<PieceMatrix> pieces,
                std::vector<std::vector<int>> characters = {}) {
  // No figures given means a free board: one inner vector per row, each with a 0 for every column.
  if (characters.empty()) {
    characters.assign(static_cast<size_t>(rows), std::vector<int>(static_cast<size_t>(columns), 0));
  }
  // One hint entry per piece, -1 for none of them set. The size has to be read here, before pieces
  // is moved from in the return.
  std::vector<int> hints(pieces.size(), -1);
  return Level(static_cast<float>(columns), static_cast<float>(rows), std::move(pieces),
               std::move(characters), std::move(hints));
}

class PieceInputTest : public ::testing::Test {
 protected:
  // input and grid below are references into this screen, so it must stay the first member.
  BoardScreen s;
  PlayerAttackController& input = *s.input;
  BattleGrid& grid = *s.grid;

  // The world x of a point a fraction `t` of the way from cell a to cell b (row 0).
  Vec3 Between(BoardPos a, BoardPos b, float t) {
    return Lerp(grid.ClosestToPosition(a), grid.ClosestToPosition(b), t);
  }
};

TEST_F(PieceInputTest, ThreeWidePieceAtTheRightEdgeOfFiveColumns) {
  // Three boxes on five columns fit with an origin in column 0, 1 or 2, so column 2 is the last
  // valid place.
  s.Load(MakeLevel(5, 3, {{{1, 1, 1}}}));
  // Starts capturing before the drag, so that the out-of-bounds message of a later move is
  // counted.
  LogCapture log;
  s.DragFrom(s.SlotScreen(0), {s.FingerForCell({2, 0}, 3)});
  PieceBlock* piece = input.currentPieceBlock;
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->IsInsideGrid());
  EXPECT_EQ(piece->GetOriginGridPosition(), (BoardPos{2, 0}));
  const Vec3 snapped = piece->WorldPosition();

  // Nearest cell column 3: its place would leave the board; the piece stays at column 2.
  s.Move(s.FingerForOrigin(Between({2, 0}, {3, 0}, 0.51f), 3));
  EXPECT_EQ(input.closestCell->matPos, (BoardPos{3, 0}));
  // Not inside, yet the origin is still the last valid one. The two have to be read together: a
  // kept origin does not mean that the current finger position is a legal place.
  EXPECT_FALSE(piece->IsInsideGrid());
  EXPECT_EQ(piece->GetOriginGridPosition(), (BoardPos{2, 0}));
  EXPECT_EQ(piece->WorldPosition(), snapped);
  EXPECT_GE(log.Count("IS OUT OF BOUNDS"), 1);

  // Further right the footprint leaves the widened board: the piece hangs at the finger.
  s.Move(s.FingerForCell({4, 0}, 3));
  EXPECT_FALSE(piece->IsInsideGrid());
  // Here the origin is dropped too, unlike one step before, so the piece no longer holds any place
  // on the board.
  EXPECT_FALSE(piece->HasOriginGridPosition());

  // Back to column 2: inside again, and a release lays it there.
  s.Move(s.FingerForCell({2, 0}, 3));
  EXPECT_TRUE(piece->IsInsideGrid());
  s.Up(s.FingerForCell({2, 0}, 3));
  // Only the release is reported. Leaving the board and coming back during a held drag adds no
  // event.
  EXPECT_EQ(s.journal, (std::vector<std::string>{"drop 0"}));
  ASSERT_EQ(input.PieceBlocks().size(), 1u);
  EXPECT_EQ(input.PieceBlocks()[0]->GetGridPositions(),
            (std::vector<BoardPos>{{2, 0}, {3, 0}, {4, 0}}));
  EXPECT_EQ(input.currentPieceBlock, nullptr);
  EXPECT_TRUE(input.AttackBoxes()[0]->IsEmpty());
  EXPECT_EQ(grid.GetCell({4, 0})->GetPieceCount(), 1);
  Vec3 origin = grid.ClosestToPosition(BoardPos{2, 0});
  // The origin box must lie on the centre of its cell. The tolerance allows for float error from
  // the summed offsets of piece, content and box.
  Vec3 box0 = input.PieceBlocks()[0]->boxes[0]->WorldPosition();
  EXPECT_NEAR(box0.x, origin.x, 1e-4f);
  EXPECT_NEAR(box0.y, origin.y, 1e-4f);
  EXPECT_FALSE(grid.boxCollider->IsEnabled()) << "board areas are off after the release";
}

TEST_F(PieceInputTest, ReleaseOverTwoPawnsGoesBackToTheSlot) {
  s.Load(MakeLevel(3, 1, {{{1, 1}}}, {{3, 3, 0}}));
  s.DragFrom(s.SlotScreen(0), {s.FingerForCell({0, 0}, 2)});
  PieceBlock* piece = input.currentPieceBlock;
  ASSERT_NE(piece, nullptr);
  // Two demons other than a King under one piece make the drop illegal, and this flag is already
  // set while the piece hangs there.
  EXPECT_TRUE(piece->hasMultiDemon);
  EXPECT_TRUE(input.AttackBoxes()[0]->IsEmpty()) << "the slot shows itself empty meanwhile";
  s.Up(s.FingerForCell({0, 0}, 2));
  // A refused release sends dropout and no drop, so ManageDrop never runs: the Pawn lives and the
  // cell counts no piece.
  EXPECT_EQ(s.journal, (std::vector<std::string>{"dropout"}));
  EXPECT_TRUE(input.PieceBlocks().empty());
  EXPECT_TRUE(input.AttackBoxes()[0]->HasPiece());
  // The piece counts as one in the tray again, which lets the second drag below take it from the
  // same slot.
  EXPECT_EQ(input.CountAttackPieces(), 1);
  EXPECT_EQ(input.currentPieceBlock, nullptr);
  EXPECT_FALSE(grid.Characters()[0]->IsDead());
  EXPECT_EQ(grid.GetCell({0, 0})->GetPieceCount(), 0);

  // Over a Pawn and a free cell the same piece is laid and strikes the Pawn.
  s.DragTo(s.SlotScreen(0), s.FingerForCell({1, 0}, 2));
  EXPECT_EQ(s.journal.back(), "drop 0");
  EXPECT_TRUE(grid.Characters()[1]->IsDead());
  // The drop handler of the test screen ties the struck figure to the piece. Picking the piece up
  // later relies on this link.
  EXPECT_EQ(input.GetPieceBlock(0)->demon, grid.Characters()[1]);
}

// The drop table played by a finger: each piece dragged from its slot to its origin and let
// go; the board's rules decide whether it is laid or flies back.
TEST(PieceInputDropTable, AFingerLaysWhatTheRulesAllow) {
  for (const DropCase& c : DropCases()) {
    BoardScreen s;
    s.Load(c.MakeLevel());
    int k = 0;
    for (const DropCase::Piece* p : c.Pieces()) {
      const int width = static_cast<int>(p->matrix[0].size());
      s.DragTo(s.SlotScreen(k), s.FingerForCell(p->origin, width));
      ++k;
    }
    std::vector<std::string> expected;
    for (int i = 0; i < c.PieceIndex(); ++i) expected.push_back("drop " + std::to_string(i));
    expected.push_back(c.allowed ? "drop " + std::to_string(c.PieceIndex()) : "dropout");
    EXPECT_EQ(s.journal, expected) << c.what;
  }
}

TEST_F(PieceInputTest, TapOnEmptySlotBringsThePieceBack) {
  s.Load(MakeLevel(3, 2, {{{1, 1}}, {{1}}}, {{3, 0, 0}, {0, 0, 0}}));
  s.Tap(s.SlotScreen(0));
  EXPECT_TRUE(s.journal.empty()) << "a tap on a full slot does nothing";

  s.DragTo(s.SlotScreen(0), s.FingerForCell({0, 0}, 2));
  ASSERT_EQ(s.journal, (std::vector<std::string>{"drop 0"}));
  EXPECT_TRUE(grid.Characters()[0]->IsDead());
  s.Tap(s.SlotScreen(0));
  // The drag event comes before the tap. Its handler gives the Pawn its life back and takes the
  // piece off the cells, so by the time tap is sent the board is already free.
  EXPECT_EQ(s.journal, (std::vector<std::string>{"drop 0", "drag 0", "tap"}));
  EXPECT_TRUE(input.AttackBoxes()[0]->HasPiece());
  EXPECT_TRUE(input.PieceBlocks().empty());
  // The piece is gone from the board list, and looking it up by its index gives null instead of a
  // leftover.
  EXPECT_EQ(input.GetPieceBlock(0), nullptr);
  EXPECT_FALSE(grid.Characters()[0]->IsDead()) << "the Pawn got its life back";
  EXPECT_EQ(grid.GetCell({0, 0})->GetPieceCount(), 0);
}

TEST_F(PieceInputTest, PickingUpTakesTheTopPieceOfTwo) {
  s.Load(MakeLevel(3, 1, {{{1, 1}}, {{1, 1}}}));
  s.DragTo(s.SlotScreen(0), s.FingerForCell({0, 0}, 2));
  s.DragTo(s.SlotScreen(1), s.FingerForCell({1, 0}, 2));
  ASSERT_EQ(input.PieceBlocks().size(), 2u);
  EXPECT_EQ(input.GetPieceBlocksForPosition({1, 0}).size(), 2u);
  // The pieces cover columns 0 to 1 and 1 to 2. Pieces may overlap on free cells, and a cell
  // counts how many lie on it.
  EXPECT_EQ(grid.GetCell({1, 0})->GetPieceCount(), 2);
  s.journal.clear();

  // Cell (1, 0) is under both; the one laid last is on top.
  s.DragFrom(s.CellScreen({1, 0}), {});
  // The empty path stops right after the drag has started, so this event comes from the lift
  // alone.
  EXPECT_EQ(s.journal, (std::vector<std::string>{"drag 1"}));
  ASSERT_NE(input.currentPieceBlock, nullptr);
  EXPECT_EQ(input.currentPieceBlock->GetIndex(), 1);
  // A lifted piece leaves the list at once and lives on as currentPieceBlock, and its cells count
  // one piece less.
  EXPECT_EQ(input.PieceBlocks().size(), 1u);
  EXPECT_EQ(grid.GetCell({1, 0})->GetPieceCount(), 1);
  // The drag starts beyond the threshold; moving on to column 1 again and releasing lays it.
  s.Move(s.FingerForCell({1, 0}, 2));
  s.Up(s.FingerForCell({1, 0}, 2));
  EXPECT_EQ(s.journal.back(), "drop 1");
  // Laying it again puts it at the end of the list, which makes it the top piece once more.
  EXPECT_EQ(input.GetLastPieceBlock()->GetIndex(), 1);
}

TEST_F(PieceInputTest, LiftedPieceLetGoBeforeAnyMoveLiesBackOnItsPlace) {
  s.Load(MakeLevel(3, 1, {{{1, 1}}}, {{0, 4, 0}}));
  s.DragTo(s.SlotScreen(0), s.FingerForCell({1, 0}, 2));
  // One strike has left the Bishop with 1. Lifting adds a life and laying the piece back takes it
  // again, so the count must end at 1; missing either step would give another number.
  ASSERT_EQ(grid.Characters()[0]->lifes, 1);
  s.journal.clear();
  // Column 2 is the second box of the piece, not its origin. The piece must go back to origin (1,
  // 0) and not be anchored again under the finger.
  Vec2 cell = s.CellScreen({2, 0});
  s.Down(cell);
  s.Up(cell + Vec2(0, -30));  // the up itself starts the drag: no move in between
  // Both events come from a single release: the lift is reported first, then the drop on the old
  // place.
  EXPECT_EQ(s.journal, (std::vector<std::string>{"drag 0", "drop 0"}));
  ASSERT_EQ(input.PieceBlocks().size(), 1u);
  EXPECT_EQ(input.PieceBlocks()[0]->GetOriginGridPosition(), (BoardPos{1, 0}));
  EXPECT_EQ(grid.Characters()[0]->lifes, 1) << "life given back, then struck again";
  EXPECT_EQ(grid.GetCell({2, 0})->GetPieceCount(), 1);
}

TEST_F(PieceInputTest, HintPieceDrawsAboveAllOthers) {
  s.Load(MakeLevel(3, 2, {{{1, 1}}, {{1, 1}}, {{1, 1, 1}}}));
  s.DragTo(s.SlotScreen(0), s.FingerForCell({0, 0}, 2));
  s.DragTo(s.SlotScreen(1), s.FingerForCell({1, 0}, 2));
  // Lays the three-wide piece of slot 2 in row 1, above the two others, with no pointer event
  // involved.
  PieceBlock* hint = input.ManageHintDrop(grid.ClosestToPosition(BoardPos{0, 1}), {0, 1}, 2);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(input.GetLastPieceBlock(), hint);
  EXPECT_TRUE(input.AttackBoxes()[2]->IsEmpty());
  EXPECT_EQ(input.AttackBoxes()[2]->borderFrontImage->color, Color::White());
  // The hint has an origin and grid positions although this flag is false, so the flag alone does
  // not tell whether a piece has a place.
  EXPECT_FALSE(hint->IsInsideGrid());
  int others = 0;
  for (PieceBlock* p : input.PieceBlocks()) {
    if (p == hint) continue;
    // Takes the frame's order, the higher of a box's two. Comparing it with the hint's fill, the
    // lower one, shows that no part of the hint can fall behind another piece.
    for (PieceBlockBox* b : p->boxes) others = std::max(others, b->border->sortingOrder);
  }
  for (PieceBlockBox* b : hint->boxes) EXPECT_GT(b->block->sortingOrder, others);
  EXPECT_EQ(hint->GetGridPositions(), (std::vector<BoardPos>{{0, 1}, {1, 1}, {2, 1}}));
  // An index without a slot gives null, so callers have to check the result.
  EXPECT_EQ(input.ManageHintDrop({}, {0, 0}, 7), nullptr) << "no slot 7";

  input.FastDrop(grid.ClosestToPosition(BoardPos{0, 0}), {0, 0}, 0);
  EXPECT_EQ(input.GetPieceBlock(0)->GetIndex(), 0);
  // All three slots are empty by now, and this counts the pieces still waiting in the tray.
  EXPECT_EQ(input.CountAttackPieces(), 0);
}

TEST_F(PieceInputTest, SecondFingerAndDisabledTouchesAreIgnored) {
  s.Load(MakeLevel(3, 1, {{{1}}}));
  s.DragFrom(s.SlotScreen(0), {s.FingerForCell({1, 0}, 1)});
  PieceBlock* piece = input.currentPieceBlock;
  ASSERT_NE(piece, nullptr);
  // A second finger goes down on the board, moves and lifts: nothing happens to the drag.
  s.Down(s.CellScreen({2, 0}), 1);
  s.Move(s.CellScreen({0, 0}), 1);
  s.Up(s.CellScreen({0, 0}), 1);
  EXPECT_EQ(input.currentPieceBlock, piece);
  EXPECT_EQ(piece->GetOriginGridPosition(), (BoardPos{1, 0}));
  EXPECT_TRUE(s.journal.empty());

  input.EnableTouch(false);
  // This release is lost, not put off until touches are on again. The piece stays the current one,
  // and neither a drop nor a dropout is sent.
  s.Up(s.FingerForCell({1, 0}, 1));
  EXPECT_EQ(input.currentPieceBlock, piece) << "a release while touches are off is ignored";
  input.EnableTouch(true);
  s.Tap(s.SlotScreen(0));
  // The slot shows itself empty while its piece hangs, but the tap does not bring the piece back
  // and adds no event.
  EXPECT_TRUE(s.journal.empty());
}

TEST_F(PieceInputTest, TrayGrowsForMoreThanFourPieces) {
  s.Load(MakeLevel(3, 3, std::vector<PieceMatrix>(5, PieceMatrix{{1}})));
  // Five pieces are one more than the base height holds, so the extra height is added.
  EXPECT_EQ(input.boxImage->Size().y,
            PlayerAttackController::kTrayHeight + PlayerAttackController::kTrayExtraHeight);
  input.Reset();
  // The old slots are checked after one frame, and only then is the input set up again.
  s.Frames(1);
  EXPECT_TRUE(input.AttackBoxes().empty());
  input.Setup(std::vector<PieceMatrix>(4, PieceMatrix{{1}}), 0, Color::White());
  // Four pieces must bring back the base height, so the extra from the earlier setup may not stay
  // behind.
  EXPECT_EQ(input.boxImage->Size().y, PlayerAttackController::kTrayHeight);
}

}  // namespace
}  // namespace zk
