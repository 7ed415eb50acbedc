// The play screen's stages as pictures (written when ZIRKA_SHOTS_DIR names a folder), and a few
// seconds of every stage run headless.
#include <gtest/gtest.h>

#include <cstdlib>

#include "characters/demon_boss.h"
#include "characters/demon_circle.h"
#include "characters/sword_fx.h"
#include "gameplay_fixture.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/draw/shape.h"
#include "play/gameplay_screen.h"
#include "play/hint_button.h"
#include "play/hints_alert.h"

namespace zk {
namespace {

using testing::GameplayRun;

void Save(GameplayRun& run, const char* name) {
  if (const char* dir = std::getenv("ZIRKA_SHOTS_DIR")) {
    EXPECT_TRUE(run.Screenshot(std::string(dir) + "/" + name));
  }
}

TEST(GameplaySmoke, StagesOfALevel) {
  GameplayRun run(0, 19);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  Save(run, "level_start.png");

  run.PlaceOnHint(0);
  run.DragHold(run.SlotScreen(1), run.FingerFor(1, run.HintOrigin(1)));
  run.Step(1);
  EXPECT_NE(run.Input().currentPieceBlock, nullptr);
  Save(run, "mid_drag.png");
  run.Up(run.FingerFor(1, run.HintOrigin(1)));
  run.Step(15);

  int sticks = 0;
  c.swordFX->onStickSword.Subscribe([&sticks] { ++sticks; });
  run.PlaceOnHint(2);
  while (sticks == 0 && run.Frame() < 100000) run.Step(1);
  run.Step(6);
  Save(run, "sword_strike.png");
  run.Seconds(0.35f);
  Save(run, "mascot_remark.png");
  run.Seconds(3);
  EXPECT_EQ(GameController::Controller->levelIndex, 20);
  EXPECT_TRUE(run.WaitPlaying());

  for (int i = 0; i < 3; ++i) run.Player().RemoveHint();
  c.hintButton->SetHints(0);
  run.Seconds(0.4f);
  run.TapCanvas(*c.hintButton);
  run.Seconds(0.5f);
  Save(run, "hints_alert.png");
  ASSERT_NE(c.hintsAlert, nullptr);
  c.hintsAlert->Hide();
  run.Seconds(0.6f);
  GameController::Controller->ShowAlert(Localize("ads_message_skipped"), Localize("default_ok"));
  run.Seconds(0.5f);
  Save(run, "alert.png");
}

TEST(GameplaySmoke, BackLeavesForTheWorldScreen) {
  GameplayRun run(0, 3);
  ASSERT_TRUE(run.WaitPlaying());
  LogCapture log;
  run.TapCanvas(*run.C()->backButton);
  EXPECT_FALSE(run.Input().IsTouchEnabled());
  run.Seconds(0.6f);
  EXPECT_TRUE(log.Contains("Load screen: WorldScene"));
}

// On the tallest board (level 150 of world 5 has 8 x 8 cells and eight pieces in a two-row
// tray) the boss's symbol circle, the board's frame and the tray each keep their own room,
// on a 9:16 screen and on a taller one. Screen pixels, y down.
TEST(GameplaySmoke, TheTallestBoardLeavesRoomForTheCircleAndTheTray) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2160}}) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    GameplayRun run(5, 150, {}, w, h);
    ASSERT_TRUE(run.WaitPlaying());
    GameplayController& c = *run.C();
    ASSERT_EQ(c.level.GetRows(), 8);
    ASSERT_GT(c.level.pieces.size(), 4u) << "a two-row tray";
    auto world = [&run](const Shape& s, Vec2 local) {
      Vec2 p = s.WorldMatrix().Apply(local);
      return run.Cam().WorldToScreen({p.x, p.y, 0}, run.View());
    };
    const Shape& frame = *c.borderGrid;
    const float frameTop = world(frame, {0, frame.desc.size.y * 0.5f}).y;
    const float frameBottom = world(frame, {0, -frame.desc.size.y * 0.5f}).y;
    const Shape& ring = *c.demonBoss->demonCircle->borders.front();
    const float ringBottom = world(ring, {0, -ring.desc.size.y * 0.5f}).y;
    const Shape& tray = *run.Input().boxImage;
    const Affine2 trayToScreen = CanvasLocalToScreen(tray, run.View());
    const float trayTop = trayToScreen.Apply({0, tray.desc.size.y * 0.5f}).y;
    const float trayBottom = trayToScreen.Apply({0, -tray.desc.size.y * 0.5f}).y;
    const float gap = 2.f * h / 960;  // two pixels of a 540 x 960 window
    EXPECT_LT(ringBottom + gap, frameTop) << "the circle reaches into the board";
    EXPECT_LT(frameBottom + gap, trayTop) << "the tray covers the board's frame";
    EXPECT_LE(trayBottom, static_cast<float>(h)) << "the tray runs off the screen";
    EXPECT_GT(world(ring, {0, ring.desc.size.y * 0.5f}).y, 0.f) << "the circle runs off the top";
  }
  // Lower boards keep the usual places.
  GameplayRun run(0, 1);
  ASSERT_TRUE(run.WaitPlaying());
  EXPECT_EQ(run.C()->demonBoss->localPosition, GameplayScreen::kBossPosition);
  EXPECT_EQ(run.C()->demonBoss->localScale, Vec3(1, 1, 1));
}

// The board's face takes the level's colour (the layout keeps its alpha); its frame the dark
// soft colour.
TEST(GameplaySmoke, TheBoardFaceTakesTheLevelColour) {
  for (int world : {0, 3}) {
    GameplayRun run(world, 2);
    ASSERT_TRUE(run.WaitPlaying());
    GameplayController& c = *run.C();
    const Color face = c.bkgGrid->color;
    EXPECT_EQ(Color(face.r, face.g, face.b, 1), c.demonColor.WithAlpha(1)) << world;
    EXPECT_GT(face.a, 0.f);
    EXPECT_LT(face.a, 1.f);
    EXPECT_EQ(c.borderGrid->color, GameController::Controller->darkSoftColor);
  }
}

TEST(GameplaySmoke, LevelOutsideTheCatalogueIsBroughtBackIntoIt) {
  GameplayRun run(0, 5000);
  LogCapture log;
  ASSERT_TRUE(run.WaitPlaying());
  EXPECT_EQ(GameController::Controller->levelIndex, 199);
  EXPECT_TRUE(log.Contains("is not in the catalogue"));
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// On a tall screen (1080 x 2160) the top bar and the tray sit at the screen's edges, 120
// reference pixels further out than on a 9:16 screen, and a level is still played by touch.
TEST(GameplaySmoke, TallScreenMovesTheBarsToTheEdgesAndStillPlays) {
  float backY = 0, trayY = 0;
  {
    testing::GameplayRun run(0, 3);
    ASSERT_TRUE(run.WaitPlaying());
    backY = run.C()->backButton->localPosition.y;
    trayY = run.Input().trayCenter.y;
  }
  testing::GameplayRun run(0, 3, {}, 540, 1080);
  ASSERT_TRUE(run.WaitPlaying());
  EXPECT_NEAR(run.C()->backButton->localPosition.y, backY + 120, 0.5f);
  EXPECT_NEAR(run.Input().trayCenter.y, trayY - 120, 0.5f);
  for (size_t k = 0; k < run.C()->level.hints.size(); ++k) {
    if (run.C()->level.hints[k] >= 0) run.PlaceOnHint(static_cast<int>(k));
  }
  EXPECT_TRUE(run.Grid().IsComplete());
}

}  // namespace
}  // namespace zk
