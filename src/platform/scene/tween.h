// Tweens: values animated over time (float, colour, alpha, size, scale, position), sequences
// of them, and the position shake, all stepped by the scene tree with the frame dt.
//
//   auto t = tween::MoveTo(node, {0, 2, 0}, 0.4f);
//   t->SetDelay(0.1f).SetEase(Ease::OutBack).OnComplete([] { ... });
//
//   auto seq = tween::NewSequence(node);
//   seq->Append(tween::ScaleTo(node, 1.2f, 0.2f)).AppendInterval(0.1f)
//       .AppendCallback([] { ... }).Append(tween::ScaleTo(node, 1.f, 0.2f));
//
// A tween starts on the frame it is created: the tween phase of that frame advances it by dt.
// Its start value is read when its delay has run out (in a sequence: when the sequence
// reaches it). A tween linked to a node (the node helpers link it) is killed when that node
// is freed; a tween made from bare getter and setter functions must be linked, or killed,
// by whoever owns what they reach.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InExpo,
  OutExpo,
  OutBounce,
  OutElastic,
};
// Eased progress for t in 0..1 (0 → 0, 1 → 1; back and elastic overshoot in between).
float EaseValue(Ease ease, float t);

enum class LoopType : uint8_t {
  Restart,  // every loop plays from the start
  Yoyo,     // every other loop plays backwards
};

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- settings (before the tween starts)
  Tween& SetDelay(float seconds);
  // loops: how many times it plays (1 = once, -1 = forever; inside a sequence forever
  // counts as once).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetEase(Ease ease);
  Tween& OnComplete(std::function<void()> fn);
  // Kills the tween when this node is freed (Destroy or tree teardown).
  Tween& SetLink(Node* node);

  // --- control
  // Stops the tween; with complete = true it first jumps to its end and runs OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause() { _paused = true; }
  void Play() { _paused = false; }

  // --- state
  bool IsActive() const { return !_dead; }               // not killed nor completed
  bool IsPlaying() const { return !_dead && !_paused; }  // also while in its delay
  bool IsComplete() const { return _completed; }
  float Delay() const { return _delay; }
  float Duration() const { return _duration; }  // one loop, without the delay
  int Loops() const { return _loops; }
  // Delay plus every loop (infinite for endless loops).
  float TotalDuration() const;
  float Elapsed() const { return _elapsed; }  // seconds since it started, delay included
  Node* Link() const { return _link; }
  bool InSequence() const { return _nested; }

  // --- stepping (the engine and sequences call these)
  // Moves the tween by dt; returns true when it ended in this step.
  bool Step(float dt);
  // Shows the tween at `time` seconds from its start (delay included), coming from `prev`.
  virtual void Goto(float prev, float time);
  // Kills this tween and anything it holds that is linked to `node`.
  virtual void KillLinked(const Node* node);

 protected:
  explicit Tween(float duration);
  // Reads start values (once, when the delay has run out).
  virtual void Begin() {}
  // Applies progress 0..1 of one loop (already mirrored for yoyo, not yet eased).
  virtual void Apply(float /*progress*/) {}
  float EasedProgress(float progress) const { return EaseValue(_ease, progress); }
  void FireComplete();
  // Called once when the tween is killed before its end.
  virtual void OnKilled() {}
  // Drops callbacks and held tweens once the engine lets go (breaks ownership cycles).
  virtual void Release();

  float _duration = 0;
  float _delay = 0;
  int _loops = 1;
  LoopType _loopType = LoopType::Restart;
  Ease _ease = Ease::OutQuad;
  std::function<void()> _onComplete;
  Node* _link = nullptr;
  float _elapsed = 0;
  bool _begun = false;
  bool _paused = false;
  bool _dead = false;
  bool _completed = false;
  bool _nested = false;

  friend class Sequence;
  friend class TweenEngine;
};

// Interpolation of the tweenable value types.
inline float TweenLerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
inline Color TweenLerp(Color a, Color b, float t) {
  return Lerp(a, b, t);
}

