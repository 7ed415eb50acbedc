// PCG32 (XSH RR) with Lemire's unbiased range reduction.
#include "platform/core/random.h"

#include <random>

namespace zk {
namespace {
// Turns one 64-bit seed into a repeatable stream of numbers. SetSeed spreads the seed over the
// generator's increment and state, Next advances that state, and both Range overloads and Value
// draw through Next, so any extra draw shifts all later results.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

Random::Random() {
  std::random_device device;
  SetSeed((static_cast<uint64_t>(device()) << 32) | device());
}

Random& Random::Shared() {
  static Random shared;
  return shared;
}

void Random::SetSeed(uint64_t seed) {
  _seed = seed;
  uint64_t mix = seed;
  // The increment must be odd for the generator to run through its full period.
  _increment = (SplitMix(mix) << 1) | 1u;
  _state = 0;
  Next();
  _state += SplitMix(mix);
  Next();
}

uint32_t Random::Next() {
  uint64_t old = _state;
  _state = old * 6364136223846793005ull + _increment;
  auto xorShifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  auto rot = static_cast<uint32_t>(old >> 59);
  // The mask keeps the left shift at 0 when rot is 0; shifting by 32 would be undefined.
  return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  uint64_t m = static_cast<uint64_t>(Next()) * span;
  auto low = static_cast<uint32_t>(m);
  // The threshold is below span, so the costly modulo is needed only here. For span 10 it is 2^32
  // mod 10 = 6, and draws with low under 6 are repeated.
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(Next()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

float Random::Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.
  return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
  float v = min + (max - min) * Value();
  // Rounding must not step outside the closed range.
  if (min <= max) return v < min ? min : (v > max ? max : v);
  return v < max ? max : (v > min ? min : v);
}

}  // namespace zk
