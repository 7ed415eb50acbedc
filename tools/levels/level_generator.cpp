// Level generator: grows pieces over a board with its figures, keeps puzzles with one
// solution and picks them by measured solver effort.
#include "tools/levels/level_generator.h"
#include "level/world_index.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "level/level_file.h"
#include "level/level_solver.h"
#include "level/level_utils.h"

namespace zk {

namespace {

using CT = CharacterType;

// Board sizes in order of area; worlds walk up this ladder.
constexpr std::array<std::pair<int, int>, 11> kSizes = {
    {{3, 3}, {3, 4}, {4, 4}, {4, 5}, {5, 5}, {5, 6}, {6, 6}, {6, 7}, {7, 7}, {7, 8}, {8, 8}}};
constexpr int kMaxTray = 8;
// Distinct accepted puzzles wanted for a slot before one is picked; the last world asks for three
// times as many, 120.
constexpr int kCandidatesPerSlot = 40;
// Upper bound on the random tries for one slot. A slot that reaches it returns what it has, which
// may be fewer than wanted or nothing.
constexpr int kAttemptsPerSlot = 6000;
constexpr uint64_t kEffortLimit = 20'000'000;

// The recipe for one puzzle. PlanFor fills it in and BuildLevel either meets its piece count
// exactly or gives up on the try.
struct Plan {
  int cols = 3, rows = 3;
  int humans = 0, obstacles = 0, pawns = 0, bishops = 0, knights = 0;
  int pieces = 2;  // without the extra piece
  bool extra = false;
};

// Folds two numbers into one seed. Multiplying only the first keeps (1, 2) and (2, 1) apart; the
// unsigned product may wrap around, which is well defined.
uint64_t Mix(uint64_t a, uint64_t b) {
  SeededRandom r(a * 0x9E3779B97F4A7C15ull + b);
  return r.Next();
}

// Index of the board size on the ladder for a world's level.
int StepFor(int world, int index) {
  // Each entry is the last level index of its board size: index 20 still gives step 1 (3 x 4),
  // index 21 gives step 2 (4 x 4). In the last world's table the zeros mark sizes it does not use,
  // so it starts at step 6 (6 x 6).
  static constexpr int kBands[] = {8, 20, 36, 55, 75, 97, 120, 143, 166, 185, 200};
  static constexpr int kLastBands[] = {0, 0, 0, 0, 0, 0, 15, 40, 70, 110, 200};
  const int* bands = world == 5 ? kLastBands : kBands;
  for (int s = 0; s < 11; ++s) {
    if (index <= bands[s] && bands[s] > 0) return s;
  }
  return 10;
}

// World 4 gives every odd level an extra piece; the other worlds do so at 21, 27, 33 and so on.
// Level 0 is excluded because it comes from the tutorial.
bool ExtraFor(int world, int index) {
  if (index <= 0) return false;
  if (world == 4) return index % 2 == 1;
  return index >= 20 && index % 6 == 3;
}

Plan PlanFor(int world, int index, SeededRandom& rng) {
  Plan s;
  // Neighbouring board sizes mix in near the ends of a size's run of levels.
  int step = StepFor(world, index);
  // Finds the run of neighbouring levels that share this board size. Level 0 is left out, as it is
  // not generated.
  int first = index, last = index;
  while (first > 1 && StepFor(world, first - 1) == step) --first;
  while (last < kLevelsPerWorld - 1 && StepFor(world, last + 1) == step) ++last;
  double t = last > first ? static_cast<double>(index - first) / (last - first) : 0.5;
  double roll = rng.UniformReal();
  // t is 0 at the start of the run and 1 at its end. At t = 0 about 30% of the levels take the
  // smaller size, at t = 1 about 30% take the larger one, and halfway it is 15% each. The max
  // below keeps the last world from falling under its smallest size, step 6.
  if (index > 1 && roll < 0.3 * t) {
    step = std::min(step + 1, 10);
  } else if (index > 1 && roll > 1.0 - 0.3 * (1.0 - t)) {
    step = std::max(step - 1, world == 5 ? 6 : 0);
  }
  auto [a, b] = kSizes[static_cast<size_t>(step)];
  bool swap = a != b && rng.UniformInt(0, 1) == 1;
  s.cols = swap ? b : a;
  s.rows = swap ? a : b;
  s.extra = ExtraFor(world, index);
  static constexpr int kPiecesLo[] = {2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7};
  static constexpr int kPiecesHi[] = {3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8};
  s.pieces = rng.UniformInt(kPiecesLo[step], kPiecesHi[step]);
  // Draws from lo to hi with both ends included; an upper end below lo is raised to lo, so the
  // range is never reversed.
  auto r = [&](int lo, int hi) { return rng.UniformInt(lo, std::max(lo, hi)); };
  switch (world) {
    case 0:
      s.humans = r(1, 1 + step / 2);
      s.pawns = r(1, 2 + step / 2);
      break;
    case 1:
      s.obstacles = r(1, 2 + step / 2);
      s.humans = step >= 3 ? r(0, 1 + step / 4) : 0;
      s.pawns = r(1, 1 + step / 2);
      break;
    case 2:
      s.bishops = r(1, 1 + step / 3);
      s.pawns = r(0, step / 3);
      s.humans = r(0, 1 + step / 3);
      s.obstacles = r(0, step / 4);
      break;
    case 3:
      s.knights = step >= 5 ? r(1, 2) : 1;
      s.bishops = r(0, step / 4);
      s.pawns = r(0, step / 3);
      s.humans = r(0, 1 + step / 4);
      s.obstacles = r(0, step / 4);
      break;
    case 4:
      s.pawns = r(1, 1 + step / 2);
      s.bishops = step >= 4 ? r(0, 1) : 0;
      s.humans = r(0, 1 + step / 3);
      s.obstacles = r(0, 1 + step / 3);
      break;
    default:
      s.humans = r(1, 3);
      s.obstacles = r(1, 3);
      s.pawns = r(1, 3);
      s.bishops = r(0, 2);
      s.knights = r(0, 1);
      // The last world needs a demon with more than one life, so a draw without bishops and
      // knights gets one bishop.
      if (s.bishops + s.knights == 0) s.bishops = 1;
      break;
  }
  // An extra piece takes one tray place for itself, which leaves 7 for the pieces that cover the
  // board.
  int cap = s.extra ? kMaxTray - 1 : kMaxTray;
  // Each demon needs its own pieces (one per life) and at least one piece stays free.
  auto demonPieces = [&] { return s.pawns + 2 * s.bishops + 3 * s.knights; };
  while (demonPieces() + 1 > cap) {
    // Pawns go first, but the last one stays if it is the only demon. With 3 pawns, 2 bishops and
    // 1 knight the demons need 3 + 4 + 3 = 10 pieces; dropping all three pawns brings that to 7,
    // and with the free piece it fits the cap of 8. When only one kind is left the loop stops, and
    // BuildLevel turns down a plan that still has no free piece.
    if (s.pawns > 1 || (s.pawns > 0 && s.bishops + s.knights > 0)) {
      --s.pawns;
    } else if (s.bishops > 0 && s.knights > 0) {
      --s.bishops;
    } else {
      break;
    }
  }
  s.pieces = std::clamp(std::max(s.pieces, demonPieces() + 1), 2, cap);
  int area = s.cols * s.rows;
  // Humans and obstacles may take at most a quarter of the cells, rounded down: 2 on a 3 x 3
  // board. Obstacles are dropped first, yet world 1 keeps one obstacle and world 0 one human, the
  // figures those worlds are built around.
  while (s.humans + s.obstacles > area / 4) {
    if (s.obstacles > (world == 1 ? 1 : 0)) {
      --s.obstacles;
    } else if (s.humans > (world == 0 ? 1 : 0)) {
      --s.humans;
    } else {
      break;
    }
  }
  return s;
}

// Cuts the cells down to their bounding box, rows by y and columns by x. Cells (2,1), (2,2) and
// (3,2) become {{1, 0}, {1, 1}}. The list must not be empty, or the bounds would stay at their
// start values and give a negative size.
PieceMatrix MatrixOf(const std::vector<BoardPos>& cells) {
  int minX = 99, minY = 99, maxX = -99, maxY = -99;
  for (BoardPos p : cells) {
    minX = std::min(minX, p.x), minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  }
  PieceMatrix m(static_cast<size_t>(maxY - minY + 1),
                std::vector<int>(static_cast<size_t>(maxX - minX + 1), 0));
  for (BoardPos p : cells) m[static_cast<size_t>(p.y - minY)][static_cast<size_t>(p.x - minX)] = 1;
  return m;
}

// A random polyomino of `boxes` cells within 5 x 5 and the given bounds.
std::optional<PieceMatrix> RandomShape(SeededRandom& rng, int boxes, int maxW, int maxH) {
  std::vector<BoardPos> cells = {{0, 0}};
  static constexpr BoardPos kDirs[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  // The 200 tries include steps onto a cell already taken and steps undone for being too wide or
  // too high, so a size that cannot fit, such as 5 boxes in 2 x 2, ends the loop instead of
  // running on.
  for (int guard = 0; static_cast<int>(cells.size()) < boxes && guard < 200; ++guard) {
    BoardPos from =
        cells[static_cast<size_t>(rng.UniformInt(0, static_cast<int>(cells.size()) - 1))];
    BoardPos d = kDirs[rng.UniformInt(0, 3)];
    BoardPos next{from.x + d.x, from.y + d.y};
    if (ContainsVector(cells, next)) continue;
    cells.push_back(next);
    PieceMatrix m = MatrixOf(cells);
    if (static_cast<int>(m.size()) > std::min(maxH, 5) ||
        static_cast<int>(m[0].size()) > std::min(maxW, 5)) {
      cells.pop_back();
    }
  }
  if (static_cast<int>(cells.size()) != boxes) return std::nullopt;
  return MatrixOf(cells);
}

// Flood fill from the first free cell; true when it reaches every free cell, false when there is
// none. On a 3 x 3 board with (1,0) and (0,1) blocked, the fill starts in the corner (0,0) and
// reaches 1 of 7 free cells, so the board is refused.
bool Connected(int cols, int rows, const std::vector<int>& chars) {
  std::vector<int> seen(chars.size(), 0);
  int start = -1, freeCount = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (!IsBlocking(static_cast<CT>(chars[i]))) {
      ++freeCount;
      if (start < 0) start = static_cast<int>(i);
    }
  }
  if (start < 0) return false;
  std::vector<int> stack = {start};
  seen[static_cast<size_t>(start)] = 1;
  int reached = 0;
  while (!stack.empty()) {
    int c = stack.back();
    stack.pop_back();
    ++reached;
    int x = c % cols, y = c / cols;
    const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
    for (int k = 0; k < 4; ++k) {
      if (nx[k] < 0 || ny[k] < 0 || nx[k] >= cols || ny[k] >= rows) continue;
      int n = ny[k] * cols + nx[k];
      if (seen[static_cast<size_t>(n)] ||
          IsBlocking(static_cast<CT>(chars[static_cast<size_t>(n)]))) {
        continue;
      }
      // Marked when pushed, not when popped. Otherwise two neighbours could push the same cell and
      // reached would count it twice.
      seen[static_cast<size_t>(n)] = 1;
      stack.push_back(n);
    }
  }
  return reached == freeCount;
}

// One random puzzle for a plan, with its hints; not yet checked for uniqueness.
std::optional<Level> BuildLevel(const Plan& s, SeededRandom& rng) {
  const int cols = s.cols, rows = s.rows, n = cols * rows;
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  // The shuffled list is consumed from the front through the shared counter next, so two figures
  // cannot land on the same cell.
  Shuffle(rng, order);
  std::vector<int> chars(static_cast<size_t>(n), 0);
  size_t next = 0;
  auto place = [&](int count, CT type) {
    for (int i = 0; i < count && next < order.size(); ++i) {
      chars[static_cast<size_t>(order[next++])] = static_cast<int>(type);
    }
  };
  place(s.humans, CT::Human);
  place(s.obstacles, CT::Obstacle);
  // Tested before the demons are placed, since only humans and obstacles can split the board, and
  // before the costly growing of pieces.
  if (!Connected(cols, rows, chars)) return std::nullopt;
  place(s.knights, CT::Knight);
  place(s.bishops, CT::Bishop);
  place(s.pawns, CT::Pawn);

  // Seeds: one piece per demon life on its cell, the rest on free cells.
  struct Growing {
    std::vector<BoardPos> cells;
    double weight = 1.0;
    int minX, maxX, minY, maxY;
  };
  std::vector<Growing> pieces;
  std::vector<int> owner(static_cast<size_t>(n), -1);  // free non-demon cells
  auto start = [&](int cell) {
    Growing g;
    g.cells = {{cell % cols, cell / cols}};
    g.minX = g.maxX = cell % cols;
    g.minY = g.maxY = cell / cols;
    // A random appetite between 0.75 and 1.25. Growth evens out size divided by weight, so the
    // pieces end up similar but not equal.
    g.weight = 0.75 + 0.5 * rng.UniformReal();
    pieces.push_back(g);
  };
  for (int c = 0; c < n; ++c) {
    CT t = static_cast<CT>(chars[static_cast<size_t>(c)]);
    // All the pieces of one demon start on its cell, and this is the only place where pieces
    // overlap. The cell holds a figure, so isOpen refuses it to every other piece and it is
    // covered exactly once per life.
    for (int l = 0; IsDemon(t) && l < StartLives(t); ++l) start(c);
  }
  int demonPieces = static_cast<int>(pieces.size());
  // At least one piece must start on a free cell, so a plan whose demons use up all pieces is
  // given up.
  if (demonPieces >= s.pieces) return std::nullopt;
  for (size_t i = next; i < order.size() && static_cast<int>(pieces.size()) < s.pieces; ++i) {
    int c = order[i];
    if (chars[static_cast<size_t>(c)] != 0) continue;
    owner[static_cast<size_t>(c)] = static_cast<int>(pieces.size());
    start(c);
  }
  if (static_cast<int>(pieces.size()) != s.pieces) return std::nullopt;

  // A cell can be taken when it is on the board, holds no figure and has no owner. Demon seeds are
  // not recorded in owner; their figure already closes the cell.
  auto isOpen = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < cols && y < rows &&
           chars[static_cast<size_t>(y * cols + x)] == 0 &&
           owner[static_cast<size_t>(y * cols + x)] < 0;
  };
  int open = 0;
  for (int c = 0; c < n; ++c)
    open += chars[static_cast<size_t>(c)] == 0 && owner[static_cast<size_t>(c)] < 0;
  std::vector<BoardPos> frontier;
  while (open > 0) {
    // The piece furthest below its share grows, now and then any piece that can.
    std::vector<int> growable;
    // A piece can grow when some open neighbour keeps its bounding box within 5 x 5.
    for (size_t k = 0; k < pieces.size(); ++k) {
      const Growing& g = pieces[k];
      bool any = false;
      for (BoardPos p : g.cells) {
        const int nx[4] = {p.x + 1, p.x - 1, p.x, p.x}, ny[4] = {p.y, p.y, p.y + 1, p.y - 1};
        for (int d = 0; d < 4 && !any; ++d) {
          if (!isOpen(nx[d], ny[d])) continue;
          int w = std::max(g.maxX, nx[d]) - std::min(g.minX, nx[d]) + 1;
          int h = std::max(g.maxY, ny[d]) - std::min(g.minY, ny[d]) + 1;
          any = w <= 5 && h <= 5;
        }
        if (any) break;
      }
      if (any) growable.push_back(static_cast<int>(k));
    }
    // Open cells remain but no piece can reach them within its 5 x 5 box, so this try cannot fill
    // the board.
    if (growable.empty()) return std::nullopt;
    int pick =
        growable[static_cast<size_t>(rng.UniformInt(0, static_cast<int>(growable.size()) - 1))];
    // Nine times in ten the piece with the least size per weight grows; the random pick stands
    // otherwise. 3 cells at weight 1.25 give 2.4 and beat 2 cells at 0.8, which give 2.5. On a tie
    // the earlier piece wins.
    if (rng.UniformInt(0, 9) < 9) {
      double best = 1e9;
      for (int k : growable) {
        double share = static_cast<double>(pieces[static_cast<size_t>(k)].cells.size()) /
                       pieces[static_cast<size_t>(k)].weight;
        if (share < best) best = share, pick = k;
      }
    }
    Growing& g = pieces[static_cast<size_t>(pick)];
    // Collects each cell the chosen piece may take, once, so a cell touching it on two sides is no
    // likelier than the others. The list cannot be empty, because the piece came from growable and
    // nothing has changed since.
    frontier.clear();
    for (BoardPos p : g.cells) {
      const int nx[4] = {p.x + 1, p.x - 1, p.x, p.x}, ny[4] = {p.y, p.y, p.y + 1, p.y - 1};
      for (int d = 0; d < 4; ++d) {
        if (!isOpen(nx[d], ny[d])) continue;
        int w = std::max(g.maxX, nx[d]) - std::min(g.minX, nx[d]) + 1;
        int h = std::max(g.maxY, ny[d]) - std::min(g.minY, ny[d]) + 1;
        if (w <= 5 && h <= 5 && !ContainsVector(frontier, {nx[d], ny[d]})) {
          frontier.push_back({nx[d], ny[d]});
        }
      }
    }
    BoardPos c =
        frontier[static_cast<size_t>(rng.UniformInt(0, static_cast<int>(frontier.size()) - 1))];
    g.cells.push_back(c);
    g.minX = std::min(g.minX, c.x), g.maxX = std::max(g.maxX, c.x);
    g.minY = std::min(g.minY, c.y), g.maxY = std::max(g.maxY, c.y);
    // Claiming the cell closes it for isOpen, and open falls with it. The two must change
    // together, or the loop would not end when the board is full.
    owner[static_cast<size_t>(c.y * cols + c.x)] = pick;
    --open;
  }

