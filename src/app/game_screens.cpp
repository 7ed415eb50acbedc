// Registration of the start-up screen and the content screens.
#include "app/game_screens.h"

#include "app/startup_scene.h"
#include "editor/editor_entry.h"
#include "editor/editor_screen.h"
#include "play/register_gameplay.h"
#include "screens/level_complete_screen.h"
#include "screens/register_screens.h"
#include "screens/settings_controller.h"
#include "tutorial/register_tutorial.h"

namespace zk {

// Gives the host's screen manager one factory per screen, the start-up screen first, because
// building that one fills the `services` the other screens are handed. The same `services` object
// goes to each call, so the screens end up sharing one set.
void RegisterGameScreens(ScreenManager& screens, ScreenServices& services) {
  StartupScene::Register(screens, services);
  RegisterGameplayScreen(screens, services, PlayScreenEditorEntry(services));
  RegisterMenuScreens(screens, services);
  RegisterEditorScreen(screens, services);
  RegisterTutorialScreen(screens, services);
  RegisterLevelCompleteScreen(screens, services);
  RegisterSettingsScreen(screens, services);
}

}  // namespace zk
