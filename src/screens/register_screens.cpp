// The menu screens' factories.
#include "screens/register_screens.h"

#include "platform/scene/screens.h"
#include "screens/daily_controller.h"
#include "screens/map_controller.h"
#include "screens/menu_controller.h"
#include "screens/world_controller.h"

namespace zk {

// Hands the manager each scene name with the function that builds its tree; no screen is built
// here. screens::IsAvailable asks about these registrations before a scene change goes ahead.
void RegisterMenuScreens(ScreenManager& screens) {
  screens.Register(MenuController::SceneName, &MenuScreen::Build);
  screens.Register(WorldController::SceneName, &WorldScreen::Build);
  screens.Register(DailyController::SceneName, &DailyScreen::Build);
  screens.Register(MapController::SceneName, &MapScreen::Build);
}

}  // namespace zk
