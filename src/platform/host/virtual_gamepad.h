// VirtualGamepad: a game controller made in software (SDL's virtual joystick), so tests can
// press a gamepad's buttons through the same path as a real controller's.
#pragma once

#include <string>

#include "platform/input/gamepad_keys.h"

namespace zk {

// Needs the SDL backend with its game controllers started; the controller appears through
// their hot-plugging like a real one. Main thread only.
class VirtualGamepad {
 public:
  VirtualGamepad() = default;
  ~VirtualGamepad();
  VirtualGamepad(const VirtualGamepad&) = delete;
  VirtualGamepad& operator=(const VirtualGamepad&) = delete;

  // Plugs one in; false, with SDL's reason in `error`, when it cannot be made.
  bool Attach(std::string* error = nullptr);
  // Unplugs it (also done on destruction).
  void Detach();
  bool IsAttached() const { return _index >= 0; }
  void SetButton(PadButton button, bool pressed);

 private:
  int _index = -1;
  void* _stick = nullptr;  // the opened joystick
};

}  // namespace zk
