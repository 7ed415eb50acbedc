// The keyboard focus's takers.
#include "platform/input/key_takers.h"

#include <utility>

#include "platform/input/taker_list.h"

namespace zk {
namespace {

// Built on first use, so a taker added while other static objects are still being set up finds a
// ready list.
TakerList<int32_t>& Takers() {
  static TakerList<int32_t> takers;
  return takers;
}

}  // namespace

Subscription KeyTakers::Add(Taker taker) {
  return Takers().Add(std::move(taker));
}

bool KeyTakers::Offer(int32_t key) {
  return Takers().Offer(key);
}

}  // namespace zk
