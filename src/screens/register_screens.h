// Registers the menu screens ("MenuScene", "WorldScene", "MapScene", "DailyScene").
#pragma once

namespace zk {

class ScreenManager;

void RegisterMenuScreens(ScreenManager& screens);

}  // namespace zk
