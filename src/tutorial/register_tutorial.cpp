// Factory registration of the tutorial and level complete screens.
#include "tutorial/register_tutorial.h"

#include "platform/scene/screens.h"
#include "screens/level_complete_controller.h"
#include "screens/level_complete_screen.h"
#include "tutorial/tutorial_gameplay_controller.h"
#include "tutorial/tutorial_screen.h"

namespace zk {

void RegisterTutorialScreens(ScreenManager& screens, const ScreenServices& services) {
  screens.Register(TutorialGameplayController::SceneName,
                   [&services] { return TutorialScreen::Build(services); });
  screens.Register(LevelCompleteController::SceneName,
                   [&services] { return LevelCompleteScreen::Build(services); });
}

}  // namespace zk
