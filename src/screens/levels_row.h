// LevelsRow: eight level cells of the World screen on a winding path: four left to right,
// then four right to left one line lower, with link lines between them and on to the next row.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class AudioSource;
class LevelCell;
class Shape;

// A canvas node centred on the row; kHeight tall including the way down to the next row.
class LevelsRow : public Node {
 public:
  static constexpr int kCells = 8;
  static constexpr float kHeight = 480;
  // The two lines of the path, 240 apart: the scroll snaps by this to the row's second half.
  static constexpr float kHalfDistance = 240;
  static constexpr float kCellStep = 234;
  static constexpr float kLineThickness = 16;

  explicit LevelsRow(std::string name = "LevelsRow");

  // Forwarded from the cells: (cell, level index).
  Event<LevelCell*, int> OnClickLevel;

  std::array<LevelCell*, kCells> levelCells{};
  std::vector<Shape*> lines;  // links between the row's cells
  Shape* lastLine = nullptr;  // the link down to the next row

  // Cell positions in the row (cell i of the template).
  static Vec2 CellPosition(int i);

  void Setup(int startIndex, Color mainColor, Color secColor, Color bkgColor, Color softColor,
             Color textColor, Color lockColor, AudioSource* clickSource = nullptr);
  void HideLinkLine();
  // Cells below `lastLevel` solved, the one equal open, the rest locked.
  void SetupLevel(int lastLevel);
  void Handle_OnClickLevel(LevelCell* cell, int index);
};

}  // namespace zk
