// The master bus limiter: keeps the mix below full scale with a smooth, look-ahead gain.
#pragma once

#include <array>
#include <cstdint>

namespace zk {

// A peak limiter for one mono signal. Each sample leaves `LookaheadFrames` - 1 frames late;
// the gain falls over those frames before a peak arrives (so the wave is scaled, never cut
// flat) and recovers exponentially with `ReleaseSeconds`. No output sample exceeds
// `Ceiling` in magnitude. Below the ceiling the gain is exactly 1. Fixed storage: no
// allocation, constant work per sample.
class PeakLimiter {
 public:
  static constexpr float Ceiling = 0.891f;     // -1 dBFS
  static constexpr int LookaheadFrames = 256;  // 5.8 ms at 44100 Hz
  static constexpr float ReleaseSeconds = 0.04f;

  explicit PeakLimiter(int sampleRate = 44100);

  float Process(float in);
  // The gain applied to the sample that left last.
  float Gain() const { return _gain; }
  // Forgets the signal: empty delay, gain 1.
  void Reset();

 private:
  static constexpr int kMask = LookaheadFrames - 1;
  static_assert((LookaheadFrames & kMask) == 0, "look-ahead must be a power of two");

  float _releaseCoef;
  std::array<float, LookaheadFrames> _delay{};
  // Gains each incoming sample needs, as a queue of rising minima over the last
  // LookaheadFrames samples (index and value).
  std::array<int64_t, LookaheadFrames> _minAt{};
  std::array<float, LookaheadFrames> _minValue{};
  int _minHead = 0;
  int _minCount = 0;
  // The released minimum of the last LookaheadFrames samples, averaged: the smooth gain.
  std::array<float, LookaheadFrames> _held{};
  double _heldSum = LookaheadFrames;
  float _released = 1;
  float _gain = 1;
  int64_t _frame = 0;
};

}  // namespace zk
