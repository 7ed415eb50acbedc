// Headless backend.
#include "platform/host/headless_backend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/draw/raster.h"

namespace zk {

HeadlessBackend::HeadlessBackend(int width, int height) {
  // Sizes below 1 become 1, here and in Resize, so the viewport is never empty.
  _viewport.windowWidth = std::max(1, width);
  _viewport.windowHeight = std::max(1, height);
}

void HeadlessBackend::PollEvents(std::vector<InputEvent>& out) {
  out.insert(out.end(), _queued.begin(), _queued.end());
  _queued.clear();
  // Runs after the queued events, so repeats of held directions follow them. The step equals
  // NextFrameDelta, which means one call per frame keeps the repeats in time.
  _pad.Advance(1.f / 60.f, out);
}

void HeadlessBackend::QueuePadButton(PadButton button, bool down) {
  // The pad writes its keys to a vector, and they then wait in the queue for the next PollEvents.
  std::vector<InputEvent> keys;
  _pad.Button(button, down, keys);
  _queued.insert(_queued.end(), keys.begin(), keys.end());
}

void HeadlessBackend::QueuePadStick(float x, float y) {
  std::vector<InputEvent> keys;
  _pad.Stick(x, y, keys);
  _queued.insert(_queued.end(), keys.begin(), keys.end());
}

void HeadlessBackend::Present(const DrawList& list, TextureStore& textures) {
  // Only addresses are kept, so the list and the store must both still exist when RenderLastFrame
  // reads them.
  _last = &list;
  _textures = &textures;
  ++_presented;
}

void HeadlessBackend::Resize(int width, int height) {
  _viewport.windowWidth = std::max(1, width);
  _viewport.windowHeight = std::max(1, height);
  InputEvent e;
  e.type = InputEventType::Resized;
  // The event carries the new size in its pointer field, after the clamping.
  e.pointer = {static_cast<float>(_viewport.windowWidth),
               static_cast<float>(_viewport.windowHeight)};
  _queued.push_back(e);
}

Image HeadlessBackend::RenderLastFrame() const {
  // The empty picture returned here tests as false in SaveScreenshot.
  if (_presented == 0 || !_textures || !_last) return {};
  return RasterizeDrawList(*_last, *_textures);
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) {
  if (_presented == 0) {
    Log("screenshot " + path + " not written: no frame was drawn");
    return false;
  }
  Image s = RenderLastFrame();
  if (!s) {
    Log("screenshot " + path + " not written: the frame could not be rasterised");
    return false;
  }
  std::string error;
  bool ok = SavePng(s, path, &error);
  if (!ok) Log("screenshot " + path + " not written: " + error);
  return ok;
}

}  // namespace zk
