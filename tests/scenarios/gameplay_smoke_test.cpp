// The play screen booted on a level: setup timeline, and pictures of its stages.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gameplay_fixture.h"
#include "platform/log.h"

namespace zk {
namespace {

using testing::GameplayRun;

TEST(GameplaySmoke, ScreenshotsOfALevel) {
  const char* dir = std::getenv("ZIRKA_SHOTS");
  GameplayRun run(0, 1);
  ASSERT_TRUE(run.WaitPlaying());
  run.Step(30);
  if (dir) run.Screenshot(std::string(dir) + "/level_start.png");
  run.DragHold(run.SlotScreen(0), run.FingerFor(0, run.HintOrigin(0)));
  run.Step(1);
  if (dir) run.Screenshot(std::string(dir) + "/mid_drag.png");
  run.Up(run.FingerFor(0, run.HintOrigin(0)));
}

}  // namespace
}  // namespace zk
