// The browser build's host pieces the backend calls: fullscreen through the page, and the
// hand-over of injected pointer events to the page, for its tests.
#pragma once

#include "platform/input/input_event.h"

namespace zk {

// When the page asked for it (the address has "relay=1"), a pointer event the game injects
// (the autoplay bot's touches) goes to the page's queue `Module.zirkaRelayed` instead, in
// canvas pixels, and the page's test plays it back as real input (a finger's touches as touches).
// True when taken.
bool RelayPointerToPage(const InputEvent& event);

// The page's fullscreen (the whole page, so its safe-area layout stays). Entering must happen
// in the handler of a tap or key: the page runs the frame that handles one inside it. A
// request still being answered counts as on; a refused one turns it off again.
bool BrowserIsFullscreen();
void BrowserSetFullscreen(bool on);

}  // namespace zk
