// Solver: solution notion, identical pieces, extra pieces, agreement with the board rules
// and with deliberately simple reference searches on random levels and on the shipped ones.
#include "level/level_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>

#include "level/level_file.h"
#include "level/level_utils.h"

namespace zk {
namespace {

using Canon = std::multiset<std::pair<PieceMatrix, int>>;  // (matrix, origin index)

// Reference: every piece at every origin on the board or in the tray; a choice is a
// solution when some drop order passes the release test and completes the board through
// the board rules (on a level with an extra piece, with a piece left in the tray).
// Solutions are compared as multisets of (matrix, origin), so identical pieces count once.
int ReferenceCount(const Level& level) {
  const int n = static_cast<int>(level.pieces.size());
  const int cells = level.GetColumns() * level.GetRows();
  std::set<Canon> found;
  std::vector<int> choice(static_cast<size_t>(n), -1);  // -1 = in the tray
  auto check = [&]() {
    std::vector<PiecePlacement> drops;
    for (int k = 0; k < n; ++k) {
      if (choice[k] >= 0) drops.push_back({k, level.GetOrigin(choice[k])});
    }
    std::vector<int> order(drops.size());
    std::iota(order.begin(), order.end(), 0);
    do {
      std::vector<PiecePlacement> ordered;
      for (int i : order) ordered.push_back(drops[i]);
      if (ReplayPlacements(level, ordered).complete) {
        Canon canon;
        for (const auto& d : drops) {
          canon.insert({level.pieces[d.piece], level.GetOriginIndex(d.origin)});
        }
        for (int k = 0; k < n; ++k) {
          if (choice[k] < 0) canon.insert({level.pieces[k], -1});
        }
        found.insert(canon);
        return;
      }
    } while (std::next_permutation(order.begin(), order.end()));
  };
  // Cheap necessary test before trying orders: every cell covered at least as often as
  // it needs and no piece off the board.
  auto plausible = [&]() {
    std::vector<int> cover(static_cast<size_t>(cells), 0);
    for (int k = 0; k < n; ++k) {
      if (choice[k] < 0) continue;
      for (BoardPos p : level.PiecePositions(k, level.GetOrigin(choice[k]))) {
        if (p.x >= level.GetColumns() || p.y >= level.GetRows()) return false;
        cover[p.y * level.GetColumns() + p.x]++;
      }
    }
    for (int y = 0; y < level.GetRows(); ++y) {
      for (int x = 0; x < level.GetColumns(); ++x) {
        CharacterType t = level.CharacterAt(x, y);
        int need = IsBlocking(t) ? 0 : std::max(1, StartLives(t));
        int c = cover[y * level.GetColumns() + x];
        if (IsBlocking(t) ? c > 0 : c < need) return false;
      }
    }
    return true;
  };
  // Origins where a piece lies on the board and off every Human and Obstacle.
  std::vector<std::vector<int>> origins(static_cast<size_t>(n), std::vector<int>{-1});
  for (int k = 0; k < n; ++k) {
    for (int o = 0; o < cells; ++o) {
      bool fits = true;
      for (BoardPos p : level.PiecePositions(k, level.GetOrigin(o))) {
        fits = fits && p.x < level.GetColumns() && p.y < level.GetRows() &&
               !IsBlocking(level.CharacterAt(p.x, p.y));
      }
      if (fits) origins[k].push_back(o);
    }
  }
  std::function<void(int)> rec = [&](int k) {
    if (k == n) {
      if (plausible()) check();
      return;
    }
    for (int o : origins[k]) {
      choice[k] = o;
      rec(k + 1);
    }
    choice[k] = -1;
  };
  rec(0);
  return static_cast<int>(found.size());
}

PieceMatrix RandomShape(SeededRandom& rng, int boxes) {
  std::vector<BoardPos> cells = {{0, 0}};
  while (static_cast<int>(cells.size()) < boxes) {
    BoardPos from = cells[rng.UniformInt(0, static_cast<int>(cells.size()) - 1)];
    static const BoardPos dirs[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    BoardPos d = dirs[rng.UniformInt(0, 3)];
    BoardPos next{from.x + d.x, from.y + d.y};
    if (!ContainsVector(cells, next)) cells.push_back(next);
  }
  int minX = 9, minY = 9, maxX = -9, maxY = -9;
  for (BoardPos p : cells) {
    minX = std::min(minX, p.x), minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  }
  PieceMatrix m(maxY - minY + 1, std::vector<int>(maxX - minX + 1, 0));
  for (BoardPos p : cells) m[p.y - minY][p.x - minX] = 1;
  return m;
}

// Random small level built around a random arrangement: cells covered 0 times hold a
// Human or Obstacle, 1 time a free cell or Pawn, 2 a Bishop, 3 a Knight. Some arrangements
// put two demons under one piece, so the level may have any number of solutions.
bool RandomLevel(SeededRandom& rng, Level& level) {
  int cols = rng.UniformInt(2, 4), rows = rng.UniformInt(1, 3);
  int n = rng.UniformInt(2, 4);
  level = Level(static_cast<float>(cols), static_cast<float>(rows), {}, {}, {});
  std::vector<int> cover(cols * rows, 0);
  for (int k = 0; k < n; ++k) {
    PieceMatrix m = RandomShape(rng, rng.UniformInt(1, 3));
    int h = static_cast<int>(m.size()), w = static_cast<int>(m[0].size());
    if (w > cols || h > rows) return false;
    BoardPos o{rng.UniformInt(0, cols - w), rng.UniformInt(0, rows - h)};
    for (BoardPos p : MatrixPositions(m, o)) cover[p.y * cols + p.x]++;
    level.pieces.push_back(m);
    level.hints.push_back(level.GetOriginIndex(o));
  }
  level.characters.assign(rows, std::vector<int>(cols, 0));
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      int c = cover[y * cols + x];
      int code = c == 0   ? rng.UniformInt(1, 2)
                 : c == 1 ? (rng.UniformInt(0, 3) == 0 ? 3 : 0)
                 : c == 2 ? 4
                 : c == 3 ? 5
                          : -1;
      if (code < 0) return false;
      level.characters[y][x] = code;
    }
  }
  if (rng.UniformInt(0, 3) == 0) {
    // An extra piece no larger than any other (the rule the level checks keep).
    int smallest = 99;
    for (const auto& m : level.pieces) {
      int b = 0;
      for (const auto& r : m) b += std::accumulate(r.begin(), r.end(), 0);
      smallest = std::min(smallest, b);
    }
    PieceMatrix extra = RandomShape(rng, rng.UniformInt(1, smallest));
    if (extra.size() > static_cast<size_t>(rows) || extra[0].size() > static_cast<size_t>(cols)) {
      return false;
    }
    level.pieces.push_back(extra);
    level.hints.push_back(-1);
  }
  return ValidateLevel(level).empty();
}

TEST(LevelSolverTest, WorkedExampleHasOneSolutionThatReplays) {
  Level level(3.0f, 2.0f, {{{1, 1, 1}}, {{1, 1}}}, {{0, 3, 0}, {1, 0, 0}}, {0, 4});
  SolveResult r = LevelSolver(level).Solve(0);
  ASSERT_EQ(r.solutions, 1);
  EXPECT_EQ(r.found[0].placements, (std::vector<PiecePlacement>{{0, {0, 0}}, {1, {1, 1}}}));
  EXPECT_GT(r.nodes, 0u);
}

TEST(LevelSolverTest, SolutionCountsTable) {
  struct Case {
    const char* what;
    Level level;
    int solutions;
  } cases[] = {
      {"identical pieces count as one", Level(2.0f, 1.0f, {{{1}}, {{1}}}, {{0, 0}}, {0, 1}), 1},
      {"a Bishop's two covers in either order count once",
       Level(2.0f, 1.0f, {{{1}}, {{1}}, {{1, 1}}}, {{4, 0}}, {0, 0, 0}), 1},
      {"three monominoes on a Knight", Level(1.0f, 1.0f, {{{1}}, {{1}}, {{1}}}, {{5}}, {0, 0, 0}),
       1},
      {"never one piece over two demons", Level(2.0f, 1.0f, {{{1, 1}}}, {{3, 3}}, {0}), 0},
      {"free cells need exactly one cover",
       Level(3.0f, 1.0f, {{{1, 1}}, {{1, 1}}}, {{0, 0, 0}}, {0, 1}), 0},
      {"two bars, two ways", Level(2.0f, 2.0f, {{{1, 1}}, {{1, 1}}}, {{0, 0}, {0, 0}}, {0, 2}), 1},
      {"the extra piece is left out",
       Level(3.0f, 1.0f, {{{1, 1, 1}}, {{1, 1}}}, {{0, 0, 0}}, {0, -1}), 1},
      {"the spare monomino fits beside the bar either way",
       Level(3.0f, 1.0f, {{{1, 1}}, {{1}}, {{1}}}, {{0, 0, 0}}, {0, 2, -1}), 2},
  };
  for (const Case& c : cases) {
    SolveResult r = LevelSolver(c.level).Solve(0);
    EXPECT_EQ(r.solutions, c.solutions) << c.what;
    EXPECT_EQ(r.solutions, ReferenceCount(c.level)) << c.what;
  }
}

TEST(LevelSolverTest, ReportsWhichPieceIsLeftOut) {
  // 3 x 2, Human top right. The hints call the vertical bar the extra piece, yet only
  // leaving the horizontal bar out works: L at (1,0), vertical bar at (0,0).
  Level level(3.0f, 2.0f, {{{1, 1}, {1, 0}}, {{1, 1}}, {{1}, {1}}}, {{0, 0, 0}, {0, 0, 1}},
              {1, 3, -1});
  SolveResult r = LevelSolver(level).Solve(0);
  ASSERT_EQ(r.solutions, 1);
  EXPECT_EQ(r.solutions, ReferenceCount(level));
  EXPECT_EQ(r.found[0].leftOut, 1);
  EXPECT_EQ(r.found[0].placements, (std::vector<PiecePlacement>{{0, {1, 0}}, {2, {0, 0}}}));
}

TEST(LevelSolverTest, OnlyOnePieceCanBeLeftOutWhenNoPieceIsSmallerThanTheSurplus) {
  // Two bars and two columns on 2 x 2: surplus 4 is more than any piece, so the player can
  // complete the board leaving two pieces out; the solver's notion does not cover that and
  // the rule test says so.
  Level wide(2.0f, 2.0f, {{{1, 1}}, {{1, 1}}, {{1}, {1}}, {{1}, {1}}}, {{0, 0}, {0, 0}},
             {0, 2, -1, -1});
  EXPECT_EQ(LevelSolver(wide).Solve(0).solutions, 0);
  EXPECT_GT(ReferenceCount(wide), 0);
  EXPECT_FALSE(OnlyOnePieceCanBeLeftOut(wide));

  Level fine(3.0f, 1.0f, {{{1, 1}}, {{1}}, {{1}}}, {{0, 0, 0}}, {0, 2, -1});
  EXPECT_TRUE(OnlyOnePieceCanBeLeftOut(fine));
  Level plain(3.0f, 2.0f, {{{1, 1, 1}}, {{1, 1}}}, {{0, 3, 0}, {1, 0, 0}}, {0, 4});
  EXPECT_TRUE(OnlyOnePieceCanBeLeftOut(plain));
}

TEST(LevelSolverTest, StopsAtTheCapAndAtTheNodeLimit) {
  Level open(4.0f, 4.0f,
             {{{1}},
              {{1}},
              {{1}},
              {{1}},
              {{1}},
              {{1}},
              {{1}},
              {{1, 1}},
              {{1, 1}},
              {{1, 1}},
              {{1, 1}},
              {{1}, {1}}},
             std::vector<std::vector<int>>(4, std::vector<int>(4, 0)), std::vector<int>(12, -1));
  SolveResult two = LevelSolver(open).Solve(2);
  EXPECT_EQ(two.solutions, 2);
  EXPECT_EQ(LevelSolver(open).Solve(2, false).solutions, 2);
  for (bool keep : {true, false}) {
    SolveResult limited = LevelSolver(open).Solve(0, keep, 5);
    EXPECT_TRUE(limited.aborted) << keep;
    EXPECT_LE(limited.nodes, 6u) << keep;
  }
}

TEST(LevelSolverTest, AgreesWithReferenceAndBoardRulesOnRandomLevels) {
  SeededRandom rng(7);
  int checked = 0, solvable = 0, multi = 0;
  for (int attempt = 0; attempt < 4000 && checked < 400; ++attempt) {
    Level level;
    if (!RandomLevel(rng, level)) continue;
    ++checked;
    SolveResult mc = LevelSolver(level, LevelSolver::CellChoice::MostConstrained).Solve(0);
    SolveResult low = LevelSolver(level, LevelSolver::CellChoice::Lowest).Solve(0);
    int reference = ReferenceCount(level);
    ASSERT_EQ(mc.solutions, reference) << LevelToText(level);
    ASSERT_EQ(low.solutions, reference) << LevelToText(level);
    // The counting search walks the lowest-cell tree without keeping solutions.
    SolveResult counted = LevelSolver(level).Solve(0, false);
    ASSERT_EQ(counted.solutions, reference) << LevelToText(level);
    EXPECT_EQ(counted.nodes, low.nodes) << LevelToText(level);
    SolveResult capped = LevelSolver(level).Solve(2, false);
    EXPECT_EQ(capped.solutions, std::min(reference, 2)) << LevelToText(level);
    for (const LevelSolution& s : mc.found) {
      // Any drop order the player picks completes the board; try forwards and backwards.
      std::vector<PiecePlacement> drops = s.placements;
      EXPECT_TRUE(ReplayPlacements(level, drops).complete) << LevelToText(level);
      std::reverse(drops.begin(), drops.end());
      EXPECT_TRUE(ReplayPlacements(level, drops).complete) << LevelToText(level);
    }
    solvable += reference > 0;
    multi += reference > 1;
  }
  EXPECT_GE(checked, 300);
  EXPECT_GE(solvable, 100) << "the random levels should mostly be solvable";
  EXPECT_GE(multi, 10) << "and some should have several solutions";
}

// A second reference, quick enough for whole shipped levels and independent of the solver's
// bit boards: the lowest cell that still needs a cover takes each unused piece with each of
// its boxes on that cell (one piece per shape at a time), a piece may cover at most one
// demon, and a level with more boxes than needed leaves out exactly one piece of the
// surplus' size. Distinct solutions (multisets of matrix and origin) are counted up to `cap`.
class ShippedReference {
 public:
  ShippedReference(const Level& level, size_t cap) : _level(level), _cap(cap) {
    const int cols = level.GetColumns(), rows = level.GetRows();
    _need.assign(static_cast<size_t>(cols * rows), 0);
    _demon.assign(_need.size(), false);
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < cols; ++x) {
        const CharacterType t = level.CharacterAt(x, y);
        const size_t i = static_cast<size_t>(y * cols + x);
        _need[i] = IsBlocking(t) ? 0 : std::max(1, StartLives(t));
        _demon[i] = IsDemon(t);
        _needed += _need[i];
      }
    }
    for (size_t k = 0; k < level.pieces.size(); ++k) {
      _boxes.push_back(level.PiecePositions(static_cast<int>(k), {0, 0}));
      _total += static_cast<int>(_boxes.back().size());
    }
  }

  std::set<Canon> Solve() {
    const int surplus = _total - _needed;
    _used.assign(_level.pieces.size(), false);
    if (surplus == 0) {
      Search();
    } else if (surplus > 0) {
      std::set<PieceMatrix> tried;
      for (size_t k = 0; k < _level.pieces.size() && _found.size() < _cap; ++k) {
        if (static_cast<int>(_boxes[k].size()) != surplus) continue;
        if (!tried.insert(_level.pieces[k]).second) continue;
        _used[k] = true;
        _leftOut = static_cast<int>(k);
        Search();
        _used[k] = false;
      }
    }
    return _found;
  }

 private:
  void Search() {
    if (_found.size() >= _cap) return;
    const int cols = _level.GetColumns();
    const auto open = std::find_if(_need.begin(), _need.end(), [](int n) { return n > 0; });
    if (open == _need.end()) {
      if (std::find(_used.begin(), _used.end(), false) != _used.end()) return;
      Canon canon;
      for (const auto& [k, origin] : _placed) canon.insert({_level.pieces[k], origin});
      if (_leftOut >= 0) canon.insert({_level.pieces[static_cast<size_t>(_leftOut)], -1});
      _found.insert(canon);
      return;
    }
    const int cell = static_cast<int>(open - _need.begin());
    const BoardPos at{cell % cols, cell / cols};
    std::set<PieceMatrix> shapes;
    for (size_t k = 0; k < _level.pieces.size(); ++k) {
      if (_used[k] || !shapes.insert(_level.pieces[k]).second) continue;
      for (BoardPos box : _boxes[k]) {
        const BoardPos origin{at.x - box.x, at.y - box.y};
        if (!Fits(k, origin)) continue;
        Lay(k, origin, -1);
        _used[k] = true;
        _placed.push_back({k, _level.GetOriginIndex(origin)});
        Search();
        _placed.pop_back();
        _used[k] = false;
        Lay(k, origin, +1);
      }
    }
  }
  bool Fits(size_t k, BoardPos origin) const {
    const int cols = _level.GetColumns(), rows = _level.GetRows();
    int demons = 0;
    for (BoardPos b : _boxes[k]) {
      const int x = origin.x + b.x, y = origin.y + b.y;
      if (x < 0 || y < 0 || x >= cols || y >= rows) return false;
      const size_t i = static_cast<size_t>(y * cols + x);
      if (_need[i] <= 0) return false;
      demons += _demon[i] ? 1 : 0;
    }
    return demons <= 1;
  }
  void Lay(size_t k, BoardPos origin, int delta) {
    for (BoardPos b : _boxes[k]) {
      _need[static_cast<size_t>((origin.y + b.y) * _level.GetColumns() + origin.x + b.x)] += delta;
    }
  }

  const Level& _level;
  size_t _cap;
  std::vector<int> _need;
  std::vector<bool> _demon;
  std::vector<std::vector<BoardPos>> _boxes;
  std::vector<bool> _used;
  std::vector<std::pair<size_t, int>> _placed;
  int _needed = 0, _total = 0, _leftOut = -1;
  std::set<Canon> _found;
};

