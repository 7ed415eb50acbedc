// Exact solver for levels: bit boards, most-constrained cell first, counted effort.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "level/board_rules.h"
#include "level/level.h"

namespace zk {

// A solution places every piece once, never over a Human or Obstacle and never over two
// demon cells, so that each free cell is covered exactly as often as it needs (1; 2 for a
// Bishop, 3 for a Knight). With exact box totals that is precisely the board's completion
// reached through legal drops, in any drop order. On a level whose pieces hold more boxes
// than needed, exactly one piece is left out: one whose box count equals the surplus.
// Pieces with the same shape are interchangeable and count as one.
struct LevelSolution {
  std::vector<PiecePlacement> placements;  // in tray order of the placed pieces
  int leftOut = -1;                        // the piece left in the tray, -1 for none
};

struct SolveResult {
  int solutions = 0;     // found, at most the limit asked for
  uint64_t nodes = 0;    // placements tried
  bool aborted = false;  // stopped by the node limit before the search space was exhausted
  std::vector<LevelSolution> found;
};

namespace detail {

// Room for a number of elements known before they are written: up to N inline (no allocation
// for ordinary levels), more on the heap.
template <typename T, size_t N>
class SmallList {
 public:
  SmallList() = default;
  SmallList(const SmallList&) = delete;  // _data may point into _inline
  SmallList& operator=(const SmallList&) = delete;

  // Room for n elements, whose fields the caller sets; returns the first.
  T* Allot(size_t n) {
    if (n > N) {
      _heap.resize(n);
      _data = _heap.data();
    }
    return _data;
  }
  // The elements in use, at most as many as allotted.
  void SetSize(size_t n) { _size = n; }
  size_t size() const { return _size; }
  T& operator[](size_t i) { return _data[i]; }
  const T& operator[](size_t i) const { return _data[i]; }

 private:
  std::array<T, N> _inline;
  std::vector<T> _heap;
  T* _data = _inline.data();
  size_t _size = 0;
};

}  // namespace detail

class LevelSolver {
 public:
  enum class CellChoice { MostConstrained, Lowest };

  // The level must be well formed (see ValidateLevel).
  explicit LevelSolver(const Level& level, CellChoice choice = CellChoice::MostConstrained);

  // Searches until `maxSolutions` are found (0 = all) or `nodeLimit` placements were tried
  // (0 = none). Solutions are kept when `keep`. A level with more than 64 piece shapes is
  // not searched (aborted). Without `keep` only counts are wanted: the counting search fills
  // the lowest open cell first (CellChoice::Lowest), whatever choice the solver was made with.
  SolveResult Solve(int maxSolutions, bool keep = true, uint64_t nodeLimit = 0);

  // Effort of a plain search over all arrangements, as a player tries them: pieces
  // largest first, each at every place that covers only cells still needing a cover,
  // counting every partial arrangement (nodes), up to `nodeLimit`. A measure of difficulty.
  uint64_t ArrangementEffort(uint64_t nodeLimit);

  // Box totals of the level: boxes needed by the board and boxes the pieces hold.
  int NeededBoxes() const { return _needed; }
  int TotalBoxes() const { return _total; }

 private:
  // Plain records (no member initialisers) so the inline lists cost nothing to create.
  struct Type {
    uint64_t shape;     // boxes at bit r * 8 + c, lowest row and column at 0
    uint64_t inBounds;  // anchors (bit y * 8 + x of the shape's corner) on the board (Place)
    uint64_t valid;     // of those, the ones allowed (Place)
    uint64_t mirror;    // box b at bit 63 - b: anchors covering cell c are mirror >> (63 - c)
    int boxes;
    int copies;  // pieces with this shape
    int width;
    bool fits;
    bool onBoard;  // fits within the board's size
    int count;     // copies still in the tray during a search
  };
  struct PieceInfo {
    int type;
    int corner;  // lowest box row * 8 + lowest box column of the matrix
  };
  struct Choice {
    int32_t type;
    int32_t anchor;
  };

  // Reading the level and counting, each with its body once and a copy for the processor's bit
  // instructions (see UseSolverBitInstructions).
  void Build(const Level& level);
  void BuildBits(const Level& level);
  void BuildBody(const Level& level);
  // Fills every type's anchors on the board, valid anchors and mirror (once; the counting
  // search needs none of them).
  void Place();
  void Search(uint64_t l1, uint64_t l2, uint64_t l3, int sticky, int from);
  void CountAll(SolveResult& result);
  void CountBits(SolveResult& result);
  void CountBody(SolveResult& result);
  void Record();
  void Arrange(uint64_t l1, uint64_t l2, uint64_t l3, size_t slot, int from);
  int ChooseCell(uint64_t l1) const;

  CellChoice _choice;
  int _columns = 0, _rows = 0;
  int _needed = 0, _total = 0;
  uint64_t _need1 = 0, _need2 = 0, _need3 = 0;  // cells needing at least 1, 2, 3 covers
  uint64_t _blocked = 0, _demons = 0;           // Humans and Obstacles; demons
  bool _placed = false;
  detail::SmallList<Type, 16> _types;
  detail::SmallList<PieceInfo, 16> _pieces;
  uint64_t _available = 0;  // types with copies still in the tray
  std::vector<int> _slots;  // pieces to place, largest first (effort only)

  // Search state.
  // Each placement covers at least one of the at most 3 * 64 needed covers.
  std::array<Choice, 192> _stack;
  int _depth = 0;
  int _leftOutType = -1;
  int _maxSolutions = 0;
  uint64_t _nodeLimit = 0;
  bool _keep = true;
  bool _stop = false;
  SolveResult* _result = nullptr;
};

// True when the solver's notion of a solution is the game's: the pieces hold exactly the
// boxes the board needs, or more by a surplus no piece is smaller than (so no set of pieces
// other than one surplus-sized piece can be left in the tray with the board complete).
bool OnlyOnePieceCanBeLeftOut(const Level& level);

// Whether solvers use the copy of the reading and the counting built for the processor's bit
// instructions (on where the processor has them, from the start). Returns what is in use: off
// where the processor lacks them. For tests of the plain copy.
bool UseSolverBitInstructions(bool wanted);

// Solution count capped at `cap` (0 = no cap) and the search effort.
SolveResult CountSolutions(const Level& level, int cap);

}  // namespace zk
