// The host's frame loop and input injection.
#include "platform/host/host.h"
#ifdef __EMSCRIPTEN__
#include "platform/host/web_host.h"
#endif

#include <algorithm>
#include <chrono>

#include "platform/core/log.h"
#include "platform/draw/camera.h"
#include "platform/input/key_takers.h"
#include "platform/input/keys.h"
#include "platform/services/device.h"
#include "platform/services/haptics.h"

namespace zk {
namespace {
// Hosts stack: each constructor saves the former value in _previous and the destructor puts it
// back, so nested hosts must be destroyed newest first.
Host* g_current = nullptr;
}  // namespace

Host::Host(std::unique_ptr<Backend> backend) : _backend(std::move(backend)) {
  _previous = g_current;
  g_current = this;
  _audio = std::make_unique<AudioMixer>();
#ifndef __EMSCRIPTEN__  // a browser tab opens it after the first frame (web_host.cpp)
  if (_backend && !_backend->IsHeadless()) _audio->OpenDevice();
#endif
  // Headless runs (tests, CI) never start SDL's slow game-controller subsystem.
  if (_backend && _backend->IsHeadless()) Haptics::Shared().SetControllerAllowed(false);
  _physics = std::make_unique<PhysicsWorld>();
  _events = std::make_unique<EventSystem>();
  _gestures = std::make_unique<GestureRecognizer>();
  _tree = std::make_unique<SceneTree>();
  _screens = std::make_unique<ScreenManager>(*_tree);
  // Size and fullscreen state are taken here so that the first ReadInput has something to compare
  // with and raises change events only for real changes.
  if (_backend) _viewport = _backend->GetViewport();
  if (_backend) _fullscreen = _backend->IsFullscreen();
  _events->SetViewport(_viewport);
  _gestures->SetViewport(_viewport);
}

Host::~Host() {
  // Screens before the tree, the tree (whose nodes hold sources, buttons, areas) before the
  // systems they register with.
  _screens.reset();
  _tree.reset();
  _gestures.reset();
  _events.reset();
  _physics.reset();
  _audio.reset();
  _backend.reset();
  // Skipped when a newer host has become current, so destroying this one doesn't take that place
  // away.
  if (g_current == this) g_current = _previous;
}

Viewport Host::CurrentViewport() {
  if (Host* host = Current()) return host->GetViewport();
  return {};
}

Host* Host::Current() {
  return g_current;
}

void Host::RunFrame() {
  if (!_backend) return;
  float dt = _backend->NextFrameDelta();
  _lastFrameSeconds = dt;
  // Input is still read because a FocusGained event in it is what clears _paused; the clocks stay
  // where they are.
  if (_paused) {
    ReadInput();
    return;
  }
  _tree->BeginFrame(dt);
  // Time from here on is the tree's DeltaTime, not the raw dt, so BeginFrame has to come first.
  _gestures->Advance(_tree->DeltaTime());
  _events->Advance(_tree->DeltaTime());
  ReadInput();
  if (_paused) return;  // went to the background in this frame's input
  _tree->StartPhase();
  _tree->UpdatePhase();
  _tree->RoutinePhase();
  _tree->AnimationPhase();
  _physics->Step(_tree->DeltaTime());
  _tree->DestroyPhase();
  _audio->Advance(_tree->DeltaTime());
  // The believed local time (a --date override) and multi-pulse rumbles move with the game.
  Device::Shared().Advance(_tree->DeltaTime());
  Haptics::Shared().Update(_tree->DeltaTime());
  Draw();
  _tree->EndOfFramePhase();
}

// Gathers one batch of events, then hands them out in order. Change events for fullscreen and size
// wait until the whole batch is through, so several Resized events raise OnViewportChanged once at
// most.
void Host::ReadInput() {
  _input.clear();
  _primaryDown = false;
  _backend->PollEvents(_input);
  _input.insert(_input.end(), _injected.begin(), _injected.end());
  // Emptied before the loop, so an event injected by a handler waits for the next frame instead of
  // changing the batch being walked.
  _injected.clear();
  const Viewport before = _viewport;
  // Taken before the loop so that pointer events of this batch already meet the new size.
  TakeViewport(_backend->GetViewport());
  for (const InputEvent& e : _input) {
    switch (e.type) {
      case InputEventType::Quit:
        RequestQuit();
        break;
      case InputEventType::FocusLost:
        // Works at once: key, text and pointer events later in the same batch are dropped unless a
        // FocusGained comes before them.
        SetPaused(true);
        break;
      case InputEventType::FocusGained:
        SetPaused(false);
        break;
      case InputEventType::KeyDown:
        // Tested ahead of the pause check and the key takers, so F11 works while paused and no
        // taker can use it up.
        if (e.key == Key::F11) {
          SetFullscreen(!_backend->IsFullscreen());
          break;
        }
        // The newest open taker (a text field, an alert, a focus group, the level cursor) first.
        _keyMods = e.mods;
        if (!_paused && !KeyTakers::Offer(e.key)) OnKeyDown.Raise(e.key);
        // Back to 0, so KeyModifiers() tells of held keys only while a key is being handed out.
        _keyMods = 0;
        break;
      case InputEventType::TextInput:
        if (_textInput && !_paused) OnTextInput.Raise(e.text);
        break;
      case InputEventType::TextEditing:
        if (_textInput && !_paused) OnTextEditing.Raise(e.text, e.editCursor);
        break;
      case InputEventType::KeyUp:
        break;
      case InputEventType::Resized:
        TakeViewport(_backend->GetViewport());
        _events->HandleEvent(e);
        _gestures->HandleEvent(e);
        break;
      default:  // pointer events
        if (_paused) break;
        // Set before the event system gets the event, so its handlers can already read
        // PrimaryPointerWentDown().
        if (e.type == InputEventType::PointerDown && e.pointerId == 0) _primaryDown = true;
        _events->HandleEvent(e);
        _gestures->HandleEvent(e);
        break;
    }
  }
  // Compares the backend's actual state, not what SetFullscreen asked for, so a refused switch
  // raises nothing.
  if (const bool full = _backend->IsFullscreen(); full != _fullscreen) {
    _fullscreen = full;
    OnFullscreenChanged.Raise(full);
  }
  if (_viewport.windowWidth != before.windowWidth ||
      _viewport.windowHeight != before.windowHeight) {
    LogDebug("Window: " + std::to_string(_viewport.windowWidth) + " x " +
             std::to_string(_viewport.windowHeight) + " pixels");
    OnViewportChanged.Raise(_viewport);
  }
}

void Host::SetPaused(bool paused) {
  if (paused == _paused) return;
  // Stored before anything is told, so handlers see the new state and a repeated call with it
  // returns early.
  _paused = paused;
  InputEvent e;
  e.type = paused ? InputEventType::FocusLost : InputEventType::FocusGained;
  // ReadInput doesn't forward focus events itself; both input systems learn of the change from
  // this made-up one.
  _gestures->HandleEvent(e);
  _events->HandleEvent(e);
  OnPause.Raise(paused);
}

// Passes a new size to the input systems but raises nothing; ReadInput does that after comparing
// sizes.
void Host::TakeViewport(const Viewport& viewport) {
  if (viewport.windowWidth == _viewport.windowWidth &&
      viewport.windowHeight == _viewport.windowHeight)
    return;
  _viewport = viewport;
  _events->SetViewport(viewport);
  _gestures->SetViewport(viewport);
}

void Host::SetFullscreen(bool on) {
  if (_backend) _backend->SetFullscreen(on);
}

// The list is a member, not a local, because a backend may keep a pointer to it for screenshots
// after Present returns.
void Host::Draw() {
  _renderPass.Build(_tree->Root(), Camera::Main(), _viewport, _drawList, Textures());
  _backend->Present(_drawList, Textures());
}

int Host::Run(int maxFrames, double maxSeconds) {
#ifdef __EMSCRIPTEN__
  return RunInBrowser(maxFrames, maxSeconds);
#endif
  int frames = 0;
  double seconds = 0;  // backend frame time: it passes also while the app is paused
  while (!_quit) {
    if (maxFrames > 0 && frames >= maxFrames) break;
    // The small tolerance counts a sum of frame times that rounds just under the limit as reached,
    // which would otherwise cost an extra frame. With 1/60 s frames, a limit of 1 runs 60.
    if (maxSeconds > 0 && seconds >= maxSeconds - 1e-6) break;
    const auto start = std::chrono::steady_clock::now();
    RunFrame();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Includes any waiting the backend does in NextFrameDelta, since that happens inside RunFrame.
    _worstFrameSeconds = std::max(_worstFrameSeconds, wall);
    seconds += _lastFrameSeconds;
    ++frames;
  }
  return frames;
}

void Host::RequestQuit() {
  if (_quit) return;
  // Set before raising, so a handler that asks to quit again doesn't raise OnQuit twice.
  _quit = true;
  OnQuit.Raise();
}

// Runs the full count even after a quit request, and leaves WorstFrameSeconds alone.
void Host::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) RunFrame();
}

