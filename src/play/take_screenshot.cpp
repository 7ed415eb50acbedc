// Rendering the share composition to a PNG file.
#include "play/take_screenshot.h"

#include "platform/core/log.h"
#include "platform/core/viewport.h"
#include "platform/draw/camera.h"
#include "platform/draw/raster.h"
#include "platform/draw/texture_store.h"
#include "platform/storage/files.h"

namespace zk {

// Turns an inactive scene into a PNG file. StartScreenshot raises the busy flag and starts a
// routine that waits for the frame to end, has RenderPng draw and encode, writes the bytes and
// reports through the callback. RenderPng works on its own too and leaves the busy flag alone.
TakeScreenshot::TakeScreenshot(std::string name) : Node(std::move(name)) {}

void TakeScreenshot::StartScreenshot(std::string path, Callback callback) {
  _busy = true;
  StartRoutine(Screenshot(std::move(path), std::move(callback)));
}

std::string TakeScreenshot::RenderPng(std::string* error) const {
  if (!scene || !camera) {
    if (error) *error = "no composition to render";
    return {};
  }
  Viewport viewport;
  viewport.windowWidth = width;
  viewport.windowHeight = height;
  // The composition draws only here: it stays switched off for the screen's own frames.
  const bool wasActive = scene->ActiveSelf();
  scene->SetActive(true);
  Image surface = RenderSceneToSurface(*scene, camera, viewport, TextureStore::Shared());
  // Restored before the surface is checked, so a failed render does not leave the composition
  // switched on.
  scene->SetActive(wasActive);
  if (!surface) {
    if (error) *error = "the picture could not be rendered";
    return {};
  }
  std::string encodeError;
  std::string png = EncodePng(surface, &encodeError);
  if (png.empty() && error) *error = "the picture could not be encoded: " + encodeError;
  return png;
}

Routine TakeScreenshot::Screenshot(std::string path, Callback callback) {
  co_await EndOfFrame();
  std::string error;
  std::string png = RenderPng(&error);
  bool ok = !png.empty();
  if (ok) {
    std::string writeError;
    ok = WriteFileAtomic(path, png, &writeError);
    if (!ok) error = "the picture could not be written: " + writeError;
  }
  if (!ok) Log("Screenshot failed: " + error);
  // Cleared before the callback runs, so code called from there sees the node idle and can start
  // another picture.
  _busy = false;
  if (callback) callback(ok, error);
}

}  // namespace zk
