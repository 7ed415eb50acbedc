// The menu screens' factories.
#include "screens/register_screens.h"

#include "platform/scene/screens.h"
#include "screens/daily_controller.h"
#include "screens/map_controller.h"
#include "screens/menu_controller.h"
#include "screens/world_controller.h"

namespace zk {

// Gives the screen manager a factory per menu screen under its scene name, so a screen is built
// when its factory is called and not here. The factories capture `services` by reference, so it
// must outlive them.
void RegisterMenuScreens(ScreenManager& screens, const ScreenServices& services) {
  screens.Register(MenuController::SceneName, [&services] { return MenuScreen::Build(services); });
  screens.Register(WorldController::SceneName,
                   [&services] { return WorldScreen::Build(services); });
  screens.Register(DailyController::SceneName,
                   [&services] { return DailyScreen::Build(services); });
  screens.Register(MapController::SceneName, [&services] { return MapScreen::Build(services); });
}

}  // namespace zk