void Host::InjectEvent(const InputEvent& event) {
#ifdef __EMSCRIPTEN__
  if (RelayPointerToPage(event)) return;  // the page's test plays it as a real pointer
#endif
  _injected.push_back(event);
}

void Host::InjectPointerDown(Vec2 windowPos, int pointerId) {
  InjectEvent({InputEventType::PointerDown, pointerId, windowPos, 0, {}});
}

void Host::InjectPointerMove(Vec2 windowPos, int pointerId) {
  InjectEvent({InputEventType::PointerMove, pointerId, windowPos, 0, {}});
}

void Host::InjectPointerUp(Vec2 windowPos, int pointerId) {
  InjectEvent({InputEventType::PointerUp, pointerId, windowPos, 0, {}});
}

// Both events land in the same frame. Only the down carries the modifiers, as ReadInput does
// nothing with a KeyUp.
void Host::InjectKey(int32_t key, uint16_t mods) {
  InputEvent down{InputEventType::KeyDown, 0, {}, key, {}};
  down.mods = mods;
  InjectEvent(down);
  InjectEvent({InputEventType::KeyUp, 0, {}, key, {}});
}

void Host::InjectText(const std::string& text) {
  InputEvent e;
  e.type = InputEventType::TextInput;
  e.text = text;
  InjectEvent(e);
}

// Has no check for being on already, so a repeated call passes a new area to the backend.
void Host::StartTextInput(const Rect& area, bool screenKeyboard) {
  _textInput = true;
  _backend->SetTextInput(true, area, screenKeyboard);
}

void Host::StopTextInput() {
  if (!_textInput) return;
  _textInput = false;
  _backend->SetTextInput(false, {}, false);
}

void Host::InjectWheel(Vec2 windowPos, Vec2 notches) {
  InputEvent e;
  e.type = InputEventType::Wheel;
  e.pointer = windowPos;
  e.wheel = notches;
  InjectEvent(e);
}

// The window position is worked out once, so down and up match even if the first frame changes the
// viewport. A paused host drops both events.
void Host::TapCanvas(Vec2 canvasPos) {
  Vec2 p = _viewport.CanvasToScreen(canvasPos);
  InjectPointerDown(p);
  StepFrames(1);
  InjectPointerUp(p);
  StepFrames(1);
}

}  // namespace zk
