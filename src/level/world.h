// One world: the levels of one level file, in file order.
#pragma once

#include <vector>

#include "level/level.h"

namespace zk {

struct World {
  std::vector<Level> levels;

  World() = default;
  explicit World(std::vector<Level> list) : levels(std::move(list)) {}
  int TotalLevels() const { return static_cast<int>(levels.size()); }
};

}  // namespace zk
