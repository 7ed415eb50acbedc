// EventSystem: routes pointer presses to interface buttons; can be switched off as a whole.
#pragma once

#include "platform/input/input_event.h"
#include "platform/core/math.h"
#include "platform/core/viewport.h"

namespace zk {

class Button;

// One per host. While it is disabled no button reacts: a press is not taken, a press in
// progress is dropped (its button springs back) and no click is raised. Gestures are not
// routed through it, so the board keeps its input while it is off.
//
// A press goes to the topmost active, interactable button under the pointer: the one drawn
// last (the later sibling, the later canvas in the hierarchy). Non-interactable buttons
// let the press through to what lies below; a full-screen button with no listener and
// pressedScale 1 stops presses from reaching the buttons behind a modal panel.
// A click is a press and release inside the same button without a drag in between. Only the
// first pointer counts; other pointers are ignored while it is down.
class EventSystem {
 public:
  // Becomes the current event system until destroyed (the previous one comes back then).
  EventSystem();
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem* Current();

  // Movement from the down position, in reference pixels, that turns a press into a drag
  // (scaled to window pixels by the viewport).
  static constexpr float kDragThreshold = 10;

  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled);

  // Advances the clock that button cool-downs count in (seconds; once per frame).
  void Advance(float dt);
  double Time() const { return _time; }

  // Feeds one raw event (window pixels). Pointer and resize events matter.
  void HandleEvent(const InputEvent& event);

  void SetViewport(const Viewport& viewport) { _viewport = viewport; }
  const Viewport& GetViewport() const { return _viewport; }

  // The button that would take a press at this window position, or nullptr (ignores the
  // enabled flag).
  Button* ButtonAt(Vec2 windowPos) const;
  Button* PressedButton() const { return _pressed; }

  // A button is going away or off: drop its press without a click (in every event system).
  static void ForgetEverywhere(Button* button);

 private:
  void CancelPress();

  Viewport _viewport;
  bool _enabled = true;
  double _time = 0;
  bool _down = false;  // the first pointer is down
  int _pointerId = 0;
  Vec2 _downPosition;
  bool _dragged = false;
  Button* _pressed = nullptr;
  EventSystem* _previous = nullptr;
};

}  // namespace zk
