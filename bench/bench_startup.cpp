// Start-up: reading the level catalogue as the launch does (the six worlds; the challenge
// files wait until a challenge is needed), the whole set of level files for comparison, and
// launch to the first frame, headless and warm. Goals: catalogue under 10 ms, first frame
// under 40 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/startup_scene.h"
#include "editor/editor_entry.h"
#include "flow/session.h"
#include "level/level_file.h"
#include "platform/core/log.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/services/remote_config.h"
#include "platform/storage/files.h"
#include "play/register_gameplay.h"
#include "screens/level_complete_screen.h"
#include "services/screen_services.h"
#include "tutorial/register_tutorial.h"

namespace {

const std::filesystem::path kAssets = ZIRKA_SOURCE_ASSETS;

std::vector<std::filesystem::path> LaunchFiles() {
  std::vector<std::filesystem::path> files;
  for (int n = 0; n < 6; ++n) files.push_back(kAssets / ("world_" + std::to_string(n) + ".json"));
  return files;
}

std::vector<std::filesystem::path> AllFiles() {
  std::vector<std::filesystem::path> files = LaunchFiles();
  files.push_back(kAssets / "world_test.json");
  for (int n = 0; n < 7; ++n) files.push_back(kAssets / ("pride_" + std::to_string(n) + ".json"));
  return files;
}

size_t ReadCatalogue(const std::vector<std::filesystem::path>& files) {
  size_t levels = 0;
  for (const auto& f : files) {
    zk::LevelFileResult r = zk::ReadLevelFile(f);
    if (!r.ok) {
      std::fprintf(stderr, "%s\n", r.error.c_str());
      std::exit(2);
    }
    levels += r.levels.size();
  }
  return levels;
}

void BM_ReadCatalogue(benchmark::State& state) {
  const auto files = LaunchFiles();
  size_t levels = 0;
  for (auto _ : state) benchmark::DoNotOptimize(levels = ReadCatalogue(files));
  state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_ReadCatalogue)->Unit(benchmark::kMillisecond);

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// CPU milliseconds of the median of 21 reads.
double MedianRead(const std::vector<std::filesystem::path>& files, size_t& levels) {
  std::vector<double> ms;
  for (int i = 0; i < 21; ++i) {
    // CPU time: on a busy machine the wall clock also counts other programs' turns.
    const double t0 = CpuMs();
    levels = ReadCatalogue(files);
    ms.push_back(CpuMs() - t0);
  }
  std::sort(ms.begin(), ms.end());
  return ms[10];
}

struct Launch {
  double cpu = 0, wall = 0;
};

// From creating the host to the end of its first frame, on a fresh data folder.
Launch LaunchToFirstFrame() {
  std::random_device rd;
  const auto data = std::filesystem::temp_directory_path() /
                    ("zirka_bench_launch_" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(data);
  zk::DataFolder::SetCommandLineDir(data.string());
  zk::AssetFolder::SetCommandLineDir(ZIRKA_SOURCE_ASSETS);
  zk::RemoteConfig::Shared().Clear();
  zk::SetLogSink(std::filesystem::path(data / "log.txt").string());
  Launch out;
  {
    const double c0 = CpuMs();
    const auto w0 = std::chrono::steady_clock::now();
    zk::Session session;
    zk::ScreenServices services;
    services.session = &session;
    zk::Host host(std::make_unique<zk::HeadlessBackend>(1080, 1920));
    zk::StartupScene::Register(host.Screens(), services);
    zk::RegisterGameplayScreen(host.Screens(), services, zk::PlayScreenEditorEntry(services));
    zk::RegisterTutorialScreen(host.Screens(), services);
    zk::RegisterLevelCompleteScreen(host.Screens(), services);
    host.Screens().LoadAdditive(zk::StartupScene::Name);
    host.RunFrame();
    out.cpu = CpuMs() - c0;
    out.wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
  }
  zk::DataFolder::SetCommandLineDir("");
  zk::AssetFolder::SetCommandLineDir("");
  zk::SetLogSink("");
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  size_t allLevels = 0, levels = 0;
  const double all = MedianRead(AllFiles(), allLevels);
  const double launch = MedianRead(LaunchFiles(), levels);
  // Warm: the first launch of the process pays for fonts and the file cache.
  LaunchToFirstFrame();
  std::vector<double> cpu, wall;
  for (int i = 0; i < 11; ++i) {
    Launch l = LaunchToFirstFrame();
    cpu.push_back(l.cpu);
    wall.push_back(l.wall);
  }
  std::sort(cpu.begin(), cpu.end());
  std::sort(wall.begin(), wall.end());
  std::printf("every level file (14 files, %zu levels, challenge days included): %.2f ms of CPU\n",
              allLevels, all);
  std::printf(
      "goal: the catalogue read at launch (6 files, %zu levels) in %.2f ms of CPU, median of 21 "
      "(< 10): %s\n",
      levels, launch, launch < 10 ? "ok" : "MISSED");
  std::printf(
      "goal: launch to the end of the first frame, headless and warm, %.2f ms of CPU (%.2f ms "
      "wall), median of 11 (< 40): %s\n",
      cpu[5], wall[5], cpu[5] < 40 ? "ok" : "MISSED");
  return launch < 10 && cpu[5] < 40 ? 0 : 1;
}
