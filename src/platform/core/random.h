// The shared random source: a seedable PCG32 generator with the game's range helpers.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace zk {

// The same seed gives the same sequence on every machine and library version (the algorithm
// is fixed here; no std:: distributions are involved).
class Random {
 public:
  // Seeded from the system's entropy; Seed() tells which seed that was.
  Random();
  explicit Random(uint64_t seed) { SetSeed(seed); }

  // The game's shared source (seeded by --seed N when given).
  static Random& Shared();

  void SetSeed(uint64_t seed);
  uint64_t Seed() const { return _seed; }

  // Next raw 32 bits.
  uint32_t Next();
  // Whole number in [min, maxExclusive); min when the range is empty. Unbiased.
  int Range(int min, int maxExclusive);
  // Number in [min, max], both ends included.
  float Range(float min, float max);
  // Number in [0, 1], both ends included.
  float Value();
  bool Bool() { return (Next() >> 31) != 0; }

  // Fisher-Yates shuffle of a whole vector.
  template <class T>
  void Shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
      int j = Range(0, i + 1);
      std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
    }
  }

 private:
  uint64_t _seed = 0;
  uint64_t _state = 0;
  uint64_t _increment = 1;
};

}  // namespace zk
