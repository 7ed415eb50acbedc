// Tween stepping, sequences laid out on a timeline, the position shake and the engine.
#include "platform/scene/tween.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/core/log.h"
#include "platform/scene/scene_tree.h"

namespace zk {
namespace {

// Moves values over time and plays sequences of such moves. TweenEngine::Advance steps the live
// top-level tweens once per frame; Step adds the time and hands the old and new moments to Goto,
// which works out loop and progress and calls Apply. A Sequence has its own Goto, which walks its
// timeline from mark to mark and drives its items through theirs, so nested tweens are not stepped
// by the engine. Callbacks may kill or add tweens on the way, hence the copied shared pointers,
// the loops by index and the repeated checks of _dead.
constexpr float kEndEpsilon = 1e-5f;
constexpr float kPi = 3.14159265358979f;

// Four parabolas that meet at 1. At t = 1 / 2.75 the first gives 7.5625 / 7.5625 = 1, and the
// second gives 0.25 + 0.75 = 1; the later arcs dip less, to 0.9375 and 0.984375.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Loops a tween plays when nested (forever counts as once) or alone.
int EffectiveLoops(int loops, bool nested) {
  // A sequence needs a finite length for its items, so an endless tween plays once when nested.
  if (loops < 0) return nested ? 1 : -1;
  return std::max(1, loops);
}

float NestedTotal(const Tween& t) {
  return t.Delay() + t.Duration() * static_cast<float>(EffectiveLoops(t.Loops(), true));
}

}  // namespace

// The input is clamped to 0..1 but the result is not: the Back and Elastic curves leave that range
// on the way, so setters must cope with values beyond both ends.
float EaseValue(Ease ease, float t) {
  t = Clamp01(t);
  const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack:
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
      return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InExpo:
      // The formula alone would give 2^-10, about 0.001, at t = 0; the special case makes the
      // start exact. OutExpo does the same for its end.
      return t == 0 ? 0 : std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo:
      return t == 1 ? 1 : 1 - std::pow(2.f, -10 * t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::OutElastic: {
      if (t == 0 || t == 1) return t;
      const float c4 = (2 * kPi) / 3;
      return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
  }
  return t;
}

// --- Tween

Tween::Tween(float duration) : _duration(std::max(0.f, duration)) {}

Tween& Tween::SetDelay(float seconds) {
  _delay = std::max(0.f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  _loops = loops < 0 ? -1 : std::max(1, loops);
  _loopType = type;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  _ease = ease;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  _onComplete = std::move(fn);
  return *this;
}

Tween& Tween::SetLink(Node* node) {
  // Only the pointer is kept. SceneTree::Forget kills the linked tweens when the node is freed.
  _link = node;
  return *this;
}

// Delay counts once, duration once per loop: a delay of 0.2 and two loops of 0.5 give 1.2. An
// endless tween gives infinity, which Step never reaches.
float Tween::TotalDuration() const {
  int loops = EffectiveLoops(_loops, _nested);
  if (loops < 0) return std::numeric_limits<float>::infinity();
  return _delay + _duration * static_cast<float>(loops);
}

void Tween::FireComplete() {
  if (_onComplete) {
    auto fn = _onComplete;  // the callback may replace or drop it
    fn();
  }
}

void Tween::Release() {
  // Lets go of whatever the callback captured, which may include a pointer to this very tween.
  _onComplete = nullptr;
}

void Tween::Kill(bool complete) {
  if (_dead) return;
  if (complete) {
    float total = TotalDuration();
    // An endless tween has no final position to go to; it stays where it is but still counts as
    // completed and fires its callback.
    if (std::isfinite(total)) {
      float prev = _elapsed;
      _elapsed = total;
      Goto(prev, total);
    }
    if (_dead) return;  // a callback on the way killed it
    // Set before the callback, so that a Kill from inside it returns at once.
    _dead = true;
    _completed = true;
    FireComplete();
    return;
  }
  _dead = true;
  OnKilled();
}

void Tween::KillLinked(const Node* node) {
  if (_link && _link == node) Kill(false);
}

// Returns true only when the tween reached its end in this step, not when it was killed, paused or
// already dead.
bool Tween::Step(float dt) {
  if (_dead || _paused) return false;
  float prev = _elapsed;
  _elapsed += dt;
  float total = TotalDuration();
  // Summed frame times can fall a hair short of the total; without the tolerance the tween would
  // need one more frame.
  bool ends = _elapsed + kEndEpsilon >= total;
  Goto(prev, ends ? total : _elapsed);
  if (!ends || _dead) return false;
  _elapsed = total;
  _dead = true;
  _completed = true;
  FireComplete();
  return true;
}

// The position depends on `time` alone, so a sequence may call this backwards as well. With delay
// 0.2 and duration 0.5, time 0.8 gives local 0.6, loop 1, within 0.1 and progress 0.2, or 0.8 in a
// yoyo.
void Tween::Goto(float /*prev*/, float time) {
  if (time < _delay) {
    if (_begun) Apply(0);  // shown again before its start (a sequence going back)
    return;
  }
  if (!_begun) {
    _begun = true;
    // Runs once, when the delay is over, so start values read in Begin are those of that moment
    // and not of the tween's creation.
    Begin();
  }
  if (_duration <= 0) {
    Apply(1);
    return;
  }
  float local = time - _delay;
  int loops = EffectiveLoops(_loops, _nested);
  int loop;
  float within;
  // At the very end the floor below would give one loop too many at progress 0; this stays in the
  // last loop at its full length. A yoyo of two loops therefore ends at 0.
  if (loops > 0 && local >= _duration * static_cast<float>(loops)) {
    loop = loops - 1;
    within = _duration;
  } else {
    loop = static_cast<int>(std::floor(local / _duration));
    within = local - static_cast<float>(loop) * _duration;
  }
  float p = Clamp01(within / _duration);
  if (_loopType == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
  Apply(p);
}

// --- Sequence

Sequence::Item& Sequence::Add(float at, TweenPtr tween) {
  Item item;
  item.at = std::max(0.f, at);
  item.tween = std::move(tween);
  if (item.tween) {
    // If the child was already started by itself, the engine drops it at its next Advance because
    // of this flag.
    item.tween->_nested = true;
    _duration = std::max(_duration, item.at + NestedTotal(*item.tween));
  } else {
    _duration = std::max(_duration, item.at);
  }
  _lastAt = item.at;
  _items.push_back(std::move(item));
  return _items.back();
}

Sequence& Sequence::Append(TweenPtr tween) {
  // _duration is the end of the longest item so far: after an item of 0.5 joined by one of 0.8,
  // the next one starts at 0.8.
  if (tween) Add(_duration, std::move(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // A Join after an interval starts together with the interval: after an item of 0.5 and an
  // interval of 0.3 it starts at 0.5, while an Append starts at 0.8.
  _lastAt = _duration;
  _duration += std::max(0.f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  return InsertCallback(_duration, std::move(fn));
}

Sequence& Sequence::Join(TweenPtr tween) {
  if (tween) Add(_lastAt, std::move(tween));
  return *this;
}

Sequence& Sequence::Insert(float at, TweenPtr tween) {
  if (tween) Add(at, std::move(tween));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  // An item without a tween is a callback; Walk tells the two apart by that.
  Item& item = Add(at, nullptr);
  item.call = std::move(fn);
  return *this;
}

void Sequence::KillLinked(const Node* node) {
  if (_link && _link == node) {
    Kill(false);
    return;
  }
  // Only the children linked to the node die. The sequence keeps its length and plays on, and
  // ShowAt and Walk skip them.
  for (auto& item : _items) {
    if (item.tween) item.tween->KillLinked(node);
  }
}

void Sequence::Release() {
  Tween::Release();
  for (auto& item : _items) {
    if (item.tween) item.tween->Release();
  }
  _items.clear();
}

// Brings the children to timeline position s. An item at 0.5 that lasts 0.4 is moved to 0.2 for s
// = 0.7 and to 0.4 for any s from 0.9 on.
void Sequence::ShowAt(float s) {
  for (size_t i = 0; i < _items.size() && !_dead; ++i) {
    Item& item = _items[i];
    if (!item.tween || !item.tween->IsActive()) continue;
    float inner = s - item.at;
    float c;
    if (inner < 0) {
      if (item.shown <= 0) continue;  // not reached yet
      c = 0;                          // passed back over its start
    } else {
      c = std::min(inner, NestedTotal(*item.tween));
    }
    // A finished item is left alone, so it does not overwrite a later item that moves the same
    // value.
    if (c == item.shown) continue;
    TweenPtr keep = item.tween;  // the step may drop the sequence's items
    keep->Goto(item.shown < 0 ? 0 : item.shown, c);
    // Indexed anew, because callbacks during Goto may have changed the list and left `item`
    // dangling.
    if (i < _items.size()) _items[i].shown = c;
  }
}

// Puts the children back to their start without firing callbacks. It goes in reverse order so
// that, where several items move the same value, the earliest one writes last and its start value
// stands.
void Sequence::Rewind() {
  for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
    it->completeFired = false;
    if (!it->tween || it->shown <= 0) continue;
    if (auto* inner = dynamic_cast<Sequence*>(it->tween.get())) {
      inner->Rewind();
      // Makes the inner sequence's next Goto count as its first, so callbacks at its position 0
      // fire again.
      inner->_started = false;
    } else {
      it->tween->Goto(it->shown, 0);
    }
    it->shown = 0;
  }
}

// Moves from a to b, stopping at each start or end of an item in between, so that callbacks see
// the values of their exact moment even when a long frame jumps over several. The mark at a is
// left out and the one at b included: walks 0.1 to 0.2 and 0.2 to 0.3 fire a callback at 0.2 once.
// includeStart is for walks that begin a pass, where a mark at 0 would otherwise be missed.
void Sequence::Walk(float a, float b, bool includeStart) {
  const bool forward = b >= a;
  std::vector<float> marks;
  auto consider = [&](float e) {
    bool inside = forward ? ((includeStart ? e >= a : e > a) && e <= b) : (e < a && e >= b);
    if (inside) marks.push_back(e);
  };
  for (const auto& item : _items) {
    consider(item.at);
    if (item.tween) consider(item.at + NestedTotal(*item.tween));
  }
  if (forward) {
    std::sort(marks.begin(), marks.end());
  } else {
    std::sort(marks.begin(), marks.end(), std::greater<float>());
  }
  marks.erase(std::unique(marks.begin(), marks.end()), marks.end());

  for (float e : marks) {
    ShowAt(e);
    // Callbacks and inner completions at this moment, in the order they were added. The
    // list is walked by index: a callback may kill the sequence.
    for (size_t i = 0; i < _items.size() && !_dead; ++i) {
      Item& item = _items[i];
      if (!item.tween) {
        // Plain callbacks fire in both directions. Exact comparison works because the mark was
        // taken from this same value.
        if (item.at == e && item.call) {
          auto fn = item.call;
          fn();
        }
      } else if (forward && !item.completeFired && item.at + NestedTotal(*item.tween) == e) {
        item.completeFired = true;
        TweenPtr keep = item.tween;
        if (keep->IsActive()) {
          keep->_completed = true;
          keep->FireComplete();
        }
      }
    }
    if (_dead) return;
  }
  ShowAt(b);
}

void Sequence::Goto(float prev, float time) {
  if (time < _delay && !_started) return;
  const bool first = !_started;
  if (first) {
    _started = true;
    _begun = true;
  }
  const float d = _duration;
  const int loops = EffectiveLoops(_loops, _nested);
  // All items sit at moment 0, so the whole sequence plays on the first call, once per loop, or
  // once if endless. Later calls have nothing left to do.
  if (d <= 0) {
    if (first) {
      for (int i = 0; i < std::max(1, loops) && !_dead; ++i) {
        if (i > 0) Rewind();
        Walk(0, 0, true);
      }
    }
    return;
  }
  const float totalLocal = loops > 0 ? d * static_cast<float>(loops) : 0;
  auto locate = [&](float t, int& loop, float& within) {
    float local = std::max(0.f, t - _delay);
    if (loops > 0 && local >= totalLocal) {
      loop = loops - 1;
      within = d;
    } else {
      loop = static_cast<int>(std::floor(local / d));
      within = local - static_cast<float>(loop) * d;
    }
  };
  // Odd yoyo loops run the timeline backwards: 0.3 into such a loop of length 1 is position 0.7.
  auto position = [&](int loop, float within) {
    bool backward = _loopType == LoopType::Yoyo && loop % 2 == 1;
    return backward ? d - within : within;
  };
  int pl = 0, cl = 0;
  float pw = 0, cw = 0;
  if (!first) locate(prev, pl, pw);
  locate(time, cl, cw);
  if (cl < pl || (cl == pl && cw < pw)) {
    // Going back in time (a yoyo of an outer sequence): move straight there.
    Walk(position(pl, pw), position(cl, cw), false);
    return;
  }
  // Plays each loop touched since the last call. With length 1 and restarting loops, going from
  // 0.9 to 2.3 walks 0.9 to 1, then 0 to 1, then 0 to 0.3, with a Rewind before the last two.
  for (int loop = pl; loop <= cl && !_dead; ++loop) {
    float from = 0;
    bool includeStart = false;
    if (loop == pl) {
      from = pw;
      includeStart = first;
    } else if (_loopType == LoopType::Restart) {
      Rewind();
      includeStart = true;
    } else {
      // Here the next pass starts where the last one ended, so nothing is rewound. includeStart
      // stays false, as callbacks at the turning point have just fired.
      for (auto& item : _items) item.completeFired = false;
    }
    float to = loop == cl ? cw : d;
    Walk(position(loop, from), position(loop, to), includeStart);
  }
  _lastLoop = cl;
}

// --- ShakeTween

ShakeTween::ShakeTween(Node* node, float duration, Vec3 strength, int vibrato, float randomness,
                       bool snapping, bool fadeOut)
    : Tween(duration),
      _node(node),
      _strength(strength),
      _vibrato(std::max(1, vibrato)),
      _randomness(std::clamp(randomness, 0.f, 180.f)),
      _snapping(snapping),
      _fadeOut(fadeOut) {
  _ease = Ease::Linear;
  SetLink(node);
}

void ShakeTween::Begin() {
  // Begin runs after the delay, so this is the resting position at the moment the shake starts.
  _origin = _node ? _node->localPosition : Vec3{};
  static uint32_t seedCounter = 0;
  // The counter gives each shake its own pattern, repeatable for the same order of starts.
  std::minstd_rand rng(0x5eed + ++seedCounter);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  // Vibrato counts moves per second: 10 over 0.5 seconds gives 5 moves, that is four offsets and
  // the return. With fadeOut the four are scaled by 1, 0.75, 0.5 and 0.25.
  int moves = std::max(2, static_cast<int>(std::lround(_vibrato * _duration)));
  float angle = unit(rng) * 360.f;
  _points.clear();
  for (int i = 0; i < moves - 1; ++i) {
    float decay = _fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(moves - 1) : 1.f;
    float rad = angle * kPi / 180.f;
    _points.push_back(
        Vec3(std::cos(rad) * _strength.x * decay, std::sin(rad) * _strength.y * decay, 0));
    // Roughly the opposite way each time, turned by up to `randomness` degrees.
    angle += 180.f + (unit(rng) * 2.f - 1.f) * _randomness;
  }
  // The last move leads back to the origin, so a shake that runs out leaves no offset.
  _points.push_back(Vec3{});
}

void ShakeTween::Apply(float progress) {
  if (!_node || _points.empty()) return;
  // Each point gets an equal share of the time. With 5 points, progress 0.5 gives 2.5: halfway
  // from the second point to the third.
  float seg = progress * static_cast<float>(_points.size());
  size_t idx = std::min(_points.size() - 1, static_cast<size_t>(std::max(0.f, seg)));
  float f = progress >= 1 ? 1.f : seg - static_cast<float>(idx);
  Vec3 from = idx == 0 ? Vec3{} : _points[idx - 1];
  Vec3 off = TweenLerp(from, _points[idx], f);
  if (_snapping) off = Vec3(std::round(off.x), std::round(off.y), std::round(off.z));
  // Written from the stored origin, so other changes to the position during the shake are
  // overwritten.
  _node->localPosition = _origin + off;
}

void ShakeTween::OnKilled() {
  // Before Begin, _origin has not been read, and a shake killed during its delay must leave the
  // node where it is.
  if (_begun && _node) _node->localPosition = _origin;
}

// --- TweenEngine

TweenEngine::~TweenEngine() {
  for (auto& t : _tweens) {
    // Marked directly and not through Kill, so OnKilled does not reach for nodes here.
    if (t->IsActive()) t->_dead = true;
    t->Release();
  }
}

TweenEngine* TweenEngine::Current() {
  SceneTree* tree = SceneTree::Current();
  return tree ? &tree->Tweens() : nullptr;
}

void TweenEngine::Add(TweenPtr tween) {
  if (!tween || tween->_nested) return;
  // Starting a tween twice must not step it twice per frame.
  if (std::find(_tweens.begin(), _tweens.end(), tween) != _tweens.end()) return;
  // The innermost capture list, if there is one and it is not null, receives the tween as well.
  if (!_captures.empty() && _captures.back()) _captures.back()->push_back(tween);
  _tweens.push_back(std::move(tween));
}

void TweenEngine::Advance(float dt) {
  ++_iterating;
  // Tweens added by callbacks during this phase start moving next frame.
  const size_t count = _tweens.size();
  for (size_t i = 0; i < count && i < _tweens.size(); ++i) {
    TweenPtr t = _tweens[i];  // a callback may clear the list
    if (t->_dead || t->_nested) continue;
    t->Step(dt);
  }
  --_iterating;
  // Entries are removed only when no Advance is on the stack, which keeps the indexes above valid.
  // Until then, killed tweens stay in the list and are skipped.
  if (_iterating == 0) {
    std::erase_if(_tweens, [](const TweenPtr& t) {
      if (t->_nested) return true;  // its sequence steps it
      if (!t->_dead) return false;
      t->Release();
      return true;
    });
  }
}

void TweenEngine::KillFor(const Node* node, bool complete) {
  if (!node) return;
  // The size is read anew each time, so tweens that a completion callback adds for the same node
  // are ended in this pass too.
  for (size_t i = 0; i < _tweens.size(); ++i) {
    TweenPtr t = _tweens[i];
    // Only a tween that is itself linked to the node is completed; children of other sequences are
    // just killed.
    if (complete && t->_link == node) {
      t->Kill(true);
    } else {
      t->KillLinked(node);
    }
  }
}

void TweenEngine::KillAll() {
  for (size_t i = 0; i < _tweens.size(); ++i) {
    TweenPtr t = _tweens[i];
    t->Kill(false);
  }
  // During Advance a tween may be in the middle of its step; Advance then releases the dead ones
  // itself.
  if (_iterating == 0) {
    for (auto& t : _tweens) t->Release();
    _tweens.clear();
  }
}

size_t TweenEngine::ActiveCount() const {
  return static_cast<size_t>(std::count_if(
      _tweens.begin(), _tweens.end(), [](const TweenPtr& t) { return !t->_nested && !t->_dead; }));
}

// --- helpers

namespace tween {

void Start(const TweenPtr& t) {
  if (TweenEngine* e = TweenEngine::Current()) {
    e->Add(t);
  } else {
    Log("tween not started: there is no scene tree");
  }
}

std::shared_ptr<ValueTween<float>> FadeTo(Node* link, std::function<Color()> get,
                                          std::function<void(Color)> set, float alpha,
                                          float duration) {
  return To<float>(
      link, [get] { return get ? get().a : 0.f; },
      [get, set](float a) {
        // Reads the color afresh each time, so changes made to the other channels during the fade
        // are kept.
        if (get && set) set(get().WithAlpha(a));
      },
      alpha, duration);
}

std::shared_ptr<ValueTween<Vec3>> MoveTo(Node* node, Vec3 target, float duration) {
  return To(node, &Node::localPosition, target, duration);
}

std::shared_ptr<ValueTween<float>> MoveXTo(Node* node, float x, float duration) {
  return To<float>(
      node, [node] { return node->localPosition.x; },
      [node](float v) { node->localPosition.x = v; }, x, duration);
}

std::shared_ptr<ValueTween<float>> MoveYTo(Node* node, float y, float duration) {
  return To<float>(
      node, [node] { return node->localPosition.y; },
      [node](float v) { node->localPosition.y = v; }, y, duration);
}

std::shared_ptr<ValueTween<Vec3>> ScaleTo(Node* node, Vec3 target, float duration) {
  return To(node, &Node::localScale, target, duration);
}

std::shared_ptr<ValueTween<Vec3>> ScaleTo(Node* node, float uniform, float duration) {
  return ScaleTo(node, Vec3(uniform, uniform, uniform), duration);
}

std::shared_ptr<ValueTween<float>> RotateTo(Node* node, float degrees, float duration) {
  return To(node, &Node::localRotation, degrees, duration);
}

TweenPtr DelayedCall(Node* link, float seconds, std::function<void()> fn) {
  auto seq = std::make_shared<Sequence>();
  seq->SetLink(link);
  // The callback sits at the end of the interval. With 0 seconds the sequence has no length and
  // makes the call on its first step.
  seq->AppendInterval(seconds).AppendCallback(std::move(fn));
  return Started(seq);
}

SequencePtr NewSequence(Node* link) {
  auto seq = std::make_shared<Sequence>();
  seq->SetLink(link);
  // Already started when returned: the caller must fill it before the next Advance, as an empty
  // sequence has length 0 and ends on its first step.
  return Started(seq);
}

TweenPtr ShakePosition(Node* node, float duration, Vec3 strength, int vibrato, float randomness,
                       bool snapping, bool fadeOut) {
  return Started(std::make_shared<ShakeTween>(node, duration, strength, vibrato, randomness,
                                              snapping, fadeOut));
}

TweenPtr ShakePosition(Node* node, float duration, float strength, int vibrato, float randomness,
                       bool snapping, bool fadeOut) {
  return ShakePosition(node, duration, Vec3(strength, strength, strength), vibrato, randomness,
                       snapping, fadeOut);
}

void KillTweensOf(Node* node, bool complete) {
  if (TweenEngine* e = TweenEngine::Current()) e->KillFor(node, complete);
}

}  // namespace tween
}  // namespace zk
