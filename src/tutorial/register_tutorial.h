// Entry point for the start of the program: the tutorial screen's factory.
#pragma once

namespace zk {

class ScreenManager;
struct ScreenServices;

// Registers "TutorialScene" with the screen manager; each tutorial is handed `services`.
void RegisterTutorialScreen(ScreenManager& screens, const ScreenServices& services);

}  // namespace zk
