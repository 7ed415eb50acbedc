// Whole-game runs that resize the window on every screen: after a resize each screen lays
// itself out as if it had opened at the new size (buttons on screen, the same places).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/game_boot.h"
#include "app/scene_controller.h"
#include "editor/editor_entry.h"
#include "editor/editor_screen.h"
#include "flow/scene_info.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/raster.h"
#include "play/register_gameplay.h"
#include "progress/player_info_controller.h"
#include "screens/level_complete_screen.h"
#include "screens/register_screens.h"
#include "screens/settings_controller.h"
#include "services/transition_screen.h"
#include "support/menu_run.h"
#include "tutorial/register_tutorial.h"

namespace zk {
namespace {

struct Size {
  int w, h;
};

// The game booted headless on one screen at a size.
struct ScreenRun {
  testing::TempDir data;
  std::unique_ptr<testing::GameBoot> boot;
  ScreenRun(SceneType scene, int world, int level, Size size, bool seeded) {
    if (seeded) {
      testing::MenuRun::SeedProgress(data.path, [](PlayerInfoController& p) {
        p.SaveLevel(0, 12);
        p.SaveLevel(1, 4);
      });
    }
    boot = std::make_unique<testing::GameBoot>(
        data.path, size.w, size.h, std::filesystem::path{},
        Session::OpenRequest{static_cast<int>(scene), world, level});
    ScreenServices& services = boot->services;
    RegisterGameplayScreen(boot->host->Screens(), services, PlayScreenEditorEntry(services));
    RegisterMenuScreens(boot->host->Screens(), services);
    RegisterEditorScreen(boot->host->Screens(), services);
    RegisterTutorialScreen(boot->host->Screens(), services);
    RegisterLevelCompleteScreen(boot->host->Screens(), services);
    RegisterSettingsScreen(boot->host->Screens(), services);
  }
  Host& host() { return *boot->host; }
  void Seconds(float s) { boot->Step(static_cast<int>(s * 60)); }
};

// Window-pixel centres of the active buttons on the interface, by their path of names.
std::map<std::string, Vec2> Buttons(Host& host) {
  std::map<std::string, Vec2> out;
  std::function<void(const Node&, const std::string&)> walk = [&](const Node& n,
                                                                  const std::string& path) {
    if (!n.ActiveInHierarchy() || n.IsDestroyed()) return;
    const std::string here = path + "/" + n.Name();
    if (auto* b = dynamic_cast<const Button*>(&n); b && n.EffectiveSpace() == Space::Canvas) {
      std::string key = here;
      for (int i = 2; out.count(key); ++i) key = here + "#" + std::to_string(i);
      out[key] = CanvasLocalToScreen(n, host.GetViewport()).Apply({0, 0});
    }
    for (const auto& c : n.Children()) walk(*c, here);
  };
  walk(host.Tree().Root(), "");
  return out;
}

void Keep(Host& host, const std::string& name) {
  const char* dir = std::getenv("ZIRKA_SHOTS_DIR");
  if (!dir) return;
  auto* b = dynamic_cast<HeadlessBackend*>(&host.GetBackend());
  Image s = b ? b->RenderLastFrame() : Image();
  if (s) SavePng(s, std::string(dir) + "/" + name + ".png");
}

struct Case {
  const char* name;
  SceneType scene;
  int world, level;
  bool seeded;
};

const Case kScreens[] = {
    {"menu", SceneType::Menu, -1, -1, true},
    {"world", SceneType::World, 0, -1, true},
    {"map", SceneType::Map, -1, -1, true},
    {"daily", SceneType::Daily, -1, -1, true},
    {"play", SceneType::Gameplay, 1, 3, true},
    {"boss", SceneType::Gameplay, 5, 150, true},
    {"tutorial", SceneType::Tutorial, 0, 0, false},
    {"complete", SceneType::LevelComplete, 0, 40, true},
    {"settings", SceneType::Settings, -1, -1, true},
    {"editor", SceneType::Editor, -1, -1, true},
};

const Size kSizes[] = {{400, 900}, {800, 700}, {1000, 1000}, {540, 960}};

struct Layout {
  std::map<std::string, Vec2> buttons;
  std::set<std::string> inside;  // the buttons on the screen
  float cameraSize = 0;
};

Layout Take(Host& host) {
  Layout l;
  l.buttons = Buttons(host);
  for (const auto& [path, at] : l.buttons)
    if (host.GetViewport().InsideScreen(at)) l.inside.insert(path);
  if (Camera* cam = Camera::Main()) l.cameraSize = cam->orthographicSize;
  return l;
}

std::string SizeName(Size s) {
  return std::to_string(s.w) + "x" + std::to_string(s.h);
}

// Opened at one size and resized: every button lands where a run opened at the new size has
// it, and on the screen; the world camera shows as much as it would there.
class ResizeLayout : public ::testing::TestWithParam<Case> {};

TEST_P(ResizeLayout, TheScreenLaysItselfOutAgainAfterEachResize) {
  {
    const Case& c = GetParam();
    std::vector<Layout> want;
    for (Size s : kSizes) {
      ScreenRun fresh(c.scene, c.world, c.level, s, c.seeded);
      fresh.Seconds(5.5f);
      Keep(fresh.host(), std::string("fresh_") + c.name + "_" + SizeName(s));
      want.push_back(Take(fresh.host()));
    }
    ScreenRun resized(c.scene, c.world, c.level, {400, 900}, c.seeded);
    resized.Seconds(4);
    for (size_t i = 0; i < std::size(kSizes); ++i) {
      const Size s = kSizes[i];
      SCOPED_TRACE(std::string(c.name) + " resized to " + SizeName(s));
      resized.boot->backend->Resize(s.w, s.h);
      resized.Seconds(1.5f);
      Keep(resized.host(), std::string("resize_") + c.name + "_" + SizeName(s));
      const Layout got = Take(resized.host());
      const Viewport vp = resized.host().GetViewport();
      int compared = 0;
      for (const auto& [path, at] : want[i].buttons) {
        auto it = got.buttons.find(path);
        if (it == got.buttons.end()) continue;  // a button of a moment (a panel that came and went)
        ++compared;
        EXPECT_NEAR(it->second.x, at.x, 2) << path;
        EXPECT_NEAR(it->second.y, at.y, 2) << path;
        // (a panel waiting below the screen stays there)
        if (want[i].inside.count(path)) {
          EXPECT_TRUE(vp.InsideScreen(it->second)) << path;
        }
      }
      EXPECT_EQ(compared == 0, want[i].buttons.empty());
      EXPECT_FLOAT_EQ(got.cameraSize, want[i].cameraSize);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ResizeLayout, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zk
