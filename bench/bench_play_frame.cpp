// One whole frame of the boss level's play screen at 1080 x 1920 while a piece is dragged over
// an 8 x 8 board: input, update, routines, tweens, the draw pass with its tessellation and the
// headless present. Goal: under 1 ms of CPU per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/startup_scene.h"
#include "board/attack_box_ui.h"
#include "board/player_attack_controller.h"
#include "editor/editor_entry.h"
#include "flow/scene_info.h"
#include "flow/session.h"
#include "platform/core/log.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/render_pass.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/input/gestures.h"
#include "platform/scene/scene_tree.h"
#include "platform/services/remote_config.h"
#include "platform/storage/files.h"
#include "play/gameplay_controller.h"
#include "play/gameplay_screen.h"
#include "play/register_gameplay.h"
#include "services/screen_services.h"

namespace {

// Boots the game headless at 1080 x 1920 on a full 8 x 8 board and starts dragging piece 0;
// `run(host, controller, a, b)` then measures frames with the finger between a and b.
template <class Run>
void WithDrag(benchmark::State& state, Run run) {
  std::random_device rd;
  const auto data = std::filesystem::temp_directory_path() /
                    ("zirka_bench_play_" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(data);
  zk::DataFolder::SetCommandLineDir(data.string());
  zk::AssetFolder::SetCommandLineDir(ZIRKA_SOURCE_ASSETS);
  zk::RemoteConfig::Shared().Clear();
  zk::SetLogSink(std::filesystem::path(data / "log.txt").string());
  // World 5, level 150: the boss level, a full 8 x 8 board with the boss on the scene.
  zk::Session session;
  session.openRequest = {static_cast<int>(zk::SceneType::Gameplay), 5, 150};
  zk::ScreenServices services;
  services.session = &session;
  {
    zk::Host host(std::make_unique<zk::HeadlessBackend>(1080, 1920));
    zk::StartupScene::Register(host.Screens(), services);
    zk::RegisterGameplayScreen(host.Screens(), services, zk::PlayScreenEditorEntry(services));
    host.Screens().LoadAdditive(zk::StartupScene::Name);
    for (int i = 0; i < 1200 && !(zk::GameplayScreen::Find(host.Screens()) &&
                                  zk::GameplayScreen::Find(host.Screens())->IsPlaying());
         ++i)
      host.StepFrames(1);
    host.StepFrames(90);
    zk::GameplayController* c = zk::GameplayScreen::Find(host.Screens());
    if (!c || !c->IsPlaying()) {
      state.SkipWithError("the play screen did not start");
      return;
    }
    // Piece 0 in the finger, moving to and fro over the board.
    const zk::Viewport vp = host.GetViewport();
    zk::Vec2 slot =
        zk::CanvasLocalToScreen(*c->attackController->AttackBoxes()[0], vp).Apply({0, 0});
    host.InjectPointerDown(slot);
    host.StepFrames(1);
    host.InjectPointerMove(slot + zk::Vec2(0, -zk::GestureRecognizer::kDragThreshold * 3));
    host.StepFrames(1);
    zk::Camera* cam = c->camera;
    zk::Vec2 a = cam->WorldToScreen({-1.2f, -1.8f, 0}, vp),
             b = cam->WorldToScreen({1.2f, 0.6f, 0}, vp);
    run(host, *c, a, b);
    state.counters["dragging"] = c->attackController->currentPieceBlock ? 1 : 0;
  }
  zk::DataFolder::SetCommandLineDir("");
  zk::AssetFolder::SetCommandLineDir("");
  zk::SetLogSink("");
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
// Position of the finger in frame `frame`: to and fro between a and b over two seconds.
zk::Vec2 FingerAt(int frame, zk::Vec2 a, zk::Vec2 b) {
  float t = static_cast<float>(frame % 120) / 120.f;
  float k = t < 0.5f ? t * 2 : 2 - t * 2;
  return a + (b - a) * k;
}

// The host's whole frame: input and gestures, update, routines, tweens, physics, the draw
// pass and the headless present.
void BM_PlayFrameDuringDrag(benchmark::State& state) {
  WithDrag(state, [&state](zk::Host& host, zk::GameplayController&, zk::Vec2 a, zk::Vec2 b) {
    int frame = 0;
    for (auto _ : state) {
      host.InjectPointerMove(FingerAt(frame++, a, b));
      host.RunFrame();
    }
    state.counters["triangles"] = static_cast<double>(host.LastDrawList().TriangleCount());
  });
}
BENCHMARK(BM_PlayFrameDuringDrag)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Update plus tessellation only: the drag move the gesture would deliver, the scene tree's
// frame phases and the draw pass into a draw list.
void BM_PlayUpdateAndTessellate(benchmark::State& state) {
  WithDrag(state, [&state](zk::Host& host, zk::GameplayController& c, zk::Vec2 a, zk::Vec2 b) {
    zk::RenderPass pass;
    zk::DrawList list;
    const zk::Viewport vp = host.GetViewport();
    int frame = 0;
    for (auto _ : state) {
      c.attackController->HandleDragMove(FingerAt(frame++, a, b));
      host.Tree().Step(1.f / 60.f);
      pass.Build(host.Tree().Root(), zk::Camera::Main(), vp, list, host.Textures());
      benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
  });
}
BENCHMARK(BM_PlayUpdateAndTessellate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
