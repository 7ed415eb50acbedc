// Level file text for test folders: small 8 x 8 levels told apart by their pawn and pieces.
#pragma once

#include <string>

namespace zk {

// An 8 x 8 level with one pawn on cell `pawnCell` (row-major from the top left) and
// `pieceCount` one-block pieces without hints.
inline std::string LevelText(int pawnCell, int pieceCount) {
  std::string rows;
  for (int y = 0; y < 8; ++y) {
    rows += y ? ",[" : "[";
    for (int x = 0; x < 8; ++x)
      rows += std::string(x ? "," : "") + (y * 8 + x == pawnCell ? "3" : "0");
    rows += "]";
  }
  std::string pieces, hints;
  for (int k = 0; k < pieceCount; ++k) {
    pieces += std::string(k ? "," : "") + "[[1]]";
    hints += std::string(k ? "," : "") + "-1";
  }
  return "{\"size\": {\"x\": 8, \"y\": 8}, \"pieces\": [" + pieces + "], \"characters\": [" + rows +
         "], \"hints\": [" + hints + "]}";
}

}  // namespace zk
