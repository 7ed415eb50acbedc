// Frame times of a scripted session at 1080 x 1920, headless: start-up and the first screen
// (the tutorial of a first start), the menu, the world screen, the boss level 5:150 with a
// drag, the level-complete (milestone) screen, and back to the world screen and the menu.
// Prints the screens the session went through.
// Every frame's CPU time counts, screen changes and first entries included. Prints the worst
// frame and the 99th percentile last. Goal: no frame over 16.7 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/scene_controller.h"
#include "app/startup_scene.h"
#include "board/attack_box_ui.h"
#include "board/player_attack_controller.h"
#include "editor/editor_entry.h"
#include "flow/scene_info.h"
#include "flow/session.h"
#include "platform/core/log.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/input/gestures.h"
#include "platform/services/remote_config.h"
#include "platform/storage/files.h"
#include "play/gameplay_controller.h"
#include "play/gameplay_screen.h"
#include "play/register_gameplay.h"
#include "screens/level_complete_screen.h"
#include "screens/register_screens.h"
#include "services/screen_services.h"
#include "tutorial/register_tutorial.h"

namespace {

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Timed {
  std::vector<double> ms;
  std::vector<const char*> at;
  double worst = 0, worstWall = 0;
  std::string worstAt;
  size_t worstWallFrame = 0;
  void Frame(zk::Host& host, const char* where) {
    const double t0 = ThreadCpuMs();
    const auto w0 = std::chrono::steady_clock::now();
    host.RunFrame();
    const double t = ThreadCpuMs() - t0;
    // The wall clock also counts waits for a worker (a sound still being built) and, on a
    // busy machine, other programs' turns: shown beside the CPU figure, not judged.
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
    if (wall > worstWall) {
      worstWall = wall;
      worstWallFrame = ms.size();
    }
    ms.push_back(t);
    at.push_back(where);
    if (t > worst) {
      worst = t;
      worstAt = where;
    }
  }
  void Frames(zk::Host& host, int n, const char* where) {
    for (int i = 0; i < n; ++i) Frame(host, where);
  }
};

void Change(zk::SceneType type) {
  if (zk::SceneController* scenes = zk::SceneController::Controller) scenes->LoadScene(type);
}

}  // namespace

int main() {
  std::random_device rd;
  const auto data = std::filesystem::temp_directory_path() /
                    ("zirka_bench_session_" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(data);
  zk::DataFolder::SetCommandLineDir(data.string());
  zk::AssetFolder::SetCommandLineDir(ZIRKA_SOURCE_ASSETS);
  zk::RemoteConfig::Shared().Clear();
  zk::SetLogSink(std::filesystem::path(data / "log.txt").string());
  Timed timed;
  bool played = false;
  zk::Session session;
  zk::ScreenServices services;
  services.session = &session;
  {
    zk::Host host(std::make_unique<zk::HeadlessBackend>(1080, 1920));
    zk::StartupScene::Register(host.Screens(), services);
    zk::RegisterGameplayScreen(host.Screens(), services, zk::PlayScreenEditorEntry(services));
    zk::RegisterTutorialScreen(host.Screens(), services);
    zk::RegisterLevelCompleteScreen(host.Screens(), services);
    zk::RegisterMenuScreens(host.Screens(), services);
    host.Screens().LoadAdditive(zk::StartupScene::Name);
    timed.Frames(host, 180, "start-up and the first screen");
    Change(zk::SceneType::Menu);
    timed.Frames(host, 120, "menu");
    Change(zk::SceneType::World);
    timed.Frames(host, 120, "world screen");
    // The boss level, entered for the first time in this run.
    session.SetWorldIndex(5, 150);
    Change(zk::SceneType::Gameplay);
    for (int i = 0; i < 600 && !(zk::GameplayScreen::Find(host.Screens()) &&
                                 zk::GameplayScreen::Find(host.Screens())->IsPlaying());
         ++i)
      timed.Frame(host, "entering the play screen");
    timed.Frames(host, 60, "play screen");
    if (zk::GameplayController* c = zk::GameplayScreen::Find(host.Screens())) {
      played = true;
      const zk::Viewport vp = host.GetViewport();
      zk::Vec2 slot =
          zk::CanvasLocalToScreen(*c->attackController->AttackBoxes()[0], vp).Apply({0, 0});
      host.InjectPointerDown(slot);
      for (int i = 1; i <= 120; ++i) {
        host.InjectPointerMove(slot + zk::Vec2(static_cast<float>(i % 60) * 6 - 180,
                                               -zk::GestureRecognizer::kDragThreshold * 3 -
                                                   static_cast<float>(i % 40) * 12));
        timed.Frame(host, "drag on the boss level");
      }
      host.InjectPointerUp(slot);
      timed.Frames(host, 60, "drop");
    }
    Change(zk::SceneType::LevelComplete);
    timed.Frames(host, 180, "level-complete screen");
    Change(zk::SceneType::World);
    timed.Frames(host, 120, "back to the world screen");
    Change(zk::SceneType::Menu);
    timed.Frames(host, 120, "back to the menu");
  }
  zk::DataFolder::SetCommandLineDir("");
  zk::AssetFolder::SetCommandLineDir("");
  zk::SetLogSink("");
  {
    std::ifstream log(data / "log.txt");
    std::string line, screens;
    while (std::getline(log, line)) {
      if (line.rfind("Load screen: ", 0) == 0)
        screens += (screens.empty() ? "" : " > ") + line.substr(13);
    }
    std::printf("screens: %s\n", screens.c_str());
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);

  // The slowest frames, where they fell: what to look at when the goal is missed.
  std::vector<size_t> order(timed.ms.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return timed.ms[a] > timed.ms[b]; });
  for (size_t k = 0; k < std::min<size_t>(5, order.size()); ++k) {
    std::printf("slow frame %zu (%s): %.2f ms\n", order[k], timed.at[order[k]], timed.ms[order[k]]);
  }
  // The worst frame of each part of the session, in order (first entries show here).
  std::vector<std::pair<const char*, double>> parts;
  for (size_t i = 0; i < timed.ms.size(); ++i) {
    if (parts.empty() || std::string(parts.back().first) != timed.at[i]) {
      parts.push_back({timed.at[i], 0});
    }
    parts.back().second = std::max(parts.back().second, timed.ms[i]);
  }
  for (const auto& [where, ms] : parts) std::printf("worst in %s: %.2f ms\n", where, ms);
  std::vector<double> sorted = timed.ms;
  std::sort(sorted.begin(), sorted.end());
  const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
  std::printf("session: %zu frames%s, median %.2f ms of CPU\n", sorted.size(),
              played ? "" : " (the play screen did not start)", sorted[sorted.size() / 2]);
  std::printf("worst frame by the wall clock: %.2f ms (frame %zu)\n", timed.worstWall,
              timed.worstWallFrame);
  std::printf("goal: worst frame %.2f ms (%s), 99th percentile %.2f ms (<= 16.7): %s\n",
              timed.worst, timed.worstAt.c_str(), p99, timed.worst <= 16.7 ? "ok" : "MISSED");
  return timed.worst <= 16.7 && played ? 0 : 1;
}
