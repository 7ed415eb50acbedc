// Animator states, key-frame events and trigger transitions.
#include "platform/scene/animator.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/scene_tree.h"

namespace zk {
namespace {
// Absorbs rounding in summed frame times: a time up to 0.00001 s short of an event or a state's
// end counts as reaching it.
constexpr float kEndEpsilon = 1e-5f;
constexpr int kMaxPassesPerStep = 1000;
constexpr int kMaxChainedEntries = 16;  // a cycle of zero-length states stops here
const std::string kNoState;
}  // namespace

Animator::Animator(std::string name) : Node(std::move(name)) {
  if (SceneTree* tree = SceneTree::Current()) tree->RegisterAnimator(this);
}

Animator::~Animator() {
  KillStateTweens();
  if (SceneTree* tree = SceneTree::Current()) tree->UnregisterAnimator(this);
}

// The returned reference points into a vector. A later AddState may move the states, so finish
// with it before adding another.
Animator::State& Animator::AddState(std::string name, float length, std::function<void()> enter,
                                    bool loop) {
  State s;
  s.name = std::move(name);
  s.length = std::max(0.f, length);
  s.enter = std::move(enter);
  s.loop = loop;
  // A known name is overwritten in place, which keeps its index and so _current valid; its old
  // events and next go.
  if (State* existing = FindState(s.name)) {
    *existing = std::move(s);
    return *existing;
  }
  _states.push_back(std::move(s));
  return _states.back();
}

Animator::State* Animator::FindState(const std::string& name) {
  for (auto& s : _states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

Animator& Animator::AddEvent(const std::string& state, float time, std::function<void()> fn) {
  if (State* s = FindState(state)) {
    s->events.push_back({time, std::move(fn)});
  } else {
    Log("animator " + Name() + " has no state " + state);
  }
  return *this;
}

Animator& Animator::AddTransition(std::string from, std::string trigger, std::string to) {
  _transitions.push_back({std::move(from), std::move(trigger), std::move(to)});
  return *this;
}

void Animator::SetDefaultState(std::string name) {
  _default = std::move(name);
  if (HasStarted() && _current < 0) Play(_default);
}

void Animator::Start() {
  // A Play made before the start wins over the default state.
  if (_current < 0 && !_default.empty()) Play(_default);
}

void Animator::Play(const std::string& state) {
  State* s = FindState(state);
  if (!s) {
    Log("animator " + Name() + " has no state " + state);
    return;
  }
  Enter(*s, 0);
}

// Setting a trigger twice before it is taken counts once. On an inactive animator it waits in the
// list until Advance looks.
void Animator::SetTrigger(const std::string& trigger) {
  if (!IsTriggerSet(trigger)) _triggers.push_back(trigger);
  if (ActiveInHierarchy()) TryTransitions();
}

void Animator::ResetTrigger(const std::string& trigger) {
  std::erase(_triggers, trigger);
}

bool Animator::IsTriggerSet(const std::string& trigger) const {
  return std::find(_triggers.begin(), _triggers.end(), trigger) != _triggers.end();
}

const std::string& Animator::CurrentStateName() const {
  return _current >= 0 ? _states[static_cast<size_t>(_current)].name : kNoState;
}

float Animator::CurrentClipLength() const {
  return _current >= 0 ? _states[static_cast<size_t>(_current)].length : 0.f;
}

// Three passes of a looping 2 s state plus 0.5 s give 3 + 0.25 = 3.25.
float Animator::NormalizedTime() const {
  if (_current < 0) return 0;
  float length = CurrentClipLength();
  if (_ended || length <= 0) return 1;
  return static_cast<float>(_passes) + _time / length;
}

void Animator::KillStateTweens() {
  // The list is emptied before any Kill runs, so a change to _stateTweens meanwhile cannot upset
  // this loop.
  auto tweens = std::move(_stateTweens);
  _stateTweens.clear();
  for (auto& t : tweens) t->Kill(false);
}

void Animator::Captured(const std::function<void()>& fn) {
  if (!fn) return;
  TweenEngine* engine = TweenEngine::Current();
  if (engine) engine->PushCapture(&_stateTweens);
  fn();
  if (engine) engine->PopCapture();
}

void Animator::Enter(State& state, float carry) {
  // Nested entries raise _depth, so the 17th in a chain is refused and the animator stays in the
  // state it had.
  if (_depth >= kMaxChainedEntries) {
    Log("animator " + Name() + ": states enter each other without end at " + state.name);
    return;
  }
  ++_depth;
  KillStateTweens();
  _current = static_cast<int>(&state - _states.data());
  _time = 0;
  _passes = 0;
  _ended = false;
  _fired.assign(state.events.size(), false);
  // If a hook below enters another state, gen no longer matches and this older entry skips its
  // remaining steps instead of acting on the newer state.
  const uint64_t gen = ++_generation;
  std::string name = state.name;  // the hooks may add states (moving the list)
  Captured(state.enter);
  if (gen == _generation) OnStateEntered.Raise(name);
  if (gen == _generation) TryTransitions();
  if (gen == _generation && carry > 0) Advance(carry);
  --_depth;
}

bool Animator::FireEvents(float to) {
  const uint64_t gen = _generation;
  const auto& events = _states[static_cast<size_t>(_current)].events;
  // AddEvent may have added events since the state was entered; they join as not yet fired.
  _fired.resize(events.size(), false);
  // Due events in time order; equal times in the order they were added.
  std::vector<std::pair<float, size_t>> due;
  for (size_t i = 0; i < events.size(); ++i) {
    if (!_fired[i] && events[i].time <= to + kEndEpsilon) due.push_back({events[i].time, i});
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [t, i] : due) {
    // Marked before the call so a nested FireEvents cannot run it twice. The function is copied
    // because the callback may add states and move the vector.
    _fired[i] = true;
    auto fn = _states[static_cast<size_t>(_current)].events[i].fn;
    Captured(fn);
    if (gen != _generation) return false;
  }
  return true;
}

bool Animator::TryTransitions() {
  if (_triggers.empty()) return false;
  const std::string current = CurrentStateName();
  for (const auto& tr : _transitions) {
    if (tr.from != kAnyState && tr.from != current) continue;
    if (!IsTriggerSet(tr.trigger)) continue;
    State* to = FindState(tr.to);
    if (!to) {
      Log("animator " + Name() + " has no state " + tr.to);
      continue;
    }
    // Cleared before entering, since Enter looks for transitions again: a kAnyState transition
    // would otherwise retake its own trigger until the depth limit.
    ResetTrigger(tr.trigger);
    Enter(*to, 0);
    return true;
  }
  return false;
}

void Animator::Advance(float dt) {
  if (_current < 0) return;
  if (!_triggers.empty()) TryTransitions();  // the new state starts with this frame's time
  const uint64_t gen = _generation;
  // Tested after the triggers, so a finished state can still be left by one.
  if (_ended) return;
  float now = _time + std::max(0.f, dt);
  const float length = _states[static_cast<size_t>(_current)].length;
  const bool loop = _states[static_cast<size_t>(_current)].loop;
  if (now + kEndEpsilon < length) {
    // Written before the events fire: a callback that enters a new state resets _time, and that
    // must not be overwritten.
    _time = now;
    FireEvents(now);
    return;
  }
  if (loop && length > 0) {
    int passes = 0;
    // With length 0.5 and now at 1.2, two passes fire their events and 0.2 s remains for the
    // third. Landing exactly on the end leaves 0, and the call after the loop fires the new pass's
    // events at time 0.
    while (now + kEndEpsilon >= length && passes < kMaxPassesPerStep) {
      _time = length;
      if (!FireEvents(length)) return;
      now = std::max(0.f, now - length);
      ++_passes;
      ++passes;
      std::fill(_fired.begin(), _fired.end(), false);  // a new pass
    }
    _time = now;
    FireEvents(now);
    return;
  }
  // A non-looping state ends: events up to its length, then the next state, handed the
  // time left over in this step.
  _time = length;
  if (!FireEvents(length) || gen != _generation) return;
  _ended = true;
  const std::string nextName = _states[static_cast<size_t>(_current)].next;
  if (!nextName.empty()) {
    State* next = FindState(nextName);
    if (!next) {
      Log("animator " + Name() + " has no state " + nextName);
      return;
    }
    // A 0.35 s state at 0.30 given a step of 0.10 hands on 0.05 s, which Enter plays at once.
    Enter(*next, now - length);
  }
}

}  // namespace zk
