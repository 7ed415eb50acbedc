// Level solver: exact multi-cover search over 64-bit boards.
#include "level/level_solver.h"

#include <algorithm>
#include <atomic>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zk {

// Checks run by the thousand while a level is edited or generated. Where the processor finds and
// counts set bits in one instruction (POPCNT, BMI1, BMI2), the reading of a level and the
// counting search run in a copy built for those instructions; elsewhere the plain one.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZK_BITS_TARGET __attribute__((target("popcnt,bmi,bmi2")))
#define ZK_BITS_AVAILABLE 1
#else
#define ZK_BITS_TARGET
#define ZK_BITS_AVAILABLE 0
#endif
#define ZK_INLINE_BODY [[gnu::always_inline]] inline

namespace {

bool ProcessorHasBitInstructions() {
#if ZK_BITS_AVAILABLE
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("bmi2");
#else
  return false;
#endif
}

std::atomic<bool> gUseBits{ProcessorHasBitInstructions()};

}  // namespace

bool UseSolverBitInstructions(bool wanted) {
  const bool use = wanted && ProcessorHasBitInstructions();
  gUseBits.store(use, std::memory_order_relaxed);
  return use;
}

namespace {

constexpr uint64_t Bit(int x, int y) {
  return uint64_t{1} << (y * 8 + x);
}
constexpr uint64_t kNotColumn0 = ~0x0101010101010101ull;
constexpr uint64_t kNotColumn7 = ~0x8080808080808080ull;

// Index of the lowest set bit of a non-zero value.
[[gnu::always_inline]] inline unsigned Ctz(uint64_t x) {
  return static_cast<unsigned>(__builtin_ctzll(x));
}

// Set bits, without a library call where the target lacks a population count instruction.
constexpr int Popcount(uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

// Bit c set where v[c] == value, for the first `n` (at most 8) entries.
[[gnu::always_inline]] inline uint64_t RowEquals(const int* v, int n, int value) {
#if defined(__SSE2__)
  // Windows of four (or two) entries: the first ones and the last ones, which may overlap.
  const __m128i wanted = _mm_set1_epi32(value);
  auto equal = [&](__m128i entries) {
    return static_cast<uint64_t>(
        _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(entries, wanted))));
  };
  auto four = [&](const int* p) {
    return equal(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  };
  auto two = [&](const int* p) {
    return equal(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))) & 3;
  };
  switch (n) {
    case 0:
      return 0;
    case 1:
      return v[0] == value ? 1 : 0;
    case 2:
      return two(v);
    case 3:
      return equal(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v)),
                                      _mm_cvtsi32_si128(v[2]))) &
             7;
    case 4:
      return four(v);
    default:
      return four(v) | four(v + n - 4) << (n - 4);
  }
#else
  uint64_t bits = 0;
  for (int c = 0; c < n; ++c) bits |= uint64_t{v[c] == value} << c;
  return bits;
#endif
}

// Boxes of a matrix as a mask at bit r * 8 + c, shifted so the lowest row and column are 0.
struct Shape {
  uint64_t mask;
  int boxes;
  int corner;  // the shift: lowest box row * 8 + lowest box column
  int width;
  bool fits;  // some box, and within 8 x 8 once shifted
};

// Columns 0..7 holding some bit of a mask, as bits 0..7.
[[gnu::always_inline]] inline uint64_t ColumnsOf(uint64_t mask) {
  uint64_t columns = mask | mask >> 32;
  columns |= columns >> 16;
  return (columns | columns >> 8) & 0xFF;
}

// Height of a shape's mask (lowest row at 0).
[[gnu::always_inline]] inline int HeightOf(uint64_t shape) {
  return shape != 0 ? 8 - (__builtin_clzll(shape) >> 3) : 0;
}

// Boxes of any matrix at bit r * 8 + c, and the count of those beyond row or column 7.
struct RawBoxes {
  uint64_t raw = 0;
  int far = 0;
};

