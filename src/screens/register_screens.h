// Registers the menu screens ("MenuScene", "WorldScene", "MapScene", "DailyScene").
#pragma once

namespace zk {

class ScreenManager;
struct ScreenServices;

// Each screen is handed `services` when it is built.
void RegisterMenuScreens(ScreenManager& screens, const ScreenServices& services);

}  // namespace zk