  // Pieces of even size: no giant that fits one place only, at most one monomino.
  int monominoes = 0, covered = 0;
  for (const Growing& g : pieces) {
    monominoes += g.cells.size() == 1;
    covered += static_cast<int>(g.cells.size());
  }
  if (monominoes > 1) return std::nullopt;
  double average = static_cast<double>(covered) / static_cast<double>(pieces.size());
  // The limit is 1.6 times the average size, rounded up, and at least 4. An average of 3.2 boxes
  // allows 6; an average of 2 would give 4 as well as the floor does.
  auto largest = static_cast<size_t>(std::max(4.0, std::ceil(average * 1.6)));
  for (const Growing& g : pieces) {
    if (g.cells.size() > largest) return std::nullopt;
  }

  // Tray order is random.
  std::vector<int> tray(pieces.size());
  for (size_t k = 0; k < tray.size(); ++k) tray[k] = static_cast<int>(k);
  Shuffle(rng, tray);
  Level level(static_cast<float>(cols), static_cast<float>(rows), {}, {}, {});
  level.characters.assign(static_cast<size_t>(rows),
                          std::vector<int>(static_cast<size_t>(cols), 0));
  for (int c = 0; c < n; ++c) {
    level.characters[static_cast<size_t>(c / cols)][static_cast<size_t>(c % cols)] =
        chars[static_cast<size_t>(c)];
  }
  int smallest = 99;
  for (int k : tray) {
    const Growing& g = pieces[static_cast<size_t>(k)];
    level.pieces.push_back(MatrixOf(g.cells));
    // A hint is the cell index of the bounding box's corner with the least x and y, not
    // necessarily a filled box. On a board 4 wide, a box starting at column 1 of row 2 gets 2 * 4
    // + 1 = 9.
    level.hints.push_back(g.minY * cols + g.minX);
    smallest = std::min(smallest, static_cast<int>(g.cells.size()));
  }
  if (s.extra) {
    // The extra piece has at most as many boxes as the smallest other piece and at most two fewer:
    // with a smallest of 4 it gets 2 to 4.
    int lo = std::max(1, smallest - 2);
    int boxes = rng.UniformInt(lo, smallest);
    std::optional<PieceMatrix> shape = RandomShape(rng, boxes, cols, rows);
    if (!shape) return std::nullopt;
    for (const PieceMatrix& m : level.pieces) {
      if (m == *shape) return std::nullopt;  // the extra piece has a shape of its own
    }
    // The position may also be just past the end. Pieces and hints are parallel lists, so both
    // insertions must use the same index.
    auto at = static_cast<size_t>(rng.UniformInt(0, static_cast<int>(level.pieces.size())));
    level.pieces.insert(level.pieces.begin() + static_cast<long>(at), *shape);
    level.hints.insert(level.hints.begin() + static_cast<long>(at), -1);
  }
  return level;
}

// Keeps a level when it is well formed, solved by its hints and has one solution.
std::optional<Candidate> Accept(Level level) {
  // The cheap checks run first, as most of the cost lies in the solver. The second solution is
  // searched for before the effort is measured, so ambiguous puzzles do not pay for that.
  if (!ValidateLevel(level).empty()) return std::nullopt;
  if (!ReplayHints(level).complete || !OnlyOnePieceCanBeLeftOut(level)) return std::nullopt;
  LevelSolver solver(level);
  if (solver.Solve(2, false).solutions != 1) return std::nullopt;
  Candidate c;
  c.nodes = solver.ArrangementEffort(kEffortLimit);
  // The key must be made before the level is moved into the candidate, which leaves the local one
  // in an unspecified state.
  c.key = PuzzleKey(level);
  c.level = std::move(level);
  return c;
}

}  // namespace

