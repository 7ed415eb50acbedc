// Scroll views: drag routing between nested views, the scroll bar, and the stacked list.
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/shape.h"
#include "platform/host/host.h"
#include "platform/input/gestures.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"

namespace zk {

namespace {

constexpr float kBarWidth = 10;
constexpr float kBarInset = 16;  // from the right edge to the bar's centre
constexpr float kBarGrip = 44;   // half-width of the band on which a drag moves the bar
constexpr float kMinThumb = 80;
constexpr float kBarRestAlpha = 0.22f;
constexpr float kBarMovingAlpha = 0.6f;

// The enabled views, which DragTarget and HandleWheel search to decide who takes a gesture.
// OnEnable adds a view; OnDisable and the destructor both take it out, so no pointer outlives its
// view.
std::vector<ScrollView*>& LiveViews() {
  static std::vector<ScrollView*> views;
  return views;
}

int Depth(const Node* n) {
  int d = 0;
  for (; n; n = n->Parent()) ++d;
  return d;
}

// A node counts as under itself, so a press on the view's own node passes the test in DragTarget.
bool IsUnder(const Node* node, const Node* ancestor) {
  for (const Node* n = node; n; n = n->Parent()) {
    if (n == ancestor) return true;
  }
  return false;
}

bool Live(const Node* n) {
  return n->ActiveInHierarchy() && !n->IsDestroyed();
}

Viewport CurrentViewport() {
  Host* host = Host::Current();
  return host ? host->GetViewport() : Viewport{};
}

}  // namespace

ScrollView::ScrollView(std::string name, Vec2 size, Axis axis)
    : RectMask(std::move(name), size), axis(axis) {
  content = AddChild<Node>("Content");
  scrollBar = AddChild<Shape>("ScrollBar", ShapeDesc::RoundedRect({kBarWidth, 100}, kBarWidth / 2),
                              Color(1, 1, 1, 0));
  scrollBar->SetActive(false);
}

ScrollView::~ScrollView() {
  std::erase(LiveViews(), this);
}

void ScrollView::OnEnable() {
  if (std::find(LiveViews().begin(), LiveViews().end(), this) == LiveViews().end())
    LiveViews().push_back(this);
  Host* host = Host::Current();
  GestureRecognizer* gestures = host ? &host->Gestures() : GestureRecognizer::Current();
  if (!gestures) return;
  _startSub = gestures->OnDragStart.SubscribeScoped(
      [this](Vec2 start, Vec2 current) { HandleDragStart(start, current); });
  _moveSub = gestures->OnDragMove.SubscribeScoped([this](Vec2 p) { HandleDragMove(p); });
  _releaseSub = gestures->OnRelease.SubscribeScoped([this](Vec2 p) { HandleRelease(p); });
  _wheelSub =
      gestures->OnWheel.SubscribeScoped([this](Vec2 p, Vec2 notches) { HandleWheel(p, notches); });
  // Places the content at the current offset, and lets a list cull its items, without waiting for
  // the next Update.
  ApplyOffset();
  AfterScroll();
}

void ScrollView::OnDisable() {
  _startSub.Reset();
  _moveSub.Reset();
  _releaseSub.Reset();
  _wheelSub.Reset();
  std::erase(LiveViews(), this);
  if (_motion.IsDragging()) _motion.EndDrag();
  _thumbDrag = false;
}

bool ScrollView::Contains(Vec2 windowPos) const {
  Rect r = CanvasRectToScreen(*this, {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y},
                              CurrentViewport());
  return r.Contains(windowPos);
}

// Every enabled view asks this about the same drag and compares the answer with itself, so one
// view at most begins it. The result is null when the event system is off or no view qualifies.
ScrollView* ScrollView::DragTarget(Vec2 start, Vec2 current) {
  EventSystem* es = EventSystem::Current();
  if (es && !es->IsEnabled()) return nullptr;
  PressTarget* top = es ? es->ButtonAt(start) : nullptr;
  Vec2 d = current - start;
  const bool vertical = std::fabs(d.y) >= std::fabs(d.x);
  ScrollView* best = nullptr;
  bool bestMatches = false;
  int bestDepth = -1;
  for (ScrollView* v : LiveViews()) {
    if (!v->scrollEnabled || !Live(v) || !v->Contains(start)) continue;
    if (top && !IsUnder(top, v)) continue;  // pressed on something lying over the view
    bool matches = (v->axis == Axis::Vertical) == vertical;
    int depth = Depth(v);
    // A matching axis beats depth, and depth only breaks ties. With a vertical list inside a
    // horizontal pager, a drag of (30, 10) goes to the pager though the list is deeper, and (10,
    // 30) goes to the list. If no axis matches, the deepest view still takes the drag.
    if (!best || (matches && !bestMatches) || (matches == bestMatches && depth > bestDepth)) {
      best = v;
      bestMatches = matches;
      bestDepth = depth;
    }
  }
  return best;
}

float ScrollView::AlongAxis(Vec2 windowDelta) const {
  Affine2 toWindow = CanvasLocalToScreen(*this, CurrentViewport());
  // ApplyVector rather than Apply: a movement needs the scale and rotation undone but not the
  // view's position.
  Vec2 local = toWindow.Inverse().ApplyVector(windowDelta);
  // Vertical: the content follows the finger up as the offset grows. Horizontal: the
  // offset grows as the finger pushes the content to the left.
  return axis == Axis::Vertical ? local.y : -local.x;
}

bool ScrollView::OnScrollBar(Vec2 windowPos) const {
  if (axis != Axis::Vertical || !showScrollBar || MaxOffset() <= 0) return false;
  Affine2 toWindow = CanvasLocalToScreen(*this, CurrentViewport());
  Vec2 local = toWindow.Inverse().Apply(windowPos);
  // Only x is tested, as DragTarget has already checked that the start lies inside the view. For a
  // width of 1080 the bar's centre is at x = 524 and the band begins at 480.
  return std::fabs(local.x - (size.x * 0.5f - kBarInset)) <= kBarGrip;
}

void ScrollView::HandleDragStart(Vec2 start, Vec2 current) {
  if (!Live(this) || DragTarget(start, current) != this) return;
  _thumbDrag = OnScrollBar(start);
  _motion.BeginDrag();
  OnDragBegan();
  // Starting from the press point and then moving to `current` keeps the distance covered before
  // the drag was recognised. BeginDrag has to come first, since HandleDragMove ignores a motion
  // that is not dragging.
  _lastPointer = start;
  HandleDragMove(current);
}

void ScrollView::HandleDragMove(Vec2 position) {
  if (!_motion.IsDragging()) return;
  float along = AlongAxis(position - _lastPointer);
  _lastPointer = position;
  if (_thumbDrag) {
    // The bar moves with the finger: the content the other way, scaled to the track.
    float track = std::max(1.f, ViewLength() - ThumbLength());
    // With a view of 1000, content of 4000 and a largest offset of 3000, the thumb is 250 and the
    // track 750, so 75 units of finger move the content 300. The floor of 1 on the track avoids
    // dividing by zero when the thumb fills the view.
    _motion.DragBy(-along * MaxOffset() / track);
  } else {
    _motion.DragBy(along);
  }
}

void ScrollView::HandleRelease(Vec2 position) {
  if (!_motion.IsDragging()) return;
  // The last stretch must be applied before EndDrag, after which DragBy does nothing.
  HandleDragMove(position);
  _motion.EndDrag();
  // A drag of the bar ends where it is let go, with no fling.
  if (_thumbDrag) _motion.Stop();
  _thumbDrag = false;
  // Called last, so an override reads the release velocity and may start its own move, as
  // PagedView does.
  OnDragEnded();
}

void ScrollView::HandleWheel(Vec2 position, Vec2 notches) {
  if (!scrollEnabled || !Live(this) || !Contains(position)) return;
  EventSystem* es = EventSystem::Current();
  if (es && !es->IsEnabled()) return;
  if (_motion.IsDragging()) return;
  // Only the deepest view under the pointer takes the wheel.
  for (ScrollView* v : LiveViews()) {
    if (v != this && v->scrollEnabled && Live(v) && v->Contains(position) && IsUnder(v, this))
      return;
  }
  OnWheel(notches);
}

void ScrollView::OnWheel(Vec2 notches) {
  float turn = axis == Axis::Vertical ? notches.y : (notches.x != 0 ? -notches.x : notches.y);
  if (turn == 0) return;
  // Counting from the pending target lets quick notches add up: a second one during the easing
  // goes two steps from the start, not one step from wherever the content has got to.
  float from = _motion.HasTarget() ? _motion.Target() : Offset();
  _motion.MoveTo(from - turn * kWheelStep);
}

void ScrollView::ScrollTo(float offset, bool animated) {
  // Both moves below clamp to the stored range, so it is refreshed first; otherwise content added
  // since the last Update could not be reached.
  _motion.SetRange(MaxOffset(), ViewLength());
  if (animated) {
    _motion.MoveTo(offset);
  } else {
    _motion.SetOffset(offset);
    ApplyOffset();
    AfterScroll();
  }
}

void ScrollView::ApplyOffset() {
  if (axis == Axis::Vertical) {
    // At offset 0 the content's origin lies on the view's top edge, and items hang below it at
    // negative y. The horizontal case starts from the left edge.
    content->localPosition = {0, size.y * 0.5f + Offset(), 0};
  } else {
    content->localPosition = {-size.x * 0.5f - Offset(), 0, 0};
  }
}

float ScrollView::ThumbLength() const {
  float view = ViewLength();
  float len = contentLength > 0 ? view * view / contentLength : view;
  // In a view of 1000, content of 4000 gives a thumb of 250, and content of 20000 gives 50, raised
  // to 80. The inner min keeps the lower bound from exceeding the upper one in a view shorter than
  // kMinThumb, which std::clamp requires.
  return std::clamp(len, std::min(kMinThumb, view), view);
}

void ScrollView::UpdateScrollBar(float dt) {
  const bool show = showScrollBar && axis == Axis::Vertical && MaxOffset() > 0;
  if (scrollBar->ActiveSelf() != show) scrollBar->SetActive(show);
  if (!show) return;
  float target = IsScrolling() || _thumbDrag ? 1.f : 0.f;
  _barGlow += (target - _barGlow) * std::min(1.f, dt * 8);
  float thumb = ThumbLength();
  float track = ViewLength() - thumb;
  // MaxOffset() is above zero here because of the return above. The clamp holds the thumb on its
  // track while the content is stretched past an end.
  float share = std::clamp(Offset() / MaxOffset(), 0.f, 1.f);
  scrollBar->SetSize({kBarWidth, thumb});
  scrollBar->localPosition = {size.x * 0.5f - kBarInset,
                              size.y * 0.5f - thumb * 0.5f - share * track, 0};
  scrollBar->color = Color(1, 1, 1, Lerp(kBarRestAlpha, kBarMovingAlpha, _barGlow));
}

void ScrollView::Update(float dt) {
  // The range comes before the step so the motion works with the current content length; placing,
  // culling and the bar then use the new offset.
  _motion.SetRange(MaxOffset(), ViewLength());
  _motion.Step(dt);
  ApplyOffset();
  AfterScroll();
  UpdateScrollBar(dt);
  if (Offset() != _lastOffset) {
    // A last offset of -1e9f means none has been recorded yet, so that pass stores the offset
    // without raising OnScrolled.
    bool first = _lastOffset == -1e9f;
    _lastOffset = Offset();
    if (!first) OnScrolled.Raise(_lastOffset);
  }
}

// --- ScrollList

void ScrollList::PlaceItem(Node* node, float height) {
  // With a top padding of 20, spacing of 10 and two items 100 high, the tops are 20 and 130 and
  // the centres lie at y = -70 and -180.
  float top = _items.empty() ? paddingTop : _items.back().top + _items.back().height + spacing;
  node->localPosition = {0, -(top + height * 0.5f), 0};
  _items.push_back({node, top, height});
  contentLength = top + height + paddingBottom;
  // Culls the new item at once if it falls outside the view.
  if (Live(this)) AfterScroll();
}

void ScrollList::Clear() {
  for (const ItemInfo& item : _items) item.node->Destroy();
  _items.clear();
  contentLength = paddingTop + paddingBottom;
}

void ScrollList::AfterScroll() {
  const float from = Offset() - cullMargin;
  const float to = Offset() + size.y + cullMargin;
  for (const ItemInfo& item : _items) {
    // Any overlap with the widened window keeps an item active. At offset 500, with a height of
    // 1000 and a margin of 100, the window is 400 to 1600, so an item ending at 390 is switched
    // off.
    bool visible = item.top + item.height >= from && item.top <= to;
    if (item.node->ActiveSelf() != visible) item.node->SetActive(visible);
  }
}

}  // namespace zk
