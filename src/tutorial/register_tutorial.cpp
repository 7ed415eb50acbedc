// Factory registration of the tutorial screen.
#include "tutorial/register_tutorial.h"

#include "platform/scene/screens.h"
#include "tutorial/tutorial_gameplay_controller.h"
#include "tutorial/tutorial_screen.h"

namespace zk {

// The factory keeps `services` by reference, so that object must stay alive for as long as the
// screen manager can build the tutorial.
void RegisterTutorialScreen(ScreenManager& screens, const ScreenServices& services) {
  screens.Register(TutorialGameplayController::SceneName,
                   [&services] { return TutorialScreen::Build(services); });
}

}  // namespace zk
