// The editor's live check: painted solution rules, solution count and difficulty.
#include "level/editor_puzzle.h"

#include <algorithm>
#include <climits>

#include "level/board_rules.h"
#include "level/level_file.h"

namespace zk {

namespace {

// Cells as the author counts them: from 1, columns from the left, rows from the bottom.
std::string CellName(BoardPos p) {
  return "column " + std::to_string(p.x + 1) + ", row " + std::to_string(p.y + 1);
}

// The number comes from the slot, not from the index in the puzzle's list. Slots without painted
// cells have no entry there, so the second entry may hold slot 3 and is then named "piece 4".
std::string PieceName(const PaintedPiece& piece) {
  return "piece " + std::to_string(piece.slot + 1);
}

const char* FigureName(CharacterType t) {
  switch (t) {
    case CharacterType::Human:
      return "human";
    case CharacterType::Obstacle:
      return "obstacle";
    case CharacterType::Pawn:
      return "pawn";
    case CharacterType::Bishop:
      return "bishop";
    case CharacterType::Knight:
      return "knight";
    case CharacterType::King:
      return "king";
    default:
      return "cell";
  }
}

std::string Times(int n) {
  if (n == 0) return "not covered";
  if (n == 1) return "covered once";
  return "covered " + std::to_string(n) + " times";
}

std::string BoardName(const EditorPuzzle& p) {
  return std::to_string(p.columns) + " \xC3\x97 " + std::to_string(p.rows);
}

// A cell outside the stored rows, or holding a number that is no character code, reads as Empty,
// so short or missing rows count as free cells that need one cover.
CharacterType CodeAt(const EditorPuzzle& p, BoardPos c) {
  if (c.y < 0 || c.y >= static_cast<int>(p.characters.size())) return CharacterType::Empty;
  const auto& row = p.characters[static_cast<size_t>(c.y)];
  if (c.x < 0 || c.x >= static_cast<int>(row.size())) return CharacterType::Empty;
  int code = row[static_cast<size_t>(c.x)];
  return IsCharacterCode(code) ? static_cast<CharacterType>(code) : CharacterType::Empty;
}

bool Inside(const EditorPuzzle& p, BoardPos c) {
  return c.x >= 0 && c.y >= 0 && c.x < p.columns && c.y < p.rows;
}

// A solution as a sorted list of (shape, origin index): pieces of one shape are
// interchangeable, so two solutions are the same when these lists are.
using Canonical = std::vector<std::pair<PieceMatrix, int>>;

Canonical Canon(std::vector<std::pair<PieceMatrix, int>> list) {
  std::sort(list.begin(), list.end());
  return list;
}

// `level` must come from PuzzleLevel on the same puzzle: index k names the same piece in both
// lists. Problems are added in piece order, then for the board, and nothing returns early, so the
// author sees all of them at once.
void CheckPainted(const EditorPuzzle& puzzle, const Level& level, PuzzleCheck& out) {
  auto& problems = out.problems;
  int trickyCount = 0;
  std::vector<int> covers(static_cast<size_t>(puzzle.columns * puzzle.rows), 0);
  for (size_t k = 0; k < puzzle.pieces.size(); ++k) {
    const PaintedPiece& piece = puzzle.pieces[k];
    const PieceMatrix& m = level.pieces[k];
    const int height = static_cast<int>(m.size());
    const int width = m.empty() ? 0 : static_cast<int>(m[0].size());
    if (height > kMaxPieceSide) {
      problems.push_back(PieceName(piece) + " is " + std::to_string(height) +
                         " cells tall (the tray shows at most 5)");
    }
    if (width > kMaxPieceSide) {
      problems.push_back(PieceName(piece) + " is " + std::to_string(width) +
                         " cells wide (the tray shows at most 5)");
    }
    // The extra piece has passed the size checks above, since the tray shows it too, but its cells
    // must not count as covers because it has no place in the solution.
    if (piece.tricky) {
      ++trickyCount;
      continue;
    }
    bool outside = false;
    int demons = 0;
    for (BoardPos c : piece.cells) {
      // This test has to come before the index below. On a board 4 columns wide, a cell at x = 4,
      // y = 0 would give index 4, which belongs to x = 0, y = 1.
      if (!Inside(puzzle, c)) {
        outside = true;
        continue;
      }
      covers[static_cast<size_t>(c.y * puzzle.columns + c.x)] += 1;
      CharacterType t = CodeAt(puzzle, c);
      if (IsBlocking(t)) {
        problems.push_back(PieceName(piece) + " covers the " + FigureName(t) + " at " +
                           CellName(c));
      }
      if (CountsForMultiDemon(t)) ++demons;
    }
    if (outside) {
      problems.push_back(PieceName(piece) + " lies outside the " + BoardName(puzzle) + " board");
    }
    if (demons > 1) {
      problems.push_back(PieceName(piece) + " covers " + std::to_string(demons) +
                         " demons (a piece strikes only one)");
    }
  }
  if (trickyCount > 1) {
    problems.push_back(std::to_string(trickyCount) + " pieces are marked extra (at most 1)");
  }

  // Every cell covered as often as it needs: free cells once, demons once per life.
  std::vector<BoardPos> bare;
  for (int y = 0; y < puzzle.rows; ++y) {
    for (int x = 0; x < puzzle.columns; ++x) {
      BoardPos c{x, y};
      CharacterType t = CodeAt(puzzle, c);
      if (IsBlocking(t)) continue;
      const int need = IsDemon(t) ? StartLives(t) : 1;
      const int got = covers[static_cast<size_t>(y * puzzle.columns + x)];
      if (got == need) continue;
      // Uncovered free cells are gathered into one message, so a half-painted board does not list
      // each of them. Free cells covered too often and demons with a wrong count still get a line
      // each.
      if (t == CharacterType::Empty && got == 0) {
        bare.push_back(c);
        continue;
      }
      problems.push_back("the " + std::string(FigureName(t)) + " at " + CellName(c) + " is " +
                         Times(got) + " (needs " + std::to_string(need) + ")");
    }
  }
  if (bare.size() == 1) {
    problems.push_back("the cell at " + CellName(bare[0]) + " is not covered");
  } else if (!bare.empty()) {
    problems.push_back(std::to_string(bare.size()) + " free cells are not covered (first at " +
                       CellName(bare[0]) + ")");
  }
}

}  // namespace

// The bounding box of the cells gives both size and origin. For cells (2,1), (3,1) and (3,2) on a
// grid 4 wide, the origin is (2,1), the index 2 + 4 * 1 = 6 and the matrix {1,1},{0,1}, bottom row
// first. A cell listed twice just sets its entry again.
PaintedShape ShapeFromCells(const std::vector<BoardPos>& cells, int gridWidth) {
  PaintedShape s;
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  for (BoardPos c : cells) {
    minX = std::min(minX, c.x);
    minY = std::min(minY, c.y);
    maxX = std::max(maxX, c.x);
    maxY = std::max(maxY, c.y);
  }
  // With no cells the bounds still hold their INT_MAX and INT_MIN start values, and the size
  // arithmetic below would overflow.
  if (cells.empty()) return s;
  s.origin = {minX, minY};
  // The index names one cell only while the origin's column is within the grid: on a grid 4 wide,
  // (-1,1) and (3,0) both give 3.
  s.originIndex = minX + gridWidth * minY;
  s.matrix.assign(static_cast<size_t>(maxY - minY + 1),
                  std::vector<int>(static_cast<size_t>(maxX - minX + 1), 0));
  for (BoardPos c : cells) {
    s.matrix[static_cast<size_t>(c.y - minY)][static_cast<size_t>(c.x - minX)] = 1;
  }
  return s;
}

// Each painted piece adds exactly one matrix and one hint, so both lists share the index of
// `puzzle.pieces`. The checks below rely on this.
Level PuzzleLevel(const EditorPuzzle& puzzle) {
  Level level;
  level.size.x = puzzle.columns;
  level.size.y = puzzle.rows;
  for (const PaintedPiece& piece : puzzle.pieces) {
    PaintedShape s = ShapeFromCells(piece.cells, puzzle.columns);
    level.pieces.push_back(std::move(s.matrix));
    level.hints.push_back(piece.tricky ? -1 : s.originIndex);
  }
  level.characters = puzzle.characters;
  return level;
}

std::string EditorLevelText(const Level& level) {
  return LevelToText(level) + ",";
}

// For example, "{A},{B}," and a line end become "[{A},{B}]". Blank text has no last character to
// test and is returned unchanged.
std::string EditorTextToLevelFile(std::string_view editorText) {
  size_t end = editorText.find_last_not_of(" \t\r\n");
  if (end == std::string_view::npos || editorText[end] != ',') return std::string(editorText);
  return "[" + std::string(editorText.substr(0, end)) + "]";
}

PuzzleCheck CheckPuzzle(const EditorPuzzle& puzzle, const CheckLimits& limits) {
  PuzzleCheck out;
  const Level level = PuzzleLevel(puzzle);
  out.hasPieces = !puzzle.pieces.empty();
  out.fileFault = ValidateLevel(level);
  if (!out.hasPieces) return out;

  CheckPainted(puzzle, level, out);
  // With 10 boxes for 8 needed the surplus is 2, and a piece of one box triggers this message.
  if (!OnlyOnePieceCanBeLeftOut(level)) {
    out.problems.push_back(
        "a piece is smaller than the surplus of boxes, so more than one piece could stay in "
        "the tray");
  }

  LevelSolver solver(level);
  const size_t n = puzzle.pieces.size();
  out.tally = std::to_string(n) + (n == 1 ? " piece holds " : " pieces hold ") +
              std::to_string(solver.TotalBoxes()) + " boxes; the board needs " +
              std::to_string(solver.NeededBoxes());
  // Two solutions are enough to tell One from Many, so the search stops there. They are kept
  // because the painted solution is compared with them below.
  SolveResult r = solver.Solve(2, true, limits.searchNodes);
  out.searchNodes = r.nodes;
  // A search cut short with one solution found may have missed a second, so that is Unknown too.
  // Two found settle the answer.
  if (r.aborted && r.solutions < 2) {
    out.count = SolutionCount::Unknown;
  } else {
    out.count = r.solutions == 0   ? SolutionCount::None
                : r.solutions == 1 ? SolutionCount::One
                                   : SolutionCount::Many;
  }

  // The painted solution, to tell the solver's solutions from it.
  Canonical painted;
  int tricky = -1;
  for (size_t k = 0; k < puzzle.pieces.size(); ++k) {
    if (puzzle.pieces[k].tricky) {
      tricky = static_cast<int>(k);
    } else {
      // The hint is an origin index, the same form GetOriginIndex gives for the solver's
      // placements, so the two lists can be compared directly.
      painted.emplace_back(level.pieces[k], level.hints[k]);
    }
  }
  painted = Canon(std::move(painted));
  for (const LevelSolution& s : r.found) {
    std::vector<std::pair<PieceMatrix, int>> list;
    for (const PiecePlacement& p : s.placements) {
      list.emplace_back(level.pieces[static_cast<size_t>(p.piece)], level.GetOriginIndex(p.origin));
    }
    if (Canon(std::move(list)) != painted) {
      if (!out.other) out.other = s;
    }
    // The extra piece is extra only when no solution leaves another shape in the tray.
    if (tricky >= 0 && s.leftOut >= 0 &&
        level.pieces[static_cast<size_t>(s.leftOut)] != level.pieces[static_cast<size_t>(tricky)]) {
      // Shapes are compared, not piece indices. When several pieces share the left-out shape, the
      // solver reports the last of them in tray order, which need not be the one marked extra.
      out.problems.push_back(
          "the extra piece " + std::to_string(puzzle.pieces[tricky].slot + 1) +
          " is not really extra: piece " +
          std::to_string(puzzle.pieces[static_cast<size_t>(s.leftOut)].slot + 1) +
          " can be left out instead");
      tricky = -1;  // said once
    }
  }

  uint64_t effort = solver.ArrangementEffort(limits.effortNodes);
  out.effort = effort;
  // The effort search stops as it counts placement number `effortNodes`, so a figure equal to the
  // limit already means capped. A limit of 0 means no limit and needs its own test, as any figure
  // is >= 0.
  out.effortCapped = limits.effortNodes != 0 && effort >= limits.effortNodes;
  return out;
}

// The first level sets both ends, since `low` starts at 0 and no figure could go below it. Figures
// 40, 15 and 90 give 15 to 90. An empty list leaves `known` false.
EffortRange LevelsEffortRange(const std::vector<Level>& levels, uint64_t effortNodes) {
  EffortRange range;
  for (const Level& level : levels) {
    uint64_t e = LevelSolver(level).ArrangementEffort(effortNodes);
    if (!range.known || e < range.low) range.low = e;
    if (!range.known || e > range.high) range.high = e;
    range.known = true;
  }
  return range;
}

}  // namespace zk
