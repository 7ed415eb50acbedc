// EditorGrid: the editor's board, the fixed 8 x 8 matrix of cells of which the lower-left
// columns x rows are in use, centred, with its border.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "editor/editor_grid_cell.h"
#include "level/level_file.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Shape;

// One row of the fixed matrix.
struct EditorCellRow {
  std::array<EditorGridCell*, kMaxBoardSide> columns{};
};

class EditorGrid : public Node {
 public:
  static constexpr float BoxSize = 0.5f;
  static constexpr float SpaceBetween = 0.04f;
  static constexpr float SpaceFullBetween = 0.54f;
  // Centre of the full matrix in this node's coordinates: the used board sits centred here.
  static constexpr float kCenter = (kMaxBoardSide - 1) * SpaceFullBetween * 0.5f;

  explicit EditorGrid(std::string name = "EditorGrid");

  std::array<EditorCellRow, kMaxBoardSide> cellRows{};  // cellRows[row].columns[column]
  Node* grid = nullptr;         // the cells' parent, moved to centre the used part
  Shape* borderGrid = nullptr;  // the board's border
  Shape* bkgGrid = nullptr;     // the face under the cells
  Shape* bkgRender = nullptr;   // the soft backdrop around the board

  // Uses the lower-left `columns` x `rows` cells (1..8 each) and centres them. Cells keep
  // their characters and blocks; cells outside the size are hidden.
  void Setup(int rows, int columns);
  // Every cell cleared and hidden.
  void ClearGrid();
  void SetBorderColor(Color color);
  // In every active cell, slot `index`'s block above the others; -1 shows every block plainly.
  void Highlight(int index);
  int GetHeight() const { return _rows; }
  int GetWidth() const { return _columns; }
  // Character codes of the cells in use: `rows` lists of `columns` codes, row 0 first.
  std::vector<std::vector<int>> GetGrid() const;
  // ClearGrid and no size.
  void Clear();

  EditorGridCell* GetCell(BoardPos p) const;
  const std::vector<EditorGridCell*>& Cells() const { return _cells; }
  const std::vector<EditorGridCell*>& GridCells() const { return _gridCells; }
  // World position of a cell's centre.
  Vec3 CellWorldPosition(BoardPos p) const;
  // Extent of a board of this size, world units.
  static Vec2 GetSize(int columns, int rows);

 private:
  int _rows = 0, _columns = 0;
  std::vector<EditorGridCell*> _cells;
  std::vector<EditorGridCell*> _gridCells;
};

}  // namespace zk
