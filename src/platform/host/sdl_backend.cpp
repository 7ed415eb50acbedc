// Windowed SDL backend.
#include "platform/host/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/draw/raster.h"
#ifdef __EMSCRIPTEN__
#include "platform/host/web_host.h"
#endif
#include "platform/input/gamepad_keys.h"
#include "platform/input/keys.h"
#include "platform/services/device.h"

namespace zk {

static_assert(Key::Back == SDLK_ESCAPE && Key::Return == SDLK_RETURN && Key::Space == SDLK_SPACE &&
              Key::Tab == SDLK_TAB && Key::Backspace == SDLK_BACKSPACE);
static_assert(Key::Right == SDLK_RIGHT && Key::Left == SDLK_LEFT && Key::Down == SDLK_DOWN &&
              Key::Up == SDLK_UP);
static_assert(Key::PageUp == SDLK_PAGEUP && Key::PageDown == SDLK_PAGEDOWN &&
              Key::Home == SDLK_HOME && Key::End == SDLK_END && Key::F11 == SDLK_F11);
static_assert(Key::Char('S') == SDLK_s && Key::Char('a') == SDLK_a && Key::Char('1') == SDLK_1);
static_assert(Key::Delete == SDLK_DELETE && Key::Backspace == SDLK_BACKSPACE);

namespace {

uint16_t Modifiers(uint16_t sdl) {
  uint16_t mods = 0;
  if (sdl & KMOD_SHIFT) mods |= KeyMod::Shift;
  if (sdl & (KMOD_CTRL | KMOD_GUI)) mods |= KeyMod::Ctrl;
  if (sdl & KMOD_ALT) mods |= KeyMod::Alt;
  return mods;
}

// Keys that repeat while held in a text field (the field's caret and erasing).
bool IsEditingKey(SDL_Keycode key) {
  return key == SDLK_BACKSPACE || key == SDLK_DELETE || key == SDLK_HOME || key == SDLK_END;
}

}  // namespace

void ShutdownSdl() {
  SDL_Quit();
}

bool ShowMessageWindow(const std::string& title, const std::string& message) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) ==
         0;
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& options,
                                               std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<SdlBackend> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // Touch and mouse stay separate: no synthetic mouse events from fingers or the reverse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("no display available (") + SDL_GetError() + ")");
  // Without a display SDL falls back to its invisible offscreen driver; that is only wanted
  // when asked for by name (SDL_VIDEODRIVER), as tests do.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  std::string name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy") && !(wanted && name == wanted)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("no display available (no X11 or Wayland display was found)");
  }
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  b->_placementFile = options.placementFile;

  // The place of the last run, unless a size was asked for; else the default size fitted to
  // the display the window opens on (the primary one).
  std::optional<WindowPlacement> kept;
  if (!options.placementFile.empty() && !options.sizeGiven)
    kept = LoadWindowPlacement(options.placementFile);
  std::vector<DesktopRect> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
  }
  WindowPlacement place;
  place.width = std::max(1, options.width);
  place.height = std::max(1, options.height);
  place.fullscreen = options.fullscreen;
  int display = 0;
  if (kept) {
    place.width = kept->width;
    place.height = kept->height;
    place.fullscreen = place.fullscreen || kept->fullscreen;
    if (PositionOnSomeDisplay(*kept, displays)) {
      place.hasPosition = true;
      place.x = kept->x;
      place.y = kept->y;
      SDL_Point at{kept->x + kept->width / 2, kept->y + 1};
      for (int i = 0; i < static_cast<int>(displays.size()); ++i) {
        SDL_Rect r{displays[i].x, displays[i].y, displays[i].width, displays[i].height};
        if (SDL_PointInRect(&at, &r)) display = i;
      }
    }
  }
  SDL_Rect usableRect{0, 0, 0, 0};
  DesktopRect usable;
  if (SDL_GetDisplayUsableBounds(display, &usableRect) == 0)
    usable = {usableRect.x, usableRect.y, usableRect.w, usableRect.h};
  if (kept)
    ClampToDisplay(usable, kFrameGuessTop, kFrameGuessBottom, place.width, place.height);
  else if (!options.sizeGiven)
    FitFirstWindow(usable, kFrameGuessTop, kFrameGuessBottom, place.width, place.height);

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (place.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  int x = place.hasPosition ? place.x : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  int y = place.hasPosition ? place.y : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  // A window as tall as the display starts at its top: a new window's position is its
  // frame's corner for X11 window managers, so the title bar is on the display too.
  if (!place.hasPosition && usable.height > 0 &&
      place.height + kFrameGuessTop + kFrameGuessBottom > usable.height - 2) {
    y = usable.y;
  }
  b->_window = SDL_CreateWindow(options.title.c_str(), x, y, place.width, place.height, flags);
  if (!b->_window) return fail(std::string("cannot open a window (") + SDL_GetError() + ")");
  // Typed text is taken only while a text field asks for it.
  SDL_StopTextInput();
  // With the real frame known (the window manager tells it once the window is up), a
  // fitted first window is fitted again so that it and its title bar fit the display.
#ifndef __EMSCRIPTEN__  // a browser tab has no frame (and its waits would hold up the page)
  if (!kept && !options.sizeGiven && !place.fullscreen && usable.height > 0) {
    int top = 0, left = 0, bottom = 0, right = 0;
    for (int i = 0; i < 15; ++i) {
      SDL_PumpEvents();
      if (SDL_GetWindowBordersSize(b->_window, &top, &left, &bottom, &right) == 0 && top > 0) break;
      SDL_Delay(10);
    }
    if (top > 0) {
      int w = std::max(1, options.width), h = std::max(1, options.height);
      // Some window managers put a new frame a title bar lower than asked: room for that.
      FitFirstWindow(usable, top * 2, bottom, w, h);
      if (w != place.width || h != place.height) {
        SDL_SetWindowSize(b->_window, w, h);
        place.width = w;
        place.height = h;
      }
      LogDebug("Window: first window " + std::to_string(w) + " x " + std::to_string(h) +
               ", frame " + std::to_string(top) + " above and " + std::to_string(bottom) +
               " below");
    }
  }
#endif
  b->_placement = place;
  b->_placement.fullscreen = place.fullscreen;
  if (!place.fullscreen) b->NotePlacement();
  if (!options.iconFile.empty()) b->SetIcon(options.iconFile);
  SDL_SetWindowMinimumSize(b->_window, kMinWindowWidth, kMinWindowHeight);
  // Vsync where the display offers it; the frame cap below sleeps the rest of a frame.
  b->_renderer =
      SDL_CreateRenderer(b->_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!b->_renderer) b->_renderer = SDL_CreateRenderer(b->_window, -1, SDL_RENDERER_ACCELERATED);
  if (!b->_renderer) b->_renderer = SDL_CreateRenderer(b->_window, -1, SDL_RENDERER_SOFTWARE);
  if (!b->_renderer) return fail(std::string("cannot make a renderer (") + SDL_GetError() + ")");
  b->_textures = std::make_unique<RendererTextures>(b->_renderer);
  b->_lastTick = SDL_GetPerformanceCounter();
  Device::Shared().SetWindow(b->_window);
  SDL_RendererInfo info;
  SDL_DisplayMode mode;
  b->_vsync = SDL_GetRendererInfo(b->_renderer, &info) == 0 &&
              (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  if (SDL_GetRendererInfo(b->_renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
      SDL_GetWindowDisplayMode(b->_window, &mode) == 0 && mode.refresh_rate > 0 &&
      mode.refresh_rate <= 61) {
    b->_vsyncPaces = true;
  }
  if (SDL_GetRendererInfo(b->_renderer, &info) == 0)
    LogDebug(std::string("renderer: ") + info.name);
  return b;
}

SdlBackend::~SdlBackend() {
  if (_window && !_placementFile.empty()) {
    WindowPlacement keep = _placement;
    keep.fullscreen = IsFullscreen();
    SaveWindowPlacement(_placementFile, keep);
  }
  _textures.reset();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) {
    Device::Shared().SetWindow(nullptr);
    SDL_DestroyWindow(_window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Viewport SdlBackend::GetViewport() const {
  Viewport v;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0)
    SDL_GetWindowSize(_window, &w, &h);
  v.windowWidth = std::max(1, w);
  v.windowHeight = std::max(1, h);
  return v;
}

int SdlBackend::PointerIdForFinger(long long fingerId, bool allocate) {
  auto it = _fingers.find(fingerId);
  if (it != _fingers.end()) return it->second;
  if (!allocate) return -1;
  int id = 0;
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (auto& [f, p] : _fingers) taken = taken || p == id;
    if (!taken) break;
  }
  _fingers[fingerId] = id;
  return id;
}

bool SdlBackend::IsFullscreen() const {
#ifdef __EMSCRIPTEN__
  return BrowserIsFullscreen();
#else
  return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
#endif
}

void SdlBackend::SetFullscreen(bool on) {
  if (on == IsFullscreen()) return;
#ifdef __EMSCRIPTEN__
  // SDL's own request would wait for the next tap; the page asks in this one's handler.
  BrowserSetFullscreen(on);
#else
  if (on) NotePlacement();
  if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log(std::string("Window: cannot switch fullscreen (") + SDL_GetError() + ")");
#endif
}

void SdlBackend::NotePlacement() {
  const Uint32 f = SDL_GetWindowFlags(_window);
  if (f & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(_window, &w, &h);
  SDL_GetWindowPosition(_window, &x, &y);
  if (w >= kMinWindowWidth && h >= kMinWindowHeight) {
    _placement.width = w;
    _placement.height = h;
  }
  // Kept as the frame's corner: that is where a new window is put by X11 window managers.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) != 0) top = left = 0;
  _placement.x = x - left;
  _placement.y = y - top;
  _placement.hasPosition = true;
}

void SdlBackend::SetIcon(const std::string& file) {
  SDL_Surface* icon = IMG_Load(file.c_str());
  if (!icon) {
    Log("Window: no icon (" + file + ": " + IMG_GetError() + ")");
    return;
  }
  SDL_SetWindowIcon(_window, icon);
  SDL_FreeSurface(icon);
}

void SdlBackend::StartGamepads() {
  if (_gamepadsTried || !_gamepadsAllowed) return;
  _gamepadsTried = true;
  _gamepads.Start();
  _padTick = SDL_GetTicks64();
}

void SdlBackend::PollEvents(std::vector<InputEvent>& out) {
  if (_presentedAny) StartGamepads();
  SDL_Event e;
  int winW = 1, winH = 1;
  SDL_GetWindowSize(_window, &winW, &winH);
  Viewport vp = GetViewport();
  // Mouse positions are in window points; the renderer may have more pixels (high DPI).
  float sx = static_cast<float>(vp.windowWidth) / std::max(1, winW);
  float sy = static_cast<float>(vp.windowHeight) / std::max(1, winH);
  auto pointer = [&](InputEventType type, int id, float x, float y, bool fromMouse = false) {
    InputEvent ev;
    ev.type = type;
    ev.pointerId = id;
    ev.pointer = {x, y};
    ev.fromMouse = fromMouse;
    out.push_back(ev);
  };
  auto simple = [&](InputEventType type) {
    InputEvent ev;
    ev.type = type;
    out.push_back(ev);
  };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        simple(InputEventType::Quit);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_HIDDEN:
            _hidden = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            _hidden = true;
            if (_focused) simple(InputEventType::FocusLost);
            _focused = false;
            break;
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            _hidden = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (_focused) simple(InputEventType::FocusLost);
            _focused = false;
            break;
          case SDL_WINDOWEVENT_RESTORED:
            _hidden = false;
            if (!_focused) simple(InputEventType::FocusGained);
            _focused = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!_focused) simple(InputEventType::FocusGained);
            _focused = true;
            break;
          case SDL_WINDOWEVENT_MOVED:
            NotePlacement();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            NotePlacement();
            Viewport now = GetViewport();
            pointer(InputEventType::Resized, 0, static_cast<float>(now.windowWidth),
                    static_cast<float>(now.windowHeight));
            break;
          }
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointer(
            e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp,
            0, e.button.x * sx, e.button.y * sy, true);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer(InputEventType::PointerMove, 0, e.motion.x * sx, e.motion.y * sy, true);
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        InputEvent ev;
        ev.type = InputEventType::Wheel;
        ev.pointer = {mx * sx, my * sy};
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        ev.wheel = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
        out.push_back(ev);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        long long finger = static_cast<long long>(e.tfinger.fingerId);
        int id = PointerIdForFinger(finger, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        // Finger coordinates are 0..1 across the window.
        float x = std::clamp(e.tfinger.x, 0.f, 1.f) * vp.windowWidth;
        float y = std::clamp(e.tfinger.y, 0.f, 1.f) * vp.windowHeight;
        InputEventType type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                              : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                       : InputEventType::PointerMove;
        pointer(type, id, x, y);
        if (e.type == SDL_FINGERUP) _fingers.erase(finger);
        break;
      }
      case SDL_KEYDOWN:
        // Held arrows repeat as the system repeats them; other held keys act once.
        if (e.key.repeat && !IsArrowKey(e.key.keysym.sym) &&
            !(SDL_IsTextInputActive() && IsEditingKey(e.key.keysym.sym)))
          break;
        {
          InputEvent ev;
          ev.type = InputEventType::KeyDown;
          ev.key = e.key.keysym.sym;
          ev.mods = Modifiers(e.key.keysym.mod);
          if (ev.key == Key::Tab && (e.key.keysym.mod & KMOD_SHIFT)) ev.key = Key::ShiftTab;
          // Alt+Enter is the other fullscreen key: the host sees it as F11.
          if (ev.key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) ev.key = SDLK_F11;
          out.push_back(ev);
        }
        break;
      case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) break;
        {
          InputEvent ev;
          ev.type = InputEventType::KeyUp;
          ev.key = e.key.keysym.sym;
          if (ev.key == Key::Tab && (e.key.keysym.mod & KMOD_SHIFT)) ev.key = Key::ShiftTab;
          out.push_back(ev);
        }
        break;
      case SDL_TEXTINPUT: {
        InputEvent ev;
        ev.type = InputEventType::TextInput;
        ev.text = e.text.text;
        out.push_back(ev);
        break;
      }
      case SDL_TEXTEDITING: {
        InputEvent ev;
        ev.type = InputEventType::TextEditing;
        ev.text = e.edit.text;
        ev.editCursor = e.edit.start;
        out.push_back(ev);
        break;
      }
      default:
        _gamepads.HandleEvent(e, out);
        break;
    }
  }
  if (_gamepads.IsStarted()) {
    uint64_t now = SDL_GetTicks64();
    _gamepads.Advance(static_cast<float>(now - _padTick) / 1000.0f, out);
    _padTick = now;
  }
}

