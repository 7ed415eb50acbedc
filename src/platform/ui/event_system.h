// EventSystem: routes pointer presses to interface buttons; can be switched off as a whole.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/viewport.h"
#include "platform/input/input_event.h"
#include "platform/scene/node.h"

namespace zk {

// What the event system routes presses to (Button is one). Every target that exists is in
// All(), in creation order; one that is destroyed loses its press in every event system.
class PressTarget : public Node {
 public:
  explicit PressTarget(std::string name);
  ~PressTarget() override;

  bool interactable = true;
  // Active in the hierarchy and not being destroyed.
  bool IsLive() const { return ActiveInHierarchy() && !IsDestroyed(); }

  // Whether a window position lies on the target.
  virtual bool HitTest(Vec2 windowPos, const Viewport& viewport) const = 0;
  virtual void Press() = 0;
  virtual void Unpress() = 0;
  // Raises the target's click unless it refuses (a cool-down); returns whether it did.
  virtual bool Click(double now) = 0;

  static const std::vector<PressTarget*>& All();
};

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
  PressTarget* ButtonAt(Vec2 windowPos) const;
  PressTarget* PressedButton() const { return _pressed; }

  // A button is going away or off: drop its press without a click (in every event system).
  static void ForgetEverywhere(PressTarget* button);

 private:
  void CancelPress();

  Viewport _viewport;
  bool _enabled = true;
  double _time = 0;
  bool _down = false;  // the first pointer is down
  int _pointerId = 0;
  Vec2 _downPosition;
  bool _dragged = false;
  PressTarget* _pressed = nullptr;
  EventSystem* _previous = nullptr;
};

}  // namespace zk
