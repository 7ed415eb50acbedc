// Parts of the play screen on their own: the hint button's looks and the share picture's
// composition (board, slots, boss head, colours).
#include <gtest/gtest.h>

#include "app/game_controller.h"
#include "board/attack_box_ui.h"
#include "board/grid_cell.h"
#include "characters/character.h"
#include "characters/demon_boss.h"
#include "level/level.h"
#include "level/world_index.h"
#include "platform/draw/camera.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "play/demon_share_boss.h"
#include "play/hint_button.h"
#include "play/share_controller.h"
#include "play/take_screenshot.h"

namespace zk {
namespace {

class PlayParts : public ::testing::Test {
 protected:
  PlayParts() : host(std::make_unique<HeadlessBackend>(540, 960)) {
    mainCamera = host.Tree().Root().AddChild<Camera>();
    mainCamera->backgroundColor = Color(0, 0, 0, 1);
    gc = host.Tree().Root().AddChild<GameController>();
    for (int i = 0; i < kWorldCountWithDaily; ++i) {
      gc->demonColors[static_cast<size_t>(i)] = Color(0.1f * i, 0.5f, 0.9f, 1);
      gc->demonSecColors[static_cast<size_t>(i)] = Color(0.05f * i, 0.2f, 0.3f, 1);
      gc->demonBlockColors.push_back({{Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)}});
    }
  }
  Host host;
  Camera* mainCamera = nullptr;
  GameController* gc = nullptr;
};

TEST_F(PlayParts, HintButtonShowsTheCountOrThePlus) {
  auto* b = host.Tree().Root().AddChild<HintButton>();
  b->Setup(Color(0, 0, 0), Color(1, 0, 0), Color(0, 1, 0));
  EXPECT_EQ(b->border->color, Color(1, 0, 0));
  EXPECT_EQ(b->bkgImage->color, Color(0, 0, 0));
  EXPECT_EQ(b->textLabel->color, Color(0, 1, 0));
  b->SetHints(3);
  EXPECT_EQ(b->CountText(), "x 3");
  EXPECT_TRUE(b->textLabel->ActiveSelf());
  EXPECT_FALSE(b->ShowsPlus());
  b->SetHints(0);
  EXPECT_FALSE(b->textLabel->ActiveSelf());
  EXPECT_TRUE(b->ShowsPlus());
  b->SetHints(12);
  EXPECT_EQ(b->CountText(), "x 12");
  EXPECT_FALSE(b->ShowsPlus());
}

Level FiveByFour() {
  std::vector<std::vector<int>> chars(4, std::vector<int>(5, 0));
  chars[0][1] = 3;  // a pawn at (1, 0)
  chars[2][4] = 1;  // a human at (4, 2)
  chars[3][0] = 2;  // an obstacle at (0, 3)
  std::vector<PieceMatrix> pieces = {{{1, 1}}, {{1}, {1}}, {{1, 1, 1}}, {{1}}};
  return Level(5, 4, pieces, chars, {0, 1, 2, 3});
}

TEST_F(PlayParts, ShareCompositionCentresTheUsedCellsAndFillsOneSlotPerPiece) {
  auto* share = host.Tree().Root().AddChild<ShareController>();
  share->Setup(FiveByFour(), 2, 6);
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      GridCell* cell = share->cellRows[static_cast<size_t>(i)].columns[static_cast<size_t>(j)];
      EXPECT_EQ(cell->ActiveSelf(), j < 5 && i < 4) << j << "," << i;
      EXPECT_EQ(cell->bkgImage->color, gc->demonSecColors[2].WithAlpha(0.1f));
    }
  }
  EXPECT_NEAR(share->grid->localPosition.x, 0.81f, 1e-5f);
  EXPECT_NEAR(share->grid->localPosition.y, 1.08f, 1e-5f);
  for (int k = 0; k < ShareController::kSlots; ++k) {
    EXPECT_EQ(share->attackBoxes[static_cast<size_t>(k)]->ActiveSelf(), k < 4) << k;
  }
  EXPECT_EQ(share->attackBoxes[1]->mainColor, Color(0, 1, 0)) << "block colour 1 of set 2";
  EXPECT_EQ(share->attackBoxes[3]->mainColor, Color(1, 0, 0)) << "the colour list wraps";
  EXPECT_EQ(share->attackBoxes[0]->body->localScale, Vec3(1, 1, 1)) << "shown at once";
  EXPECT_EQ(share->bkgRender->color, gc->demonColors[2]);
  EXPECT_EQ(share->camera->backgroundColor, gc->demonColors[2]);
  for (Sprite* s : share->grass) EXPECT_EQ(s->color, gc->demonSecColors[2]);

  ASSERT_EQ(share->Figures().size(), 3u);
  Character* pawn = share->Figures()[0];
  EXPECT_EQ(pawn->type, CharacterType::Pawn);
  EXPECT_EQ(pawn->matrixPos, (BoardPos{1, 0}));
  EXPECT_EQ(pawn->localPosition.xy(), Vec2(0.54f, 0));
  EXPECT_FALSE(share->composition->ActiveSelf()) << "the composition stays off screen";

  // A new level replaces the figures.
  share->Setup(Level(2, 2, {{{1}}}, {{3, 0}, {0, 0}}, {0}), 0, 0);
  EXPECT_EQ(share->Figures().size(), 1u);
  host.StepFrames(1);
}

TEST_F(PlayParts, ShareBossShowsTheWorldsHeadInTheDaysColoursAfterATenth) {
  auto* share = host.Tree().Root().AddChild<ShareController>();
  // A Wednesday challenge: colour index 2, world 6.
  share->Setup(FiveByFour(), 2, 6);
  DemonShareBoss* boss = share->demonBoss;
  EXPECT_TRUE(boss->IsPending());
  host.StepFrames(3);
  EXPECT_TRUE(boss->IsPending());
  host.StepFrames(4);
  EXPECT_FALSE(boss->IsPending());
  EXPECT_EQ(boss->ShownHead(), 6);
  for (int i = 0; i < DemonShareBoss::kHeadCount; ++i) {
    EXPECT_EQ(boss->heads[static_cast<size_t>(i)]->ActiveSelf(), i == 6) << i;
  }
  for (Sprite* s : boss->heads[6]->mainRenders) {
    EXPECT_EQ(Color(s->color.r, s->color.g, s->color.b), gc->demonColors[2]);
  }
}

TEST_F(PlayParts, ShareCompositionRendersToAPicture) {
  auto* share = host.Tree().Root().AddChild<ShareController>();
  share->Setup(FiveByFour(), 1, 1);
  share->demonBoss->ApplyNow();
  std::string error;
  std::string png = share->takeScreenshot->RenderPng(&error);
  ASSERT_FALSE(png.empty()) << error;
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_FALSE(share->composition->ActiveSelf());
  // The screen's own frame never shows it.
  host.StepFrames(1);
  const DrawList& screen = host.LastDrawList();
  EXPECT_EQ(screen.clearColor, mainCamera->backgroundColor);
}

}  // namespace
}  // namespace zk
