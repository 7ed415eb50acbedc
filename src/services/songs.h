// The game's two music loops, composed and synthesised in code: the menu theme and the puzzle loop.
#pragma once

#include <memory>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace zk {

struct Songs {
  // "Main": a warm, slightly mischievous menu theme in D minor, 112 beats per minute, 16 bars
  // (about 34 s). "Gameplay": a calm, thoughtful puzzle loop in F major, 80 beats per minute,
  // 16 bars (48 s). Both are exact loops: tails that run past the end sound again at the start.
  static constexpr float MainBpm = 112;
  static constexpr float GameplayBpm = 80;
  static constexpr int LoopBeats = 64;

  // Both songs are rendered once per run on a worker thread, started by the first of these
  // calls. StartBuilding only starts it; Main and Gameplay wait for their song; the IfReady
  // forms never wait and return null while the song is still being rendered. Every call
  // returns the same clip.
  static void StartBuilding();
  static AudioClipRef Main();
  static AudioClipRef Gameplay();
  static AudioClipRef MainIfReady();
  static AudioClipRef GameplayIfReady();

  // A fresh render each call (benchmarks and tools). Mono at 44100 Hz, at SoundLevels::Music, no
  // DC.
  static synth::Samples RenderMain();
  static synth::Samples RenderGameplay();
};

// One song rendered a slice at a time, for a build without threads (the browser): each Work
// call synthesises for about `budgetMs` and answers true once everything is mixed; Finish then
// gives the same samples as Songs::RenderMain / RenderGameplay.
class SongWork {
 public:
  static SongWork Main();
  static SongWork Gameplay();
  SongWork(SongWork&&) noexcept;
  SongWork& operator=(SongWork&&) noexcept;
  ~SongWork();

  bool Work(double budgetMs);
  synth::Samples Finish();

 private:
  struct Part;
  explicit SongWork(std::unique_ptr<Part> part);
  std::unique_ptr<Part> _part;
  bool _done = false;
};

}  // namespace zk
