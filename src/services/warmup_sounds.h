// WarmupSounds: the sound effects the start-up builds ahead on a worker thread. Each folder
// adds the effects its code plays (GameSounds, BoardSounds, CharacterSounds, ZirkaVoice, ...).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace zk {

struct WarmupSounds {
  // Each builds one effect (or a set of them) and keeps it for later; they must be safe to
  // run on the worker thread while the game runs (one-time initialisations).
  std::vector<std::function<void()>> builders;

  void Add(std::function<void()> build) { builders.push_back(std::move(build)); }
};

}  // namespace zk
