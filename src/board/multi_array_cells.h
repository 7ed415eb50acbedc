// One row of the board's fixed 8 x 8 cell array.
#pragma once

#include <array>

#include "level/level_file.h"  // kMaxBoardSide: the largest board, 8 x 8

namespace zk {

class GridCell;

struct MultiArrayCells {
  std::array<GridCell*, kMaxBoardSide> columns{};  // columns[x] is the cell at column x
};

}  // namespace zk
