// Event<Args...>: a subscriber list that components join and leave by a scoped subscription
// (or by token).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zk {

// Identifies one subscription of an Event; 0 = none.
using EventToken = uint64_t;

namespace detail {
// What a Subscription sees of its entry in an Event's list.
struct EventEntryBase {
  EventToken token = 0;
  bool alive = true;
};
}  // namespace detail

// One listener of an Event that ends itself: when the Subscription is destroyed, reset or
// assigned over, the listener is removed; when the Event goes first, the Subscription just
// goes quiet. Keep it as a member of the subscriber, so the listener cannot outlive what
// it captures. Movable, not copyable.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  ~Subscription() { Reset(); }
  Subscription(Subscription&& o) noexcept : _entry(std::move(o._entry)) { o._entry.reset(); }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      _entry = std::move(o._entry);
      o._entry.reset();
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  // Ends the subscription now (nothing happens when it has ended or its event is gone).
  void Reset() {
    if (auto e = _entry.lock()) e->alive = false;
    _entry.reset();
  }
  // The listener is still subscribed and its event still exists.
  bool IsActive() const {
    auto e = _entry.lock();
    return e && e->alive;
  }

 private:
  template <class...>
  friend class Event;
  explicit Subscription(std::weak_ptr<detail::EventEntryBase> entry) : _entry(std::move(entry)) {}
  std::weak_ptr<detail::EventEntryBase> _entry;
};

// Listeners are called in the order they subscribed. Raising is safe while listeners
// subscribe or unsubscribe: a listener removed during a raise is not called afterwards in
// that raise, and one added during a raise is first called by the next raise. Raising
// again from inside a listener (nested raise) is allowed. A listener whose Subscription
// ended during a raise is not called afterwards in it either.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Adds a listener; returns the token to unsubscribe it with. An empty function is ignored
  // (token 0).
  EventToken Subscribe(Listener fn) {
    if (!fn) return 0;
    Compact();
    auto entry = std::make_shared<Entry>();
    entry->token = ++_nextToken;
    entry->fn = std::move(fn);
    _entries.push_back(std::move(entry));
    return _entries.back()->token;
  }

  // Adds a listener for as long as the returned Subscription lives (an empty function gives
  // an inactive one).
  Subscription SubscribeScoped(Listener fn) {
    if (!fn) return {};
    Compact();
    auto entry = std::make_shared<Entry>();
    entry->token = ++_nextToken;
    entry->fn = std::move(fn);
    _entries.push_back(entry);
    return Subscription(std::weak_ptr<detail::EventEntryBase>(entry));
  }

  // Removes a listener; unknown or zero tokens are ignored.
  void Unsubscribe(EventToken token) {
    if (token == 0) return;
    for (size_t i = 0; i < _entries.size(); ++i) {
      if (_entries[i]->token == token && _entries[i]->alive) {
        _entries[i]->alive = false;
        break;
      }
    }
    Compact();
  }

  void Raise(Args... args) {
    // Ends the raise also when a listener throws.
    struct Guard {
      Event* e;
      ~Guard() {
        --e->_raising;
        e->Compact();
      }
    };
    ++_raising;
    Guard guard{this};
    // Listeners added during this raise sit past `count`, so they wait for the next raise.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
      std::shared_ptr<Entry> entry = _entries[i];  // keeps the function alive while it runs
      if (entry->alive) entry->fn(args...);
    }
  }

  bool HasListeners() const { return AliveCount() > 0; }
  size_t ListenerCount() const { return AliveCount(); }

  // Removes every listener.
  void Clear() {
    for (auto& e : _entries) e->alive = false;
    Compact();
  }

 private:
  struct Entry : detail::EventEntryBase {
    Listener fn;
  };

  size_t AliveCount() const {
    size_t n = 0;
    for (const auto& e : _entries) n += e->alive ? 1 : 0;
    return n;
  }
  // Dropping entries shifts indices, so it waits until no raise is walking the list.
  void Compact() {
    if (_raising > 0) return;
    std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
  }

  std::vector<std::shared_ptr<Entry>> _entries;
  EventToken _nextToken = 0;
  int _raising = 0;
};

}  // namespace zk
