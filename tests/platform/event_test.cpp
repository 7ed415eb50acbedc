// Event: subscribe, unsubscribe and raise, also while listeners change during a raise.
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

TEST(Event, RaisesInSubscriptionOrderWithArguments) {
  Event<int, const std::string&> e;
  std::vector<std::string> seen;
  EXPECT_FALSE(e.HasListeners());
  e.Subscribe([&](int n, const std::string& s) { seen.push_back("a" + std::to_string(n) + s); });
  EventToken b = e.Subscribe(
      [&](int n, const std::string& s) { seen.push_back("b" + s + std::to_string(n)); });
  EXPECT_EQ(e.Subscribe(nullptr), 0u);
  e.Raise(1, "x");
  e.Unsubscribe(b);
  e.Unsubscribe(b);  // twice: harmless
  e.Unsubscribe(0);
  e.Raise(2, "y");
  EXPECT_EQ(seen, (std::vector<std::string>{"a1x", "bx1", "a2y"}));
  EXPECT_TRUE(e.HasListeners());
}

TEST(Event, ChangesDuringARaise) {
  Event<> e;
  std::vector<std::string> seen;
  EventToken second = 0, third = 0;
  // The first listener removes itself and the next one, and adds a new one.
  EventToken first = 0;
  first = e.Subscribe([&] {
    seen.push_back("first");
    e.Unsubscribe(first);
    e.Unsubscribe(second);
    e.Subscribe([&] { seen.push_back("added"); });
  });
  second = e.Subscribe([&] { seen.push_back("second"); });
  third = e.Subscribe([&] {
    seen.push_back("third");
    e.Unsubscribe(third);  // removing itself while it runs is safe
  });
  e.Raise();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "third"}));
  seen.clear();
  e.Raise();
  EXPECT_EQ(seen, (std::vector<std::string>{"added"}));
  EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(Event, NestedRaiseAndClear) {
  Event<int> e;
  std::vector<int> seen;
  e.Subscribe([&](int depth) {
    seen.push_back(depth);
    if (depth < 2) e.Raise(depth + 1);
  });
  e.Subscribe([&](int depth) {
    if (depth == 2) e.Clear();
  });
  e.Raise(0);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(e.HasListeners());
  e.Raise(0);
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace zk