void SdlBackend::SetTextInput(bool on, const Rect& area, bool screenKeyboard) {
  if (!on) {
    SDL_StopTextInput();
    return;
  }
  // SDL_HINT_ENABLE_SCREEN_KEYBOARD of newer SDL releases; older ones show none on a desktop.
  SDL_SetHint("SDL_ENABLE_SCREEN_KEYBOARD", screenKeyboard ? "1" : "0");
  SDL_Rect r{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.w),
             static_cast<int>(area.h)};
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
}

std::string SdlBackend::ClipboardText() const {
  if (!SDL_HasClipboardText()) return "";
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void SdlBackend::SetClipboardText(const std::string& text) {
  SDL_SetClipboardText(text.c_str());
}

void SdlBackend::Present(const DrawList& list, TextureStore& textures) {
  _last = &list;
  _store = &textures;
  if (_hidden) return;  // nothing on screen to draw to
  SubmitDrawList(_renderer, list, *_textures, textures);
  SDL_RenderPresent(_renderer);
  _presentedAny = true;
}

float SdlBackend::NextFrameDelta() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const double frame = 1.0 / 60.0;
  double elapsed = (SDL_GetPerformanceCounter() - _lastTick) / freq;
#ifdef __EMSCRIPTEN__
  // The browser's animation frames pace the game (and stop in a hidden tab); waiting here
  // would only block the tab.
  const bool wait = false;
#else
  const bool wait = true;
#endif
  if (wait && _hidden) {
    // A hidden or minimised window idles: woken by its next event or after a tenth of a second.
    SDL_WaitEventTimeout(nullptr, 100);
  } else if (wait && elapsed < frame && !_vsyncPaces) {
    // Sleep to just before the deadline, never spin; on a faster display the vsync present
    // takes up the rest.
    const double margin = _vsync ? 0.002 : 0.0;
    const auto ms = static_cast<Uint32>(std::max(0.0, frame - elapsed - margin) * 1000.0);
    if (ms > 0) SDL_Delay(ms);
  }
  uint64_t now = SDL_GetPerformanceCounter();
  double dt = (now - _lastTick) / freq;
  _lastTick = now;
  return static_cast<float>(std::min(dt, 0.1));
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
  if (!_presentedAny || !_store || !_last) {
    Log("screenshot " + path + " not written: no frame was drawn");
    return false;
  }
  Image s = RasterizeDrawList(*_last, *_store);
  if (!s) return false;
  std::string error;
  bool ok = SavePng(s, path, &error);
  if (!ok) Log("screenshot " + path + " not written: " + error);
  return ok;
}

}  // namespace zk
