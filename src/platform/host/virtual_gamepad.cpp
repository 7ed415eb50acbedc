// The software game controller.
#include "platform/host/virtual_gamepad.h"

#include <SDL.h>

namespace zk {

namespace {

// The game's buttons are in the standard layout's order.
SDL_GameControllerButton ToSdl(PadButton b) {
  // Without a default case, compilers that check enum switches can point out a PadButton added
  // later and not mapped here.
  switch (b) {
    case PadButton::A:
      return SDL_CONTROLLER_BUTTON_A;
    case PadButton::B:
      return SDL_CONTROLLER_BUTTON_B;
    case PadButton::X:
      return SDL_CONTROLLER_BUTTON_X;
    case PadButton::Y:
      return SDL_CONTROLLER_BUTTON_Y;
    case PadButton::Back:
      return SDL_CONTROLLER_BUTTON_BACK;
    case PadButton::Guide:
      return SDL_CONTROLLER_BUTTON_GUIDE;
    case PadButton::Start:
      return SDL_CONTROLLER_BUTTON_START;
    case PadButton::LeftStick:
      return SDL_CONTROLLER_BUTTON_LEFTSTICK;
    case PadButton::RightStick:
      return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
    case PadButton::LeftShoulder:
      return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case PadButton::RightShoulder:
      return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case PadButton::DpadUp:
      return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadButton::DpadDown:
      return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case PadButton::DpadLeft:
      return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadButton::DpadRight:
      return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
  }
  return SDL_CONTROLLER_BUTTON_INVALID;
}

}  // namespace

VirtualGamepad::~VirtualGamepad() {
  Detach();
}

bool VirtualGamepad::Attach(std::string* error) {
  if (IsAttached()) return true;
  // A window without the focus (a test's, a dummy display's) still gets controller input.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Declaring SDL's full button count gives each index ToSdl() maps to a place on the device. The
  // D-pad is sent as buttons, so no hats are needed.
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  if (!stick) {
    // The reason is copied before the detach, which may replace SDL's error text. The detach keeps
    // a failed attempt from leaving a device plugged in.
    if (error) *error = SDL_GetError();
    SDL_JoystickDetachVirtual(index);
    return false;
  }
  // Both are set only once everything worked, so IsAttached(), which looks at _index, and
  // SetButton(), which looks at _stick, agree.
  _index = index;
  _stick = stick;
  return true;
}

void VirtualGamepad::Detach() {
  if (!IsAttached()) return;
  SDL_JoystickClose(static_cast<SDL_Joystick*>(_stick));
  SDL_JoystickDetachVirtual(_index);
  _stick = nullptr;
  _index = -1;
}

// Does nothing while detached. SDL applies the new state at its next joystick update, so the
// button event comes when events are pumped, not during this call.
void VirtualGamepad::SetButton(PadButton button, bool pressed) {
  if (!_stick) return;
  SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(_stick), ToSdl(button),
                               pressed ? SDL_PRESSED : SDL_RELEASED);
}

}  // namespace zk
