// Editor board: cell matrix, board size, border and highlight.
#include "editor/editor_grid.h"

#include <algorithm>

#include "platform/draw/shape.h"

namespace zk {

namespace {
// The larger the shape, the further back it lies: backdrop, then border, then face. The border
// therefore shows only as a rim around the face.
constexpr int kBackdropOrder = -100;
constexpr int kBorderOrder = -60;
constexpr int kFaceOrder = -50;
}  // namespace

EditorGrid::EditorGrid(std::string name) : Node(std::move(name)) {
  Node* frame = AddChild<Node>("Frame");
  // kCenter is 7 * 0.54 / 2 = 1.89, the midpoint between cell 0 and cell 7 on both axes. The frame
  // stays there for good; Setup moves the cells to it instead.
  frame->localPosition = {kCenter, kCenter, 0};
  bkgRender = frame->AddChild<Shape>("BkgRender", ShapeDesc::RoundedRect({5, 5}, 0.32f),
                                     Color(0, 0, 0, 0.5f));
  bkgRender->sortingOrder = kBackdropOrder;
  borderGrid = frame->AddChild<Shape>("BorderGrid", ShapeDesc::RoundedRect({4.6f, 4.6f}, 0.2f),
                                      Color::White());
  borderGrid->sortingOrder = kBorderOrder;
  bkgGrid = frame->AddChild<Shape>("BkgGrid", ShapeDesc::RoundedRect({4.4f, 4.4f}, 0.14f),
                                   Color(0.05f, 0.07f, 0.14f, 1));
  bkgGrid->sortingOrder = kFaceOrder;

  grid = AddChild<Node>("Grid");
  // All the cells are built once, hidden, and reused for every board size, so pointers to them
  // stay valid when the size changes. _cells holds them row by row; cellRows holds the same
  // pointers by [row][column].
  for (int y = 0; y < kMaxBoardSide; ++y) {
    for (int x = 0; x < kMaxBoardSide; ++x) {
      auto* cell =
          grid->AddChild<EditorGridCell>("Cell_" + std::to_string(x) + "_" + std::to_string(y));
      cell->localPosition = {x * SpaceFullBetween, y * SpaceFullBetween, 0};
      cell->Setup(x, y, false);
      cellRows[static_cast<size_t>(y)].columns[static_cast<size_t>(x)] = cell;
      _cells.push_back(cell);
    }
  }
}

// The last cell has no gap after it, hence the subtraction: 3 columns give 3 * 0.54 - 0.04 = 1.58.
Vec2 EditorGrid::GetSize(int columns, int rows) {
  return {columns * SpaceFullBetween - SpaceBetween, rows * SpaceFullBetween - SpaceBetween};
}

void EditorGrid::Setup(int rows, int columns) {
  _rows = std::clamp(rows, 1, kMaxBoardSide);
  _columns = std::clamp(columns, 1, kMaxBoardSide);
  for (EditorGridCell* cell : _cells) cell->SetActive(false);
  for (int i = 0; i < kMaxBoardSide; ++i) {
    for (int j = 0; j < kMaxBoardSide; ++j) {
      cellRows[static_cast<size_t>(i)].columns[static_cast<size_t>(j)]->Setup(
          j, i, j < _columns && i < _rows);
    }
  }
  // Shifts the used cells by half the unused width and height. With 3 columns the shift is 5 *
  // 0.54 / 2 = 1.35, so the middle column, at 1.08, lands on 1.89, the frame's centre.
  grid->localPosition = {(kMaxBoardSide - _columns) * SpaceFullBetween * 0.5f,
                         (kMaxBoardSide - _rows) * SpaceFullBetween * 0.5f, 0};
  // Collected from the active flags, so this must follow the Setup calls above.
  _gridCells.clear();
  for (EditorGridCell* cell : _cells) {
    if (cell->ActiveSelf()) _gridCells.push_back(cell);
  }
  Vec2 size = GetSize(_columns, _rows);
  // The margins cover both sides together: the border is 0.14 larger than the face and shows as a
  // rim 0.07 wide.
  bkgGrid->SetSize(size + Vec2(0.12f, 0.12f));
  borderGrid->SetSize(size + Vec2(0.26f, 0.26f));
  bkgRender->SetSize(size + Vec2(0.7f, 0.7f));
}

// _rows and _columns keep their values, so GetGrid still returns a full-sized matrix, now of Empty
// codes. Setup must run before any cell shows again.
void EditorGrid::ClearGrid() {
  for (EditorGridCell* cell : _cells) cell->Clear();
  _gridCells.clear();
}

void EditorGrid::SetBorderColor(Color color) {
  borderGrid->color = color;
}

// Reaches only the cells in use. Hidden cells keep their earlier look, so after the board grows
// this has to be called again for the cells that appear.
void EditorGrid::Highlight(int index) {
  for (EditorGridCell* cell : _gridCells) {
    if (index < 0) {
      cell->PlainBlocks();
    } else {
      cell->ColorizeBlock(index);
    }
  }
}

// The row is the outer index: the cell at x = 2, y = 1 is found at rows[1][2]. Figures kept on
// hidden cells are left out.
std::vector<std::vector<int>> EditorGrid::GetGrid() const {
  std::vector<std::vector<int>> rows(static_cast<size_t>(_rows));
  for (int i = 0; i < _rows; ++i) {
    for (int j = 0; j < _columns; ++j) {
      rows[static_cast<size_t>(i)].push_back(
          cellRows[static_cast<size_t>(i)].columns[static_cast<size_t>(j)]->GetCharacterIndex());
    }
  }
  return rows;
}

void EditorGrid::Clear() {
  ClearGrid();
  _rows = _columns = 0;
}

// The bounds are those of the full matrix, not of the board in use, so a hidden cell can be
// returned; IsAvailable tells them apart.
EditorGridCell* EditorGrid::GetCell(BoardPos p) const {
  if (p.x < 0 || p.y < 0 || p.x >= kMaxBoardSide || p.y >= kMaxBoardSide) return nullptr;
  return cellRows[static_cast<size_t>(p.y)].columns[static_cast<size_t>(p.x)];
}

Vec3 EditorGrid::CellWorldPosition(BoardPos p) const {
  EditorGridCell* cell = GetCell(p);
  // Outside the matrix the answer is this node's own position, so a caller cannot tell from the
  // result that the cell was missing.
  return cell ? cell->WorldPosition() : WorldPosition();
}

}  // namespace zk
