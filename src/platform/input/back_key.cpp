// The back key's takers.
#include "platform/input/back_key.h"

#include <utility>
#include <vector>

namespace zk {
namespace {

// Raising it collects the takers, oldest first.
Event<std::vector<BackKeyTakers::Taker>&>& Takers() {
  static Event<std::vector<BackKeyTakers::Taker>&> takers;
  return takers;
}

}  // namespace

Subscription BackKeyTakers::Add(Taker taker) {
  if (!taker) return {};
  return Takers().SubscribeScoped(
      [taker = std::move(taker)](std::vector<Taker>& out) { out.push_back(taker); });
}

bool BackKeyTakers::Offer() {
  std::vector<Taker> takers;
  Takers().Raise(takers);
  // Only a taker that answers true may close things, and the walk stops there.
  for (auto it = takers.rbegin(); it != takers.rend(); ++it) {
    if ((*it)()) return true;
  }
  return false;
}

}  // namespace zk
