// Test helper: the whole game booted headless on one of the menu screens, with the player's
// progress seeded beforehand, and taps and drags made through injected pointer events.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_boot.h"
#include "app/scene_controller.h"
#include "editor/editor_entry.h"
#include "flow/scene_info.h"
#include "platform/core/log.h"
#include "platform/draw/canvas.h"
#include "platform/input/gestures.h"
#include "platform/services/device.h"
#include "play/gameplay_controller.h"
#include "play/register_gameplay.h"
#include "progress/player_info_controller.h"
#include "screens/register_screens.h"
#include "services/alert_canvas.h"
#include "services/overlays.h"
#include "services/transition_screen.h"

namespace zk::testing {

class MenuRun {
 public:
  using Seed = std::function<void(PlayerInfoController&)>;

  // Opens `scene` (with the world and level to set, -1 = keep) after `seed` has written the
  // player's progress into a fresh data folder; `date` fixes the local date and time.
  explicit MenuRun(SceneType scene, int world = -1, int level = -1, const Seed& seed = {},
                   const std::string& date = {}) {
    if (!date.empty()) Device::Shared().SetDateOverride(date);
    if (seed) SeedProgress(data.path, seed);
    boot = std::make_unique<GameBoot>(data.path, 540, 960, std::filesystem::path{},
                                      Session::OpenRequest{static_cast<int>(scene), world, level});
    RegisterGameplayScreen(boot->host->Screens(), boot->services,
                           PlayScreenEditorEntry(boot->services));
    RegisterMenuScreens(boot->host->Screens(), boot->services);
  }
  ~MenuRun() {
    boot.reset();
    Device::Shared().ClearDateOverride();
  }

  // Boots on the data folder, lets `seed` change the record and saves it.
  static void SeedProgress(const std::filesystem::path& dir, const Seed& seed) {
    GameBoot first(dir, 540, 960, {}, {static_cast<int>(SceneType::Editor), -1, -1});
    for (int i = 0; i < 300 && !(PlayerInfoController::Controller &&
                                 PlayerInfoController::Controller->isReady);
         ++i)
      first.Step(1);
    PlayerInfoController& p = *PlayerInfoController::Controller;
    if (!p.HasSaveData()) p.InitSaveData();
    p.RemoveFirstTime();
    seed(p);
    p.SaveGame();
    first.Step(2);
  }

  Host& host() { return *boot->host; }
  Session& session() { return boot->session; }
  Overlays& overlays() { return boot->overlays(); }
  ScreenServices& services() { return boot->services; }
  void Step(int frames = 1) { boot->Step(frames); }
  void Seconds(float s) { Step(static_cast<int>(s * 60 + 0.5f)); }
  Viewport View() { return host().GetViewport(); }

  const std::string& Current() const { return SceneController::Controller->lastScene(); }
  Node* Screen(const std::string& name) { return host().Screens().ScreenRoot(name); }
  // Steps until `pred` holds (false after `maxFrames`).
  bool WaitFor(const std::function<bool()>& pred, int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Step(1);
    }
    return pred();
  }
  // Steps until `name` is the current screen, its circle has opened and input is back.
  bool WaitForScreen(const std::string& name, int maxFrames = 900) {
    return WaitFor(
        [&] {
          auto* sc = SceneController::Controller;
          if (!sc || sc->scenesStuck.empty() || sc->lastScene() != name || !Screen(name))
            return false;
          const TransitionScreen* transition = overlays().transitionScreen;
          return transition && !transition->IsMoving() && host().Events().IsEnabled();
        },
        maxFrames);
  }

  Vec2 At(const Node& node) { return CanvasLocalToScreen(node, View()).Apply({0, 0}); }
  void Tap(Vec2 p) {
    host().InjectPointerDown(p);
    Step(1);
    host().InjectPointerUp(p);
    Step(1);
  }
  void Tap(const Node& node) { Tap(At(node)); }
  // A drag from a to b in `steps` frames, released at b.
  void Drag(Vec2 a, Vec2 b, int steps = 12) {
    host().InjectPointerDown(a);
    Step(1);
    for (int i = 1; i <= steps; ++i) {
      host().InjectPointerMove(a + (b - a) * (static_cast<float>(i) / steps));
      Step(1);
    }
    host().InjectPointerUp(b);
    Step(1);
  }

  std::vector<AlertCanvas*> Alerts() {
    std::vector<AlertCanvas*> out;
    for (const auto& child : overlays().PanelParent().Children()) {
      if (auto* a = dynamic_cast<AlertCanvas*>(child.get()); a && !a->IsDestroyed())
        out.push_back(a);
    }
    return out;
  }
  // The "Load screen: ..." lines of a capture, in order.
  static std::vector<std::string> Loads(const LogCapture& log) {
    std::vector<std::string> out;
    for (const std::string& line : log.Lines()) {
      if (line.rfind("Load screen: ", 0) == 0) out.push_back(line.substr(13));
    }
    return out;
  }

  TempDir data;
  std::unique_ptr<GameBoot> boot;
};

}  // namespace zk::testing
