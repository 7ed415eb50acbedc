// Building the two songs and the sound effects: what the first screen waits for.
#include <benchmark/benchmark.h>

#include "services/game_sounds.h"
#include "services/songs.h"

namespace {

void BM_RenderMainSong(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zk::Songs::RenderMain());
}
BENCHMARK(BM_RenderMainSong)->Unit(benchmark::kMillisecond);

void BM_RenderGameplaySong(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zk::Songs::RenderGameplay());
}
BENCHMARK(BM_RenderGameplaySong)->Unit(benchmark::kMillisecond);

// Every effect once (they are cached after the first call, so this times the first build).
void BM_FirstSoundEffects(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(zk::GameSounds::Drag());
    benchmark::DoNotOptimize(zk::GameSounds::Drop());
    benchmark::DoNotOptimize(zk::GameSounds::DropOut());
    benchmark::DoNotOptimize(zk::GameSounds::Appear());
    benchmark::DoNotOptimize(zk::GameSounds::Damage());
    benchmark::DoNotOptimize(zk::GameSounds::SwordHit());
    benchmark::DoNotOptimize(zk::GameSounds::ShieldHit());
    benchmark::DoNotOptimize(zk::GameSounds::SlotShow());
    benchmark::DoNotOptimize(zk::GameSounds::TransitionOpen());
    benchmark::DoNotOptimize(zk::GameSounds::ButtonClick());
    benchmark::DoNotOptimize(zk::GameSounds::VoiceBlip(0));
  }
}
BENCHMARK(BM_FirstSoundEffects)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
