// The board's drop rules as plain state: cell counters, figures with lives, placement,
// strike, lift and completion. The game's board, its drag, the hints replay and the level
// checker all decide a drop here.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/level.h"

namespace zk {

class BoardRules {
 public:
  struct Figure {
    BoardPos pos;
    CharacterType type = CharacterType::Empty;
    int lives = 0;
    // Only demons die; humans and obstacles are never dead.
    bool IsDead() const { return IsDemon(type) && lives <= 0; }
  };

  using CharacterAt = std::pair<BoardPos, CharacterType>;

  // What a piece would stand over (the piece's markers and the release test).
  struct UnderPiece {
    bool hasObstacle = false;    // a Human or Obstacle
    bool hasMultiDemon = false;  // more than one living Pawn, Bishop or Knight

    // Reads what the board reports under a piece (GetCharactersForPositions).
    static UnderPiece Read(const std::vector<CharacterAt>& under);
    // Nothing under the piece forbids laying it.
    bool AllowsRelease() const { return !hasObstacle && !hasMultiDemon; }
  };

  using LogFn = std::function<void(std::string_view)>;

  BoardRules() = default;
  explicit BoardRules(const Level& level);

  // Clears the board: counters 0, figures created in the given order with full lives.
  void Setup(int columns, int rows, const std::vector<CharacterInfo>& characters);
  // Receives the board's log lines ("IS OUT OF BOUNDS").
  void SetLog(LogFn log) { _log = std::move(log); }

  int GetColumns() const { return _columns; }
  int GetRows() const { return _rows; }

  // False, logging "IS OUT OF BOUNDS", when a position lies outside the board; otherwise
  // true. Other pieces do not matter: pieces may overlap.
  bool IsAllowedPositions(const std::vector<BoardPos>& positions) const;
  // Per position the type of the first figure standing there that is not dead (in
  // creation order), Empty when none: dead demons read Empty.
  std::vector<CharacterAt> GetCharactersForPositions(const std::vector<BoardPos>& positions) const;
  UnderPiece Inspect(const std::vector<BoardPos>& positions) const;
  // The release test: on the board, over no Human or Obstacle, over at most one living
  // Pawn, Bishop or Knight (a King does not count).
  bool CanRelease(const std::vector<BoardPos>& positions) const;

  // Strikes the first living demon (creation order) under the positions for one life,
  // counts the piece in on every cell and returns the struck figure's index, or -1.
  // Positions must be on the board.
  int ManageDrop(const std::vector<BoardPos>& positions);
  // Counts a lifted piece out of every cell. Giving a life back is the caller's (AddLife).
  void ManageDrag(const std::vector<BoardPos>& positions);
  void AddLife(int figureIndex);

  // Every demon dead and every cell that holds no Human or Obstacle covered at least once.
  bool IsComplete() const;

  int GetPieceCount(BoardPos pos) const;
  const std::vector<Figure>& Figures() const { return _figures; }

 private:
  bool InBoard(BoardPos p) const { return p.x >= 0 && p.y >= 0 && p.x < _columns && p.y < _rows; }
  int _columns = 0;
  int _rows = 0;
  std::vector<int> _counters;  // y * columns + x
  std::vector<Figure> _figures;
  LogFn _log;
};

// One drop: piece index and the board cell under its matrix origin.
struct PiecePlacement {
  int piece = 0;
  BoardPos origin;
  friend bool operator==(const PiecePlacement&, const PiecePlacement&) = default;
};

struct ReplayResult {
  bool complete = false;  // IsComplete, and on a level with an extra piece not every piece used
  int drops = 0;
  std::string fault;  // why a drop was refused or the board stayed open; "" when complete
};

// Drops the given pieces in order through BoardRules, each checked by the release test.
ReplayResult ReplayPlacements(const Level& level, const std::vector<PiecePlacement>& drops);
// Drops every piece with a non-negative hint at its hint, in tray order.
ReplayResult ReplayHints(const Level& level);

}  // namespace zk
