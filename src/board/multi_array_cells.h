// One row of the board's fixed 8 x 8 cell array.
#pragma once

#include <array>

namespace zk {

class GridCell;

// The largest board: 8 columns and 8 rows.
inline constexpr int kMaxBoardSide = 8;

struct MultiArrayCells {
  std::array<GridCell*, kMaxBoardSide> columns{};  // columns[x] is the cell at column x
};

}  // namespace zk
