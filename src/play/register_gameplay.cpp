// The play screen's factory registration and the autoplay hook.
#include "play/register_gameplay.h"

#include <utility>

#include "platform/host/command_line.h"
#include "platform/host/host.h"
#include "platform/scene/screens.h"
#include "play/autoplay.h"
#include "play/gameplay_controller.h"
#include "play/gameplay_screen.h"

namespace zk {

// Connects the play screen and the autoplay bot to the start of the program. The screen manager
// gets a factory that builds the screen whenever it is called; it holds `services` by reference,
// so they must outlive it, but owns its copy of the editor entry.
void RegisterGameplayScreen(ScreenManager& screens, const ScreenServices& services,
                            GameplayScreen::AddButton editorEntry) {
  screens.Register(GameplayController::SceneName, [&services, entry = std::move(editorEntry)] {
    return GameplayScreen::Build(services, entry);
  });
}

void InstallAutoplay(Host& host, const AutoplayOptions& orders, const HostOptions& run, int& frames,
                     double& seconds, const ScreenServices& services) {
  if (orders.levels <= 0) return;
  auto* bot = host.Tree().Root().AddChild<Autoplay>();
  // The bot keeps a bare pointer, so the services must live as long as it does.
  bot->services = &services;
  bot->levelsToPlay = orders.levels;
  bot->byKeys = orders.byKeys;
  if (run.frames == 0 && run.seconds == 0) {
    frames = 0;
    seconds = 0;
  }
}

bool AutoplayGaveUp() {
  return Autoplay::gaveUp;
}

}  // namespace zk