[[gnu::noinline]] RawBoxes RawBoxesOf(const PieceMatrix& m) {
  RawBoxes out;
  for (size_t r = 0; r < m.size(); ++r) {
    for (size_t c = 0; c < m[r].size(); ++c) {
      if (m[r][c] != 1) continue;
      if (r < 8 && c < 8) {
        out.raw |= uint64_t{1} << (r * 8 + c);
      } else {
        ++out.far;
      }
    }
  }
  return out;
}

// Boxes of a matrix whose rows all hold N entries, at bit r * 8 + c; false when a row holds
// another number.
template <int N>
[[gnu::always_inline]] inline bool EvenRows(const std::vector<int>* row,
                                            const std::vector<int>* end, uint64_t& raw) {
  for (unsigned shift = 0; row != end; ++row, shift += 8) {
    if (row->size() != N) return false;
    raw |= RowEquals(row->data(), N, 1) << shift;
  }
  return true;
}

[[gnu::always_inline]] inline Shape ShapeOf(const PieceMatrix& m) {
  uint64_t raw = 0;
  int far = 0;  // boxes beyond row or column 7
  const std::vector<int>* const begin = m.data();
  const std::vector<int>* const end = begin + m.size();
  bool read = false;
  if (end - begin <= 8 && begin != end) {
    // Rows of one length, as a level's matrices have, read without a test of each length.
    switch (begin->size()) {
      case 1:
        read = EvenRows<1>(begin, end, raw);
        break;
      case 2:
        read = EvenRows<2>(begin, end, raw);
        break;
      case 3:
        read = EvenRows<3>(begin, end, raw);
        break;
      case 4:
        read = EvenRows<4>(begin, end, raw);
        break;
      case 5:
        read = EvenRows<5>(begin, end, raw);
        break;
      default:
        break;
    }
  }
  if (!read) {
    const RawBoxes any = RawBoxesOf(m);
    raw = any.raw;
    far = any.far;
  }
  const int boxes = Popcount(raw) + far;
  if (raw == 0 || far) return {0, boxes, 0, 0, false};  // no box, or too large for any board
  // Boxes lie at columns >= the lowest, so that shift moves no box into another row.
  const uint64_t columns = ColumnsOf(raw);
  const unsigned minC = Ctz(columns);
  const auto corner = static_cast<int>((Ctz(raw) & ~7u) + minC);
  return {raw >> corner, boxes, corner, 64 - __builtin_clzll(columns) - static_cast<int>(minC),
          true};
}

// Bit b moved to bit 63 - b.
uint64_t Reversed(uint64_t x) {
  x = __builtin_bswap64(x);
  x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
  x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
  return ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
}

// Bits y * 8 + x for x < columns and y < rows (each 0..8).
uint64_t Rectangle(int columns, int rows) {
  const uint64_t row = (uint64_t{1} << columns) - 1;
  const uint64_t height = rows >= 8 ? ~uint64_t{0} : (uint64_t{1} << (rows * 8)) - 1;
  return (row * 0x0101010101010101ull) & height;
}

}  // namespace

LevelSolver::LevelSolver(const Level& level, CellChoice choice) : _choice(choice) {
  Build(level);
}

