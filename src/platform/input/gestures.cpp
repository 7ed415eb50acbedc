// GestureRecognizer: one-pointer state machine for tap, drag, release and long press.
#include "platform/input/gestures.h"

namespace zk {

namespace {
GestureRecognizer* g_current = nullptr;

bool Within(Vec2 a, Vec2 b, float distance) {
  return (a - b).SqrLength() <= distance * distance;
}
}  // namespace

GestureRecognizer::GestureRecognizer() : _previous(g_current) {
  g_current = this;
}

GestureRecognizer::~GestureRecognizer() {
  if (g_current == this) g_current = _previous;
}

GestureRecognizer* GestureRecognizer::Current() {
  return g_current;
}

void GestureRecognizer::SetEnabled(bool enabled) {
  _enabled = enabled;
  if (!enabled) Reset();
}

void GestureRecognizer::Reset() {
  _pressed = false;
  _dragging = false;
  _longPressed = false;
}

void GestureRecognizer::Advance(float dt) {
  if (dt > 0) _time += dt;
  if (!_enabled || !_pressed || _dragging || _longPressed) return;
  if (_time - _downTime >= kLongPressSeconds) {
    _longPressed = true;
    OnLongPress.Raise(_downPosition);
  }
}

void GestureRecognizer::HandleEvent(const InputEvent& event) {
  switch (event.type) {
    case InputEventType::Resized:
      // A resize carries the new window size in the pointer field.
      if (event.pointer.x > 0 && event.pointer.y > 0) {
        _viewport.windowWidth = static_cast<int>(event.pointer.x);
        _viewport.windowHeight = static_cast<int>(event.pointer.y);
      }
      return;
    case InputEventType::FocusLost: {
      if (!_pressed) return;
      // The up of this press may never arrive; a drag still gets its release so the
      // dragged piece does not stay hanging.
      bool wasDragging = _dragging;
      Vec2 at = _lastPosition;
      Reset();
      if (_enabled && wasDragging) OnRelease.Raise(at);
      return;
    }
    default:
      break;
  }
  if (!_enabled) return;
  if (event.type == InputEventType::Wheel) {
    OnWheel.Raise(event.pointer, event.wheel);
    return;
  }

  switch (event.type) {
    case InputEventType::PointerDown:
      if (_pressed) {
        if (event.pointerId != _pointerId) return;  // a second finger
        // The same pointer went down again: its up was lost. End the old press first.
        if (_dragging) {
          Vec2 at = _lastPosition;
          Reset();
          OnRelease.Raise(at);
        }
      }
      Reset();
      _pressed = true;
      _pointerId = event.pointerId;
      _fromMouse = event.fromMouse;
      _downPosition = event.pointer;
      _lastPosition = event.pointer;
      _downTime = _time;
      return;

    case InputEventType::PointerMove: {
      if (!_pressed || event.pointerId != _pointerId) return;
      _lastPosition = event.pointer;
      if (_dragging) {
        OnDragMove.Raise(event.pointer);
        return;
      }
      if (!Within(event.pointer, _downPosition, DragThresholdPixels())) {
        _dragging = true;
        OnDragStart.Raise(_downPosition, event.pointer);
      }
      return;
    }

    case InputEventType::PointerUp: {
      if (!_pressed || event.pointerId != _pointerId) return;
      // An up far from the down with no move in between still counts as a drag.
      if (!_dragging && !Within(event.pointer, _downPosition, DragThresholdPixels())) {
        _dragging = true;
        OnDragStart.Raise(_downPosition, event.pointer);
        if (!_pressed) return;  // a listener switched the recognizer off
      }
      bool wasDragging = _dragging;
      bool isTap = !_dragging && !_longPressed && _time - _downTime < kTapMaxSeconds;
      Reset();
      if (wasDragging) {
        OnRelease.Raise(event.pointer);
      } else if (isTap) {
        OnTap.Raise(event.pointer);
      }
      return;
    }

    default:
      return;
  }
}

}  // namespace zk