Canon CanonOf(const Level& level, const LevelSolution& s) {
  Canon canon;
  for (const PiecePlacement& p : s.placements) {
    canon.insert({level.pieces[static_cast<size_t>(p.piece)], level.GetOriginIndex(p.origin)});
  }
  if (s.leftOut >= 0) canon.insert({level.pieces[static_cast<size_t>(s.leftOut)], -1});
  return canon;
}

TEST(LevelSolverTest, AgreesWithAPlainReferenceOnShippedLevels) {
  // Every shipped level (worlds, test world, challenge days): counts up to two, and the
  // unique solution itself.
  std::vector<std::pair<std::string, Level>> sample;
  auto add = [&](const std::string& file) {
    LevelFileResult r = ReadLevelFile(std::string(ZIRKA_SOURCE_ASSETS) + "/" + file);
    ASSERT_TRUE(r.ok) << r.error;
    for (size_t i = 0; i < r.levels.size(); ++i)
      sample.push_back({file + ":" + std::to_string(i), r.levels[i]});
  };
  for (int w = 0; w < 6; ++w) add("world_" + std::to_string(w) + ".json");
  add("world_test.json");
  for (int d = 0; d < 7; ++d) add("pride_" + std::to_string(d) + ".json");
  ASSERT_GT(sample.size(), 1500u);
  std::map<int, int> counts;
  for (const auto& [name, level] : sample) {
    SCOPED_TRACE(name);
    const std::set<Canon> reference = ShippedReference(level, 2).Solve();
    const SolveResult solved = LevelSolver(level).Solve(2);
    ASSERT_EQ(solved.solutions, static_cast<int>(reference.size())) << LevelToText(level);
    const SolveResult counted = LevelSolver(level).Solve(2, false);
    ASSERT_EQ(counted.solutions, solved.solutions) << LevelToText(level);
    const SolveResult low = LevelSolver(level, LevelSolver::CellChoice::Lowest).Solve(2);
    EXPECT_EQ(counted.nodes, low.nodes) << LevelToText(level);
    for (const LevelSolution& s : solved.found) {
      EXPECT_TRUE(reference.count(CanonOf(level, s))) << LevelToText(level);
    }
    counts[solved.solutions]++;
  }
  EXPECT_GT(counts[1], 1500) << "shipped levels are unique";
}

