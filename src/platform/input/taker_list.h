// TakerList: handlers registered while something is open, asked newest first until one answers
// true (the back key's takers and the keyboard focus's takers).
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/event.h"

namespace zk {

template <typename... Args>
class TakerList {
 public:
  // Answers true when it used what it was offered.
  using Taker = std::function<bool(Args...)>;

  // The taker is asked for as long as the returned subscription lives.
  Subscription Add(Taker taker) {
    if (!taker) return {};
    return _takers.SubscribeScoped(
        [taker = std::move(taker)](std::vector<Taker>& out) { out.push_back(taker); });
  }

  // Offers to the takers, newest first; true when one took it. The takers are collected
  // first, so one that closes others (or opens new ones) leaves the walk as it was; only a
  // taker that answers true may close things, and the walk stops there.
  bool Offer(Args... args) {
    std::vector<Taker> takers;
    _takers.Raise(takers);
    for (auto it = takers.rbegin(); it != takers.rend(); ++it) {
      if ((*it)(args...)) return true;
    }
    return false;
  }

 private:
  Event<std::vector<Taker>&> _takers;  // raising it collects the takers, oldest first
};

}  // namespace zk
