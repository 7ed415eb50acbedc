// Backend without a window: fixed 1/60 s frames, queued input, and screenshots rasterised in
// software from the last presented frame only when asked for.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/draw/draw_list.h"
#include "platform/draw/image.h"
#include "platform/host/backend.h"
#include "platform/input/gamepad_keys.h"

namespace zk {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(int width = 540, int height = 960);

  void PollEvents(std::vector<InputEvent>& out) override;
  // Keeps a copy of the list (cheap); nothing is rasterised here.
  void Present(const DrawList& list, TextureStore& textures) override;
  Viewport GetViewport() const override { return _viewport; }
  float NextFrameDelta() override { return 1.f / 60.f; }
  bool IsHeadless() const override { return true; }
  // Rasterises the last presented frame and writes it as PNG.
  bool SaveScreenshot(const std::string& path) override;
  bool IsFullscreen() const override { return _fullscreen; }
  void SetFullscreen(bool on) override { _fullscreen = on; }

  // --- for tests and scripted runs
  void QueueEvent(const InputEvent& event) { _queued.push_back(event); }
  // A scripted gamepad: its buttons and left stick become keys (held directions repeat with
  // the frames) as a real controller's do in a window.
  void QueuePadButton(PadButton button, bool down);
  void QueuePadStick(float x, float y);
  // Changes the window size and queues the Resized event.
  void Resize(int width, int height);
  // The last presented frame rasterised (nullptr when none); free with SDL_FreeSurface.
  Image RenderLastFrame() const;
  uint64_t PresentedFrames() const { return _presented; }

 private:
  Viewport _viewport;
  std::deque<InputEvent> _queued;
  PadKeys _pad;
  const DrawList* _last = nullptr;  // the caller's list of the last Present
  TextureStore* _textures = nullptr;
  uint64_t _presented = 0;
  bool _fullscreen = false;
};

}  // namespace zk
