// DemonShareBoss: the boss heads of the share picture, one per world index; only the head of
// the played world shows, in the day's or world's colours.
#pragma once

#include <array>
#include <string>

#include "level/palette.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class DemonBossHead;

class DemonShareBoss : public Node {
 public:
  static constexpr int kHeadCount = 7;
  static constexpr float kHeadDelay = 0.1f;  // seconds from Setup to the head change

  explicit DemonShareBoss(std::string name = "DemonShareBoss");

  std::array<DemonBossHead*, kHeadCount> heads{};

  // Colours of demon `demonIndex` in `palette`; the head of `worldIndex` alone shows 0.1 s
  // later (Tick counts the time; ApplyNow skips the wait).
  void Setup(int demonIndex, int worldIndex, const Palette& palette);
  void Tick(float dt);
  void ApplyNow();
  // The head shown (-1 before the first change).
  int ShownHead() const { return _shown; }
  bool IsPending() const { return _pending; }

  void Awake() override;

 private:
  int _worldIndex = 0, _shown = -1;
  Color _main{1, 1, 1, 1}, _second{0.3f, 0.3f, 0.3f, 1};
  bool _pending = false;
  float _wait = 0;
};

}  // namespace zk