// The reading and the counting exist as a plain copy and one built for the processor's bit
// instructions; the tests above check the one in use, this one that the other answers the same
// (counts, effort and node-limit stops) on every shipped level and on random ones.
TEST(LevelSolverTest, PlainAndBitInstructionCopiesAgree) {
  std::vector<Level> levels;
  for (const char* file : {"world_0.json", "world_1.json", "world_2.json", "world_3.json",
                           "world_4.json", "world_5.json", "world_test.json"}) {
    LevelFileResult r = ReadLevelFile(std::string(ZIRKA_SOURCE_ASSETS) + "/" + file);
    ASSERT_TRUE(r.ok) << r.error;
    levels.insert(levels.end(), r.levels.begin(), r.levels.end());
  }
  SeededRandom rng(11);
  for (int attempt = 0; attempt < 2000 && levels.size() < 1800; ++attempt) {
    Level level;
    if (RandomLevel(rng, level)) levels.push_back(level);
  }
  struct Answer {
    int needed, total, solutions;
    uint64_t nodes, limitedNodes;
    bool aborted;
    bool operator==(const Answer&) const = default;
  };
  auto answers = [&](bool bits) {
    const bool inUse = UseSolverBitInstructions(bits);
    EXPECT_TRUE(!inUse || bits);
    std::vector<Answer> out;
    for (const Level& level : levels) {
      LevelSolver solver(level);
      const SolveResult all = solver.Solve(0, false);
      const SolveResult limited = LevelSolver(level).Solve(0, false, 5);
      out.push_back({solver.NeededBoxes(), solver.TotalBoxes(), all.solutions, all.nodes,
                     limited.nodes, limited.aborted});
    }
    return out;
  };
  const std::vector<Answer> plain = answers(false);
  const std::vector<Answer> bits = answers(true);
  UseSolverBitInstructions(true);
  ASSERT_EQ(plain.size(), bits.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_TRUE(plain[i] == bits[i]) << LevelToText(levels[i]);
  }
}

}  // namespace
}  // namespace zk
