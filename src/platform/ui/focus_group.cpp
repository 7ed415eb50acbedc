// FocusGroup: which buttons keys can reach, spatial moves, presses, page turns and the frame.
#include "platform/ui/focus_group.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/canvas.h"
#include "platform/draw/shape.h"
#include "platform/input/key_takers.h"
#include "platform/input/keys.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus_frame.h"
#include "platform/ui/paged_view.h"
#include "platform/ui/scroll_view.h"

namespace zk {
namespace {

// Room kept between a focused list cell and the list's edge (reference pixels).
constexpr float kScrollPad = 28;

bool IsFocusKey(int32_t key) {
  switch (key) {
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
    case Key::Tab:
    case Key::ShiftTab:
    case Key::Return:
    case Key::Space:
    case Key::PageUp:
    case Key::PageDown:
    case Key::Home:
    case Key::End:
      return true;
    default:
      return false;
  }
}

bool IsDescendant(const Node* node, const Node* ancestor) {
  for (const Node* n = node; n; n = n->Parent()) {
    if (n == ancestor) return true;
  }
  return false;
}

// A node that a list hides while it is out of sight (a direct item of a view's content).
bool IsListItem(const Node* node) {
  const Node* content = node->Parent();
  const auto* view = content ? dynamic_cast<const ScrollView*>(content->Parent()) : nullptr;
  return view && view->content == content && view->ActiveInHierarchy();
}

bool HasOwnGroup(const Node* node) {
  for (const auto& child : node->Children()) {
    if (dynamic_cast<const FocusGroup*>(child.get()) && child->ActiveSelf()) return true;
  }
  return false;
}

ScrollView* ViewOf(const Node* node) {
  for (Node* n = node->Parent(); n; n = n->Parent()) {
    if (auto* v = dynamic_cast<ScrollView*>(n)) return v;
  }
  return nullptr;
}

Rect ViewRect(const ScrollView& v, const Viewport& vp) {
  return CanvasRectToScreen(v, {-v.size.x * 0.5f, -v.size.y * 0.5f, v.size.x, v.size.y}, vp);
}

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Vec2 ClampInto(Vec2 p, Rect r) {
  float m = std::min(2.f, std::min(r.w, r.h) * 0.5f);
  return {std::clamp(p.x, r.x + m, r.x + r.w - m), std::clamp(p.y, r.y + m, r.y + r.h - m)};
}

// Whether a tap could reach the button now; one in a list counts while the list can be
// reached, wherever it has scrolled to.
bool Reachable(Button& b, Vec2 center, const EventSystem& es) {
  const Viewport& vp = es.GetViewport();
  ScrollView* view = ViewOf(&b);
  if (!view) return es.ButtonAt(center) == &b;
  Rect window{0, 0, static_cast<float>(vp.windowWidth), static_cast<float>(vp.windowHeight)};
  Rect area = Intersect(ViewRect(*view, vp), window);
  ScrollView* outer = view;
  for (ScrollView* v = ViewOf(view); v; v = ViewOf(v)) outer = v;
  Rect outerArea = Intersect(ViewRect(*outer, vp), window);
  Rect both = Intersect(area, outerArea);
  Vec2 probe = both.w > 0 && both.h > 0 ? ClampInto(center, both) : outerArea.Center();
  PressTarget* hit = es.ButtonAt(probe);
  return !hit || hit == &b || IsDescendant(hit, outer);
}

// Whether the button's centre shows: inside the window and every clip above it.
bool Shows(const Button& b, Vec2 center, const Viewport& vp) {
  if (!b.ActiveInHierarchy()) return false;
  if (center.x < 0 || center.y < 0 || center.x > vp.windowWidth || center.y > vp.windowHeight)
    return false;
  for (const Node* n = b.Parent(); n; n = n->Parent()) {
    const auto* mask = dynamic_cast<const RectMask*>(n);
    if (!mask) continue;
    Rect r = CanvasRectToScreen(
        *mask, {-mask->size.x * 0.5f, -mask->size.y * 0.5f, mask->size.x, mask->size.y}, vp);
    if (!r.Contains(center)) return false;
  }
  return true;
}

Rect ButtonRect(const Button& b, const Viewport& vp) {
  Vec2 s = b.shape == Button::Shape::Circle ? Vec2{b.radius * 2, b.radius * 2} : b.size;
  return CanvasRectToScreen(b, {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y}, vp);
}

// Where the frame draws: in the button's outermost fading group (an alert's panel, the menu's
// sliding content), so that it fades and moves with it, else in the canvas the button draws in.
Node* FrameHost(Node* node) {
  Node* root = nullptr;
  Node* group = nullptr;
  for (Node* n = node->Parent(); n; n = n->Parent()) {
    if (n->space == Space::World) break;
    if (n->space == Space::Canvas) root = n;
    if (dynamic_cast<CanvasGroup*>(n)) group = n;
  }
  if (group && root && IsDescendant(group, root)) return group;
  return root;
}

// The corner radius of the button's own face (a rounded rectangle of its size among its
// children), so the frame follows its shape; -1 when it has none.
float ArtCorner(const Button& b) {
  for (const auto& child : b.Children()) {
    const auto* shape = dynamic_cast<const Shape*>(child.get());
    if (!shape || shape->desc.kind != ShapeKind::Rect) continue;
    Vec2 s = shape->desc.size;
    if (std::fabs(s.x - b.size.x) <= b.size.x * 0.1f &&
        std::fabs(s.y - b.size.y) <= b.size.y * 0.1f)
      return shape->desc.cornerRadius;
  }
  return -1;
}

Vec2 DirectionOf(int32_t key) {
  switch (key) {
    case Key::Up:
      return {0, -1};
    case Key::Down:
      return {0, 1};
    case Key::Left:
      return {-1, 0};
    default:
      return {1, 0};
  }
}

}  // namespace

FocusGroup::FocusGroup(std::string name) : Node(std::move(name)) {}

FocusGroup::~FocusGroup() = default;

void FocusGroup::SetPreferred(Button* button) {
  _preferred = button;
}

void FocusGroup::SetColor(Color color) {
  _color = color;
  if (FocusFrame* f = _frame.Get()) f->SetColor(color);
}

Button* FocusGroup::Focused() const {
  return _focused.Get();
}

const FocusFrame* FocusGroup::VisibleFrame() const {
  const FocusFrame* f = _frame.Get();
  return f && f->ActiveInHierarchy() ? f : nullptr;
}

void FocusGroup::OnEnable() {
  _sinceEnable = 0;
  _withinSince = 0;
  _taker = KeyTakers::Add([this](int32_t key) { return HandleKey(key); });
}

void FocusGroup::OnDisable() {
  _taker.Reset();
  if (Button* b = _pressing.Get()) b->Unpress();
  _pressing.Reset();
  if (FocusFrame* f = _frame.Get()) f->SetActive(false);
}

void FocusGroup::OnDestroy() {
  if (FocusFrame* f = _frame.Get(); f && !f->IsDestroyed()) f->Destroy();
}

std::vector<FocusGroup::Member> FocusGroup::Collect() const {
  std::vector<Member> found;
  const Node* scope = Parent();
  const EventSystem* es = EventSystem::Current();
  if (!scope || !es) return found;
  const Viewport& vp = es->GetViewport();
  auto walk = [&](auto& self, const Node& node) -> void {
    for (const auto& up : node.Children()) {
      Node* child = up.get();
      if (child == this || child->IsDestroyed()) continue;
      if (!child->ActiveSelf() && !IsListItem(child)) continue;
      if (HasOwnGroup(child)) continue;  // a panel with keys of its own
      if (auto* b = dynamic_cast<Button*>(child);
          b && b->interactable && b->focusable && b->OnClick.HasListeners()) {
        Rect r = ButtonRect(*b, vp);
        Vec2 center = r.Center();
        if (Reachable(*b, center, *es)) found.push_back({b, center, {r.w * 0.5f, r.h * 0.5f}});
      }
      self(self, *child);
    }
  };
  walk(walk, *scope);
  // Reading order: rows from the top, each from the left; a row holds what lies level with
  // its first button.
  std::stable_sort(found.begin(), found.end(),
                   [](const Member& a, const Member& b) { return a.center.y < b.center.y; });
  std::vector<Member> ordered;
  for (size_t i = 0; i < found.size();) {
    size_t j = i + 1;
    float tolerance = std::max(4.f, found[i].half.y * 0.5f);
    while (j < found.size() && found[j].center.y - found[i].center.y <= tolerance) ++j;
    std::stable_sort(found.begin() + static_cast<long>(i), found.begin() + static_cast<long>(j),
                     [](const Member& a, const Member& b) { return a.center.x < b.center.x; });
    ordered.insert(ordered.end(), found.begin() + static_cast<long>(i),
                   found.begin() + static_cast<long>(j));
    i = j;
  }
  return ordered;
}

std::vector<Button*> FocusGroup::Members() const {
  std::vector<Button*> out;
  for (const Member& m : Collect()) out.push_back(m.button);
  return out;
}

Button* FocusGroup::DefaultFocus(const std::vector<Member>& members) const {
  if (members.empty()) return nullptr;
  for (const Member& m : members) {
    if (_preferred.Is(m.button)) return m.button;
  }
  // Else the first cell that shows in a list (the world's levels), else the first button.
  const EventSystem* es = EventSystem::Current();
  for (const Member& m : members) {
    if (es && ViewOf(m.button) && Shows(*m.button, m.center, es->GetViewport())) return m.button;
  }
  return members.front().button;
}

void FocusGroup::Focus(Button* button) {
  for (const Member& m : Collect()) {
    if (m.button == button) {
      SetFocus(button);
      return;
    }
  }
}

void FocusGroup::SetFocus(Button* button) {
  if (!_focused.Is(button)) {
    _focused = button;
    if (FocusFrame* f = _frame.Get()) f->RestartPulse();
  }
  ScrollIntoView(button);
}

Button* FocusGroup::Neighbour(const std::vector<Member>& members, const Member& from,
                              Vec2 dir) const {
  // The buttons wholly beyond the focused one that way (a little overlap allowed); of them
  // the nearest row (or column), and in it the one most in line.
  struct Ahead {
    const Member* m;
    float along, cross, gap, halfAlong;
  };
  std::vector<Ahead> ahead;
  const Member* wrap = nullptr;
  float wrapScore = 0;
  const bool horizontal = dir.x != 0;
  const float fromAlong = horizontal ? from.half.x : from.half.y;
  const float fromCross = horizontal ? from.half.y : from.half.x;
  for (const Member& m : members) {
    if (m.button == from.button) continue;
    Vec2 v = m.center - from.center;
    float along = v.x * dir.x + v.y * dir.y;
    float cross = std::fabs(v.x * dir.y - v.y * dir.x);
    float mAlong = horizontal ? m.half.x : m.half.y;
    float mCross = horizontal ? m.half.y : m.half.x;
    // How far apart the two lie across the move: 0 when they overlap (in line).
    float gap = std::max(0.f, cross - fromCross - mCross);
    float edgeGap = along - fromAlong - mAlong;  // between the facing edges
    if (along > 1 && edgeGap >= -0.25f * std::min(fromAlong, mAlong)) {
      ahead.push_back({&m, along, cross, gap, mAlong});
    } else if (along < -1 && gap == 0) {
      // Wrapping round goes to the far end of the same line.
      float score = along + 0.25f * cross;
      if (!wrap || score < wrapScore) wrap = &m, wrapScore = score;
    }
  }
  if (ahead.empty()) return wrap ? wrap->button : nullptr;
  float nearest = ahead.front().along;
  for (const Ahead& a : ahead) nearest = std::min(nearest, a.along);
  const Ahead* best = nullptr;
  for (const Ahead& a : ahead) {
    if (a.along > nearest + std::max(8.f, 0.5f * a.halfAlong)) continue;  // a later row
    if (!best || a.gap < best->gap || (a.gap == best->gap && a.cross < best->cross)) best = &a;
  }
  return best->m->button;
}

bool FocusGroup::TurnPage(const std::vector<Member>& members, const Member& from, int step) {
  const EventSystem* es = EventSystem::Current();
  const Viewport& vp = es->GetViewport();
  // The paged view the focus is in, else the first one that shows in the group.
  PagedView* pager = nullptr;
  for (Node* n = from.button->Parent(); n && !pager; n = n->Parent())
    pager = dynamic_cast<PagedView*>(n);
  ScrollView* list = pager ? nullptr : ViewOf(from.button);
  if (!pager && !list) {
    auto find = [&](auto& self, Node& node) -> void {
      for (const auto& child : node.Children()) {
        if (pager || list || !child->ActiveSelf()) continue;
        if (auto* p = dynamic_cast<PagedView*>(child.get())) {
          pager = p;
        } else if (auto* l = dynamic_cast<ScrollList*>(child.get())) {
          list = l;
        } else {
          self(self, *child);
        }
      }
    };
    if (Parent()) find(find, *Parent());
  }
  if (pager) {
    int target = std::clamp(pager->CurrentPage() + step, 0, std::max(0, pager->PageCount() - 1));
    if (target == pager->CurrentPage()) return true;
    Node* page = pager->Page(target);
    // The same place on the next page as the focus had on this one.
    Vec2 shift =
        vp.CanvasToScreen({pager->PageDisplacement(target), 0}) - vp.CanvasToScreen({0, 0});
    Vec2 aim = IsDescendant(from.button, pager) ? from.center + shift
                                                : ViewRect(*pager, vp).Center() + shift;
    pager->GoToPage(target);
    const Member* best = nullptr;
    for (const Member& m : members) {
      if (!IsDescendant(m.button, page)) continue;
      if (!best || (m.center - aim).SqrLength() < (best->center - aim).SqrLength()) best = &m;
    }
    if (best) {
      _focused = best->button;
    } else {
      // The page's buttons are still on their way in: the focus goes there when they show.
      _focused.Reset();
      _focusWithin = page;
      _withinSince = _sinceEnable;
    }
    return true;
  }
  if (!list) return false;
  // A list moves by most of its height, and the focus with it.
  float view = list->ViewLength();
  Vec2 a = vp.CanvasToScreen({0, 0});
  Vec2 b = vp.CanvasToScreen({0, view * 0.85f});
  float along = std::fabs(b.y - a.y) * static_cast<float>(step);
  Vec2 aim = IsDescendant(from.button, list) ? from.center + Vec2{0, along}
                                             : ViewRect(*list, vp).Center() + Vec2{0, along};
  const Member* best = nullptr;
  for (const Member& m : members) {
    if (!IsDescendant(m.button, list)) continue;
    if (!best || (m.center - aim).SqrLength() < (best->center - aim).SqrLength()) best = &m;
  }
  float from0 = list->Motion().HasTarget() ? list->Motion().Target() : list->Offset();
  list->ScrollTo(
      std::clamp(from0 + view * 0.85f * static_cast<float>(step), 0.f, list->MaxOffset()), true);
  if (best && best->button != from.button) {
    _focused = best->button;
    ScrollIntoView(best->button);
  }
  return true;
}

void FocusGroup::ScrollIntoView(Button* button) {
  if (!button) return;
  for (ScrollView* view = ViewOf(button); view; view = ViewOf(view)) {
    if (auto* pager = dynamic_cast<PagedView*>(view)) {
      for (int i = 0; i < pager->PageCount(); ++i) {
        if (IsDescendant(button, pager->Page(i)) && i != pager->CurrentPage()) pager->GoToPage(i);
      }
      continue;
    }
    if (!view->content) continue;
    // Distances in the view's own units from the content's leading edge.
    Affine2 toView = SpaceMatrix(*view).Inverse();
    Vec2 c = toView.Apply(SpaceMatrix(*button).Apply({0, 0}));
    Vec2 start = toView.Apply(SpaceMatrix(*view->content).Apply({0, 0}));
    Vec2 half = button->shape == Button::Shape::Circle ? Vec2{button->radius, button->radius}
                                                       : button->size * 0.5f;
    bool vertical = view->axis == ScrollView::Axis::Vertical;
    float dist = vertical ? start.y - c.y : c.x - start.x;
    float h = vertical ? half.y : half.x;
    // Where the view is going (an eased scroll still under way counts as done).
    float offset = view->Motion().HasTarget() ? view->Motion().Target() : view->Offset();
    float length = view->ViewLength();
    float pad = std::min(kScrollPad, std::max(0.f, (length - 2 * h) * 0.5f));
    float target = offset;
    if (dist - h - pad < offset) {
      target = dist - h - pad;
    } else if (dist + h + pad > offset + length) {
      target = dist + h + pad - length;
    }
    target = std::clamp(target, 0.f, view->MaxOffset());
    if (std::fabs(target - offset) > 0.5f) view->ScrollTo(target, true);
  }
}

bool FocusGroup::HandleKey(int32_t key) {
  EventSystem* es = EventSystem::Current();
  if (!es || !es->IsEnabled() || !IsFocusKey(key)) return false;
  const bool arrow = key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right;
  if (_leaveArrows && arrow) return false;
  std::vector<Member> members = Collect();
  if (members.empty()) return false;
  auto find = [&](const Button* b) -> const Member* {
    for (const Member& m : members) {
      if (m.button == b) return &m;
    }
    return nullptr;
  };
  const Member* cur = find(Focused());
  bool paging = key == Key::PageUp || key == Key::PageDown || key == Key::Home || key == Key::End;
  if (!FocusFrame::KeysInUse() || !cur) {
    // The first key shows where the focus is; page keys act at once.
    FocusFrame::SetKeysInUse(true);
    if (!cur) SetFocus(DefaultFocus(members));
    cur = find(Focused());
    if (!paging || !cur) return true;
  }
  switch (key) {
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
      if (Button* next = Neighbour(members, *cur, DirectionOf(key))) SetFocus(next);
      return true;
    case Key::Tab:
    case Key::ShiftTab: {
      auto n = static_cast<long>(members.size());
      long i = cur - members.data();
      i = (i + (key == Key::Tab ? 1 : n - 1)) % n;
      SetFocus(members[static_cast<size_t>(i)].button);
      return true;
    }
    case Key::Home:
    case Key::End: {
      // Within the focused list, else over the whole group.
      ScrollView* view = ViewOf(cur->button);
      std::vector<const Member*> pool;
      for (const Member& m : members) {
        if (!view || IsDescendant(m.button, view)) pool.push_back(&m);
      }
      SetFocus((key == Key::Home ? pool.front() : pool.back())->button);
      // The list's very end shows too (its padding, what follows the last cell).
      if (view && !dynamic_cast<PagedView*>(view))
        view->ScrollTo(key == Key::Home ? 0.f : view->MaxOffset(), true);
      return true;
    }
    case Key::PageUp:
    case Key::PageDown:
      return TurnPage(members, *cur, key == Key::PageDown ? 1 : -1);
    default:  // Return, Space
      if (_pressing) return true;
      _pressing = cur->button;
      _pressLeft = kPressSeconds;
      cur->button->Press();
      return true;
  }
}

void FocusGroup::Update(float dt) {
  if (Button* b = _pressing.Get()) {
    _pressLeft -= dt;
    if (_pressLeft <= 0) {
      _pressing.Reset();
      b->Unpress();
      // Clicked as a tap's release would click it: only while a tap could.
      EventSystem* es = EventSystem::Current();
      if (es && es->IsEnabled() && b->IsLive() && b->interactable) b->Click(es->Time());
    }
  } else {
    _pressing.Reset();
  }
  // While keys are in use a group that opens (an alert) shows its focus at once; one whose
  // focused button went away picks another. Looked for a few times a second only.
  _sinceEnable += dt;
  if (FocusFrame::KeysInUse() && !_focused && ++_lookAgain >= 6) {
    _lookAgain = 0;
    std::vector<Member> members = Collect();
    // A page just turned to, or the preferred button, may still be unfolding: wait a moment
    // for it before settling elsewhere.
    const EventSystem* es = EventSystem::Current();
    Button* pick = nullptr;
    if (Node* within = _focusWithin.Get()) {
      for (const Member& m : members) {
        if (IsDescendant(m.button, within) && es && Shows(*m.button, m.center, es->GetViewport())) {
          pick = m.button;
          break;
        }
      }
      if (!pick && _sinceEnable - _withinSince < kSettleSeconds) members.clear();
    }
    bool preferredComing =
        _preferred && std::none_of(members.begin(), members.end(),
                                   [&](const Member& m) { return _preferred.Is(m.button); });
    if (!pick && preferredComing && _sinceEnable < kSettleSeconds) members.clear();
    if (!pick && !members.empty()) pick = DefaultFocus(members);
    if (pick) {
      _focusWithin.Reset();
      SetFocus(pick);
    }
  }
  PlaceFrame();
}

void FocusGroup::PlaceFrame() {
  const EventSystem* es = EventSystem::Current();
  Button* b = Focused();
  bool show = es && b && FocusFrame::KeysInUse() && b->interactable && b->focusable;
  Vec2 center;
  if (show) {
    const Viewport& vp = es->GetViewport();
    center = ButtonRect(*b, vp).Center();
    show = Shows(*b, center, vp) && Reachable(*b, center, *es);
  }
  FocusFrame* frame = _frame.Get();
  if (!show) {
    if (frame) frame->SetActive(false);
    return;
  }
  Node* canvas = FrameHost(b);
  if (!canvas) return;
  if (frame && frame->Parent() != canvas) {
    frame->Destroy();
    frame = nullptr;
  }
  if (!frame) {
    frame = canvas->AddChild<FocusFrame>("FocusFrame");
    frame->SetColor(_color);
    _frame = frame;
  }
  if (frame->SiblingIndex() != static_cast<int>(canvas->Children().size()) - 1)
    frame->SetAsLastSibling();
  // Over the button, following its pressed scale.
  Affine2 host = SpaceMatrix(*canvas);
  if (std::fabs(host.a * host.d - host.b * host.c) < 1e-6f) {
    frame->SetActive(false);  // the host is squashed flat: nothing shows
    return;
  }
  Affine2 m = host.Inverse() * SpaceMatrix(*b);
  Color color = b->focusColor.a > 0 ? b->focusColor : _color;
  if (!(frame->GetColor() == color)) frame->SetColor(color);
  float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  frame->localPosition = {m.tx, m.ty, 0};
  frame->localRotation = b->localRotation;
  if (b->shape == Button::Shape::Circle) {
    frame->FitCircle(b->radius * std::max(sx, sy));
  } else {
    frame->FitRect({b->size.x * sx, b->size.y * sy}, ArtCorner(*b) * std::min(sx, sy));
  }
  frame->SetActive(true);
}

}  // namespace zk
