// The keyboard on the play screen: Escape is the device back key (a held piece goes back, an
// open alert or panel closes, otherwise the game quits; it never changes screens), and
// Backspace presses the screen's own back button.
#include <gtest/gtest.h>

#include "gameplay_fixture.h"
#include "platform/core/log.h"
#include "platform/input/keys.h"
#include "play/hint_button.h"
#include "play/hints_alert.h"
#include "services/alert_canvas.h"

namespace zk {
namespace {

using testing::GameplayRun;

TEST(GameplayKeys, EscapeFirstPutsBackAHeldPieceThenQuits) {
  GameplayRun run(0, 1);
  ASSERT_TRUE(run.WaitPlaying());
  // One piece lies on the board, the other is in the finger.
  run.PlaceOnHint(1);
  ASSERT_FALSE(run.Input().IsAttackBoxFull(1));
  Vec2 hold = run.FingerFor(0, {1, 0});
  run.DragHold(run.SlotScreen(0), hold);
  ASSERT_NE(run.Input().currentPieceBlock, nullptr);

  run.Press(Key::Back);
  EXPECT_FALSE(run.host().QuitRequested());
  EXPECT_EQ(run.Input().currentPieceBlock, nullptr);
  EXPECT_TRUE(run.Input().IsAttackBoxFull(0)) << "the held piece is back in its slot";
  EXPECT_EQ(run.Input().PieceBlocks().size(), 1u) << "the placed piece stays";
  run.Up(hold);  // the finger lifts later: nothing more happens
  run.Step(30);
  EXPECT_TRUE(run.Input().IsAttackBoxFull(0));

  // Nothing held or open: the back key saves and quits, staying on this screen.
  LogCapture log;
  run.Press(Key::Back);
  EXPECT_TRUE(run.host().QuitRequested());
  EXPECT_FALSE(log.Contains("Load screen"));
}

TEST(GameplayKeys, EscapeClosesTheOpenPanelBeforeQuitting) {
  GameplayRun run(0, 1);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  // The hints alert (no hints left), with a plain alert opened over it.
  while (run.Player().GetHints() > 0) run.Player().RemoveHint();
  run.TapCanvas(*c.hintButton);
  run.Seconds(0.5f);
  ASSERT_NE(c.hintsAlert, nullptr);
  HintsAlert* hints = c.hintsAlert;
  run.overlays().ShowAlert("message", "ok");
  run.Seconds(0.5f);
  AlertCanvas* alert = nullptr;
  for (const auto& child : run.overlays().PanelParent().Children())
    if (auto* a = dynamic_cast<AlertCanvas*>(child.get()); a && !a->IsDestroyed()) alert = a;
  ASSERT_NE(alert, nullptr);

  run.Press(Key::Back);  // the newest panel first
  EXPECT_TRUE(alert->IsHiding());
  EXPECT_FALSE(hints->IsHiding());
  run.Press(Key::Back);
  EXPECT_TRUE(hints->IsHiding());
  EXPECT_FALSE(run.host().QuitRequested());
  run.Seconds(0.6f);
  EXPECT_EQ(c.hintsAlert, nullptr);
  run.Press(Key::Back);
  EXPECT_TRUE(run.host().QuitRequested());
}

TEST(GameplayKeys, AnAlertWhoseButtonsBothActWaitsForATap) {
  GameplayRun run(0, 1);
  ASSERT_TRUE(run.WaitPlaying());
  int left = 0, right = 0;
  run.overlays().ShowAlert(
      "title", "message", "left", "right", [&left] { ++left; }, [&right] { ++right; });
  run.Seconds(0.5f);
  run.Press(Key::Back);
  EXPECT_EQ(left + right, 0) << "no answer is given for the player";
  EXPECT_FALSE(run.host().QuitRequested());
}

TEST(GameplayKeys, BackspacePressesTheScreensBackButton) {
  GameplayRun run(0, 3);
  ASSERT_TRUE(run.WaitPlaying());
  LogCapture log;
  // Covered by an alert, the back button is out of reach, as it is for a tap.
  run.overlays().ShowAlert("message", "ok");
  run.Seconds(0.5f);
  run.Press(Key::Backspace);
  EXPECT_TRUE(run.Input().IsTouchEnabled());
  run.Press(Key::Back);
  run.Seconds(0.6f);

  run.Press(Key::Backspace);
  EXPECT_FALSE(run.Input().IsTouchEnabled()) << "the level is being left";
  run.Seconds(0.6f);
  EXPECT_TRUE(log.Contains("Load screen: WorldScene"));
  EXPECT_FALSE(run.host().QuitRequested());
}

}  // namespace
}  // namespace zk
