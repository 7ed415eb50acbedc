// Key codes the game reacts to, as InputEvent::key and Host::OnKeyDown carry them.
#pragma once

#include <cstdint>

namespace zk {

// The values are the backend's own key codes (checked against SDL where it is built).
struct Key {
  static constexpr int32_t Back = 27;  // Escape: the back key
  static constexpr int32_t Return = 13;
  static constexpr int32_t Space = 32;
  static constexpr int32_t Tab = 9;
  static constexpr int32_t Backspace = 8;
  static constexpr int32_t Delete = 127;
  static constexpr int32_t Right = 0x4000004F;
  static constexpr int32_t Left = 0x40000050;
  static constexpr int32_t Down = 0x40000051;
  static constexpr int32_t Up = 0x40000052;
  static constexpr int32_t PageUp = 0x4000004B;
  static constexpr int32_t PageDown = 0x4000004E;
  static constexpr int32_t Home = 0x4000004A;
  static constexpr int32_t End = 0x4000004D;
  static constexpr int32_t F11 = 0x40000044;
  // Tab with Shift held (the backend folds the modifier in; no SDL key has this value).
  static constexpr int32_t ShiftTab = 0x40010009;
  // A gamepad's B: back one step (a held piece, an open panel, the screen's back button); unlike
  // Escape it never quits the game. No SDL key has this value.
  static constexpr int32_t PadBack = 0x4001000A;
  // A letter ('a'..'z' in either case) or a digit: printable keys carry their lower-case
  // character. Keys from ' ' to '~' are the printable ones.
  static constexpr int32_t Char(char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }
};

// Modifier keys held with a key (InputEvent::mods, Host::KeyModifiers).
struct KeyMod {
  static constexpr uint16_t Shift = 1;
  static constexpr uint16_t Ctrl = 2;  // Control, or Command on a Mac
  static constexpr uint16_t Alt = 4;
};

}  // namespace zk
