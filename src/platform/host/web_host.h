// The browser build's hand-over of injected pointer events to the page, for its tests.
#pragma once

#include "platform/input/input_event.h"

namespace zk {

// When the page asked for it (the address has "relay=1"), a pointer event the game injects
// (the autoplay bot's touches) goes to the page's queue `Module.zirkaRelayed` instead, in
// canvas pixels, and the page's test plays it back as real input (a finger's touches as touches).
// True when taken.
bool RelayPointerToPage(const InputEvent& event);

}  // namespace zk
