// The start-up screen ("StartupScene"): builds the persistent objects of the run and maps the
// window's life (focus, close) to the player record's pause and quit steps.
#pragma once

#include <memory>
#include <string>

#include "platform/core/event.h"
#include "platform/scene/node.h"

namespace zk {

class Host;
class ScreenManager;
struct ScreenServices;

struct StartupScene {
  static constexpr const char* Name = "StartupScene";

  // Registers the start-up screen's factory with `screens`; it fills in `services`, which
  // must outlive the screens.
  static void Register(ScreenManager& screens, ScreenServices& services);
  // Builds the screen's tree: main camera, game controller (with the start-up configuration),
  // overlays, localization table, player record, world catalogue, daily calendar, music and
  // haptics managers, scene controller, circle transition and the app-life bridge, and hands
  // the camera, the overlays, the palette, the values and the scene navigation to
  // `services`. A configuration that does not load stops the start-up with its message on
  // screen.
  static std::unique_ptr<Node> Build(ScreenServices& services);
};

// Forwards the host's pause, resume and quit to the player record (play time, save).
class AppLifecycle : public Node {
 public:
  explicit AppLifecycle(std::string name = "AppLifecycle") : Node(std::move(name)) {}
  void Awake() override;
  void OnDestroy() override;

  void HandlePause(bool paused);
  void HandleQuit();

 private:
  Host* _host = nullptr;
  Subscription _pause, _quit;
};

}  // namespace zk
