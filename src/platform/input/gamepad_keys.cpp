// The gamepad's key mapping and held-direction repeat.
#include "platform/input/gamepad_keys.h"

#include <algorithm>
#include <cmath>

#include "platform/input/keys.h"

namespace zk {

// Turns button and stick changes into key events and times the repeats of held arrows. PadKeys
// maps a button here or a stick position through StickDirection::Of(), reports arrow presses and
// releases to its DirectionRepeat, and appends the matching event itself. Repeats come later, from
// Advance(), as further KeyDown events with no KeyUp between them.
int32_t PadButtonKey(PadButton button) {
  switch (button) {
    case PadButton::A:
    case PadButton::Start:
      return Key::Return;
    case PadButton::B:
      return Key::PadBack;
    case PadButton::Back:
      return Key::Back;
    case PadButton::X:
      return Key::Space;
    case PadButton::Y:
      return Key::Char('h');
    case PadButton::LeftShoulder:
      return Key::PageUp;
    case PadButton::RightShoulder:
      return Key::PageDown;
    case PadButton::DpadUp:
      return Key::Up;
    case PadButton::DpadDown:
      return Key::Down;
    case PadButton::DpadLeft:
      return Key::Left;
    case PadButton::DpadRight:
      return Key::Right;
    case PadButton::Guide:
    case PadButton::LeftStick:
    case PadButton::RightStick:
      return 0;
  }
  return 0;
}

bool IsArrowKey(int32_t key) {
  return key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right;
}

int32_t StickDirection::Of(float x, float y, int32_t current) {
  // Keep the held direction while its own axis stays out of the rest zone.
  if (current == Key::Left && x < -kStickRelease) return current;
  if (current == Key::Right && x > kStickRelease) return current;
  if (current == Key::Up && y < -kStickRelease) return current;
  if (current == Key::Down && y > kStickRelease) return current;
  // On a tie the x axis wins, so 0.6, 0.6 from rest gives Right. If Right is held, 0.4, 0.9 still
  // gives Right, and only once x is down to 0.3 does Down take over.
  if (std::fabs(x) >= std::fabs(y)) {
    if (x >= kStickPress) return Key::Right;
    if (x <= -kStickPress) return Key::Left;
  } else {
    if (y >= kStickPress) return Key::Down;
    if (y <= -kStickPress) return Key::Up;
  }
  return 0;
}

void DirectionRepeat::Press(int32_t arrow) {
  if (!arrow) return;
  // Removing the arrow first keeps it in the list once and makes it the newest; _key is the last
  // entry, or 0 when the list is empty.
  std::erase(_held, arrow);
  _held.push_back(arrow);
  _key = arrow;
  _wait = kFirstDelay;
}

void DirectionRepeat::Release(int32_t arrow) {
  auto it = std::find(_held.begin(), _held.end(), arrow);
  if (it == _held.end()) return;
  _held.erase(it);
  // Letting go of an older arrow does not disturb the timing of the one repeating.
  if (arrow != _key) return;
  // An older direction still held takes over, after a fresh first delay.
  _key = _held.empty() ? 0 : _held.back();
  _wait = kFirstDelay;
}

void DirectionRepeat::ReleaseAll() {
  _held.clear();
  _key = 0;
}

void DirectionRepeat::Advance(float seconds, std::vector<int32_t>& out) {
  if (!_key || seconds <= 0) return;
  _wait -= seconds;
  // A long step yields several repeats and carries the remainder over: 0.5 s after a press, the
  // wait goes from -0.15 to -0.06 to 0.03, so two keys come out.
  while (_wait <= 0) {
    out.push_back(_key);
    _wait += kInterval;
  }
}

namespace {
void PushKey(std::vector<InputEvent>& out, InputEventType type, int32_t key) {
  InputEvent ev;
  ev.type = type;
  ev.key = key;
  out.push_back(ev);
}
}  // namespace

void PadKeys::Button(PadButton button, bool down, std::vector<InputEvent>& out) {
  int32_t key = PadButtonKey(button);
  if (!key) return;
  if (IsArrowKey(key)) {
    if (down) {
      _repeat.Press(key);
    } else {
      _repeat.Release(key);
    }
  }
  PushKey(out, down ? InputEventType::KeyDown : InputEventType::KeyUp, key);
}

void PadKeys::Stick(float x, float y, std::vector<InputEvent>& out) {
  _x = x;
  _y = y;
  int32_t key = StickDirection::Of(x, y, _stickKey);
  if (key == _stickKey) return;
  // The old arrow goes up before the new one goes down, so the stick holds one arrow at a time.
  if (_stickKey) {
    _repeat.Release(_stickKey);
    PushKey(out, InputEventType::KeyUp, _stickKey);
  }
  _stickKey = key;
  if (key) {
    _repeat.Press(key);
    PushKey(out, InputEventType::KeyDown, key);
  }
}

void PadKeys::Advance(float seconds, std::vector<InputEvent>& out) {
  std::vector<int32_t> keys;
  _repeat.Advance(seconds, keys);
  for (int32_t key : keys) PushKey(out, InputEventType::KeyDown, key);
}

void PadKeys::ReleaseAll() {
  // Only clears state; no KeyUp events are appended here.
  _repeat.ReleaseAll();
  _x = _y = 0;
  _stickKey = 0;
}

}  // namespace zk
