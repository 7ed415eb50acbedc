// The keyboard focus's takers.
#include "platform/input/key_takers.h"

#include <utility>
#include <vector>

namespace zk {
namespace {

// Raising it collects the takers, oldest first.
Event<std::vector<KeyTakers::Taker>&>& Takers() {
  static Event<std::vector<KeyTakers::Taker>&> takers;
  return takers;
}

}  // namespace

Subscription KeyTakers::Add(Taker taker) {
  if (!taker) return {};
  return Takers().SubscribeScoped(
      [taker = std::move(taker)](std::vector<Taker>& out) { out.push_back(taker); });
}

bool KeyTakers::Offer(int32_t key) {
  std::vector<Taker> takers;
  Takers().Raise(takers);
  // The walk stops at the first taker that used the key: a taker may close others.
  for (auto it = takers.rbegin(); it != takers.rend(); ++it) {
    if ((*it)(key)) return true;
  }
  return false;
}

}  // namespace zk
