// The game's screens: every factory registered with the host's screen manager.
#pragma once

namespace zk {

class ScreenManager;
struct ScreenServices;

// Registers the start-up screen (which fills in `services`) and every content screen (each
// handed `services` when it is built). `services` must outlive the screens.
void RegisterGameScreens(ScreenManager& screens, ScreenServices& services);

}  // namespace zk
