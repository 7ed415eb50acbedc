// Small collection helpers shared by the level code: transpose, seeded shuffle, search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "level/board_pos.h"

namespace zk {

// Rows to columns: result row i holds element i of every input row, in order. An empty
// input gives an empty result and an empty first row is skipped; the column count comes
// from the first row kept. Rows are expected to be of equal length (a shorter row gives
// nothing to the columns it lacks).
template <typename T>
std::vector<std::vector<T>> Transpose(const std::vector<std::vector<T>>& rows) {
  std::vector<std::vector<T>> result;
  const size_t first = !rows.empty() && rows.front().empty() ? 1 : 0;
  if (first >= rows.size()) return result;
  const size_t width = rows[first].size();
  result.resize(width);
  for (size_t i = 0; i < width; ++i) {
    result[i].reserve(rows.size() - first);
    for (size_t r = first; r < rows.size(); ++r) {
      if (i < rows[r].size()) result[i].push_back(rows[r][i]);
    }
  }
  return result;
}

// In-place shuffle: for i from size-1 down to 1, k = rng.UniformInt(0, i) inclusive, swap
// elements i and k. The generator (and so the seed) belongs to the caller; `rng` needs an
// `int UniformInt(int lo, int hi)` member or is a callable `int(int lo, int hi)`.
template <typename Rng, typename T>
void Shuffle(Rng& rng, std::vector<T>& array) {
  for (int i = static_cast<int>(array.size()) - 1; i >= 1; --i) {
    int k;
    if constexpr (requires { rng.UniformInt(0, i); }) {
      k = rng.UniformInt(0, i);
    } else {
      k = rng(0, i);
    }
    std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(k)]);
  }
}

// True when some element equals `v` in both components.
inline bool ContainsVector(const std::vector<BoardPos>& list, BoardPos v) {
  for (BoardPos p : list) {
    if (p == v) return true;
  }
  return false;
}

// A small deterministic generator (SplitMix64) for tools and tests: the same seed gives
// the same draws on every machine.
class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed) : _state(seed) {}
  uint64_t Next() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in lo..hi inclusive (hi >= lo).
  int UniformInt(int lo, int hi) {
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    return lo + static_cast<int>(Next() % span);
  }
  // Uniform in [0, 1).
  double UniformReal() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  uint64_t _state;
};

}  // namespace zk
