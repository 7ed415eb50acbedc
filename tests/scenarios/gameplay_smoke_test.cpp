// The play screen's stages as pictures (written when ZIRKA_SHOTS_DIR names a folder), and a few
// seconds of every stage run headless.
#include <gtest/gtest.h>

#include <cstdlib>

#include "characters/sword_fx.h"
#include "gameplay_fixture.h"
#include "platform/core/log.h"
#include "play/hint_button.h"
#include "play/hints_alert.h"
#include "services/localization_manager.h"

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
