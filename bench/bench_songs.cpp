// Building the two songs and the sound effects: what the first screen waits for.
#include <benchmark/benchmark.h>

#include "board/board_sounds.h"
#include "characters/character_sounds.h"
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
    benchmark::DoNotOptimize(zk::BoardSounds::Drag());
    benchmark::DoNotOptimize(zk::BoardSounds::Drop());
    benchmark::DoNotOptimize(zk::BoardSounds::DropOut());
    benchmark::DoNotOptimize(zk::CharacterSounds::Appear());
    benchmark::DoNotOptimize(zk::CharacterSounds::Damage());
    benchmark::DoNotOptimize(zk::CharacterSounds::SwordHit());
    benchmark::DoNotOptimize(zk::CharacterSounds::ShieldHit());
    benchmark::DoNotOptimize(zk::BoardSounds::SlotShow());
    benchmark::DoNotOptimize(zk::GameSounds::TransitionOpen());
    benchmark::DoNotOptimize(zk::GameSounds::ButtonClick());
    benchmark::DoNotOptimize(zk::GameSounds::VoiceBlip(0));
  }
}
BENCHMARK(BM_FirstSoundEffects)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
