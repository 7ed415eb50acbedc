// Raw input as the backends deliver it, before gesture recognition.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/math.h"

namespace zk {

enum class InputEventType : uint8_t {
  PointerDown,
  PointerMove,
  PointerUp,
  KeyDown,  // key = key code (platform/input/keys.h)
  KeyUp,
  FocusLost,    // window lost focus or was minimised: the app is paused
  FocusGained,  // window restored: back from pause
  Quit,         // window closed
  Resized,      // new window size in pointer.x, pointer.y (window pixels)
  Wheel,        // mouse wheel at pointer; wheel = notches (x right, y away from the player)
  TextInput,    // typed text (UTF-8) while text input is on (Host::StartTextInput)
  TextEditing,  // text being composed (an input method's preedit); editCursor in it, bytes
};

struct InputEvent {
  InputEventType type = InputEventType::PointerMove;
  int pointerId = 0;  // 0 = mouse / first finger
  Vec2 pointer;       // window pixels, origin top-left, y down
  int32_t key = 0;
  Vec2 wheel;
  // Pointer events: a mouse made it (not a finger). Held pieces sit under a mouse pointer
  // and above a finger, which would hide them.
  bool fromMouse = false;
  uint16_t mods = 0;   // KeyDown: KeyMod bits held with the key
  std::string text{};  // TextInput, TextEditing
  int editCursor = 0;
};

}  // namespace zk
