// Button: hit area, pressed look and click cool-down.
#include "platform/ui/button.h"

#include "platform/draw/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/event_system.h"

namespace zk {

// Maps a canvas button's local space to window pixels, tests pointers against it and handles the
// pressed look and clicks. Press saves the scale that HitTest and Unpress later rely on, and Click
// is timed by the caller's clock.
Affine2 CanvasNodeToWindowMatrix(const Node& node, const Viewport& viewport) {
  return viewport.CanvasToScreenMatrix() * node.WorldMatrix();
}

Button::Button(std::string name, Vec2 size_) : PressTarget(std::move(name)), size(size_) {
  space = Space::Canvas;
}

Button::~Button() = default;

bool Button::HitTest(Vec2 windowPos, const Viewport& viewport) const {
  // Test against the unpressed transform so a press near the edge still ends inside.
  Affine2 local = _isPressed ? Affine2::TRS(localPosition.xy(), localRotation,
                                            {_scaleBeforePress.x, _scaleBeforePress.y})
                             : LocalMatrix();
  // Only the button's own scale is swapped. At 0.95, a 200-wide button would otherwise lose a
  // press at x = 97, since 97 / 0.95 is about 102, past the half width of 100.
  Affine2 parent = Parent() ? Parent()->WorldMatrix() : Affine2::Identity();
  Affine2 toWindow = viewport.CanvasToScreenMatrix() * parent * local;
  if (toWindow.a * toWindow.d - toWindow.b * toWindow.c == 0) return false;  // squashed flat
  Vec2 p = toWindow.Inverse().Apply(windowPos);
  bool inside = shape == Shape::Circle
                    ? p.SqrLength() <= radius * radius
                    : std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
  if (!inside) return false;
  // What a clip hides cannot be pressed (a cell scrolled out of a list).
  for (const Node* n = Parent(); n; n = n->Parent()) {
    const auto* mask = dynamic_cast<const RectMask*>(n);
    if (!mask) continue;
    Rect r = CanvasRectToScreen(
        *mask, {-mask->size.x * 0.5f, -mask->size.y * 0.5f, mask->size.x, mask->size.y}, viewport);
    if (!r.Contains(windowPos)) return false;
  }
  return true;
}

bool Button::IsCoolingDown(double now) const {
  // _hasClicked matters because _lastClickTime starts at 0, which would block early first clicks.
  return _hasClicked && cooldownSeconds > 0 && now - _lastClickTime < cooldownSeconds;
}

void Button::Press() {
  // Pointer moves call this repeatedly; without the guard the scale would compound to 0.9025 and
  // the saved one be lost.
  if (_isPressed) return;
  _isPressed = true;
  _scaleBeforePress = localScale;
  localScale = {localScale.x * pressedScale, localScale.y * pressedScale, localScale.z};
}

void Button::Unpress() {
  if (!_isPressed) return;
  _isPressed = false;
  localScale = _scaleBeforePress;
}

bool Button::Click(double now) {
  if (IsCoolingDown(now)) return false;
  _hasClicked = true;
  _lastClickTime = now;
  OnClick.Raise();
  return true;
}

void Button::OnDisable() {
  // ForgetEverywhere only drops the pointers, so Unpress must still restore the scale.
  EventSystem::ForgetEverywhere(this);
  Unpress();
}

}  // namespace zk
