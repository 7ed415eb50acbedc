// Entry points for the start of the program: the factories of the screens where the mascot
// talks (the tutorial and the level complete screen).
#pragma once

namespace zk {

class ScreenManager;
struct ScreenServices;

// Registers "TutorialScene" and "LevelCompleteScene" with the screen manager; each is handed
// `services` when built.
void RegisterTutorialScreens(ScreenManager& screens, const ScreenServices& services);

}  // namespace zk
