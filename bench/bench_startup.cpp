// Start-up: reading the whole level catalogue (six worlds, the test world, seven challenge
// days) as the game does at launch. Goal: under 10 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "level/level_file.h"

namespace {

const std::filesystem::path kAssets = ZIRKA_SOURCE_ASSETS;

std::vector<std::filesystem::path> CatalogueFiles() {
  std::vector<std::filesystem::path> files;
  for (int n = 0; n < 6; ++n) files.push_back(kAssets / ("world_" + std::to_string(n) + ".json"));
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
  const auto files = CatalogueFiles();
  size_t levels = 0;
  for (auto _ : state) benchmark::DoNotOptimize(levels = ReadCatalogue(files));
  state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_ReadCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const auto files = CatalogueFiles();
  std::vector<double> ms;
  size_t levels = 0;
  for (int i = 0; i < 21; ++i) {
    // CPU time: on a busy machine the wall clock also counts other programs' turns.
    const std::clock_t t0 = std::clock();
    levels = ReadCatalogue(files);
    ms.push_back(1e3 * static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC);
  }
  std::sort(ms.begin(), ms.end());
  std::printf(
      "goal: the whole catalogue (%zu files, %zu levels) read in %.2f ms of CPU, median of 21 "
      "(< 10): %s\n",
      files.size(), levels, ms[10], ms[10] < 10 ? "ok" : "MISSED");
  return ms[10] < 10 ? 0 : 1;
}
