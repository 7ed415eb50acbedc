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

void RegisterGameplayScreen(ScreenManager& screens, const ScreenServices& services,
                            GameplayScreen::AddButton editorEntry) {
  screens.Register(GameplayController::SceneName, [&services, entry = std::move(editorEntry)] {
    return GameplayScreen::Build(services, entry);
  });
}

void InstallAutoplay(Host& host, const Options& options, int& frames, double& seconds,
                     const ScreenServices& services) {
  if (options.autoplay <= 0) return;
  auto* bot = host.Tree().Root().AddChild<Autoplay>();
  bot->services = &services;
  bot->levelsToPlay = options.autoplay;
  bot->byKeys = options.autoplayKeys;
  if (options.frames == 0 && options.seconds == 0) {
    frames = 0;
    seconds = 0;
  }
}

bool AutoplayGaveUp() {
  return Autoplay::gaveUp;
}

}  // namespace zk
