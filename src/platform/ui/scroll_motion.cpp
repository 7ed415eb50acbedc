// Kinetic scrolling along one axis.
#include "platform/ui/scroll_motion.h"

#include <algorithm>
#include <cmath>

namespace zk {

void ScrollMotion::SetRange(float max, float viewLength) {
  _max = std::max(0.f, max);
  _view = std::max(1.f, viewLength);
  if (!_dragging && !_hasTarget && std::fabs(_velocity) < kStopSpeed)
    _offset = std::clamp(_offset, 0.f, _max);
  if (_hasTarget) _target = std::clamp(_target, 0.f, _max);
}

bool ScrollMotion::IsMoving() const {
  return _dragging || _hasTarget || _velocity != 0 || _offset < 0 || _offset > _max;
}

void ScrollMotion::SetOffset(float offset) {
  _offset = std::clamp(offset, 0.f, _max);
  _raw = _prevOffset = _offset;
  _velocity = 0;
  _hasTarget = false;
  _dragging = false;
}

void ScrollMotion::MoveTo(float target) {
  _target = std::clamp(target, 0.f, _max);
  _hasTarget = true;
  _velocity = 0;
}

void ScrollMotion::BeginDrag() {
  _dragging = true;
  _hasTarget = false;
  _velocity = 0;
  _raw = _offset;
  // Grabbing the content past an end keeps it where it is: undo the rubber band for _raw.
  if (_offset < 0 || _offset > _max) {
    float edge = _offset < 0 ? 0 : _max;
    float shown = std::fabs(_offset - edge) / _view;
    float share = std::min(shown, 0.999f);
    float pulled = (1 / (1 - share) - 1) * _view / kRubberBand;
    _raw = edge + (_offset < 0 ? -pulled : pulled);
  }
  _prevOffset = _offset;
}

void ScrollMotion::DragBy(float delta) {
  if (!_dragging) return;
  _raw += delta;
  _offset = Rubber(_raw);
}

void ScrollMotion::EndDrag() {
  if (!_dragging) return;
  _dragging = false;
  // Let go past an end: no fling, it springs back.
  if (_offset < 0 || _offset > _max) _velocity = 0;
}

void ScrollMotion::Stop() {
  _dragging = false;
  _hasTarget = false;
  _velocity = 0;
  _offset = std::clamp(_offset, 0.f, _max);
  _raw = _prevOffset = _offset;
}

float ScrollMotion::Rubber(float raw) const {
  auto stretch = [this](float d) { return (1 - 1 / (d * kRubberBand / _view + 1)) * _view; };
  if (raw < 0) return -stretch(-raw);
  if (raw > _max) return _max + stretch(raw - _max);
  return raw;
}

void ScrollMotion::Step(float dt) {
  if (dt <= 0) return;
  if (_dragging) {
    // The finger's speed, smoothed so one uneven frame does not decide a fling.
    float measured = (_offset - _prevOffset) / dt;
    _velocity += (measured - _velocity) * std::min(1.f, dt * kVelocitySmoothing);
    _prevOffset = _offset;
    return;
  }
  if (_hasTarget) {
    _offset = _target + (_offset - _target) * std::exp(-dt / kSettleTime);
    if (std::fabs(_offset - _target) < 0.5f) {
      _offset = _target;
      _hasTarget = false;
    }
    _prevOffset = _offset;
    return;
  }
  const bool past = _offset < 0 || _offset > _max;
  if (past) {
    // A fling that runs past an end is braked hard, then springs back.
    if (std::fabs(_velocity) > kStopSpeed * 4) {
      _offset += _velocity * dt;
      _velocity *= std::exp(-dt / 0.03f);
    } else {
      _velocity = 0;
      float edge = _offset < 0 ? 0 : _max;
      _offset = edge + (_offset - edge) * std::exp(-dt / kSpringTime);
      if (std::fabs(_offset - edge) < 0.5f) _offset = edge;
    }
  } else if (_velocity != 0) {
    _offset += _velocity * dt;
    _velocity *= std::pow(kDecelerationRate, dt);
    if (std::fabs(_velocity) < kStopSpeed) _velocity = 0;
  }
  _prevOffset = _offset;
}

}  // namespace zk
