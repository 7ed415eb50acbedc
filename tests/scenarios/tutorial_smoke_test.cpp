// Every world's tutorial and level complete screen run headless for a few seconds at the
// window sizes the game supports (pictures written when ZIRKA_SHOTS names a folder).
#include <gtest/gtest.h>

#include <cstdlib>

#include "play/gameplay_screen.h"
#include "screens/level_complete_controller.h"
#include "screens/level_complete_screen.h"
#include "support/shown_screen.h"
#include "tutorial/tutorial_screen.h"
#include "tutorial_fixture.h"

namespace zk {
namespace {

void Shot(testing::GameBoot& boot, const std::string& name) {
  if (const char* dir = std::getenv("ZIRKA_SHOTS")) {
    EXPECT_TRUE(boot.backend->SaveScreenshot(std::string(dir) + "/" + name + ".png"));
  }
}

TEST(TutorialSmoke, EveryWorldsScreensRunAtEverySize) {
  testing::TempDir data;
  testing::PrepareReturningPlayer(data.path);
  struct Size {
    int w, h;
  };
  // Every world at the default size; one world each at the smallest, a tall and a wide window.
  const Size sizes[] = {{540, 960}, {180, 320}, {540, 1200}, {960, 540}};
  for (int s = 0; s < 4; ++s) {
    const Size size = sizes[s];
    for (int world = s == 0 ? 0 : s; world < (s == 0 ? 6 : s + 1); ++world) {
      SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " world " +
                   std::to_string(world));
      const std::string tag =
          std::to_string(world) + "_" + std::to_string(size.w) + "x" + std::to_string(size.h);
      {
        testing::GameBoot boot(data.path, size.w, size.h, {},
                               {static_cast<int>(SceneType::Tutorial), world, 0});
        RegisterTutorialScreen(boot.host->Screens(), boot.services);
        RegisterLevelCompleteScreen(boot.host->Screens(), boot.services);
        boot.Step(150);
        ASSERT_NE(testing::Shown<TutorialScreen>(), nullptr);
        EXPECT_TRUE(testing::Shown<TutorialScreen>()->tutorialPanel->isPlayingDialogue ||
                    testing::Shown<TutorialScreen>()->tutorialPanel->step > 0);
        Shot(boot, "tutorial_" + tag);
      }
      {
        testing::GameBoot boot(data.path, size.w, size.h, {},
                               {static_cast<int>(SceneType::LevelComplete), world, 80});
        RegisterTutorialScreen(boot.host->Screens(), boot.services);
        RegisterLevelCompleteScreen(boot.host->Screens(), boot.services);
        boot.Step(150);
        ASSERT_NE(testing::Shown<LevelCompleteScreen>(), nullptr);
        EXPECT_TRUE(testing::Shown<LevelCompleteScreen>()->HasStruck());
        Shot(boot, "level_complete_" + tag);
      }
    }
  }
}

}  // namespace
}  // namespace zk
