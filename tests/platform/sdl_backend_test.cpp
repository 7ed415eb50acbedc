// The windowed backend on SDL's dummy video driver: input translation and presenting.
#include "platform/host/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

#include <cstdlib>

#include "platform/draw/texture_store.h"
#include "platform/input/keys.h"

namespace zk {
namespace {

// Returns what one PollEvents call appends to an empty vector. Calling it and dropping the result
// discards the events waiting so far.
std::vector<InputEvent> Poll(SdlBackend& b) {
  std::vector<InputEvent> out;
  b.PollEvents(out);
  return out;
}

TEST(SdlBackend, TranslatesMouseTouchKeysAndWindowEvents) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // The null test has to come first, since building a std::string from a null pointer is
  // undefined.
  if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
  std::string error;
  SdlBackendOptions asked;
  asked.sizeGiven = true;  // --size: kept as it is
  auto b = SdlBackend::Create(asked, &error);
  ASSERT_TRUE(b) << error;
  EXPECT_FALSE(b->IsHeadless());
  Viewport vp = b->GetViewport();
  EXPECT_EQ(vp.windowWidth, 540);
  EXPECT_EQ(vp.windowHeight, 960);
  Poll(*b);  // window creation events

  // SDL_PushEvent copies the event into its queue, so the same struct can be changed and pushed
  // again below.
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  // SDL gives finger positions as fractions of the window: 0.5 of 540 and 0.25 of 960 must arrive
  // as (270, 240).
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  push(e);
  e.tfinger.fingerId = 78;  // a second finger gets the next pointer id
  push(e);
  e.type = SDL_FINGERUP;
  e.tfinger.fingerId = 77;
  push(e);
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.which = SDL_TOUCH_MOUSEID;  // synthesised from touch: ignored
  m.button.button = SDL_BUTTON_LEFT;
  push(m);
  m.button.which = 0;
  // Mouse positions are already window pixels, so (10, 20) must come through unscaled.
  m.button.x = 10;
  m.button.y = 20;
  push(m);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  push(k);
  k.key.keysym.sym = SDLK_v;
  // One left and one right modifier, to show that either side ends up as the plain Ctrl and Shift
  // flags.
  k.key.keysym.mod = KMOD_LCTRL | KMOD_RSHIFT;
  push(k);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "\xC3\xB1");
  push(t);
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(w);
  push(w);  // reported once
  w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  push(w);
  SDL_Event q{};
  q.type = SDL_QUIT;
  push(q);

  std::vector<InputEvent> ev = Poll(*b);
  std::vector<InputEventType> types;
  for (const InputEvent& x : ev) types.push_back(x.type);
  using T = InputEventType;
  // Twelve events were pushed and ten are expected, in order: the touch-made mouse press and the
  // second focus loss leave no trace.
  std::vector<InputEventType> want = {T::PointerDown, T::PointerDown, T::PointerUp, T::PointerDown,
                                      T::KeyDown,     T::KeyDown,     T::TextInput, T::FocusLost,
                                      T::FocusGained, T::Quit};
  // Stops the test on a mismatch, so the indexing below stays in range.
  ASSERT_EQ(types, want);
  EXPECT_EQ(ev[0].pointerId, 0);
  EXPECT_EQ(ev[0].pointer, Vec2(270, 240));
  EXPECT_EQ(ev[1].pointerId, 1);
  EXPECT_EQ(ev[2].pointerId, 0);
  EXPECT_EQ(ev[3].pointer, Vec2(10, 20));
  EXPECT_EQ(ev[4].key, SDLK_ESCAPE);
  EXPECT_EQ(ev[4].mods, 0);
  EXPECT_EQ(ev[5].key, SDLK_v);
  EXPECT_EQ(ev[5].mods, KeyMod::Ctrl | KeyMod::Shift);
  EXPECT_EQ(ev[6].text, "\xC3\xB1") << "typed text as UTF-8";

  // Presenting uploads pictures once and drops them when released.
  TextureStore store;
  // 2 x 2 pixels at 4 bytes each make the 16 bytes.
  TextureId id = store.Create(2, 2, std::vector<uint8_t>(16, 255));
  DrawList list;
  list.targetWidth = 540;
  list.targetHeight = 960;
  uint32_t base = list.Begin(id);
  for (int i = 0; i < 3; ++i) list.AddVertex(static_cast<float>(i * 10), 5, Color::White());
  // Indices count from the base Begin returned. The three vertices share y = 5, so the triangle
  // has no area; the drawing path is exercised, not the pixels.
  list.AddTriangle(base, base + 1, base + 2);
  b->Present(list, store);
  b->Present(list, store);
  store.Release(id);
  b->Present(list, store);  // a released picture draws nothing, without an error
  float dt = b->NextFrameDelta();
  EXPECT_GT(dt, 0.f);
  EXPECT_LE(dt, 0.1f);
}

// The default window on the dummy display (1024 x 768) is made to fit it, in portrait 9:16,
// and Alt+Enter reaches the host as F11.
TEST(SdlBackend, TheDefaultWindowFitsItsDisplayAndAltEnterIsTheFullscreenKey) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
  std::string error;
  auto b = SdlBackend::Create({}, &error);
  ASSERT_TRUE(b) << error;
  SDL_Rect usable;
  // The bounds are filled in only when the call returns 0.
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  Viewport vp = b->GetViewport();
  // The viewport height leaves out the window's frame, so the guessed top and bottom are added
  // before comparing.
  EXPECT_LE(vp.windowHeight + kFrameGuessTop + kFrameGuessBottom, usable.h);
  // Whole-pixel sizes rarely give exactly 0.5625; at a height of 700, a width of 394 gives about
  // 0.563.
  EXPECT_NEAR(static_cast<float>(vp.windowWidth) / vp.windowHeight, 9.f / 16.f, 0.01f);
  // Clears the window's creation events, so the count below sees the key press alone.
  Poll(*b);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_RETURN;
  k.key.keysym.mod = KMOD_LALT;
  SDL_PushEvent(&k);
  std::vector<InputEvent> ev = Poll(*b);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].key, SDLK_F11);
}

}  // namespace
}  // namespace zk
