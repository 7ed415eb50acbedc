// The device back key (Escape) and what takes it before the app does.
#pragma once

#include <functional>

#include "platform/core/event.h"

namespace zk {

// Escape is the device back key: it saves and quits. Before that, whatever is open on top
// (a held piece, an alert, an overlay) may take it: each registers a taker while it is open,
// and the newest taker that answers true has used the key. Main thread only.
class BackKeyTakers {
 public:
  // Answers true when it used the key (put a piece back, closed its panel).
  using Taker = std::function<bool()>;

  // The taker is asked for as long as the returned subscription lives.
  static Subscription Add(Taker taker);
  // Offers the key to the takers, newest first; true when one took it.
  static bool Offer();
};

}  // namespace zk
