// A board cell position: x = column from the left, y = row from the bottom, both from 0.
#pragma once

namespace zk {

struct BoardPos {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(BoardPos a, BoardPos b) = default;
};

}  // namespace zk
