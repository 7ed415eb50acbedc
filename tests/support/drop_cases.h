// The drop rule as one table: a small board, the pieces laid on it first, one more piece and
// whether it may be laid at its origin. Every path that decides a drop runs this table.
#pragma once

#include <string>
#include <vector>

#include "level/board_rules.h"
#include "level/level.h"

namespace zk {

struct DropCase {
  const char* what;
  std::vector<std::vector<int>> board;  // character codes, row y = board row y (0 at the bottom)
  struct Piece {
    PieceMatrix matrix;
    BoardPos origin;
  };
  std::vector<Piece> before;  // laid first, in order (each of them is allowed)
  Piece piece;                // the drop in question
  bool allowed;

  // The board with every piece in its tray, the drop in question last; each piece's hint is
  // its origin here.
  Level MakeLevel() const {
    std::vector<PieceMatrix> pieces;
    std::vector<int> hints;
    const int columns = static_cast<int>(board[0].size());
    for (const Piece* p : Pieces()) {
      pieces.push_back(p->matrix);
      hints.push_back(p->origin.y * columns + p->origin.x);
    }
    return Level(static_cast<float>(columns), static_cast<float>(board.size()), std::move(pieces),
                 board, std::move(hints));
  }
  std::vector<const Piece*> Pieces() const {
    std::vector<const Piece*> out;
    for (const Piece& p : before) out.push_back(&p);
    out.push_back(&piece);
    return out;
  }
  // Tray index of the drop in question.
  int PieceIndex() const { return static_cast<int>(before.size()); }
  std::vector<PiecePlacement> Placements() const {
    std::vector<PiecePlacement> out;
    for (const Piece* p : Pieces()) out.push_back({static_cast<int>(out.size()), p->origin});
    return out;
  }
};

inline const std::vector<DropCase>& DropCases() {
  static const std::vector<DropCase> cases = {
      {"free cells", {{0, 0, 0}}, {}, {{{1, 1}}, {0, 0}}, true},
      {"one Pawn", {{3, 0, 0}}, {}, {{{1, 1}}, {0, 0}}, true},
      {"two Pawns", {{3, 3, 0}}, {}, {{{1, 1}}, {0, 0}}, false},
      {"a Pawn and a Bishop", {{3, 4, 0}}, {}, {{{1, 1}}, {0, 0}}, false},
      {"a Knight and a Pawn", {{0, 5, 3}}, {}, {{{1, 1}}, {1, 0}}, false},
      {"a Pawn and a King (the King does not count)", {{3, 6, 0}}, {}, {{{1, 1}}, {0, 0}}, true},
      {"a Human", {{1, 0, 0}}, {}, {{{1, 1}}, {0, 0}}, false},
      {"an Obstacle", {{0, 2, 0}}, {}, {{{1, 1}}, {0, 0}}, false},
      {"off the right edge", {{0, 0, 0}}, {}, {{{1, 1}}, {2, 0}}, false},
      {"an L over a Knight and a Pawn on two rows",
       {{5, 0}, {0, 3}},
       {},
       {{{1, 0}, {1, 1}}, {0, 0}},
       false},
      {"an L beside the Pawn", {{5, 3}, {0, 0}}, {}, {{{1, 0}, {1, 1}}, {0, 0}}, true},
      {"a dead Pawn reads as a free cell",
       {{3, 3, 0}},
       {{{{1}}, {0, 0}}},
       {{{1, 1}}, {0, 0}},
       true},
      {"a struck Bishop with a life left still counts",
       {{4, 3, 0}},
       {{{{1}}, {0, 0}}},
       {{{1, 1}}, {0, 0}},
       false},
  };
  return cases;
}

}  // namespace zk