ZK_INLINE_BODY void LevelSolver::BuildBody(const Level& level) {
  _columns = std::min(level.GetColumns(), 8);
  _rows = std::min(level.GetRows(), 8);
  // One mask per character code; codes outside 0..6 and cells beyond a stored row read as
  // Empty.
  std::array<uint64_t, kCharacterTypeCount> byCode{};
  const int storedRows = std::min(_rows, static_cast<int>(level.characters.size()));
  for (int y = 0; y < storedRows; ++y) {
    const std::vector<int>& row = level.characters[static_cast<size_t>(y)];
    const int* v = row.data();
    const int stored = std::min(_columns, static_cast<int>(row.size()));
    uint64_t figures = ~RowEquals(v, stored, 0) & ((uint64_t{1} << stored) - 1);
    for (; figures; figures &= figures - 1) {
      const int x = std::countr_zero(figures);
      const auto code = static_cast<unsigned>(v[x]);
      byCode[code < kCharacterTypeCount ? code : 0] |= Bit(x, y);
    }
  }
  const uint64_t board = Rectangle(_columns, _rows);
  byCode[0] = board & ~(byCode[1] | byCode[2] | byCode[3] | byCode[4] | byCode[5] | byCode[6]);
  auto code = [&](CharacterType t) { return byCode[static_cast<size_t>(t)]; };
  _blocked = code(CharacterType::Human) | code(CharacterType::Obstacle);
  _demons = code(CharacterType::Pawn) | code(CharacterType::Bishop) | code(CharacterType::Knight) |
            code(CharacterType::King);
  _need1 = code(CharacterType::Empty) | _demons;
  _need2 = code(CharacterType::Bishop) | code(CharacterType::Knight);
  _need3 = code(CharacterType::Knight);
  _needed = Popcount(_need1) + Popcount(_need2) + Popcount(_need3);

  // Pieces of one shape are one type with several copies. Built in locals, so that writing
  // a type is not taken to change the counts.
  const size_t n = level.pieces.size();
  PieceInfo* const pieces = _pieces.Allot(n);
  Type* const types = _types.Allot(n);
  size_t count = 0;  // types so far
  int total = 0;
  uint64_t seen = 0;  // hash bits of the fitting shapes so far
  for (size_t k = 0; k < n; ++k) {
    const Shape s = ShapeOf(level.pieces[k]);
    total += s.boxes;
    // A fitting shape's mask is never 0, an unfitting type's always: pieces without a box
    // are one type, pieces too large for any board each their own.
    size_t t = 0;
    if (s.fits) {
      // A shape whose hash bit is not yet taken is new (most are).
      const uint64_t hash = uint64_t{1} << ((s.mask * 0x9E3779B97F4A7C15ull) >> 58);
      if ((seen & hash) == 0) {
        seen |= hash;
        t = count;
      }
      while (t < count && types[t].shape != s.mask) ++t;
    } else if (s.boxes == 0) {
      while (t < count && (types[t].fits || types[t].boxes != 0)) ++t;
    } else {
      t = count;
    }
    if (t == count) {
      Type& type = types[count++];
      type.shape = s.mask;
      type.boxes = s.boxes;
      type.copies = 1;
      type.width = s.width;
      type.fits = s.fits;
      type.onBoard = s.fits && (s.mask & ~board) == 0;
    } else {
      types[t].copies += 1;
    }
    pieces[k] = {static_cast<int>(t), s.corner};
  }
  _pieces.SetSize(n);
  _types.SetSize(count);
  _total = total;
}

void LevelSolver::Build(const Level& level) {
  if (gUseBits.load(std::memory_order_relaxed)) {
    BuildBits(level);
  } else {
    BuildBody(level);
  }
}

ZK_BITS_TARGET void LevelSolver::BuildBits(const Level& level) {
  BuildBody(level);
}

void LevelSolver::Place() {
  if (_placed) return;
  _placed = true;
  for (size_t t = 0; t < _types.size(); ++t) {
    Type& type = _types[t];
    type.mirror = Reversed(type.shape);
    type.inBounds =
        type.onBoard ? Rectangle(_columns - type.width + 1, _rows - HeightOf(type.shape) + 1) : 0;
    // Anchors where the piece lies on the board, off every Human and Obstacle and over at
    // most one demon (a drop strikes one demon only). The anchors that put some box on cell
    // c are mirror >> (63 - c); the board's range masks anchors that wrap a row.
    uint64_t hitsBlocked = 0, oneDemon = 0, twoDemons = 0;
    for (uint64_t rest = _blocked; rest; rest &= rest - 1) {
      hitsBlocked |= type.mirror >> (63 - std::countr_zero(rest));
    }
    for (uint64_t rest = _demons; rest; rest &= rest - 1) {
      const uint64_t d = type.mirror >> (63 - std::countr_zero(rest));
      twoDemons |= oneDemon & d;
      oneDemon |= d;
    }
    type.valid = type.inBounds & ~hitsBlocked & ~twoDemons;
  }
}

