// The master bus limiter: a sliding minimum of needed gains, released and then averaged.
#include "platform/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace zk {

PeakLimiter::PeakLimiter(int sampleRate)
    : _releaseCoef(static_cast<float>(
          1 - std::exp(-1.0 / (static_cast<double>(sampleRate > 0 ? sampleRate : 44100) *
                               ReleaseSeconds)))) {
  Reset();
}

void PeakLimiter::Reset() {
  _delay.fill(0);
  _held.fill(1);
  _heldSum = LookaheadFrames;
  _minHead = 0;
  _minCount = 0;
  _released = 1;
  _gain = 1;
  _frame = 0;
}

float PeakLimiter::Process(float in) {
  // NaN or infinity would poison the gain for good: it goes through as silence.
  if (!std::isfinite(in)) in = 0;
  const float magnitude = std::fabs(in);
  const float need = magnitude > Ceiling ? Ceiling / magnitude : 1;

  // Sliding minimum over the last LookaheadFrames needs: expired values leave the front,
  // larger ones the back, then this one joins.
  if (_minCount > 0 && _minAt[_minHead] <= _frame - LookaheadFrames) {
    _minHead = (_minHead + 1) & kMask;
    --_minCount;
  }
  while (_minCount > 0 && _minValue[(_minHead + _minCount - 1) & kMask] >= need) --_minCount;
  _minAt[(_minHead + _minCount) & kMask] = _frame;
  _minValue[(_minHead + _minCount) & kMask] = need;
  ++_minCount;
  const float windowMin = _minValue[_minHead];

  // Falls at once, recovers slowly; never above the window's minimum.
  _released =
      windowMin < _released ? windowMin : _released + (windowMin - _released) * _releaseCoef;

  // Every released value averaged here covers the outgoing sample, so the mean is at most
  // the gain that sample needs, and it moves smoothly.
  const int slot = static_cast<int>(_frame & kMask);
  _heldSum += static_cast<double>(_released) - _held[slot];
  _held[slot] = _released;
  if (slot == 0) {  // rounding drift stays bounded
    double exact = 0;
    for (float h : _held) exact += h;
    _heldSum = exact;
  }
  _gain = static_cast<float>(_heldSum / LookaheadFrames);

  _delay[slot] = in;
  const float out = _delay[(slot + 1) & kMask] * _gain;
  ++_frame;
  // The gain already keeps the sample at the ceiling; this only trims rounding.
  return std::clamp(out, -Ceiling, Ceiling);
}

}  // namespace zk
