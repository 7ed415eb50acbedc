// The back key's takers.
#include "platform/input/back_key.h"

#include <utility>

#include "platform/input/taker_list.h"

namespace zk {
namespace {

// Add() and Offer() share this one list, which is built on first use and so is ready for any
// caller.
TakerList<>& Takers() {
  static TakerList<> takers;
  return takers;
}

}  // namespace

Subscription BackKeyTakers::Add(Taker taker) {
  return Takers().Add(std::move(taker));
}

bool BackKeyTakers::Offer() {
  return Takers().Offer();
}

}  // namespace zk
