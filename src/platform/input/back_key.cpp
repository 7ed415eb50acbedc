// The back key's takers.
#include "platform/input/back_key.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zk {
namespace {

struct Entry {
  EventToken token;
  BackKeyTakers::Taker taker;
};

std::vector<Entry>& Takers() {
  static std::vector<Entry> takers;
  return takers;
}

EventToken g_nextToken = 0;

}  // namespace

EventToken BackKeyTakers::Add(Taker taker) {
  Takers().push_back({++g_nextToken, std::move(taker)});
  return g_nextToken;
}

void BackKeyTakers::Remove(EventToken token) {
  auto& t = Takers();
  t.erase(std::remove_if(t.begin(), t.end(), [token](const Entry& e) { return e.token == token; }),
          t.end());
}

bool BackKeyTakers::Offer() {
  // A taker may add or remove takers (a closing panel removes its own): walk a copy of the
  // tokens and look each one up again before asking it.
  std::vector<EventToken> order;
  for (const Entry& e : Takers()) order.push_back(e.token);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto& t = Takers();
    auto found = std::find_if(t.begin(), t.end(), [&](const Entry& e) { return e.token == *it; });
    if (found == t.end()) continue;
    Taker taker = found->taker;  // the entry may go while it runs
    if (taker && taker()) return true;
  }
  return false;
}

bool BackKeyTakers::Empty() {
  return Takers().empty();
}

}  // namespace zk
