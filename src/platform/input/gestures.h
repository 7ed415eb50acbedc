// GestureRecognizer: turns raw pointer input into tap, drag start, drag move, release and
// long press, in window pixels.
#pragma once

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/viewport.h"
#include "platform/input/input_event.h"

namespace zk {

// One pointer at a time: the first pointer that goes down owns the gesture until it goes up;
// every event of another pointer meanwhile is ignored (downs, moves and ups).
//
// What one press raises:
//  - down, up within kTapMaxSeconds, never moved beyond the drag threshold, no long press:
//    OnTap(release position) and nothing else (a tap raises no OnRelease);
//  - moved more than the drag threshold from the down position (by a move, or by the up
//    itself when no move came in between): OnDragStart(down position,
//    current position) once, then OnDragMove(position) for each later move, then
//    OnRelease(up position) on the up. OnDragStart is not followed by an OnDragMove at the
//    same position;
//  - held within the threshold for kLongPressSeconds: OnLongPress(down position) once. The
//    press may still turn into a drag afterwards; its up is never a tap;
//  - held too long for a tap, never dragged: the up raises nothing.
// Losing the window focus ends the press: a drag gets its OnRelease at the last position,
// anything else is dropped. Switching the recognizer off drops the press in progress
// without raising anything.
class GestureRecognizer {
 public:
  // Movement from the down position, in reference pixels, beyond which a press is a drag;
  // scaled to window pixels by the viewport.
  static constexpr float kDragThreshold = 10;
  // A tap is a press released sooner than this (seconds).
  static constexpr float kTapMaxSeconds = 0.5f;
  // A press held still this long (seconds) is a long press.
  static constexpr float kLongPressSeconds = 0.5f;

  // Becomes the current recognizer until destroyed (the previous one comes back then).
  GestureRecognizer();
  ~GestureRecognizer();
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;

  static GestureRecognizer* Current();

  // Positions are window pixels, origin top-left, y down.
  Event<Vec2> OnTap;
  Event<Vec2, Vec2> OnDragStart;  // start position, current position
  Event<Vec2> OnDragMove;
  Event<Vec2> OnRelease;
  Event<Vec2> OnLongPress;
  // The mouse wheel turned over a position: (position, notches; y > 0 = away from the
  // player, that is "scroll up"). Independent of presses.
  Event<Vec2, Vec2> OnWheel;

  // Advances the recognizer's clock by dt seconds and raises a long press that is due. The
  // host calls it once per frame before handing over that frame's events.
  void Advance(float dt);
  // Feeds one raw event (pointer, focus and resize events matter; the rest are ignored).
  void HandleEvent(const InputEvent& event);

  void SetViewport(const Viewport& viewport) { _viewport = viewport; }
  const Viewport& GetViewport() const { return _viewport; }
  // The drag threshold in window pixels for the current viewport.
  float DragThresholdPixels() const { return kDragThreshold * _viewport.Scale(); }

  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled);

  // State of the press in progress (for tests and the host's debug view).
  bool IsPressed() const { return _pressed; }
  bool IsDragging() const { return _dragging; }
  // The press in progress (or the last one) was made with a mouse, not a finger.
  bool IsMousePress() const { return _fromMouse; }

 private:
  void Reset();

  Viewport _viewport;
  bool _enabled = true;
  bool _pressed = false;
  bool _dragging = false;
  bool _longPressed = false;
  bool _fromMouse = false;
  int _pointerId = 0;
  Vec2 _downPosition;
  Vec2 _lastPosition;
  double _time = 0;
  double _downTime = 0;
  GestureRecognizer* _previous = nullptr;
};

}  // namespace zk