int LevelSolver::ChooseCell(uint64_t l1) const {
  if (_choice == CellChoice::Lowest) return std::countr_zero(l1);
  // Fewest open neighbours first: such cells leave the fewest pieces a way in; among equals
  // the lowest, whose coverers are then quickest to list.
  uint64_t a = l1 << 8, b = l1 >> 8, c = (l1 << 1) & kNotColumn0, d = (l1 >> 1) & kNotColumn7;
  uint64_t any = a | b | c | d;
  uint64_t two = (a & b) | (a & c) | (a & d) | (b & c) | (b & d) | (c & d);
  uint64_t pick = l1 & ~any;
  if (!pick) pick = l1 & any & ~two;
  if (!pick) pick = l1;
  return std::countr_zero(pick);
}

SolveResult LevelSolver::Solve(int maxSolutions, bool keep, uint64_t nodeLimit) {
  SolveResult result;
  _result = &result;
  _maxSolutions = maxSolutions;
  _keep = keep;
  _nodeLimit = nodeLimit;
  _stop = false;
  _depth = 0;

  if (_types.size() > 64) {
    result.aborted = true;
    _result = nullptr;
    return result;
  }
  if (!keep) {
    CountAll(result);
    _result = nullptr;
    return result;
  }
  Place();
  auto run = [&](int leftOutType) {
    _available = 0;
    for (size_t t = 0; t < _types.size(); ++t) {
      _types[t].count = _types[t].copies - (static_cast<int>(t) == leftOutType ? 1 : 0);
      if (_types[t].count > 0 && _types[t].valid != 0) _available |= uint64_t{1} << t;
    }
    _leftOutType = leftOutType;
    Search(_need1, _need2, _need3, -1, 0);
  };

  if (_total == _needed) {
    run(-1);
  } else if (_total > _needed) {
    for (size_t t = 0; t < _types.size() && !_stop; ++t) {
      if (_types[t].boxes == _total - _needed) run(static_cast<int>(t));
    }
  }
  _result = nullptr;
  return result;
}

// Candidates at a cell are (type, anchor) pairs in a fixed order, numbered type * 64 + anchor;
// `from` continues that order at a cell that still needs covers.
void LevelSolver::Search(uint64_t l1, uint64_t l2, uint64_t l3, int sticky, int from) {
  if (l1 == 0) {
    Record();
    return;
  }
  int cell, first = 0;
  if (sticky >= 0 && ((l1 >> sticky) & 1)) {
    // The cell still needs covers: its further coverers come later in the order, so one
    // set of coverers is not found again in another order.
    cell = sticky;
    first = from;
  } else {
    cell = ChooseCell(l1);
  }
  const int firstType = first >> 6;
  // At the lowest open cell only a piece's lowest box can lie there.
  const bool atLowest = cell == std::countr_zero(l1);
  for (uint64_t rest = (_available >> firstType) << firstType; rest; rest &= rest - 1) {
    const int t = std::countr_zero(rest);
    const auto ti = static_cast<size_t>(t);
    Type& type = _types[ti];
    const uint64_t shape = type.shape, valid = type.valid;
    // Anchors whose placement covers the cell. At the lowest open cell only the piece's
    // lowest box can lie there. Anchors that wrap into another row are never valid.
    uint64_t anchors;
    if (atLowest) {
      const int low = std::countr_zero(shape);
      anchors = cell >= low ? (uint64_t{1} << (cell - low)) & valid : 0;
    } else {
      anchors = valid & (type.mirror >> (63 - cell));
    }
    if (t == firstType) anchors = (anchors >> (first & 63)) << (first & 63);
    for (; anchors; anchors &= anchors - 1) {
      const int anchor = std::countr_zero(anchors);
      const uint64_t m = shape << anchor;
      if ((m & ~l1) != 0) continue;
      ++_result->nodes;
      if (_nodeLimit != 0 && _result->nodes > _nodeLimit) {
        _result->aborted = true;
        _stop = true;
        return;
      }
      if (--type.count == 0) _available &= ~(uint64_t{1} << t);
      _stack[static_cast<size_t>(_depth++)] = {t, anchor};
      Search((l1 & ~m) | (l2 & m), (l2 & ~m) | (l3 & m), l3 & ~m, cell, t * 64 + anchor);
      --_depth;
      if (type.count++ == 0) _available |= uint64_t{1} << t;
      if (_stop) return;
    }
  }
}

