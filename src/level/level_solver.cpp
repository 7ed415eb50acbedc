// Level solver: exact multi-cover search over 64-bit boards.
#include "level/level_solver.h"

#include <algorithm>
#include <bit>
#include <map>

namespace zk {

namespace {

constexpr uint64_t Bit(int x, int y) { return uint64_t{1} << (y * 8 + x); }
constexpr uint64_t kNotColumn0 = ~0x0101010101010101ull;
constexpr uint64_t kNotColumn7 = ~0x8080808080808080ull;

// Box offsets of a matrix, shifted so the lowest row and column are 0, in row order.
struct Shape {
  std::vector<std::pair<int, int>> cells;  // (c, r)
  int minC = 0, minR = 0;
};

Shape ShapeOf(const PieceMatrix& m) {
  Shape s;
  s.minC = 1 << 20;
  s.minR = 1 << 20;
  for (size_t r = 0; r < m.size(); ++r) {
    for (size_t c = 0; c < m[r].size(); ++c) {
      if (m[r][c] == 1) {
        s.cells.emplace_back(static_cast<int>(c), static_cast<int>(r));
        s.minC = std::min(s.minC, static_cast<int>(c));
        s.minR = std::min(s.minR, static_cast<int>(r));
      }
    }
  }
  for (auto& [c, r] : s.cells) {
    c -= s.minC;
    r -= s.minR;
  }
  if (s.cells.empty()) s.minC = s.minR = 0;
  return s;
}

}  // namespace

LevelSolver::LevelSolver(const Level& level, CellChoice choice) : _choice(choice) {
  BuildPlacements(level);
}

void LevelSolver::BuildPlacements(const Level& level) {
  _columns = std::min(level.GetColumns(), 8);
  _rows = std::min(level.GetRows(), 8);
  uint64_t blocked = 0, demons = 0;
  for (int y = 0; y < _rows; ++y) {
    for (int x = 0; x < _columns; ++x) {
      CharacterType t = level.CharacterAt(x, y);
      if (IsBlocking(t)) {
        blocked |= Bit(x, y);
        continue;
      }
      int need = IsDemon(t) ? StartLives(t) : 1;
      if (IsDemon(t)) demons |= Bit(x, y);
      _needed += need;
      if (need >= 1) _need1 |= Bit(x, y);
      if (need >= 2) _need2 |= Bit(x, y);
      if (need >= 3) _need3 |= Bit(x, y);
    }
  }

  // Group pieces by shape; a type's placements are computed once.
  std::map<std::vector<std::pair<int, int>>, int> typeOf;
  std::vector<Shape> shapes;
  _pieceMin.clear();
  for (size_t k = 0; k < level.pieces.size(); ++k) {
    Shape s = ShapeOf(level.pieces[k]);
    _total += static_cast<int>(s.cells.size());
    _pieceMin.emplace_back(s.minC, s.minR);
    auto [it, inserted] = typeOf.try_emplace(s.cells, static_cast<int>(_types.size()));
    if (inserted) {
      _types.push_back({});
      _types.back().boxes = static_cast<int>(s.cells.size());
      shapes.push_back(s);
    }
    _types[static_cast<size_t>(it->second)].pieces.push_back(static_cast<int>(k));
  }

  for (size_t t = 0; t < _types.size(); ++t) {
    const Shape& s = shapes[t];
    if (s.cells.empty()) continue;
    int w = 0, h = 0;
    for (auto [c, r] : s.cells) {
      w = std::max(w, c + 1);
      h = std::max(h, r + 1);
    }
    for (int ay = 0; ay + h <= _rows; ++ay) {
      for (int ax = 0; ax + w <= _columns; ++ax) {
        uint64_t mask = 0;
        for (auto [c, r] : s.cells) mask |= Bit(ax + c, ay + r);
        if (mask & blocked) continue;
        if (std::popcount(mask & demons) > 1) continue;  // a drop strikes one demon only
        auto index = static_cast<uint32_t>(_placements.size());
        _byType.resize(_types.size());
        _byType[t].push_back(index);
        _placements.push_back({mask, static_cast<int32_t>(t), static_cast<int8_t>(ax),
                               static_cast<int8_t>(ay)});
        _anchored[static_cast<size_t>(std::countr_zero(mask))].push_back(index);
        for (uint64_t rest = mask; rest; rest &= rest - 1) {
          _covering[static_cast<size_t>(std::countr_zero(rest))].push_back(index);
        }
      }
    }
  }
}

int LevelSolver::ChooseCell(uint64_t l1) const {
  if (_choice == CellChoice::Lowest) return std::countr_zero(l1);
  // Fewest open neighbours first: such cells leave the fewest pieces a way in.
  uint64_t a = l1 << 8, b = l1 >> 8, c = (l1 << 1) & kNotColumn0, d = (l1 >> 1) & kNotColumn7;
  uint64_t any = a | b | c | d;
  uint64_t two = (a & b) | (a & c) | (a & d) | (b & c) | (b & d) | (c & d);
  uint64_t three = (a & b & (c | d)) | (c & d & (a | b));
  uint64_t pick = l1 & ~any;
  if (!pick) pick = l1 & any & ~two;
  if (!pick) pick = l1 & two & ~three;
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
  _stack.clear();
  _counts.assign(_types.size(), 0);

  auto run = [&](int leftOutType) {
    for (size_t t = 0; t < _types.size(); ++t) {
      _counts[t] = static_cast<int>(_types[t].pieces.size());
    }
    if (leftOutType >= 0) _counts[static_cast<size_t>(leftOutType)] -= 1;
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

void LevelSolver::Search(uint64_t l1, uint64_t l2, uint64_t l3, int sticky, int from) {
  if (l1 == 0) {
    Record();
    return;
  }
  int cell;
  size_t start = 0;
  if (sticky >= 0 && ((l1 >> sticky) & 1)) {
    // The cell still needs covers: take its next coverers in list order so that the same
    // set of coverers is not found again in another order.
    cell = sticky;
    start = static_cast<size_t>(from);
  } else {
    cell = ChooseCell(l1);
  }
  const std::vector<uint32_t>& list = _choice == CellChoice::Lowest
                                          ? _anchored[static_cast<size_t>(cell)]
                                          : _covering[static_cast<size_t>(cell)];
  for (size_t i = start; i < list.size(); ++i) {
    const Placement& p = _placements[list[i]];
    if ((p.mask & ~l1) != 0) continue;
    int& count = _counts[static_cast<size_t>(p.type)];
    if (count == 0) continue;
    ++_result->nodes;
    if (_nodeLimit != 0 && _result->nodes > _nodeLimit) {
      _result->aborted = true;
      _stop = true;
      return;
    }
    --count;
    _stack.push_back(list[i]);
    uint64_t m = p.mask;
    Search((l1 & ~m) | (l2 & m), (l2 & ~m) | (l3 & m), l3 & ~m, cell, static_cast<int>(i));
    _stack.pop_back();
    ++count;
    if (_stop) return;
  }
}

void LevelSolver::Record() {
  ++_result->solutions;
  if (_keep) {
    LevelSolution solution;
    std::vector<size_t> next(_types.size(), 0);
    std::vector<uint32_t> byType = _stack;
    std::sort(byType.begin(), byType.end(), [&](uint32_t a, uint32_t b) {
      return _placements[a].type < _placements[b].type;
    });
    for (uint32_t index : byType) {
      const Placement& p = _placements[index];
      const Type& type = _types[static_cast<size_t>(p.type)];
      int piece = type.pieces[next[static_cast<size_t>(p.type)]++];
      auto [minC, minR] = _pieceMin[static_cast<size_t>(piece)];
      solution.placements.push_back({piece, {p.ox - minC, p.oy - minR}});
    }
    if (_leftOutType >= 0) solution.leftOut = _types[static_cast<size_t>(_leftOutType)].pieces.back();
    std::sort(solution.placements.begin(), solution.placements.end(),
              [](const PiecePlacement& a, const PiecePlacement& b) { return a.piece < b.piece; });
    _result->found.push_back(std::move(solution));
  }
  if (_maxSolutions > 0 && _result->solutions >= _maxSolutions) _stop = true;
}

uint64_t LevelSolver::ArrangementEffort(uint64_t nodeLimit) {
  SolveResult result;
  _result = &result;
  _nodeLimit = nodeLimit;
  _stop = false;
  _byType.resize(_types.size());
  auto run = [&](int leftOutType) {
    _slots.clear();
    for (size_t t = 0; t < _types.size(); ++t) {
      size_t copies = _types[t].pieces.size() - (static_cast<int>(t) == leftOutType ? 1 : 0);
      for (size_t c = 0; c < copies; ++c) _slots.push_back(static_cast<int>(t));
    }
    std::stable_sort(_slots.begin(), _slots.end(),
                     [&](int a, int b) { return _types[static_cast<size_t>(a)].boxes >
                                                _types[static_cast<size_t>(b)].boxes; });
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

void LevelSolver::Arrange(uint64_t l1, uint64_t l2, uint64_t l3, size_t slot, size_t from) {
  if (slot == _slots.size()) return;
  int type = _slots[slot];
  // Copies of one shape take their places in increasing order.
  bool sameAsNext = slot + 1 < _slots.size() && _slots[slot + 1] == type;
  const std::vector<uint32_t>& list = _byType[static_cast<size_t>(type)];
  for (size_t i = from; i < list.size(); ++i) {
    uint64_t m = _placements[list[i]].mask;
    if ((m & ~l1) != 0) continue;
    if (++_result->nodes >= _nodeLimit && _nodeLimit != 0) {
      _stop = true;
      return;
    }
    Arrange((l1 & ~m) | (l2 & m), (l2 & ~m) | (l3 & m), l3 & ~m, slot + 1, sameAsNext ? i : 0);
    if (_stop) return;
  }
}

bool OnlyOnePieceCanBeLeftOut(const Level& level) {
  LevelSolver solver(level);
  int surplus = solver.TotalBoxes() - solver.NeededBoxes();
  if (surplus <= 0) return true;
  for (const PieceMatrix& m : level.pieces) {
    if (static_cast<int>(ShapeOf(m).cells.size()) < surplus) return false;
  }
  return true;
}

SolveResult CountSolutions(const Level& level, int cap) {
  return LevelSolver(level).Solve(cap, false);
}

}  // namespace zk
