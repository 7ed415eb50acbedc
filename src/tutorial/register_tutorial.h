// Entry points for the start of the program: the factories of the screens where the mascot
// talks (the tutorial and the level complete screen).
#pragma once

namespace zk {

class ScreenManager;

// Registers "TutorialScene" and "LevelCompleteScene" with the screen manager.
void RegisterTutorialScreens(ScreenManager& screens);

}  // namespace zk