namespace {

// The counting search: plain arrays, the lowest open cell first. There every placement
// covering the cell has its lowest box on it (all cells below are done), so each shape has at
// most one candidate: anchored at the cell minus the shape's lowest box. It lies on the board
// when every cell it takes is open (cells off the board or above the top row never are) and
// it does not wrap round a row's end, which only the cell's column decides. Needing a cover,
// the cells are off every Human and Obstacle; over two demons a placement is refused.
struct Counter {
  std::array<uint64_t, 64> shape;    // moved so that the lowest box is at bit 0
  std::array<uint64_t, 8> byColumn;  // shapes that do not wrap from a cell in that column
  std::array<int, 64> count;         // copies still in the tray
  uint64_t demons;                   // demon cells when there are two or more, else 0
  uint64_t available, nodes, limit;
  int solutions, maxSolutions;
  bool aborted;
};

// True when the search is to stop. On a board where every cell needs one cover, with one
// copy of every shape: `available` holds the shapes still in the tray.
template <bool kLimited>
ZK_INLINE_BODY bool CountDistinct(Counter& c, uint64_t l1, uint64_t available) {
  if (l1 == 0) return ++c.solutions == c.maxSolutions;
  // Depth first without calls: a frame per placed piece holds the cells open before it and
  // the candidates at its cell from the placed one on.
  struct Frame {
    uint64_t l1, rest;
  };
  std::array<Frame, 64> stack;
  size_t depth = 0;
  const uint64_t demons = c.demons, limit = c.limit;
  uint64_t nodes = c.nodes;
  bool stop = false;
  uint64_t rest = available;
  for (;;) {
    const unsigned cell = Ctz(l1);
    const uint64_t open = l1 >> cell;  // the cells below are covered
    for (rest &= c.byColumn[cell & 7]; rest; rest &= rest - 1) {
      const uint64_t shape = c.shape[Ctz(rest)];
      if ((shape & ~open) != 0) continue;
      const uint64_t m = shape << cell;
      if (const uint64_t d = m & demons; (d & (d - 1)) != 0) continue;
      if (++nodes > limit && kLimited) {
        c.aborted = stop = true;
        break;
      }
      if (l1 == m) {
        // Another shape cannot cover exactly the same cells.
        stop = ++c.solutions == c.maxSolutions;
        rest = 0;
        break;
      }
      stack[depth++] = {l1, rest};
      l1 ^= m;
      available ^= rest & (0 - rest);
      break;
    }
    if (stop) break;
    if (rest != 0) {
      rest = available;  // one level down
      continue;
    }
    if (depth == 0) break;
    const Frame& back = stack[--depth];
    l1 = back.l1;
    rest = back.rest;
    available |= rest & (0 - rest);
    rest &= rest - 1;
  }
  c.nodes = nodes;
  return stop;
}

// The same with several copies of a shape.
bool CountSingle(Counter& c, uint64_t l1) {
  if (l1 == 0) return ++c.solutions == c.maxSolutions;
  const int cell = std::countr_zero(l1);
  const uint64_t open = l1 >> cell;  // the cells below are covered
  for (uint64_t rest = c.available & c.byColumn[static_cast<size_t>(cell & 7)]; rest;
       rest &= rest - 1) {
    const auto t = static_cast<size_t>(std::countr_zero(rest));
    if ((c.shape[t] & ~open) != 0) continue;
    const uint64_t m = c.shape[t] << cell;
    if (const uint64_t demons = m & c.demons; (demons & (demons - 1)) != 0) continue;
    if (++c.nodes > c.limit) {
      c.aborted = true;
      return true;
    }
    const uint64_t bit = uint64_t{1} << t;
    if (--c.count[t] == 0) c.available &= ~bit;
    const bool stop = CountSingle(c, l1 & ~m);
    if (c.count[t]++ == 0) c.available |= bit;
    if (stop) return true;
  }
  return false;
}

// The same with cells needing up to three covers. A cell that still needs covers after the
// previous placement stays the lowest; its further coverers come from that shape on, so one
// set of coverers is not found again in another order.
bool CountMulti(Counter& c, uint64_t l1, uint64_t l2, uint64_t l3, int previousCell,
                int previousType) {
  if (l1 == 0) return ++c.solutions == c.maxSolutions;
  const int cell = std::countr_zero(l1);
  const uint64_t open = l1 >> cell;  // the cells below are covered
  uint64_t rest = c.available & c.byColumn[static_cast<size_t>(cell & 7)];
  if (cell == previousCell) rest = rest >> previousType << previousType;
  for (; rest; rest &= rest - 1) {
    const int t = std::countr_zero(rest);
    const auto ti = static_cast<size_t>(t);
    if ((c.shape[ti] & ~open) != 0) continue;
    const uint64_t m = c.shape[ti] << cell;
    if (const uint64_t demons = m & c.demons; (demons & (demons - 1)) != 0) continue;
    if (++c.nodes > c.limit) {
      c.aborted = true;
      return true;
    }
    const uint64_t bit = uint64_t{1} << t;
    if (--c.count[ti] == 0) c.available &= ~bit;
    const bool stop = CountMulti(c, (l1 & ~m) | (l2 & m), (l2 & ~m) | (l3 & m), l3 & ~m, cell, t);
    if (c.count[ti]++ == 0) c.available |= bit;
    if (stop) return true;
  }
  return false;
}

}  // namespace

