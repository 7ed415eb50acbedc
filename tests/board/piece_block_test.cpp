// Pieces and tray slots: box offsets, attack markers for what lies under a piece, drawing
// order, return animation, previews and slot looks.
#include "board/piece_block.h"

#include <gtest/gtest.h>

#include "board/attack_block.h"
#include "board/attack_box_ui.h"
#include "board/block_ui.h"
#include "board/piece_block_box.h"
#include "board/piece_block_ui.h"
#include "board_test_screen.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/scene/animator.h"

namespace zk {
namespace {

using CT = CharacterType;

// For colours that an animation has blended, where the last float bits may differ. Colours set
// directly are compared with EXPECT_EQ instead.
void ExpectColorNear(Color a, Color b) {
  EXPECT_NEAR(a.r, b.r, 1e-4f);
  EXPECT_NEAR(a.g, b.g, 1e-4f);
  EXPECT_NEAR(a.b, b.b, 1e-4f);
  EXPECT_NEAR(a.a, b.a, 1e-4f);
}

// Pieces hang straight under the scene root and no level is loaded, so these tests look at the
// piece alone. Grid origins are set by hand where a test needs them.
class PieceBlockTest : public ::testing::Test {
 protected:
  BoardScreen screen;
  // Binds into screen, so it has to stay declared after it.
  Node& root = screen.host.Tree().Root();

