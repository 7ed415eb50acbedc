// Event: subscribe, unsubscribe and raise, also while listeners change during a raise, and
// scoped subscriptions that end with their subscriber or go quiet with their event.
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <memory>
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

// A subscriber that keeps its subscription as a member, the way components do.
struct Listener {
  explicit Listener(Event<int>& e, std::vector<int>& seen)
      : sub(e.SubscribeScoped([&seen](int v) { seen.push_back(v); })) {}
  Subscription sub;
};

TEST(Subscription, EndsWithTheSubscriberAndGoesQuietWithTheEvent) {
  std::vector<int> seen;
  {
    // The subscriber goes first: its listener is gone, the event raises to the others.
    Event<int> e;
    auto early = std::make_unique<Listener>(e, seen);
    Listener stays(e, seen);
    e.Raise(1);
    early.reset();
    e.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(e.ListenerCount(), 1u);
  }
  // The event goes first: the subscription is inactive and ends without touching it.
  auto e = std::make_unique<Event<int>>();
  Listener late(*e, seen);
  EXPECT_TRUE(late.sub.IsActive());
  e.reset();
  EXPECT_FALSE(late.sub.IsActive());
  late.sub.Reset();
  late.sub = Subscription();
}

TEST(Subscription, EndingDuringARaiseSkipsTheListenerAndMovesKeepIt) {
  Event<> e;
  std::vector<std::string> calls;
  Subscription second;
  Subscription first = e.SubscribeScoped([&] {
    calls.push_back("first");
    second.Reset();  // a listener leaves while the event raises
  });
  second = e.SubscribeScoped([&] { calls.push_back("second"); });
  Subscription third = e.SubscribeScoped([&] { calls.push_back("third"); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

  // Moving hands the listener over; assigning over a subscription ends the old listener.
  calls.clear();
  Subscription moved = std::move(third);
  EXPECT_FALSE(third.IsActive());
  first = e.SubscribeScoped([&] { calls.push_back("new first"); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"third", "new first"}));
  EXPECT_EQ(e.ListenerCount(), 2u);
  EXPECT_FALSE(e.SubscribeScoped(nullptr).IsActive());

  // A listener whose subscriber is destroyed by the raise itself is safe to finish.
  auto owner = std::make_unique<Subscription>();
  int ran = 0;
  *owner = e.SubscribeScoped([&] {
    owner.reset();
    ++ran;
  });
  e.Raise();
  e.Raise();
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace zk
