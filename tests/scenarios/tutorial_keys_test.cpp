// The tutorial played by keys alone: Enter says the lines on, the cursor lays the pieces while
// the board is handed over, and every line is said, the closing one included.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "board/level_cursor.h"
#include "platform/input/keys.h"
#include "play/gameplay_screen.h"
#include "support/shown_screen.h"
#include "tutorial/tutorial_screen.h"
#include "tutorial_fixture.h"

namespace zk {
namespace {

using testing::PrepareReturningPlayer;
using testing::TutorialRun;

TEST(TutorialKeys, TheWholeTutorialByKeys) {
  testing::TempDir dir;
  PrepareReturningPlayer(dir.path);
  TutorialRun run(static_cast<int>(SceneType::Tutorial), 3, 0, dir.path);
  ASSERT_TRUE(run.Until([&] { return run.C() && run.Panel().isPlayingDialogue; }));
  TutorialGameplayController* c = run.C();
  const int lines = static_cast<int>(run.Panel().dialogue.conversationBlock.size());
  std::set<int> started;
  int solvedAtStep = -1;
  bool playedByKeys = false;
  auto press = [&](int32_t key) {
    run.host().InjectKey(key);
    run.Step(1);
  };
  for (int frame = 0; frame < 60 * 90; ++frame) {
    if (run.CurrentScene() == "GameplayScene") break;
    if (testing::Shown<TutorialScreen>() != c) break;
    if (run.Panel().isPlayingDialogue) started.insert(run.Panel().step);
    if (c->IsPlaying()) {
      // The board is the player's: the next piece of the solution, by keys.
      int next = c->attackController->IsKeyHold()
                     ? c->attackController->currentPieceBlock->GetIndex()
                     : -1;
      for (size_t k = 0; k < c->_level.hints.size(); ++k) {
        if (next >= 0) break;
        if (c->_level.hints[k] >= 0 && c->attackController->IsAttackBoxFull(static_cast<int>(k))) {
          next = static_cast<int>(k);
          break;
        }
      }
      ASSERT_GE(next, 0);
      const BoardPos origin = c->_level.GetOrigin(c->_level.hints[static_cast<size_t>(next)]);
      std::optional<int32_t> key =
          Autoplay::NextKey(*c->cursor, *c->attackController, next, origin);
      ASSERT_TRUE(key.has_value()) << "the cursor takes keys while the board is handed over";
      const bool lays = *key == Key::Return && c->attackController->IsKeyHold();
      press(*key);
      playedByKeys = true;
      if (lays && c->IsSolved()) solvedAtStep = run.Panel().step;
      continue;
    }
    // A line said: Enter goes on, as a tap on the backdrop does.
    if (!run.Panel().isPlayingDialogue && run.Panel().IsContinueShown()) {
      press(Key::Return);
      continue;
    }
    run.Step(1);
  }
  EXPECT_TRUE(playedByKeys);
  EXPECT_GE(solvedAtStep, 0) << "the last piece was laid by Enter";
  EXPECT_EQ(run.CurrentScene(), "GameplayScene") << "the tutorial ended on the world's level 1";
  EXPECT_GE(run.Player().GetLevel(3), 1);
  EXPECT_TRUE(started.count(lines - 1)) << "the closing line was said, not skipped";
}

}  // namespace
}  // namespace zk
