// TakeScreenshot: renders an off-screen composition through its own camera into a picture
// and writes it as a PNG file.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/node.h"
#include "platform/scene/routine.h"

namespace zk {

class Camera;

class TakeScreenshot : public Node {
 public:
  // Picture size in pixels (portrait, the 9:16 of the game screen).
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 1280;

  // ok = the file was written; error names the failed step otherwise.
  using Callback = std::function<void(bool ok, const std::string& error)>;

  explicit TakeScreenshot(std::string name = "TakeScreenshot");

  Camera* camera = nullptr;  // the composition's camera (inside `scene`)
  Node* scene = nullptr;     // the composition: kept inactive, switched on only to render it
  int width = kWidth, height = kHeight;

  // Waits for the end of the current frame, renders, encodes and writes `path` (replacing an
  // older file atomically), then runs `callback` with the outcome.
  void StartScreenshot(std::string path, Callback callback);
  bool IsBusy() const { return _busy; }

  // Renders the composition now and returns its PNG bytes (empty, with `error`, on failure).
  std::string RenderPng(std::string* error) const;

 private:
  Routine Screenshot(std::string path, Callback callback);
  bool _busy = false;
};

}  // namespace zk
