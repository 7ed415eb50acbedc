// A headless picture of the board test screen: a 6 x 5 board with every figure kind, two
// laid pieces and one being dragged over the board with its markers.
#include <gtest/gtest.h>

#include <string>

#include "board/piece_block.h"
#include "board/piece_block_box.h"
#include "board_test_screen.h"

namespace zk {
namespace {

TEST(BoardScreenshotTest, SixByFiveBoardWithPiecesAndADrag) {
  BoardScreen s(540, 960);
  // Rows bottom first: Human, Obstacle, Pawn, Bishop, Knight and King.
  Level level(6, 5, {{{1, 1, 1}}, {{1, 1}, {1, 0}}, {{1, 0}, {1, 1}, {1, 0}}, {{1, 1}}, {{1}}},
              {{0, 0, 3, 0, 0, 2},
               {1, 0, 0, 0, 4, 0},
               {0, 0, 0, 0, 0, 0},
               {0, 5, 0, 0, 0, 1},
               {0, 0, 0, 6, 0, 0}},
              {-1, -1, -1, -1, -1});
  s.Load(level);
  s.DragTo(s.SlotScreen(0), s.FingerForCell({1, 0}, 3));  // over the Pawn
  s.DragTo(s.SlotScreen(1), s.FingerForCell({3, 1}, 2));  // next to the Bishop
  ASSERT_EQ(s.input->PieceBlocks().size(), 2u);
  s.DragFrom(s.SlotScreen(2), {s.FingerForCell({0, 2}, 2), s.FingerForCell({1, 2}, 2)});
  PieceBlock* dragged = s.input->currentPieceBlock;
  ASSERT_NE(dragged, nullptr);
  ASSERT_TRUE(dragged->IsInsideGrid());
  int markers = 0;
  for (PieceBlockBox* b : dragged->boxes) markers += b->IsAttackBlockShown() ? 1 : 0;
  EXPECT_EQ(markers, 4) << "over the Knight: every box shows what it would meet";
  s.Frames(40);  // place animations and slot shows have ended

  const std::string path = std::string(ZIRKA_TEST_OUTPUT) + "/board_screen.png";
  ASSERT_TRUE(s.backend->SaveScreenshot(path));
  Image shot = s.backend->RenderLastFrame();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot.Width(), 540);
  EXPECT_EQ(shot.Height(), 960);
}

}  // namespace
}  // namespace zk