// Tries plans until enough different puzzles are accepted or the attempts run out, and returns
// them from least to most effort. Callers must cope with a short or empty list.
std::vector<Candidate> SlotCandidates(uint64_t seed, int world, int index, int wanted) {
  std::vector<Candidate> found;
  std::set<std::string> keys;
  // The stream depends only on the seed, the world and the index. A slot therefore gives the same
  // candidates whichever thread runs it and in whatever order.
  SeededRandom rng(Mix(Mix(seed, static_cast<uint64_t>(world) + 1), static_cast<uint64_t>(index)));
  for (int attempt = 0; attempt < kAttemptsPerSlot && static_cast<int>(found.size()) < wanted;
       ++attempt) {
    Plan plan = PlanFor(world, index, rng);
    std::optional<Level> level = BuildLevel(plan, rng);
    if (!level) continue;
    std::optional<Candidate> c = Accept(std::move(*level));
    // A key seen before in this slot drops the puzzle, even if its tray order differs.
    if (c && keys.insert(c->key).second) found.push_back(std::move(*c));
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Candidate& a, const Candidate& b) { return a.nodes < b.nodes; });
  return found;
}

namespace {

// Effort a level aims at: rising evenly on a log scale through the world, with a short
// breather (a quarter of the effort) every tenth level.
double TargetEffort(int world, int index) {
  // In world 0 the path runs from 3 at level 0 to 900 at level 199. Level 100 lies near 52.7 and,
  // being a tenth level, aims at a quarter of that, about 13.2.
  double t = static_cast<double>(index) / (kLevelsPerWorld - 1);
  double lo = world == 5 ? 40.0 : 3.0, hi = world == 5 ? 1500.0 : 900.0;
  double target = std::exp(std::log(lo) + (std::log(hi) - std::log(lo)) * t);
  return index % 10 == 0 ? target / 4 : target;
}

// Runs fn once for each index from 0 to count - 1. The atomic counter hands out the indices, the
// calling thread works too, and with one thread or fewer no other is started. Calls may overlap,
// so fn must not write to data shared between indices without protection. All work is finished on
// return.
template <typename Fn>
void ParallelFor(int count, int threads, Fn fn) {
  std::atomic<int> nextIndex{0};
  auto work = [&] {
    for (int i = nextIndex++; i < count; i = nextIndex++) fn(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(work);
  work();
  for (auto& th : pool) th.join();
}

// Works on a copy taken by value, so the caller's level keeps its orientation.
Level Transposed(Level level) {
  level.Rotate();
  return level;
}

}  // namespace

// Makes one text for all forms of a puzzle that count as the same. Pieces are sorted so tray order
// does not matter, hints are left out, and the smaller text of the two orientations is used. The
// generator and the checker both rely on it, so a change here alters what either calls a repeat.
std::string PuzzleKey(const Level& level) {
  auto keyOf = [](const Level& l) {
    std::vector<PieceMatrix> pieces = l.pieces;
    std::sort(pieces.begin(), pieces.end());
    Level bare(static_cast<float>(l.GetColumns()), static_cast<float>(l.GetRows()), pieces,
               l.characters, {});
    return LevelToCompactJson(bare);
  };
  return std::min(keyOf(level), keyOf(Transposed(level)));
}

// The hand-made levels, in world order: GenerateLevels takes entry w as level 0 of world w.
// Arguments are columns, rows, pieces, figures by row and hints. In the Bishop level, pieces of 2,
// 2 and 1 boxes cover 4 cells, because both pairs lie on the Bishop's cell 0 and the single box
// goes to cell 3.
std::vector<Level> TutorialLevels() {
  return {
      // Pawns and humans: the bar of three takes the Pawn, the Human is left alone.
      Level(3.0f, 2.0f, {{{1, 1, 1}}, {{1, 1}}}, {{0, 3, 0}, {1, 0, 0}}, {0, 4}),
      // Trees: two hooks around a tree in the middle.
      Level(3.0f, 3.0f, {{{1, 1, 1}, {1, 0, 0}}, {{0, 0, 1}, {1, 1, 1}}},
            {{0, 0, 3}, {0, 2, 0}, {0, 0, 0}}, {0, 3}),
      // A Bishop needs two pieces.
      Level(2.0f, 2.0f, {{{1, 1}}, {{1}, {1}}, {{1}}}, {{4, 0}, {0, 0}}, {0, 0, 3}),
      // A Knight needs three.
      Level(3.0f, 2.0f, {{{1, 1}}, {{0, 1, 0}, {1, 1, 1}}, {{1, 1}}}, {{0, 5, 0}, {0, 0, 0}},
            {0, 0, 1}),
      // One piece too many: the column stays in the tray.
      Level(3.0f, 2.0f, {{{1, 1, 1}}, {{1}, {1}}, {{1, 1}}}, {{0, 3, 0}, {0, 0, 1}}, {0, -1, 3}),
      // Everything at once.
      Level(3.0f, 3.0f, {{{1, 1}, {0, 1}, {0, 1}}, {{1}, {1}}, {{1}, {1}}},
            {{4, 0, 3}, {0, 0, 0}, {1, 0, 2}}, {0, 0, 2}),
  };
}

// Levels that are well formed but not checked for solutions: some have none, some several. The
// loop runs until count levels have passed, so failed tries cost time but do not shorten the list.
std::vector<Level> RandomLevels(uint64_t seed, int count, bool plain) {
  std::vector<Level> out;
  SeededRandom rng(Mix(seed, 0xD1FFu));
  static constexpr int kPlainWorlds[] = {0, 1, 4};
  static constexpr int kFigureWorlds[] = {2, 3, 5};
  while (static_cast<int>(out.size()) < count) {
    int world = (plain ? kPlainWorlds : kFigureWorlds)[rng.UniformInt(0, 2)];
    Plan plan = PlanFor(world, rng.UniformInt(1, kLevelsPerWorld - 1), rng);
    // World 4 can plan a bishop, so plain levels have to clear it here. The piece count stays as
    // planned, and the seeds on free cells make up the difference.
    if (plain) plan.bishops = plan.knights = 0;
    std::optional<Level> level = BuildLevel(plan, rng);
    if (!level) continue;
    if (rng.UniformInt(0, 3) == 0) {
      // Swap one piece for another shape of the same size: often no solution, or several.
      auto k = static_cast<size_t>(rng.UniformInt(0, static_cast<int>(level->pieces.size()) - 1));
      int boxes = 0;
      for (const auto& row : level->pieces[k]) {
        for (int v : row) boxes += v;
      }
      std::optional<PieceMatrix> shape = RandomShape(rng, boxes, plan.cols, plan.rows);
      if (!shape) continue;
      level->pieces[k] = *shape;
      // The old hint belonged to the shape that was replaced, so the new one is marked as having
      // no known place.
      level->hints[k] = -1;
    }
    if (ValidateLevel(*level).empty()) out.push_back(std::move(*level));
  }
  return out;
}

// Matches the number of slots GenerateLevels works through, which raises the progress count once
// per slot. With 200 levels per world that is 6 * 199 + 6 = 1200; level 0 is not generated and the
// last 6 are the test levels.
int GeneratorSteps(const GeneratorOptions& options) {
  return kSinWorldCount * std::max(0, options.levelsPerWorld - 1) + 6;
}

std::array<std::vector<Level>, kDailyChallengeDays> ChallengeLevels(
    const std::array<std::vector<Level>, kSinWorldCount>& worlds, int entries) {
  std::array<std::vector<Level>, kDailyChallengeDays> files;
  // The first five files take worlds 0 to 4 from level 100 on, up to the wanted number of entries.
  // A world with 100 levels or fewer leaves its file empty.
  for (int d = 0; d < 5; ++d) {
    const auto& w = worlds[static_cast<size_t>(d)];
    for (int i = 100; i < static_cast<int>(w.size()) && i < 100 + entries; ++i) {
      files[static_cast<size_t>(d)].push_back(Transposed(w[static_cast<size_t>(i)]));
    }
  }
  const auto& last = worlds[5];
  // The last two files share the end of world 5. With 200 levels and 55 entries, from is 90:
  // levels 90 to 144 go to file 5 and 145 to 199 to file 6.
  int from = std::max(0, static_cast<int>(last.size()) - 2 * entries);
  for (int i = from; i < static_cast<int>(last.size()); ++i) {
    files[i - from < entries ? 5 : 6].push_back(Transposed(last[static_cast<size_t>(i)]));
  }
  return files;
}

GeneratedLevels GenerateLevels(const GeneratorOptions& options) {
  GeneratedLevels out;
  const int perWorld = std::clamp(options.levelsPerWorld, 1, kLevelsPerWorld);
  std::vector<Level> tutorial = TutorialLevels();
  out.tutorial = tutorial;

  // Candidates for every slot, in parallel; each slot has its own random stream.
  constexpr int kTestLevels = 6;
  const int slotsPerWorld = perWorld - 1;
  const int slots = kSinWorldCount * slotsPerWorld + kTestLevels;
  std::vector<std::vector<Candidate>> candidates(static_cast<size_t>(slots));
  // The list is sized beforehand and each call writes only to its own element, so the threads need
  // no lock for the results.
  ParallelFor(slots, options.threads, [&](int s) {
    // With one level per world slotsPerWorld is 0. This test is then false for every slot, so the
    // division below is not reached.
    if (s < kSinWorldCount * slotsPerWorld) {
      // The last world's dense boards need a wider choice to reach their efforts.
      int world = s / slotsPerWorld;
      // Slots run world by world: with 199 per world, slot 398 is world 2, level 1. The picking
      // loop further down uses the reverse formula, and the two must stay in step.
      candidates[static_cast<size_t>(s)] =
          SlotCandidates(options.seed, world, 1 + s % slotsPerWorld,
                         world == 5 ? 3 * kCandidatesPerSlot : kCandidatesPerSlot);
    } else {
      // The test world: small boards of the first worlds' kinds, from a stream of their own.
      int t = s - kSinWorldCount * slotsPerWorld;
      candidates[static_cast<size_t>(s)] =
          SlotCandidates(options.seed ^ 0x7E57u, t % 5, 2 + t, kCandidatesPerSlot);
    }
    if (options.progress) ++*options.progress;
  });

  // Pick in order, skipping puzzles already taken (also transposed).
  std::set<std::string> taken;
  // The tutorial's keys are entered first, so no generated level can repeat an opening level.
  for (const Level& t : tutorial) taken.insert(PuzzleKey(t));
  auto pick = [&](const std::vector<Candidate>& list, double target) -> std::optional<Level> {
    std::vector<size_t> order(list.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto distance = [&](size_t i) {
      // Distance is measured on a log scale, so ratios count. For a target of 100, an effort of
      // 200 is nearer than 40, although it is further off in plain numbers. Adding 1 keeps an
      // effort of 0 out of the logarithm.
      return std::abs(std::log(static_cast<double>(list[i].nodes) + 1.0) - std::log(target + 1.0));
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return distance(a) < distance(b); });
    for (size_t i : order) {
      // A successful insert also claims the puzzle, so the test and the booking are one step. If
      // all candidates are taken the slot stays empty and its world ends up one level shorter.
      if (taken.insert(list[i].key).second) return list[i].level;
    }
    return std::nullopt;
  };
  // Picking is done by one thread in a fixed order, because each choice limits the later ones.
  // This keeps the result the same for any number of threads.
  for (int w = 0; w < kSinWorldCount; ++w) {
    out.worlds[static_cast<size_t>(w)].push_back(tutorial[static_cast<size_t>(w)]);
    for (int i = 1; i < perWorld; ++i) {
      auto& list = candidates[static_cast<size_t>(w * slotsPerWorld + i - 1)];
      std::optional<Level> level = pick(list, TargetEffort(w, i));
      if (level) out.worlds[static_cast<size_t>(w)].push_back(std::move(*level));
    }
  }
  for (int t = 0; t < kTestLevels; ++t) {
    auto& list = candidates[static_cast<size_t>(kSinWorldCount * slotsPerWorld + t)];
    std::optional<Level> level = pick(list, 8.0);
    if (level) out.test.push_back(std::move(*level));
  }
  // The challenge files start at level 100 of the worlds, so they are made only in a full run.
  if (perWorld == kLevelsPerWorld) out.challenges = ChallengeLevels(out.worlds);
  return out;
}

bool WriteGeneratedLevels(const GeneratedLevels& levels, const std::string& dir,
                          std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  // Writing stops at the first file that fails, and the files already written stay in the folder.
  auto write = [&](const std::string& name, const std::vector<Level>& list) {
    return WriteTextFile(fs::path(dir) / name, LevelsToFileText(list), error);
  };
  for (int w = 0; w < kSinWorldCount; ++w) {
    if (!write("world_" + std::to_string(w) + ".json", levels.worlds[static_cast<size_t>(w)])) {
      return false;
    }
  }
  if (!write("world_test.json", levels.test)) return false;
  for (int d = 0; d < kDailyChallengeDays; ++d) {
    const auto& list = levels.challenges[static_cast<size_t>(d)];
    // A run with fewer levels has no challenges, and then no file is written for that day.
    if (list.empty()) continue;
    if (!write("pride_" + std::to_string(d) + ".json", list)) return false;
  }
  return write("tutorial.json", levels.tutorial);
}

}  // namespace zk
