// What the host needs from a backend: input, presenting a draw list, the window size, time.
#pragma once

#include <string>
#include <vector>

#include "platform/core/viewport.h"
#include "platform/draw/draw_list.h"
#include "platform/input/input_event.h"

namespace zk {

class TextureStore;

class Backend {
 public:
  virtual ~Backend() = default;
  // Appends the input that arrived since the last call.
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
  // Shows (or, headless, optionally rasterises) one frame. The backend keeps a pointer to
  // `list` for a later screenshot instead of copying it: the caller keeps it alive and
  // unchanged until its next Present.
  virtual void Present(const DrawList& list, TextureStore& textures) = 0;
  virtual Viewport GetViewport() const = 0;
  // Seconds of this frame: exactly 1/60 headless; measured, capped and paced to 60 fps in a
  // window. Called once per frame before input is read.
  virtual float NextFrameDelta() = 0;
  virtual bool IsHeadless() const = 0;
  // Writes the last presented frame as PNG. Returns false (and logs why) on failure.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  // Desktop fullscreen (the window covers its display); headless backends only keep the flag.
  virtual bool IsFullscreen() const { return false; }
  virtual void SetFullscreen(bool) {}
};

}  // namespace zk
