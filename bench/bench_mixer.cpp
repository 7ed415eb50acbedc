// One audio callback's work: the mixer summing the music and effects, with its limiter.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "board/board_sounds.h"
#include "characters/character_sounds.h"
#include "platform/audio/audio.h"
#include "services/songs.h"

namespace {

constexpr int kBlock = 1024;  // frames per callback, 23 ms at 44100 Hz

// The music plus `range(0)` effect sources, each looping a clip so the load stays steady.
void BM_MixBlock(benchmark::State& state) {
  zk::AudioMixer mixer;
  zk::AudioSource music(&mixer);
  music.SetBus(zk::AudioBus::Music);
  music.SetClip(zk::Songs::Gameplay());
  music.SetLoop(true);
  music.Play();
  std::vector<std::unique_ptr<zk::AudioSource>> effects;
  const zk::AudioClipRef clips[] = {zk::BoardSounds::Drop(), zk::CharacterSounds::Damage(),
                                    zk::CharacterSounds::Appear(), zk::CharacterSounds::SwordHit()};
  for (int i = 0; i < state.range(0); ++i) {
    auto& s = effects.emplace_back(std::make_unique<zk::AudioSource>(&mixer));
    s->SetClip(clips[i % 4]);
    s->SetLoop(true);
    s->Play();
  }
  std::vector<float> out(kBlock * zk::AudioMixer::kChannels);
  for (auto _ : state) {
    mixer.Render(out.data(), kBlock, zk::AudioMixer::kChannels);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_MixBlock)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