// A tween of one value of type T reached through a getter and a setter.
template <class T>
class ValueTween : public Tween {
 public:
  ValueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration)
      : Tween(duration), _get(std::move(get)), _set(std::move(set)), _end(end) {}

  // Starts from `from` instead of the current value, and shows it at once.
  ValueTween& SetFrom(T from) {
    _from = from;
    if (_set) _set(from);
    return *this;
  }
  T StartValue() const { return _start; }
  T EndValue() const { return _end; }

  // The shared settings, returning this type so they chain with SetFrom in any order.
  ValueTween& SetDelay(float s) { return static_cast<ValueTween&>(Tween::SetDelay(s)); }
  ValueTween& SetLoops(int n, LoopType t = LoopType::Restart) {
    return static_cast<ValueTween&>(Tween::SetLoops(n, t));
  }
  ValueTween& SetEase(Ease e) { return static_cast<ValueTween&>(Tween::SetEase(e)); }
  ValueTween& OnComplete(std::function<void()> fn) {
    return static_cast<ValueTween&>(Tween::OnComplete(std::move(fn)));
  }
  ValueTween& SetLink(Node* n) { return static_cast<ValueTween&>(Tween::SetLink(n)); }

 protected:
  void Begin() override {
    if (_from) {
      _start = *_from;
    } else if (_get) {
      _start = _get();
    }
  }
  void Apply(float progress) override {
    if (_set) _set(TweenLerp(_start, _end, EasedProgress(progress)));
  }

 private:
  std::function<T()> _get;
  std::function<void(T)> _set;
  T _start{};
  T _end;
  std::optional<T> _from;
};

// Tweens, intervals and callbacks laid out on one timeline. Appended steps follow each
// other exactly: a step that ends inside a frame hands the rest of that frame to the next
// step, so nothing drifts at low frame rates. Callbacks and the OnComplete of inner tweens
// run in timeline order, also when one frame passes several of them.
class Sequence : public Tween {
 public:
  Sequence() : Tween(0) { _ease = Ease::Linear; }

  // After everything added so far.
  Sequence& Append(TweenPtr tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  // Together with the step added last (same start time).
  Sequence& Join(TweenPtr tween);
  // At `at` seconds from the sequence's start (after its delay).
  Sequence& Insert(float at, TweenPtr tween);
  Sequence& InsertCallback(float at, std::function<void()> fn);
  // The same for a tween reached through its chained settings:
  //   seq->Append(tween::MoveTo(n, p, 0.2f)->SetEase(Ease::Linear));
  Sequence& Append(Tween& tween) { return Append(tween.shared_from_this()); }
  Sequence& Join(Tween& tween) { return Join(tween.shared_from_this()); }
  Sequence& Insert(float at, Tween& tween) { return Insert(at, tween.shared_from_this()); }

  Sequence& SetDelay(float s) { return static_cast<Sequence&>(Tween::SetDelay(s)); }
  Sequence& SetLoops(int n, LoopType t = LoopType::Restart) {
    return static_cast<Sequence&>(Tween::SetLoops(n, t));
  }
  Sequence& OnComplete(std::function<void()> fn) {
    return static_cast<Sequence&>(Tween::OnComplete(std::move(fn)));
  }
  Sequence& SetLink(Node* n) { return static_cast<Sequence&>(Tween::SetLink(n)); }

  void Goto(float prev, float time) override;
  void KillLinked(const Node* node) override;

 protected:
  void Release() override;

 private:
  struct Item {
    float at = 0;
    TweenPtr tween;              // null for a callback
    std::function<void()> call;  // callback
    float shown = -1;            // inner time last shown (-1 = never)
    bool completeFired = false;
  };
  Item& Add(float at, TweenPtr tween);
  void Recompute();
  // Moves the timeline of one loop from a to b (either direction).
  void Walk(float a, float b, bool includeStart);
  void ShowAt(float s);
  // Shows every step at its start again, latest first, without firing callbacks.
  void Rewind();

  std::vector<Item> _items;
  float _lastAt = 0;
  bool _started = false;
  int _lastLoop = 0;
};

// Moves a node's local position around where it was and back there at the end.
class ShakeTween : public Tween {
 public:
  ShakeTween(Node* node, float duration, Vec3 strength, int vibrato, float randomness,
             bool snapping, bool fadeOut);

 protected:
  void Begin() override;
  void Apply(float progress) override;
  void OnKilled() override;  // back to where it began

