// ScrollMotion: the kinetic position of a scroll view along one axis: drag with a rubber band
// past the ends, fling with momentum and deceleration, spring back, and eased moves to a target.
#pragma once

namespace zk {

// Positions are in the view's local units (reference pixels on a canvas); 0 is the start of
// the content and `Max()` the end. Steps with the frame's dt; nothing reads a clock.
class ScrollMotion {
 public:
  // Share of the fling speed kept after one second of free flight.
  static constexpr float kDecelerationRate = 0.135f;
  // Time constant (seconds) of the spring back from past an end and of a move to a target.
  static constexpr float kSpringTime = 0.08f;
  static constexpr float kSettleTime = 0.075f;
  // A fling slower than this (units per second) stops.
  static constexpr float kStopSpeed = 8;
  // How fast the measured finger speed follows the finger (per second).
  static constexpr float kVelocitySmoothing = 15;
  // Stretch past an end: how far the content goes for a long pull, as a share of the view.
  static constexpr float kRubberBand = 0.55f;

  // The scroll range is 0..max (max >= 0); the view's length sets the rubber band's reach.
  void SetRange(float max, float viewLength);
  float Max() const { return _max; }
  float Offset() const { return _offset; }
  float Velocity() const { return _velocity; }
  bool IsDragging() const { return _dragging; }
  bool HasTarget() const { return _hasTarget; }
  float Target() const { return _target; }
  // Dragging, flying, springing back or easing to a target.
  bool IsMoving() const;

  // Jumps to `offset` (clamped) and stops every motion.
  void SetOffset(float offset);
  // Eases to `target` (clamped) from where it is now.
  void MoveTo(float target);

  void BeginDrag();
  // The finger moved by `delta` offset units since the last call.
  void DragBy(float delta);
  // The finger let go: the measured speed carries on as a fling.
  void EndDrag();
  // Stops a fling or a move at once, where it is (within range).
  void Stop();

  void Step(float dt);

 private:
  float Rubber(float raw) const;

  float _max = 0;
  float _view = 1000;
  float _offset = 0;
  float _raw = 0;  // where the finger would have put the content with no rubber band
  float _velocity = 0;
  float _prevOffset = 0;
  float _target = 0;
  bool _dragging = false;
  bool _hasTarget = false;
};

}  // namespace zk
