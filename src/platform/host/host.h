// Host: owns the frame loop and the engine pieces (scene tree, screens, input, physics,
// audio, drawing) over a backend, and the test helpers that drive it frame by frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/core/viewport.h"
#include "platform/draw/draw_list.h"
#include "platform/draw/render_pass.h"
#include "platform/draw/texture_store.h"
#include "platform/host/backend.h"
#include "platform/input/gestures.h"
#include "platform/input/input_event.h"
#include "platform/scene/physics.h"
#include "platform/scene/scene_tree.h"
#include "platform/scene/screens.h"
#include "platform/ui/event_system.h"

namespace zk {

class Host {
 public:
  // Takes the backend (not null). A windowed backend also gets the audio device; a
  // headless one keeps the mixer in null mode (it still tracks what plays). Becomes the
  // current host until destroyed.
  explicit Host(std::unique_ptr<Backend> backend);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  static Host* Current();
  // The current host's viewport; a default one when there is no host (parts tested alone).
  static Viewport CurrentViewport();

  SceneTree& Tree() { return *_tree; }
  ScreenManager& Screens() { return *_screens; }
  GestureRecognizer& Gestures() { return *_gestures; }
  EventSystem& Events() { return *_events; }
  PhysicsWorld& Physics() { return *_physics; }
  AudioMixer& Audio() { return *_audio; }
  TextureStore& Textures() { return TextureStore::Shared(); }
  Backend& GetBackend() { return *_backend; }
  Viewport GetViewport() const { return _viewport; }
  // The draw list of the last frame drawn.
  const DrawList& LastDrawList() const { return _drawList; }

  // One frame: dt from the backend → clock and screen loads → input (event system, gestures,
  // keys) → Start → Update → routines → tweens and animators → physics → destroy queue →
  // audio clock → draw pass and Present → end-of-frame routines. While the app is paused
  // (window focus lost) only input is read.
  void RunFrame();
  // Runs frames until quit is asked for, or `maxFrames` frames (0 = no limit), or
  // `maxSeconds` of frame time (0 = no limit) have passed. Returns the frames run.
  int Run(int maxFrames = 0, double maxSeconds = 0);
  // Wall-clock seconds of the slowest frame Run has run so far.
  double WorstFrameSeconds() const { return _worstFrameSeconds; }
  // Ends Run after the current frame; raises OnQuit (once).
  void RequestQuit();
  bool QuitRequested() const { return _quit; }
  bool IsPaused() const { return _paused; }
  // The app goes to the background (true) or comes back: held gestures end, OnPause is raised
  // when the state changes. The input step calls it on focus changes; a browser tab calls it
  // at once when the page is hidden, since a hidden tab runs no more frames.
  void SetPaused(bool paused);

  // Raised with true when the app goes to the background (focus lost) and false when it
  // comes back; OnQuit before the app ends. Both come from the input step of a frame (or
  // SetPaused).
  Event<bool> OnPause;
  Event<> OnQuit;
  // Keys pressed that no open taker (platform/input/key_takers.h) used; Escape is the back key.
  Event<int32_t> OnKeyDown;
  // The window's drawing size changed (a resize, fullscreen, a move to another display),
  // raised from the input step with the new viewport, after the input systems took it: a
  // screen's layout, its panels and the camera follow it here.
  Event<const Viewport&> OnViewportChanged;
  // Desktop fullscreen. F11 (and Alt+Enter) switch it from any screen; the change is seen
  // (and OnFullscreenChanged raised) in the input step of the next frame.
  bool IsFullscreen() const { return _fullscreen; }
  void SetFullscreen(bool on);
  Event<bool> OnFullscreenChanged;

  // The first pointer (mouse, first finger) went down in this frame's input, wherever it was
  // and whether or not the event system is on ("a tap anywhere").
  bool PrimaryPointerWentDown() const { return _primaryDown; }

  // --- text input (a text field being edited). While on, typed text is raised as
  // OnTextInput (whole characters, UTF-8) and an input method's composition as OnTextEditing
  // (the text and the cursor in it, bytes); off, typed text is dropped. `area`: where the text
  // is, window pixels. `screenKeyboard`: a touch screen shows its keyboard.
  void StartTextInput(const Rect& area, bool screenKeyboard);
  void StopTextInput();
  bool IsTextInputOn() const { return _textInput; }
  Event<const std::string&> OnTextInput;
  Event<const std::string&, int> OnTextEditing;
  // The KeyMod bits held with the key being handed out now (to key takers and OnKeyDown).
  uint16_t KeyModifiers() const { return _keyMods; }
  std::string ClipboardText() const { return _backend->ClipboardText(); }
  void SetClipboardText(const std::string& text) { _backend->SetClipboardText(text); }

  // --- test helpers. Injected events join the next frame's input after the backend's own,
  // through the same path. Positions are window pixels.
  void StepFrames(int frames);
  void InjectEvent(const InputEvent& event);
  void InjectPointerDown(Vec2 windowPos, int pointerId = 0);
  void InjectPointerMove(Vec2 windowPos, int pointerId = 0);
  void InjectPointerUp(Vec2 windowPos, int pointerId = 0);
  void InjectKey(int32_t key, uint16_t mods = 0);  // a key down and up
  // Typed text, as a keyboard (or an input method) delivers it while text input is on.
  void InjectText(const std::string& text);
  // The mouse wheel turned by `notches` (y > 0 = away from the player) over a position.
  void InjectWheel(Vec2 windowPos, Vec2 notches);
  // A full tap at a canvas position (reference pixels): down in one frame, up in the next.
  void TapCanvas(Vec2 canvasPos);

 private:
  void ReadInput();
  void TakeViewport(const Viewport& viewport);
  void Draw();
  // Run in a browser tab: the page's animation frames call RunFrame (web_host.cpp). Does not
  // return; the frames run on after the caller's stack is left as it is.
  int RunInBrowser(int maxFrames, double maxSeconds);

  std::unique_ptr<Backend> _backend;
  std::unique_ptr<AudioMixer> _audio;
  RenderPass _renderPass;
  std::unique_ptr<PhysicsWorld> _physics;
  std::unique_ptr<EventSystem> _events;
  std::unique_ptr<GestureRecognizer> _gestures;
  std::unique_ptr<SceneTree> _tree;
  std::unique_ptr<ScreenManager> _screens;
  std::vector<InputEvent> _input;
  std::vector<InputEvent> _injected;
  DrawList _drawList;
  Viewport _viewport;
  float _lastFrameSeconds = 0;
  double _worstFrameSeconds = 0;
  bool _quit = false;
  bool _paused = false;
  bool _primaryDown = false;
  bool _fullscreen = false;
  bool _textInput = false;
  uint16_t _keyMods = 0;
  Host* _previous = nullptr;
};

}  // namespace zk
