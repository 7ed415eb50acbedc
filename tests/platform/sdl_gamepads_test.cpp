// Game controllers through the SDL backend, with a virtual controller: hot-plugging, buttons
// and the stick arriving as the game's key codes, the rumble on the controller used.
#include "platform/host/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/keys.h"
#include "platform/services/haptics.h"

namespace zk {
namespace {

std::vector<int32_t> KeysDown(SdlBackend& b) {
  std::vector<InputEvent> events;
  b.PollEvents(events);
  std::vector<int32_t> keys;
  for (const InputEvent& e : events) {
    if (e.type == InputEventType::KeyDown) keys.push_back(e.key);
  }
  return keys;
}

TEST(SdlGamepads, AVirtualControllerPlugsInPressesKeysAndUnplugs) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
  std::string error;
  auto b = SdlBackend::Create({}, &error);
  ASSERT_TRUE(b) << error;
  LogCapture log;
  // The dummy driver's window never has the focus, and SDL holds controller input back from
  // a game in the background.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  b->StartGamepads();
  ASSERT_TRUE(b->Gamepads().IsStarted()) << SDL_GetError();
  KeysDown(*b);
  const int before = b->Gamepads().ConnectedCount();

  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  KeysDown(*b);
  EXPECT_EQ(b->Gamepads().ConnectedCount(), before + 1) << "opened on its added event";
  EXPECT_TRUE(log.Contains("Game controller connected: "));
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_TRUE(stick);

  struct Case {
    int button;
    int32_t key;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
      {SDL_CONTROLLER_BUTTON_A, Key::Return},
      {SDL_CONTROLLER_BUTTON_B, Key::PadBack},
      {SDL_CONTROLLER_BUTTON_Y, Key::Char('h')},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::PageDown},
  };
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualButton(stick, c.button, SDL_PRESSED);
    EXPECT_EQ(KeysDown(*b), std::vector<int32_t>{c.key}) << "button " << c.button;
    SDL_JoystickSetVirtualButton(stick, c.button, SDL_RELEASED);
    EXPECT_TRUE(KeysDown(*b).empty());
  }
  // The left stick pushed right is the right arrow, once, until it comes back.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_EQ(KeysDown(*b), std::vector<int32_t>{Key::Right});
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 28000);
  EXPECT_TRUE(KeysDown(*b).empty());
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_TRUE(KeysDown(*b).empty());

  // The rumble goes to the controller the player used, not to the log.
  Haptics::Shared().SetControllerAllowed(true);
  Haptics::Shared().Play(HapticKind::Selection);
  EXPECT_FALSE(log.Contains("Haptic: Selection"));

  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  KeysDown(*b);
  EXPECT_EQ(b->Gamepads().ConnectedCount(), before);
  EXPECT_TRUE(log.Contains("Game controller disconnected"));
  Haptics::Shared().Play(HapticKind::Selection);
  EXPECT_TRUE(log.Contains("Haptic: Selection")) << "unplugged: a log line again";
  Haptics::Shared().SetControllerAllowed(false);
}

TEST(SdlGamepads, ShiftTabAndHeldArrowsFromTheKeyboard) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
  std::string error;
  auto b = SdlBackend::Create({}, &error);
  ASSERT_TRUE(b) << error;
  KeysDown(*b);
  auto key = [](SDL_Keycode sym, Uint16 mod, Uint8 repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
  };
  key(SDLK_TAB, KMOD_LSHIFT, 0);
  key(SDLK_TAB, KMOD_NONE, 0);
  key(SDLK_DOWN, KMOD_NONE, 1);    // a held arrow repeats
  key(SDLK_RETURN, KMOD_NONE, 1);  // a held Enter presses once
  EXPECT_EQ(KeysDown(*b), (std::vector<int32_t>{Key::ShiftTab, Key::Tab, Key::Down}));
}

}  // namespace
}  // namespace zk
