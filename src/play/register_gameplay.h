// Entry points of the play screen for the start of the program: the screen's factory and
// the --autoplay bot.
#pragma once

namespace zk {

class Host;
class ScreenManager;
struct Options;

// Registers "GameplayScene" with the screen manager.
void RegisterGameplayScreen(ScreenManager& screens);

// With --autoplay N (options.autoplay > 0): adds the bot to the host's tree, and, when the
// run is headless with no --frames or --seconds of its own, lifts the frame limit so the bot
// decides when the run ends (`frames` and `seconds` are the limits the run will use). Does
// nothing without --autoplay. Call after the start-up screen was asked for.
void InstallAutoplay(Host& host, const Options& options, int& frames, double& seconds);

// The bot gave up on a level it could not solve in time: the run ends with a non-zero
// status.
bool AutoplayGaveUp();

}  // namespace zk
