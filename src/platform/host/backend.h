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
  // Typed text arrives as TextInput events while this is on. `area` (window pixels, x and y
  // its top-left corner) is where the text is, for an input method's window; `screenKeyboard` shows
  // a touch screen's own keyboard where there is one.
  virtual void SetTextInput(bool on, const Rect& area, bool screenKeyboard) {
    (void)on, (void)area, (void)screenKeyboard;
  }
  // The system clipboard's text ("" when empty); headless backends keep their own.
  virtual std::string ClipboardText() const { return _clipboard; }
  virtual void SetClipboardText(const std::string& text) { _clipboard = text; }

 private:
  std::string _clipboard;
};

}  // namespace zk
