// Game controllers for the SDL backend: every attached controller opened, hot-plugging, and
// their buttons and left stick turned into the game's key codes (with held-direction repeat).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/input/gamepad_keys.h"
#include "platform/input/input_event.h"

union SDL_Event;
struct _SDL_GameController;

namespace zk {

class SdlGamepads {
 public:
  SdlGamepads() = default;
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Starts SDL's controller subsystem (it can take a while: called after the first frame)
  // and opens what is attached. False when the subsystem cannot start.
  bool Start();
  bool IsStarted() const { return _started; }
  // Handles a controller event (added, removed, button, axis); false for other events.
  bool HandleEvent(const SDL_Event& event, std::vector<InputEvent>& out);
  // Appends the repeats of a held direction due after `seconds` more.
  void Advance(float seconds, std::vector<InputEvent>& out);
  int ConnectedCount() const { return static_cast<int>(_pads.size()); }

 private:
  struct Pad {
    _SDL_GameController* controller = nullptr;
    float stickX = 0, stickY = 0;
    PadKeys keys;
  };
  void Open(int deviceIndex);
  void Close(int32_t instanceId);
  void Used(int32_t instanceId);

  bool _started = false;
  std::map<int32_t, Pad> _pads;  // by joystick instance id
  int32_t _lastUsed = -1;
};

}  // namespace zk