 private:
  Node* _node;
  Vec3 _strength;
  int _vibrato;
  float _randomness;
  bool _snapping;
  bool _fadeOut;
  Vec3 _origin;
  std::vector<Vec3> _points;  // offsets to move through; the last is zero
};

// All running tweens of one scene tree. Owned by the SceneTree.
class TweenEngine {
 public:
  TweenEngine() = default;
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // The current scene tree's engine, or nullptr.
  static TweenEngine* Current();

  // Starts stepping a tween (the helpers below call this).
  void Add(TweenPtr tween);
  // Tween phase: every running tween advances exactly by dt.
  void Advance(float dt);
  void KillFor(const Node* node, bool complete = false);
  void KillAll();
  size_t ActiveCount() const;

  // While a capture list is open, every tween added is also put in it (an animator keeps
  // the tweens its state started this way). Captures nest.
  void PushCapture(std::vector<TweenPtr>* list) { _captures.push_back(list); }
  void PopCapture() {
    if (!_captures.empty()) _captures.pop_back();
  }

 private:
  std::vector<TweenPtr> _tweens;
  std::vector<std::vector<TweenPtr>*> _captures;
  int _iterating = 0;
};

namespace tween {

// Adds a tween to the current engine (logs when there is no scene tree: it will not run).
void Start(const TweenPtr& t);
template <class T>
std::shared_ptr<T> Started(std::shared_ptr<T> t) {
  Start(t);
  return t;
}

// A value through getter and setter, linked to `link` (may be null: see the top of the file).
template <class T>
std::shared_ptr<ValueTween<T>> To(Node* link, std::function<T()> get, std::function<void(T)> set,
                                  T end, float duration) {
  auto t = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration);
  t->SetLink(link);
  return Started(t);
}

// A data member of a node, e.g. To(shape, &Rectangle::color, Color::White(), 0.3f).
template <class N, class M, class T>
std::shared_ptr<ValueTween<T>> To(N* node, T M::*member, T end, float duration) {
  static_assert(std::is_base_of_v<M, N> && std::is_base_of_v<Node, N>);
  return To<T>(
      node, [node, member] { return node->*member; }, [node, member](T v) { node->*member = v; },
      end, duration);
}

// Alpha of a colour member.
template <class N, class M>
std::shared_ptr<ValueTween<float>> FadeTo(N* node, Color M::*member, float alpha, float duration) {
  static_assert(std::is_base_of_v<M, N> && std::is_base_of_v<Node, N>);
  return To<float>(
      node, [node, member] { return (node->*member).a; },
      [node, member](float a) { (node->*member).a = a; }, alpha, duration);
}

// Alpha through colour getter and setter.
std::shared_ptr<ValueTween<float>> FadeTo(Node* link, std::function<Color()> get,
                                          std::function<void(Color)> set, float alpha,
                                          float duration);

// Node transform helpers (local values).
std::shared_ptr<ValueTween<Vec3>> MoveTo(Node* node, Vec3 target, float duration);
std::shared_ptr<ValueTween<float>> MoveXTo(Node* node, float x, float duration);
std::shared_ptr<ValueTween<float>> MoveYTo(Node* node, float y, float duration);
std::shared_ptr<ValueTween<Vec3>> ScaleTo(Node* node, Vec3 target, float duration);
std::shared_ptr<ValueTween<Vec3>> ScaleTo(Node* node, float uniform, float duration);
std::shared_ptr<ValueTween<float>> RotateTo(Node* node, float degrees, float duration);

// Calls fn after `seconds` (a tween with nothing to animate), linked to `link`.
TweenPtr DelayedCall(Node* link, float seconds, std::function<void()> fn);

SequencePtr NewSequence(Node* link = nullptr);

// Shakes the node's local position: `vibrato` moves per second in directions that turn by
// up to `randomness` degrees, each at most `strength` away (fading to nothing with
// `fadeOut`), rounded to whole units with `snapping`; it ends where it began.
TweenPtr ShakePosition(Node* node, float duration, Vec3 strength, int vibrato = 10,
                       float randomness = 90, bool snapping = false, bool fadeOut = true);
TweenPtr ShakePosition(Node* node, float duration, float strength = 1, int vibrato = 10,
                       float randomness = 90, bool snapping = false, bool fadeOut = true);

// Kills every tween linked to the node.
void KillTweensOf(Node* node, bool complete = false);

}  // namespace tween
}  // namespace zk
