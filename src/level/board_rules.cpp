// Board drop rules: placement test, strike on drop, counters and completion.
#include "level/board_rules.h"

#include "level/level_utils.h"

namespace zk {

// Holds a board as one cover counter per cell plus a list of figures with lives, and decides drops
// on it. A drop is first tested with CanRelease and then applied with ManageDrop, which does not
// repeat the test. Lifting a piece takes two calls: ManageDrag for the counters and AddLife with
// the index ManageDrop returned. The replay functions run this test-and-drop sequence on a fresh
// board and then check completion.
BoardRules::BoardRules(const Level& level) {
  Setup(level.GetColumns(), level.GetRows(), level.GetCharacters());
}

void BoardRules::Setup(int columns, int rows, const std::vector<CharacterInfo>& characters) {
  _columns = columns;
  _rows = rows;
  // A non-positive side gives no counters at all, and InBoard then rejects every position, so
  // nothing indexes the empty vector.
  _counters.assign(static_cast<size_t>(columns > 0 && rows > 0 ? columns * rows : 0), 0);
  _figures.clear();
  for (const CharacterInfo& info : characters) {
    _figures.push_back({{info.x, info.y}, info.type, StartLives(info.type)});
  }
}

bool BoardRules::IsAllowedPositions(const std::vector<BoardPos>& positions) const {
  // An empty list passes, since no position fails the test.
  for (BoardPos p : positions) {
    if (!InBoard(p)) {
      if (_log) _log("IS OUT OF BOUNDS");
      return false;
    }
  }
  return true;
}

std::vector<BoardRules::CharacterAt> BoardRules::GetCharactersForPositions(
    const std::vector<BoardPos>& positions) const {
  std::vector<CharacterAt> result;
  result.reserve(positions.size());
  for (BoardPos p : positions) {
    CharacterType type = CharacterType::Empty;
    // Skipping dead figures lets a later one on the same cell show through. Each position gives
    // one entry in input order, so a position listed twice also reports its figure twice.
    for (const Figure& f : _figures) {
      if (f.pos == p && !f.IsDead()) {
        type = f.type;
        break;
      }
    }
    result.emplace_back(p, type);
  }
  return result;
}

BoardRules::UnderPiece BoardRules::UnderPiece::Read(const std::vector<CharacterAt>& under) {
  UnderPiece result;
  int demons = 0;
  for (const auto& [pos, type] : under) {
    if (IsBlocking(type)) result.hasObstacle = true;
    if (CountsForMultiDemon(type)) ++demons;
  }
  // A Pawn beside a King gives a count of 1 and is allowed; a Pawn beside a Bishop gives 2 and is
  // refused.
  result.hasMultiDemon = demons > 1;
  return result;
}

BoardRules::UnderPiece BoardRules::Inspect(const std::vector<BoardPos>& positions) const {
  return UnderPiece::Read(GetCharactersForPositions(positions));
}

bool BoardRules::CanRelease(const std::vector<BoardPos>& positions) const {
  // The bounds test runs first and short-circuits, so a piece off the board is refused without
  // looking at figures.
  return IsAllowedPositions(positions) && Inspect(positions).AllowsRelease();
}

int BoardRules::ManageDrop(const std::vector<BoardPos>& positions) {
  int struck = -1;
  // Only demons are struck: obstacles are never dead, but a drop can never take a life
  // from them (the release test keeps pieces off them anyway).
  for (size_t i = 0; i < _figures.size(); ++i) {
    Figure& f = _figures[i];
    if (!IsDemon(f.type) || f.IsDead() || !ContainsVector(positions, f.pos)) continue;
    f.lives -= 1;
    struck = static_cast<int>(i);
    break;
  }
  for (BoardPos p : positions) {
    // Counters are row by row: on a board 3 columns wide, cell (2, 1) is index 1 * 3 + 2 = 5. They
    // count overlapping pieces, so lifting one leaves the cell covered by the others.
    if (InBoard(p)) _counters[static_cast<size_t>(p.y * _columns + p.x)] += 1;
  }
  return struck;
}

// Must get the same positions as the matching ManageDrop, or the counters no longer agree with the
// pieces lying on the board.
void BoardRules::ManageDrag(const std::vector<BoardPos>& positions) {
  for (BoardPos p : positions) {
    if (InBoard(p)) _counters[static_cast<size_t>(p.y * _columns + p.x)] -= 1;
  }
}

void BoardRules::AddLife(int figureIndex) {
  // Accepts the -1 that ManageDrop returns when nothing was struck.
  if (figureIndex < 0 || figureIndex >= static_cast<int>(_figures.size())) return;
  Figure& f = _figures[static_cast<size_t>(figureIndex)];
  // Capped at the starting lives: a Bishop struck once goes from 1 back to 2, and a further call
  // changes nothing.
  if (IsDemon(f.type) && f.lives < StartLives(f.type)) f.lives += 1;
}

bool BoardRules::IsComplete() const {
  for (const Figure& f : _figures) {
    if (IsDemon(f.type) && !f.IsDead()) return false;
  }
  for (int y = 0; y < _rows; ++y) {
    for (int x = 0; x < _columns; ++x) {
      bool blocked = false;
      for (const Figure& f : _figures) {
        // A demon's cell is not exempt: it needs a piece on it as well as the demon dead.
        if (f.pos == BoardPos{x, y} && IsBlocking(f.type)) blocked = true;
      }
      if (!blocked && _counters[static_cast<size_t>(y * _columns + x)] <= 0) return false;
    }
  }
  return true;
}

int BoardRules::GetPieceCount(BoardPos pos) const {
  return InBoard(pos) ? _counters[static_cast<size_t>(pos.y * _columns + pos.x)] : 0;
}

ReplayResult ReplayPlacements(const Level& level, const std::vector<PiecePlacement>& drops) {
  ReplayResult result;
  BoardRules board(level);
  std::vector<bool> used(level.pieces.size(), false);
  for (const PiecePlacement& d : drops) {
    // The range is checked before `used` is indexed. A piece can be dropped once, so a repeated
    // index is a fault too.
    if (d.piece < 0 || d.piece >= static_cast<int>(level.pieces.size()) ||
        used[static_cast<size_t>(d.piece)]) {
      result.fault = "piece " + std::to_string(d.piece) + " is not in the tray";
      return result;
    }
    std::vector<BoardPos> positions = level.PiecePositions(d.piece, d.origin);
    if (!board.CanRelease(positions)) {
      result.fault = "piece " + std::to_string(d.piece) + " is refused at (" +
                     std::to_string(d.origin.x) + ", " + std::to_string(d.origin.y) + ")";
      return result;
    }
    board.ManageDrop(positions);
    used[static_cast<size_t>(d.piece)] = true;
    // Counts successful drops only, so after a refusal it tells how many pieces were laid before
    // it.
    ++result.drops;
  }
  if (!board.IsComplete()) {
    result.fault = "the board is not complete after " + std::to_string(result.drops) + " drops";
    return result;
  }
  // Each piece drops once, so equal counts mean the whole tray was used. With 4 pieces including
  // an extra, a full board counts as solved with at most 3 drops.
  if (level.HasExtraBlock() && result.drops == static_cast<int>(level.pieces.size())) {
    result.fault = "every piece is on the board of a level with an extra piece";
    return result;
  }
  result.complete = true;
  return result;
}

ReplayResult ReplayHints(const Level& level) {
  // The hint's index is the piece's index, and the shorter list ends the loop. Hints 4, -1, 0 drop
  // pieces 0 and 2 and leave piece 1 in the tray.
  std::vector<PiecePlacement> drops;
  for (size_t k = 0; k < level.hints.size() && k < level.pieces.size(); ++k) {
    if (level.hints[k] < 0) continue;
    drops.push_back({static_cast<int>(k), level.GetOrigin(level.hints[k])});
  }
  return ReplayPlacements(level, drops);
}

}  // namespace zk