ZK_INLINE_BODY void LevelSolver::CountBody(SolveResult& result) {
  Counter c;
  const size_t n = _types.size();
  // The lowest box lies in the shape's row 0: from a cell in column x the shape spans
  // columns x - low .. x - low + width - 1, which must lie within 0..7, so x runs from low
  // to low + 8 - width.
  std::array<uint64_t, 8> first{}, last{};
  uint64_t onBoard = 0;
  bool copies = false;  // some shape with several copies
  for (size_t t = 0; t < n; ++t) {
    const Type& type = _types[t];
    const unsigned low = type.shape != 0 ? Ctz(type.shape) : 0;
    c.shape[t] = type.shape >> low;
    c.count[t] = type.copies;
    copies |= type.copies > 1;
    if (!type.onBoard) continue;
    const uint64_t bit = uint64_t{1} << t;
    onBoard |= bit;
    first[low] |= bit;
    last[low + 8 - static_cast<unsigned>(type.width)] |= bit;
  }
  uint64_t begun = 0, ending = 0;
  for (size_t x = 0; x < 8; ++x) c.byColumn[x] = begun |= first[x];
  for (size_t x = 8; x-- > 0;) c.byColumn[x] &= ending |= last[x];
  c.demons = (_demons & (_demons - 1)) != 0 ? _demons : 0;
  c.nodes = 0;
  c.limit = _nodeLimit != 0 ? _nodeLimit : ~uint64_t{0};
  c.solutions = 0;
  c.maxSolutions = _maxSolutions;
  c.aborted = false;
  auto run = [&](int leftOutType) {
    c.available = onBoard;
    bool distinct = !copies;
    const auto left = static_cast<size_t>(leftOutType);
    if (leftOutType >= 0) {
      if (--c.count[left] == 0) c.available &= ~(uint64_t{1} << left);
      distinct = true;
      for (size_t t = 0; t < n; ++t) distinct &= c.count[t] <= 1;
    }
    bool stop;
    if (_need2 != 0) {
      stop = CountMulti(c, _need1, _need2, _need3, -1, 0);
    } else {
      if (!distinct) {
        stop = CountSingle(c, _need1);
      } else if (_nodeLimit != 0) {
        stop = CountDistinct<true>(c, _need1, c.available);
      } else {
        stop = CountDistinct<false>(c, _need1, c.available);
      }
    }
    if (leftOutType >= 0) ++c.count[left];  // the search gives back what it takes
    return stop;
  };
  if (_total == _needed) {
    run(-1);
  } else if (_total > _needed) {
    for (size_t t = 0; t < n; ++t) {
      if (_types[t].boxes == _total - _needed && run(static_cast<int>(t))) break;
    }
  }
  result.solutions = c.solutions;
  result.nodes = c.nodes;
  result.aborted = c.aborted;
}

