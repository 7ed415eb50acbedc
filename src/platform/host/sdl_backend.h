// Backend with a resizable portrait window: accelerated renderer (vsync off, frames paced to
// 60 per second) drawing at the display's pixel size, mouse, touch, keys and game controllers,
// focus and resize events, F11 and Alt+Enter fullscreen, the game's icon, and the window's
// place remembered between runs.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/draw_list.h"
#include "platform/host/backend.h"
#include "platform/host/sdl_backend_gamepads.h"
#include "platform/host/window_state.h"

struct SDL_Window;
struct SDL_Renderer;

namespace zk {

class RendererTextures;

struct SdlBackendOptions {
  int width = 540, height = 960;
  // The size was asked for (--size): it wins over a remembered one and is not fitted.
  bool sizeGiven = false;
  std::string title = "Zirka";
  bool fullscreen = false;
  // Where the window's place is kept between runs ("" = not remembered).
  std::filesystem::path placementFile;
  // A PNG with an alpha channel shown as the window's icon ("" = none).
  std::string iconFile;
};

// Shuts SDL down at the end of the program (harmless when it never started).
void ShutdownSdl();

// A small system message window with one button, for faults met before the game's own
// window exists. False when no window can be shown (no display).
bool ShowMessageWindow(const std::string& title, const std::string& message);

class SdlBackend : public Backend {
 public:
  // Opens the window; nullptr with the reason in `error` when there is no display or the
  // window or renderer cannot be made.
  static std::unique_ptr<SdlBackend> Create(const SdlBackendOptions& options, std::string* error);
  ~SdlBackend() override;

  void PollEvents(std::vector<InputEvent>& out) override;
  void Present(const DrawList& list, TextureStore& textures) override;
  Viewport GetViewport() const override;
  // Waits out the rest of the 1/60 s frame, then returns the time since the last call
  // (at most 0.1 s, so a stall does not become a jump).
  float NextFrameDelta() override;
  bool IsHeadless() const override { return false; }
  // The last presented frame, rasterised in software (the same picture headless runs give).
  bool SaveScreenshot(const std::string& path) override;

  bool IsFullscreen() const override;
  void SetFullscreen(bool on) override;
  // SDL's text input (and input method), with the area in window pixels from the top left.
  void SetTextInput(bool on, const Rect& area, bool screenKeyboard) override;
  std::string ClipboardText() const override;
  void SetClipboardText(const std::string& text) override;

  SDL_Window* Window() const { return _window; }
  // The windowed place as it stands (what the next run reopens).
  WindowPlacement Placement() const { return _placement; }
  // Game controllers start after the first frame is shown (SDL's subsystem can take seconds
  // to start); StartGamepads starts them at once. Off, they never start.
  void StartGamepads();
  void SetGamepadsAllowed(bool allowed) { _gamepadsAllowed = allowed; }
  const SdlGamepads& Gamepads() const { return _gamepads; }

 private:
  SdlBackend() = default;
  int PointerIdForFinger(long long fingerId, bool allocate);
  // Notes the windowed size and position (not while fullscreen or maximised).
  void NotePlacement();
  void SetIcon(const std::string& file);

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<RendererTextures> _textures;
  const DrawList* _last = nullptr;  // the caller's list of the last Present
  TextureStore* _store = nullptr;
  bool _presentedAny = false;
  bool _focused = true;
  bool _hidden = false;      // minimised or hidden: nothing is drawn
  bool _vsync = false;       // presents wait for the display
  bool _vsyncPaces = false;  // ... at 60 Hz or slower, so no sleep is needed
  uint64_t _lastTick = 0;
  std::map<long long, int> _fingers;  // SDL finger id -> pointer id
  WindowPlacement _placement;
  std::filesystem::path _placementFile;
  SdlGamepads _gamepads;
  bool _gamepadsAllowed = true;
  bool _gamepadsTried = false;
  uint64_t _padTick = 0;  // SDL_GetTicks64 of the last gamepad repeat step
};

}  // namespace zk
