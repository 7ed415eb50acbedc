// FocusFrame: the game's mark of keyboard and gamepad focus, a soft rounded glow that pulses
// gently around what the keys act on (a menu button, a tray piece, a board cell).
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Shape;

// Centred on its node's origin, drawn in its node's space. Sizes are reference pixels times
// `unit` (set unit to the world size of a reference pixel to draw it in the world). The owner
// places the node over its target each frame.
class FocusFrame : public Node {
 public:
  static constexpr float kPulsePeriod = 1.1f;  // seconds per breath of the glow
  // Gap between the target's edge and the bright line, and the widths of line and glow.
  static constexpr float kMargin = 10;
  static constexpr float kLineWidth = 6;
  static constexpr float kGlowWidth = 26;

  explicit FocusFrame(std::string name = "FocusFrame");

  // Local units per reference pixel of the frame's margins and line widths.
  float unit = 1;

  // The glow's colour (the world's colour); the line is a lighter tint of it.
  void SetColor(Color color);
  Color GetColor() const { return _color; }
  // Wraps a rectangle of `size` (local units) with rounded corners, or a circle.
  void FitRect(Vec2 size, float cornerRadius = -1);
  void FitCircle(float radius);
  Vec2 TargetSize() const { return _target; }
  // Starts the pulse over, as when the focus moves to a new target.
  void RestartPulse() { _phase = 0; }

  void Awake() override;
  void Update(float dt) override;

  // Focus is shown once the player uses a key or a gamepad, and hidden again by a tap or a
  // mouse press, as desktop games do. The event system clears it on a press; whatever takes
  // keys sets it.
  static bool KeysInUse();
  static void SetKeysInUse(bool inUse);

 private:
  void Layout();

  Shape* _glow = nullptr;
  Shape* _halo = nullptr;
  Shape* _line = nullptr;
  Vec2 _target{100, 100};
  float _corner = 24;
  Color _color = Color::FromHex(0xFFD36B);
  float _phase = 0;
};

}  // namespace zk
