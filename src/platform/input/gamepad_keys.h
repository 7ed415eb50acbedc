// Gamepad buttons and stick as the game's key codes, and the repeat of a held direction.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/input/input_event.h"

namespace zk {

// A game controller's buttons, in the standard layout (A at the bottom of the face buttons).
enum class PadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,  // Back / Select
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
};

// The key a button stands for (keys.h), or 0 for a button the game leaves alone:
// D-pad -> arrows, A and Start -> Return, B and Back -> Back (Escape), X -> Space,
// Y -> Char('h') (a hint), LB / RB -> PageUp / PageDown.
int32_t PadButtonKey(PadButton button);

// Whether the key is one of the four arrows.
bool IsArrowKey(int32_t key);

// The arrow a stick position points to, or 0 in its rest zone. x and y run -1..1 (x right,
// y down). A direction is taken past kStickPress along the dominant axis and kept until its
// axis falls below kStickRelease, so a stick held near the edge does not flicker.
struct StickDirection {
  static constexpr float kStickPress = 0.5f;
  static constexpr float kStickRelease = 0.3f;
  static int32_t Of(float x, float y, int32_t current);
};

// Held arrows repeat as a held key does: the latest direction still held fires again after
// kFirstDelay and then every kInterval seconds. Presses from the D-pad and the stick share
// one repeat. The first key of a press is the caller's to send; only repeats come out here.
class DirectionRepeat {
 public:
  static constexpr float kFirstDelay = 0.35f;
  static constexpr float kInterval = 0.09f;

  void Press(int32_t arrow);
  void Release(int32_t arrow);
  void ReleaseAll();
  // Steps `seconds` on and appends the repeats that fell due.
  void Advance(float seconds, std::vector<int32_t>& out);
  // The direction that repeats now, or 0.
  int32_t Repeating() const { return _key; }

 private:
  std::vector<int32_t> _held;  // oldest first
  int32_t _key = 0;
  float _wait = 0;
};

// One controller's input as the game's key events: buttons through PadButtonKey, the left stick
// as arrows, held directions repeating. A backend feeds it what the controller does and sends
// on what it appends (KeyDown / KeyUp events), the same way for a real or a scripted pad.
class PadKeys {
 public:
  void Button(PadButton button, bool down, std::vector<InputEvent>& out);
  // The left stick at x, y (-1..1, x right, y down).
  void Stick(float x, float y, std::vector<InputEvent>& out);
  // Steps `seconds` on: the repeats of a held direction that fell due.
  void Advance(float seconds, std::vector<InputEvent>& out);
  // The pad went away: nothing is held any more.
  void ReleaseAll();

 private:
  DirectionRepeat _repeat;
  float _x = 0, _y = 0;
  int32_t _stickKey = 0;  // the arrow the stick holds, or 0
};

}  // namespace zk
