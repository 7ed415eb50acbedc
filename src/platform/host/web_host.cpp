// The browser's side of the host: the animation-frame loop, frames run from the page's input
// handlers, the page's visibility, fullscreen, frame timings and save import.
#include <emscripten.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/draw/canvas.h"
#include "platform/host/host.h"
#include "platform/host/web_host.h"
#include "platform/storage/save_store.h"

extern "C" void zirka_web_keep_helpers();  // tools/web/library.js

namespace zk {
namespace {

struct BrowserLoop {
  Host* host = nullptr;
  int maxFrames = 0;
  double maxSeconds = 0;
  int frames = 0;
  double seconds = 0;  // frame time, as Run counts it
  bool ended = false;
  bool inFrame = false;
  bool held = false;  // a save file is being imported: no frames
};
BrowserLoop g_loop;

// Wall-clock milliseconds of frames: all of them, and the ones after the first second (play).
struct FrameStats {
  double count = 0, totalMs = 0, worstMs = 0, lastMs = 0, firstFrameAt = 0;
} g_stats;

// One frame of the game, from the animation frame or from an input handler of the page.
void OneFrame(void*) {
  BrowserLoop& loop = g_loop;
  if (loop.ended || loop.inFrame || loop.held) return;
  const bool limitReached = (loop.maxFrames > 0 && loop.frames >= loop.maxFrames) ||
                            (loop.maxSeconds > 0 && loop.seconds >= loop.maxSeconds - 1e-6);
  if (loop.host->QuitRequested() || limitReached) {
    // Where the game ends in a tab: the page stays, with the last frame on it.
    loop.ended = true;
    emscripten_cancel_main_loop();
    loop.host->RequestQuit();
    Log("Web: the game has ended; reload the page to play again");
    return;
  }
  loop.inFrame = true;
  // The browser's audio takes a fifth of a second to set up: not before the first frame is on
  // screen (no sound may play before the first tap anyway; until then the mixer only counts).
  if (loop.frames == 1) loop.host->Audio().OpenDevice();
  const double start = emscripten_get_now();
  loop.host->RunFrame();
  const double ms = emscripten_get_now() - start;
  loop.seconds += loop.host->Tree().DeltaTime();
  ++loop.frames;
  if (g_stats.count == 0) {
    g_stats.firstFrameAt = emscripten_get_now();
    Log("Web: first frame after " + std::to_string(static_cast<int>(g_stats.firstFrameAt)) + " ms");
    EM_ASM({
      if (Module.zirkaShown) Module.zirkaShown();
    });
  }
  g_stats.count += 1;
  g_stats.totalMs += ms;
  g_stats.lastMs = ms;
  g_stats.worstMs = std::max(g_stats.worstMs, ms);
  loop.inFrame = false;
}

// The first active node of that name, depth first.
const Node* FindActive(const Node& node, std::string_view name) {
  if (!node.ActiveInHierarchy()) return nullptr;
  if (node.Name() == name) return &node;
  for (const auto& child : node.Children()) {
    if (const Node* found = FindActive(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

bool RelayPointerToPage(const InputEvent& event) {
  const char* type = event.type == InputEventType::PointerDown   ? "down"
                     : event.type == InputEventType::PointerMove ? "move"
                     : event.type == InputEventType::PointerUp   ? "up"
                                                                 : nullptr;
  if (!type) return false;
  return EM_ASM_INT(
             {
               if (!Module.zirkaRelayPointers) return 0;
               Module.zirkaRelayed.push(
                   {type : UTF8ToString($0), id : $1, x : $2, y : $3, mouse : $4 != 0});
               return 1;
             },
             type, event.pointerId, event.pointer.x, event.pointer.y, event.fromMouse ? 1 : 0) != 0;
}

int Host::RunInBrowser(int maxFrames, double maxSeconds) {
  zirka_web_keep_helpers();
  g_loop.host = this;
  g_loop.maxFrames = maxFrames;
  g_loop.maxSeconds = maxSeconds;
  // 0 fps = the browser's animation frames. The last argument leaves the caller's stack (and
  // the objects on it) as they are and never returns.
  // The page's input handlers, after SDL's own (tools/web/pre.js): a release or a key runs a
  // frame at once, so that what it starts (fullscreen) happens inside the browser's handler.
  EM_ASM({
    if (Module.zirkaListenForInput) Module.zirkaListenForInput();
  });
  emscripten_set_main_loop_arg(OneFrame, nullptr, 0, 1);
  return 0;
}

bool BrowserIsFullscreen() {
  return EM_ASM_INT({ return Module.zirkaIsFullscreen ? Module.zirkaIsFullscreen() : 0; }) != 0;
}

void BrowserSetFullscreen(bool on) {
  EM_ASM(
      {
        if (Module.zirkaSetFullscreen) Module.zirkaSetFullscreen($0 != 0);
      },
      on ? 1 : 0);
}

}  // namespace zk

extern "C" {

// Frame timings for the page (tests, the measuring page): 0 frames run, 1 their mean
// milliseconds, 2 the worst, 3 the last, 4 when the first frame ended (page milliseconds), 5 their
// sum.
EMSCRIPTEN_KEEPALIVE double zirka_web_frame_stats(int which) {
  const auto& s = zk::g_stats;
  switch (which) {
    case 0:
      return s.count;
    case 1:
      return s.count > 0 ? s.totalMs / s.count : 0;
    case 2:
      return s.worstMs;
    case 3:
      return s.lastMs;
    case 4:
      return s.firstFrameAt;
    case 5:
      return s.totalMs;
    default:
      return 0;
  }
}

// The page's input handlers: the event SDL has just queued is played now.
EMSCRIPTEN_KEEPALIVE void zirka_web_input_now() {
  if (zk::g_loop.host) zk::OneFrame(nullptr);
}

// The page is hidden (1: another tab, the home screen, closing) or shown again (0). A hidden
// tab runs no frames, so the game goes to the background now and writes what is pending. Not
// while an imported save waits for the reload: the record in memory would overwrite it.
EMSCRIPTEN_KEEPALIVE void zirka_web_page_hidden(int hidden) {
  const auto& loop = zk::g_loop;
  if (loop.host && !loop.ended && !loop.held) loop.host->SetPaused(hidden != 0);
}

// For the page's tests: where the first active interface node named `name` stands, in canvas
// pixels (axis 0 = x, 1 = y); -1 when there is none.
EMSCRIPTEN_KEEPALIVE double zirka_web_node_position(const char* name, int axis) {
  if (!zk::g_loop.host || !name) return -1;
  const zk::Node* node = zk::FindActive(zk::g_loop.host->Tree().Root(), name);
  if (!node) return -1;
  const zk::Vec2 at = zk::CanvasLocalToScreen(*node, zk::g_loop.host->GetViewport()).Apply({0, 0});
  return axis == 0 ? at.x : at.y;
}

// A save file picked by the player replaces the store (the current one becomes the backup);
// the page reloads when the browser's storage has it. Bad bytes change nothing. 1 = taken.
EMSCRIPTEN_KEEPALIVE int zirka_web_import_save(const char* bytes, int length) {
  const auto path = zk::SaveStore::DefaultPath();
  if (path.empty() || !bytes || length <= 0) return 0;
  emscripten_pause_main_loop();
  zk::g_loop.held = true;
  zk::SaveStore store(path);
  std::string error;
  if (!store.ImportBytes(std::string_view(bytes, static_cast<std::size_t>(length)), &error) ||
      !store.Flush()) {
    zk::Log("Web: the save file was not imported: " + (error.empty() ? "cannot write" : error));
    zk::g_loop.held = false;
    emscripten_resume_main_loop();
    return 0;
  }
  zk::Log("Web: save file imported");
  return 1;
}

}  // extern "C"
