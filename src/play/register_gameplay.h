// Entry points of the play screen for the start of the program: the screen's factory and
// the --autoplay bot.
#pragma once

#include "play/gameplay_screen.h"

namespace zk {

class Host;
class ScreenManager;
struct HostOptions;
struct ScreenServices;

// Registers "GameplayScene" with the screen manager; each play screen is handed `services`
// and, when given, shows the way to the level editor that `editorEntry` adds.
void RegisterGameplayScreen(ScreenManager& screens, const ScreenServices& services,
                            GameplayScreen::AddButton editorEntry = {});

// The bot's orders from the command line (--autoplay N, --autoplay-keys).
struct AutoplayOptions {
  int levels = 0;  // 0 = no bot
  bool byKeys = false;
};

// With `bot.levels` > 0: adds the bot to the host's tree, and, when the run is headless with
// no --frames or --seconds of its own (in `run`), lifts the frame limit so the bot decides
// when the run ends (`frames` and `seconds` are the limits the run will use). Does nothing
// without levels to play. Call after the start-up screen was asked for.
void InstallAutoplay(Host& host, const AutoplayOptions& bot, const HostOptions& run, int& frames,
                     double& seconds, const ScreenServices& services);

// The bot gave up on a level it could not solve in time: the run ends with a non-zero
// status.
bool AutoplayGaveUp();

}  // namespace zk
