// The editor's puzzle as plain data, the level it writes, and the live check of the painted
// solution and of the tray's pieces through the solver (no engine).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/level.h"
#include "level/level_solver.h"

namespace zk {

// One open slot with at least one painted cell.
struct PaintedPiece {
  int slot = 0;                 // slot index; the author sees it as slot + 1
  std::vector<BoardPos> cells;  // painted cells (x = column, y = row); may lie off the board
  bool tricky = false;          // the extra piece: hint -1, no place in the solution
};

// What the editor holds: board size, characters of the cells inside it, painted pieces.
struct EditorPuzzle {
  int columns = 3;
  int rows = 3;
  std::vector<std::vector<int>> characters;  // rows lists of columns codes, row 0 at the bottom
  std::vector<PaintedPiece> pieces;          // in slot order
};

// A painted shape: its matrix (bottom row first) and the origin of its lower-left corner.
struct PaintedShape {
  PieceMatrix matrix;
  BoardPos origin;      // (lowest column, lowest row) of the painted cells
  int originIndex = 0;  // origin.x + gridWidth * origin.y
};

// The shape of a set of painted cells on a board `gridWidth` cells wide. `cells` must not be
// empty.
PaintedShape ShapeFromCells(const std::vector<BoardPos>& cells, int gridWidth);

// The level the editor writes: pieces and hints of the painted pieces in slot order (-1 for
// the extra piece), characters of the board.
Level PuzzleLevel(const EditorPuzzle& puzzle);

// The text of one saved level: the level object followed by a comma (the editor file form).
std::string EditorLevelText(const Level& level);

// The world-file form of an editor file's text: its objects in square brackets with the last
// comma dropped. Text without a trailing comma (after white space) is returned as it is.
std::string EditorTextToLevelFile(std::string_view editorText);

enum class SolutionCount { None, One, Many, Unknown };

struct PuzzleCheck {
  bool hasPieces = false;
  // Faults of the painted solution in words ("piece 3 lies outside the 4 × 5 board").
  std::vector<std::string> problems;
  bool Legal() const { return hasPieces && problems.empty(); }
  // "3 pieces hold 8 boxes; the board needs 8"
  std::string tally;

  SolutionCount count = SolutionCount::None;
  uint64_t searchNodes = 0;
  // A solution from the tray's pieces that is not the painted one (shown on request).
  std::optional<LevelSolution> other;

  uint64_t effort = 0;        // placements a plain search tries: the difficulty figure
  bool effortCapped = false;  // the search stopped at the limit; the figure is a lower bound

  // Why the level reader would refuse the written level ("" when it takes it).
  std::string fileFault;
};

// The searches stop here so a check stays within a frame on any puzzle an author paints; the
// shipped levels need a small part of it (their difficulty is at most about 1 500).
struct CheckLimits {
  uint64_t searchNodes = 50'000;  // solution count search
  uint64_t effortNodes = 30'000;  // difficulty figure
};

// Everything the live panel shows, in one call.
PuzzleCheck CheckPuzzle(const EditorPuzzle& puzzle, const CheckLimits& limits = {});

// Lowest and highest difficulty figure over a set of levels (the shipped worlds).
struct EffortRange {
  uint64_t low = 0, high = 0;
  bool known = false;
};
EffortRange LevelsEffortRange(const std::vector<Level>& levels, uint64_t effortNodes);

}  // namespace zk
