// Button: an interface node that takes presses from the EventSystem and raises OnClick.
#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/viewport.h"
#include "platform/scene/node.h"
#include "platform/ui/event_system.h"

namespace zk {

// Window pixels from a canvas node's local coordinates: the node's world matrix gives
// canvas reference pixels (origin at the canvas centre, y up), the viewport maps those to
// the window.
Affine2 CanvasNodeToWindowMatrix(const Node& node, const Viewport& viewport);

// A canvas-space hit area centred on the node: a rectangle of `size` reference pixels, or a
// circle of `radius`. The button draws nothing itself; its art is in its children or
// siblings. While pressed its localScale is multiplied by pressedScale and put back on
// release (the hit area keeps its unpressed extent meanwhile).
class Button : public PressTarget {
 public:
  enum class Shape : uint8_t { Rectangle, Circle };

  explicit Button(std::string name = "Button", Vec2 size = {200, 100});
  ~Button() override;

  Event<> OnClick;

  Shape shape = Shape::Rectangle;
  Vec2 size{200, 100};  // rectangle, reference pixels
  float radius = 50;    // circle, reference pixels
  float pressedScale = 0.95f;
  // After a click, further clicks are ignored for this many seconds (0 = none).
  float cooldownSeconds = 0;
  // The screen's own back button: the keyboard's Backspace presses it.
  bool isScreenBack = false;
  // Keys and gamepads may move the focus onto it (FocusGroup); off for backdrops and the like.
  bool focusable = true;
  // The colour of the keys' glow around it (Clear: its group's colour).
  Color focusColor = Color::Clear();

  void SetCircle(float r) {
    shape = Shape::Circle;
    radius = r;
  }
  void SetRectangle(Vec2 s) {
    shape = Shape::Rectangle;
    size = s;
  }

  // Whether a window position lies on the hit area.
  bool HitTest(Vec2 windowPos, const Viewport& viewport) const override;
  bool IsPressed() const { return _isPressed; }
  // Within the cool-down of the last click at event-system time `now`.
  bool IsCoolingDown(double now) const;

  // --- used by the EventSystem
  void Press() override;
  void Unpress() override;
  // Raises OnClick unless the cool-down holds; returns whether it did.
  bool Click(double now) override;

  void OnDisable() override;

 private:
  bool _isPressed = false;
  Vec3 _scaleBeforePress{1, 1, 1};
  double _lastClickTime = 0;
  bool _hasClicked = false;
};

}  // namespace zk
