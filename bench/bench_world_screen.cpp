// The World screen at 1080 x 1920: one frame while its list of 25 rows scrolls (update plus
// tessellation, goal under 1 ms of CPU) and the time to build the screen with its rows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/startup_scene.h"
#include "editor/editor_entry.h"
#include "flow/scene_info.h"
#include "flow/session.h"
#include "platform/core/log.h"
#include "platform/draw/camera.h"
#include "platform/draw/render_pass.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/scene/scene_tree.h"
#include "platform/services/remote_config.h"
#include "platform/storage/files.h"
#include "platform/ui/scroll_view.h"
#include "play/register_gameplay.h"
#include "progress/player_info_controller.h"
#include "screens/register_screens.h"
#include "screens/world_controller.h"
#include "services/screen_services.h"

namespace {

// Boots the game headless on world 0's World screen with 100 of its 200 levels solved, then
// hands the host and the screen's controller to `run`.
template <class Run>
void OnWorldScreen(benchmark::State& state, Run run) {
  std::random_device rd;
  const auto data = std::filesystem::temp_directory_path() /
                    ("zirka_bench_world_" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(data);
  zk::DataFolder::SetCommandLineDir(data.string());
  zk::AssetFolder::SetCommandLineDir(ZIRKA_SOURCE_ASSETS);
  zk::RemoteConfig::Shared().Clear();
  zk::SetLogSink(std::filesystem::path(data / "log.txt").string());
  zk::Session session;
  session.openRequest = {static_cast<int>(zk::SceneType::World), 0, -1};
  zk::ScreenServices services;
  services.session = &session;
  {
    zk::Host host(std::make_unique<zk::HeadlessBackend>(1080, 1920));
    zk::StartupScene::Register(host.Screens(), services);
    zk::RegisterGameplayScreen(host.Screens(), services, zk::PlayScreenEditorEntry(services));
    zk::RegisterMenuScreens(host.Screens(), services);
    host.Screens().LoadAdditive(zk::StartupScene::Name);
    auto controller = [&host]() -> zk::WorldController* {
      zk::Node* root = host.Screens().ScreenRoot(zk::WorldController::SceneName);
      return root ? zk::WorldScreen::ControllerOf(*root) : nullptr;
    };
    for (int i = 0; i < 1200 && !(controller() && controller()->HasStarted()); ++i) {
      if (auto* p = zk::PlayerInfoController::Controller; p && p->isReady && p->GetLevel(0) == 0)
        p->SaveLevel(0, 99);
      host.StepFrames(1);
    }
    host.StepFrames(90);
    zk::WorldController* c = controller();
    if (!c || !c->scrollRect) {
      state.SkipWithError("the World screen did not start");
    } else {
      run(host, *c);
    }
  }
  zk::DataFolder::SetCommandLineDir("");
  zk::AssetFolder::SetCommandLineDir("");
  zk::SetLogSink("");
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

// The list swept from top to bottom and back over twelve seconds: the scene tree's frame
// phases (the list hides the rows out of sight) and the draw pass into a draw list.
void BM_WorldScrollUpdateAndTessellate(benchmark::State& state) {
  OnWorldScreen(state, [&state](zk::Host& host, zk::WorldController& c) {
    zk::RenderPass pass;
    zk::DrawList list;
    const zk::Viewport vp = host.GetViewport();
    const float range = c.scrollRect->MaxOffset();
    int frame = 0;
    for (auto _ : state) {
      float t = static_cast<float>(frame++ % 720) / 720.f;
      float k = t < 0.5f ? t * 2 : 2 - t * 2;
      c.scrollRect->ScrollTo(range * k, false);
      host.Tree().Step(1.f / 60.f);
      pass.Build(host.Tree().Root(), zk::Camera::Main(), vp, list, host.Textures());
      benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["rows"] = static_cast<double>(c._levelsRows.size());
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
  });
}
BENCHMARK(BM_WorldScrollUpdateAndTessellate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The screen built from its factory and started (25 rows of eight cells from the progress,
// the snap), then dropped again outside the timing.
void BM_WorldScreenBuild(benchmark::State& state) {
  OnWorldScreen(state, [&state](zk::Host& host, zk::WorldController& shown) {
    size_t rows = 0;
    for (auto _ : state) {
      zk::Node* root = host.Tree().Root().Attach(zk::WorldScreen::Build(shown.Services()));
      host.Tree().Step(1.f / 60.f);
      state.PauseTiming();
      rows = zk::WorldScreen::ControllerOf(*root)->_levelsRows.size();
      root->Destroy();
      host.Tree().Step(1.f / 60.f);
      state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
  });
}
BENCHMARK(BM_WorldScreenBuild)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
