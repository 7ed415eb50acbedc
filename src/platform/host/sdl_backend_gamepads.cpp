// SDL game controllers: opening, hot-plugging, and buttons and stick as keys.
#include "platform/host/sdl_backend_gamepads.h"

#include <SDL.h>

#include <string>

#include "platform/core/log.h"
#include "platform/services/haptics.h"

namespace zk {
namespace {

// Translates SDL controller events into key events and keeps one controller as the rumble target.
// Start() brings up the subsystem and opens what is plugged in. After that HandleEvent() opens and
// closes pads, kept in _pads under their instance id, and passes button and left-stick changes to
// each pad's own PadKeys, which appends key events to the caller's list. Advance() has to be
// called as time passes for held directions to repeat. Used() and Close() keep _lastUsed and the
// controller given to Haptics in step.
bool ToPadButton(Uint8 sdl, PadButton& out) {
  switch (sdl) {
    case SDL_CONTROLLER_BUTTON_A:
      out = PadButton::A;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = PadButton::B;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = PadButton::X;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = PadButton::Y;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = PadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      out = PadButton::Guide;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = PadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      out = PadButton::LeftStick;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      out = PadButton::RightStick;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = PadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = PadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = PadButton::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = PadButton::DpadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = PadButton::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = PadButton::DpadRight;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Null goes to Haptics first, so the last pointer handed to it is not one closed below. The
// controllers close before their subsystem shuts down, and the shutdown happens only if Start()
// succeeded, which keeps SDL's init and quit calls paired.
SdlGamepads::~SdlGamepads() {
  Haptics::Shared().UseController(nullptr);
  for (auto& [id, pad] : _pads) SDL_GameControllerClose(pad.controller);
  _pads.clear();
  if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Start() {
  if (_started) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    LogDebug(std::string("no game controller support (") + SDL_GetError() + ")");
    return false;
  }
  _started = true;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
  return true;
}

void SdlGamepads::Open(int deviceIndex) {
  if (SDL_IsGameController(deviceIndex) != SDL_TRUE) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || _pads.count(id)) return;  // already open (the added event of one opened at start)
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  // Tested before _pads[id] creates an entry, so a Pad in the map has an opened controller.
  if (!c) return;
  _pads[id].controller = c;
  const char* name = SDL_GameControllerName(c);
  Log(std::string("Game controller connected: ") + (name ? name : "unnamed"));
  // The newest controller rumbles until another one is used.
  Used(id);
}

void SdlGamepads::Close(int32_t instanceId) {
  auto it = _pads.find(instanceId);
  if (it == _pads.end()) return;
  Log("Game controller disconnected");
  bool wasLast = instanceId == _lastUsed;
  if (wasLast) Haptics::Shared().UseController(nullptr);
  SDL_GameControllerClose(it->second.controller);
  _pads.erase(it);
  if (wasLast) {
    _lastUsed = -1;
    // With pads 0, 1 and 2 open and 2 unplugged while last used, the lowest id left, 0, takes over
    // the rumble.
    if (!_pads.empty()) Used(_pads.begin()->first);
  }
}

void SdlGamepads::Used(int32_t instanceId) {
  if (instanceId == _lastUsed) return;
  auto it = _pads.find(instanceId);
  if (it == _pads.end()) return;
  _lastUsed = instanceId;
  Haptics::Shared().UseController(it->second.controller);
}

bool SdlGamepads::HandleEvent(const SDL_Event& e, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(e.cdevice.which);  // a device index
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(e.cdevice.which);  // an instance id
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = _pads.find(e.cbutton.which);
      PadButton button;
      // True tells the caller the event was of a controller type, even when nothing is appended.
      if (it == _pads.end() || !ToPadButton(e.cbutton.button, button)) return true;
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // A button without a key, such as Guide, does not move the rumble.
      if (down && PadButtonKey(button)) Used(e.cbutton.which);
      it->second.keys.Button(button, down, out);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto it = _pads.find(e.caxis.which);
      if (it == _pads.end()) return true;
      Pad& pad = it->second;
      float v = static_cast<float>(e.caxis.value) / 32767.0f;
      // Each event carries one axis, so the other coordinate is remembered in the Pad. An SDL
      // value of 16384 becomes about 0.50002, just enough to count as a push.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        pad.stickX = v;
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        pad.stickY = v;
      } else {
        return true;
      }
      // The list may already hold earlier events, so only those appended by this call are looked
      // at. A KeyDown among them means the stick took a new direction; small drift gives none and
      // leaves the rumble where it is.
      size_t before = out.size();
      pad.keys.Stick(pad.stickX, pad.stickY, out);
      for (size_t i = before; i < out.size(); ++i) {
        if (out[i].type == InputEventType::KeyDown) Used(e.caxis.which);
      }
      return true;
    }
    default:
      return false;
  }
}

void SdlGamepads::Advance(float seconds, std::vector<InputEvent>& out) {
  for (auto& [id, pad] : _pads) pad.keys.Advance(seconds, out);
}

}  // namespace zk
