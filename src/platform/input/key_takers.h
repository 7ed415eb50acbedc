// Keys for whatever has the keyboard focus: the newest open taker (an alert, an overlay, a
// screen's focus group, the level cursor) sees a key first.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/event.h"

namespace zk {

// Screens and panels register a taker while they are open. A key goes to the takers, newest
// first, until one answers true; the host offers every key here before it raises OnKeyDown
// with what none took (Escape then goes on to the back key's handling). Main thread only.
class KeyTakers {
 public:
  // Answers true when it used the key.
  using Taker = std::function<bool(int32_t key)>;

  // The taker is asked for as long as the returned subscription lives.
  static Subscription Add(Taker taker);
  // Offers the key to the takers, newest first; true when one took it.
  static bool Offer(int32_t key);
};

}  // namespace zk
