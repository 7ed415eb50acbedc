// Builds every sound effect on a worker thread at launch, so no screen pays for one.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "platform/scene/node.h"
#include "services/warmup_sounds.h"

namespace zk {

// Synthesising an effect takes up to several milliseconds; the first screen alone asks for
// thirty of them. The worker builds `sounds` in their order; a clip asked for while the worker
// is on it waits for that clip only (the builders are thread-safe one-time initialisations).
// Destroying the node waits for the worker.
class SoundWarmup : public Node {
 public:
  explicit SoundWarmup(WarmupSounds sounds = GameSoundsInOrder(), std::string name = "SoundWarmup");
  ~SoundWarmup() override;

  bool IsDone() const { return _done.load(); }

  // Every effect of the game as the folders that play them add them: the first screen's
  // first (the circle, the mascot's voice, the sword), then the figures', the board's and
  // the level complete screen's.
  static WarmupSounds GameSoundsInOrder();
  // Every effect of the game, built on the calling thread (cached after the first call).
  static void BuildAll();

 private:
  WarmupSounds _sounds;
  std::atomic<bool> _done{false};
  std::thread _worker;
};

}  // namespace zk