void LevelSolver::CountAll(SolveResult& result) {
  if (gUseBits.load(std::memory_order_relaxed)) {
    CountBits(result);
  } else {
    CountBody(result);
  }
}

ZK_BITS_TARGET void LevelSolver::CountBits(SolveResult& result) {
  CountBody(result);
}

void LevelSolver::Record() {
  ++_result->solutions;
  if (_keep) {
    LevelSolution solution;
    int leftOutPiece = -1;
    if (_leftOutType >= 0) {
      for (size_t k = 0; k < _pieces.size(); ++k) {
        if (_pieces[k].type == _leftOutType) leftOutPiece = static_cast<int>(k);
      }
    }
    // Copies of a shape take the places of that shape in tray order.
    std::vector<bool> used(static_cast<size_t>(_depth), false);
    for (size_t k = 0; k < _pieces.size(); ++k) {
      if (static_cast<int>(k) == leftOutPiece) continue;
      for (size_t s = 0; s < static_cast<size_t>(_depth); ++s) {
        if (used[s] || _stack[s].type != _pieces[k].type) continue;
        used[s] = true;
        const PieceInfo& piece = _pieces[k];
        solution.placements.push_back({static_cast<int>(k),
                                       {(_stack[s].anchor & 7) - (piece.corner & 7),
                                        (_stack[s].anchor >> 3) - (piece.corner >> 3)}});
        break;
      }
    }
    solution.leftOut = leftOutPiece;
    _result->found.push_back(std::move(solution));
  }
  if (_maxSolutions > 0 && _result->solutions >= _maxSolutions) _stop = true;
}

uint64_t LevelSolver::ArrangementEffort(uint64_t nodeLimit) {
  Place();
  SolveResult result;
  _result = &result;
  _nodeLimit = nodeLimit;
  _stop = false;
  auto run = [&](int leftOutType) {
    _slots.clear();
    for (size_t t = 0; t < _types.size(); ++t) {
      int copies = _types[t].copies - (static_cast<int>(t) == leftOutType ? 1 : 0);
      for (int c = 0; c < copies; ++c) _slots.push_back(static_cast<int>(t));
    }
    std::stable_sort(_slots.begin(), _slots.end(), [&](int a, int b) {
      return _types[static_cast<size_t>(a)].boxes > _types[static_cast<size_t>(b)].boxes;
    });
    Arrange(_need1, _need2, _need3, 0, 0);
  };
  if (_total == _needed) {
    run(-1);
  } else if (_total > _needed) {
    for (size_t t = 0; t < _types.size() && !_stop; ++t) {
      if (_types[t].boxes == _total - _needed) run(static_cast<int>(t));
    }
  }
  _result = nullptr;
  return result.nodes;
}

void LevelSolver::Arrange(uint64_t l1, uint64_t l2, uint64_t l3, size_t slot, int from) {
  if (slot == _slots.size()) return;
  const int t = _slots[slot];
  const Type& type = _types[static_cast<size_t>(t)];
  // Copies of one shape take their places in increasing order.
  const bool sameAsNext = slot + 1 < _slots.size() && _slots[slot + 1] == t;
  for (uint64_t rest = type.valid >> from << from; rest; rest &= rest - 1) {
    const int anchor = std::countr_zero(rest);
    const uint64_t m = type.shape << anchor;
    if ((m & ~l1) != 0) continue;
    if (++_result->nodes >= _nodeLimit && _nodeLimit != 0) {
      _stop = true;
      return;
    }
    Arrange((l1 & ~m) | (l2 & m), (l2 & ~m) | (l3 & m), l3 & ~m, slot + 1, sameAsNext ? anchor : 0);
    if (_stop) return;
  }
}

bool OnlyOnePieceCanBeLeftOut(const Level& level) {
  LevelSolver solver(level);
  int surplus = solver.TotalBoxes() - solver.NeededBoxes();
  if (surplus <= 0) return true;
  for (const PieceMatrix& m : level.pieces) {
    if (ShapeOf(m).boxes < surplus) return false;
  }
  return true;
}

SolveResult CountSolutions(const Level& level, int cap) {
  return LevelSolver(level).Solve(cap, false);
}

}  // namespace zk