  PieceBlock* Make(const PieceMatrix& m, Color c = Color(0.9f, 0.5f, 0.2f, 1)) {
    auto* p = root.AddChild<PieceBlock>();
    // The fourth argument, red, is the colour the demon icon of a marker takes; the marker test
    // checks for it. Every piece made here has index 0.
    p->Setup(m, c, Color::Black(), Color(1, 0, 0, 1), nullptr, 0);
    return p;
  }
  // Shown markers by box offset: (offset, icon) where icon is 'd', 'h', 'x' or '-'.
  static std::vector<std::pair<BoardPos, char>> Markers(const PieceBlock& p) {
    std::vector<std::pair<BoardPos, char>> out;
    for (PieceBlockBox* b : p.boxes) {
      // A hidden marker is left out of the list, so an offset missing from the result means that
      // nothing is shown on that box.
      if (!b->IsAttackBlockShown()) continue;
      AttackBlock* a = b->attackBlock;
      // The first active icon decides the letter, in the order demon, human, cross. A '-' is a
      // marker that is shown with none of the three.
      char icon = a->demonIcon->ActiveSelf()   ? 'd'
                  : a->humanIcon->ActiveSelf() ? 'h'
                  : a->crossIcon->ActiveSelf() ? 'x'
                                               : '-';
      out.emplace_back(b->matPos, icon);
    }
    return out;
  }
};

TEST_F(PieceBlockTest, BoxesFollowTheMatrixAndCentre) {
  PieceBlock* p = Make({{1, 0}, {1, 1}});
  // Matrix rows are y and columns are x. Row 0 {1, 0} gives (0, 0), and row 1 {1, 1} gives (0, 1)
  // and (1, 1), in that order.
  EXPECT_EQ(p->GetMatrixPositions(), (std::vector<BoardPos>{{0, 0}, {0, 1}, {1, 1}}));
  ASSERT_EQ(p->boxes.size(), 3u);
  // The box at offset (1, 1) sits one spacing of 0.54 along both axes.
  EXPECT_EQ(p->boxes[2]->localPosition, Vec3(0.54f, 0.54f, 0));
  // Half the distance between the first and last column, to the left: (2 - 1) * -0.27.
  EXPECT_NEAR(p->content->localPosition.x, -0.27f, 1e-6f);
  EXPECT_NEAR(p->content->localPosition.y, 0.54f, 1e-6f);
  // A 2 makes no box.
  EXPECT_EQ(Make({{1, 2, 1}})->boxes.size(), 2u);
  // Fresh boxes: fill transparent, frame in the piece colour.
  EXPECT_EQ(p->boxes[0]->block->color.a, 0.f);
  EXPECT_EQ(p->boxes[0]->border->color, Color(0.9f, 0.5f, 0.2f, 1));

  p->SetOriginGridPosition({2, 1});
  EXPECT_TRUE(p->IsOrigin({2, 1}));
  EXPECT_FALSE(p->IsOrigin({2, 0}));
  // Each offset is added to the origin (2, 1), so the box at (1, 1) covers cell (3, 2).
  EXPECT_EQ(p->GetGridPositions(), (std::vector<BoardPos>{{2, 1}, {2, 2}, {3, 2}}));
  // Despite its name the method takes a board cell. (3, 1) lies within the 2 x 2 outline of the
  // piece, but the matrix has a 0 there, so it does not count.
  EXPECT_TRUE(p->ContainsMatrixPos({3, 2}));
  EXPECT_FALSE(p->ContainsMatrixPos({3, 1}));
  // Disguised also forgets the origin, so the piece has no place on the grid afterwards.
  p->Disguised();
  EXPECT_FALSE(p->HasOriginGridPosition());
}

TEST_F(PieceBlockTest, MarkersShowWhatTheDropWouldMeet) {
  // A 3-box bar over three cells; the board reports (cell, what stands there).
  struct Case {
    const char* what;
    // Entry i stands under box i, on cell (3 + i, 2).
    std::vector<CT> under;
    // obstacle is also expected for a human together with a demon, not just for an Obstacle
    // figure. multi needs two demons other than the King, although a King still gets a demon
    // marker.
    bool obstacle, multi;
    // Lists shown markers only. When the drop would be refused, just the boxes that cause it are
    // marked: with Pawn, Human and Empty only the human's box is, and with two demons the free
    // cell between them stays bare.
    std::vector<std::pair<BoardPos, char>> markers;
  } cases[] = {
      {"free cells and one demon",
       {CT::Empty, CT::Bishop, CT::Empty},
       false,
       false,
       {{{0, 0}, '-'}, {{1, 0}, 'd'}, {{2, 0}, '-'}}},
      {"a human with a demon", {CT::Pawn, CT::Human, CT::Empty}, true, false, {{{1, 0}, 'h'}}},
      {"an obstacle", {CT::Obstacle, CT::Empty, CT::Empty}, true, false, {{{0, 0}, 'x'}}},
      {"two demons",
       {CT::Pawn, CT::Empty, CT::Knight},
       false,
       true,
       {{{0, 0}, 'd'}, {{2, 0}, 'd'}}},
      {"a King does not count",
       {CT::King, CT::Pawn, CT::Empty},
       false,
       false,
       {{{0, 0}, 'd'}, {{1, 0}, 'd'}, {{2, 0}, '-'}}},
  };
  PieceBlock* p = Make({{1, 1, 1}});
  for (const Case& k : cases) {
    // Info comes in board cells and markers are read by matrix offset, so the origin links the
    // two: cell (4, 2) minus origin (3, 2) is box (1, 0).
    p->SetOriginGridPosition({3, 2});
    std::vector<PieceBlock::CharacterAt> info;
    for (int i = 0; i < 3; ++i) info.push_back({{3 + i, 2}, k.under[static_cast<size_t>(i)]});
    // The same piece goes through all cases, so each call has to replace the flags and markers of
    // the one before. The obstacle flag set by the third case must be gone in the fourth.
    p->FillBlock(info);
    EXPECT_EQ(p->hasObstacle, k.obstacle) << k.what;
    EXPECT_EQ(p->hasMultiDemon, k.multi) << k.what;
    EXPECT_EQ(Markers(*p), k.markers) << k.what;
  }
  // Marker colours: free cells in the piece colour, humans on white, demons half alpha.
  p->FillBlock({{{3, 2}, CT::Empty}, {{4, 2}, CT::Pawn}, {{5, 2}, CT::Empty}});
  // Only alpha tells the two apart here: 0.85 over a free cell and 0.5 over a demon, both in the
  // piece's own colour.
  EXPECT_EQ(p->boxes[0]->attackBlock->box->color, Color(0.9f, 0.5f, 0.2f, 0.85f));
  EXPECT_EQ(p->boxes[1]->attackBlock->box->color, Color(0.9f, 0.5f, 0.2f, 0.5f));
  EXPECT_EQ(p->boxes[1]->attackBlock->demonIcon->color, Color(1, 0, 0, 1));
  p->ClearAttackBlocks();
  EXPECT_TRUE(Markers(*p).empty());
}

TEST_F(PieceBlockTest, DrawingOrderFrontAndBack) {
  PieceBlock* p = Make({{1, 1}});
  p->MoveToFront(3);
  const int layer = SortingLayer(PieceBlock::DefaultBoxSortLayer);
  EXPECT_EQ(p->boxes[0]->block->sortingLayer, layer);
  EXPECT_EQ(p->boxes[0]->block->sortingOrder, 75);
  // The frame is one step above its fill, so the fill cannot cover it.
  EXPECT_EQ(p->boxes[0]->border->sortingOrder, 76);
  // Filled before the move to the back, so that the check for no markers is about hiding them and
  // not about a piece that was never filled.
  p->FillBlock({{{0, 0}, CT::Empty}, {{1, 0}, CT::Empty}});
  p->MoveToBack(2);
  // On the board the order is the argument itself, far below the 75 that a piece in front gets for
  // 3.
  EXPECT_EQ(p->boxes[1]->block->sortingOrder, 2);
  EXPECT_EQ(p->boxes[1]->block->color.a, PieceBlockBox::MainAlpha) << "placed look";
  EXPECT_TRUE(Markers(*p).empty()) << "markers hidden on the board";
  // Layers: cells under pieces under figures under markers.
  EXPECT_LT(SortingLayer("Board"), layer);
  EXPECT_LT(layer, SortingLayer("Characters"));
  EXPECT_LT(SortingLayer("Characters"), SortingLayer("AttackBlocks"));
}

TEST_F(PieceBlockTest, DropOutRemovesBoxesAtOnceAndThePieceLater) {
  PieceBlock* p = Make({{1, 1}});
  screen.Frames(1);
  p->DropOut();
  // The list is emptied within the call, while the box nodes leave the tree only with the next
  // frame. Code that walks boxes right after DropOut therefore finds nothing.
  EXPECT_TRUE(p->boxes.empty());
  // The clip plays on the piece's own audio source, and the piece stays in the tree for a while
  // after its boxes are gone.
  EXPECT_EQ(p->audioSource->ActiveOneShots(), 1) << "the drop-out clip plays";
  screen.Frames(1);
  EXPECT_TRUE(p->content->Children().empty());
  EXPECT_EQ(root.Children().back().get(), p) << "the piece itself is still there";
  // With the frame above this makes 27 frames, which is 0.45 s at 60 frames a second.
  screen.Frames(26);  // 0.45 s after
  // p may be destroyed by now, so only its address is compared and it is never dereferenced.
  for (const auto& c : root.Children()) EXPECT_NE(c.get(), p);
}

TEST_F(PieceBlockTest, CompletionGrowsBoxesIntoOneBlock) {
  PieceBlock* p = Make({{1, 1}});
  p->MoveToBack(0);
  p->Complete(Color(0.2f, 0.8f, 0.3f, 1), 0.5f);
  // 0.5 s is 30 frames, and one more lets the animation reach its end.
  screen.Frames(31);
  for (PieceBlockBox* b : p->boxes) {
    // Full size with square corners lets neighbouring boxes meet without a gap.
    EXPECT_NEAR(b->block->desc.size.x, PieceBlockBox::FullSize, 1e-5f);
    EXPECT_NEAR(b->border->desc.cornerRadius, 0.f, 1e-5f);
    ExpectColorNear(b->block->color, Color(0.2f, 0.8f, 0.3f, 1));
    // Every shape of the fill, the shine included, ends in the completion colour.
    for (Shape* s : b->blocks) ExpectColorNear(s->color, Color(0.2f, 0.8f, 0.3f, 1));
  }
  PieceBlock* q = Make({{1}});
  // A fade is left running on purpose. It would turn the frame back to the piece colour within
  // about 61 frames, so the 70 frames below outlast it and show that ForceComplete ended it.
  q->FadeHighlight();
  q->ForceComplete(Color(0, 0, 1, 1));
  // Checked exactly and without a frame in between, because ForceComplete sets the colours at
  // once.
  for (Shape* s : q->boxes[0]->blocks) EXPECT_EQ(s->color, Color(0, 0, 1, 1));
  screen.Frames(70);
  EXPECT_EQ(q->boxes[0]->border->color, Color(0, 0, 1, 1)) << "completion stops the fade";
}

TEST_F(PieceBlockTest, HighlightFadeReturnsTheFrameToThePieceColour) {
  PieceBlock* p = Make({{1}});
  p->FadeHighlight();
  EXPECT_EQ(p->boxes[0]->border->color, Color::White());
  // 29 frames are about 0.48 s, just short of the wait. The 32 after that bring the total to 61, a
  // little over 1 s, when the fade is done.
  screen.Frames(29);
  EXPECT_EQ(p->boxes[0]->border->color, Color::White()) << "waits 0.5 s";
  screen.Frames(32);
  // The fade ends at alpha 0.75, not at the full alpha a fresh frame has.
  ExpectColorNear(p->boxes[0]->border->color, Color(0.9f, 0.5f, 0.2f, 0.75f));
}

TEST(PieceBlockUITest, PreviewCentresThePiece) {
  BoardScreen screen;
  struct Case {
    PieceMatrix m;
    // Indices into the 5 x 5 preview, row * 5 + column. The first boxes of rows 1 and 2 in the
    // last case are therefore 5 and 10.
    std::vector<int> shown;
    // Each unused column or row shifts the content by 17. A piece 2 wide and 3 high gives (5 - 2)
    // * 17 = 51 and (5 - 3) * 17 = 34, and a full 5 x 5 needs no shift.
    Vec3 offset;
  } cases[] = {
      {{{1}}, {0}, {68, 68, 0}},
      {PieceMatrix(5, std::vector<int>(5, 1)), {}, {0, 0, 0}},
      {{{1, 1}, {1, 0}, {1, 0}}, {0, 1, 5, 10}, {51, 34, 0}},
  };
  // The full matrix shows every block, so its expected list is 0 to 24.
  for (int k = 0; k < 25; ++k) cases[1].shown.push_back(k);
  for (const Case& c : cases) {
    auto* ui = screen.host.Tree().Root().AddChild<PieceBlockUI>();
    ui->Setup(c.m, Color(0, 1, 0, 1));
    std::vector<int> shown;
    for (int k = 0; k < 25; ++k) {
      if (ui->blocks[static_cast<size_t>(k)]->IsVisible()) shown.push_back(k);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(ui->content->localPosition, c.offset);
    BlockUI* b = ui->blocks[0];
    EXPECT_EQ(b->block->color, Color(0, 1, 0, 1));
    EXPECT_EQ(b->border->color, Color(0, 1, 0, 0.5f));
  }
  // A matrix wider than the preview shows what fits and nothing past it.
  auto* wide = screen.host.Tree().Root().AddChild<PieceBlockUI>();
  // Six columns for five places. Without clipping, column 5 would get index 5, the start of the
  // next row, and six blocks would show.
  wide->Setup({{1, 1, 1, 1, 1, 1}}, Color::White());
  int visible = 0;
  for (BlockUI* b : wide->blocks) visible += b->IsVisible() ? 1 : 0;
  EXPECT_EQ(visible, 5);
}

TEST(AttackBoxUITest, EmptyingAndRefillingKeepsThePreviewAndColour) {
  BoardScreen screen;
  auto* slot = screen.host.Tree().Root().AddChild<AttackBoxUI>();
  const Color c(0.3f, 0.6f, 0.9f, 1);
  slot->Setup({{1, 1}, {1, 0}}, c, Color::Black(), Color::Black(), 2);
  EXPECT_TRUE(slot->HasPiece());
  EXPECT_EQ(slot->index, 2);
  EXPECT_EQ(slot->boxFrontInside->color, Color(0, 0, 0, 0.85f));
  // Counts a block only if it belongs to the piece and its fill is shown. An emptied slot keeps
  // the outlines visible, so visibility alone would not tell full from empty.
  auto filled = [&] {
    std::vector<int> f;
    for (int k = 0; k < 25; ++k) {
      BlockUI* b = slot->pieceBlock->blocks[static_cast<size_t>(k)];
      if (b->IsVisible() && b->IsBlockShown()) f.push_back(k);
    }
    return f;
  };
  const std::vector<int> before = filled();
  EXPECT_EQ(before, (std::vector<int>{0, 1, 5}));
  slot->RemovePieceBlock();
  // Turns the slot frame white. AddPieceBlock has to undo this as well as bring the fills back,
  // which the last colour check covers.
  slot->Highlight(true);
  EXPECT_TRUE(slot->IsEmpty());
  EXPECT_TRUE(filled().empty()) << "outlines only";
  EXPECT_EQ(slot->borderFrontImage->color, Color::White());
  slot->AddPieceBlock();
  EXPECT_EQ(filled(), before);
  EXPECT_EQ(slot->borderFrontImage->color, c);

  slot->Show();
  // The animator reports the new state after a frame has run. ShowStatic below is checked without
  // one, so it must take effect at once.
  screen.Frames(1);
  EXPECT_EQ(slot->animator->CurrentStateName(), AttackBoxUI::ShowState);
  EXPECT_NE(slot->LastShowClip(), nullptr);
  slot->Hide();
  screen.Frames(1);
  EXPECT_EQ(slot->animator->CurrentStateName(), AttackBoxUI::HideState);
  slot->ShowStatic();
  EXPECT_EQ(slot->animator->CurrentStateName(), AttackBoxUI::StaticState);
}

}  // namespace
}  // namespace zk
