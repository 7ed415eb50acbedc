// Physics-lite: trigger geometry, contact bookkeeping, queries and body integration.
#include "platform/scene/physics.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

constexpr float kRadiansToDegrees = 180.f / 3.14159265358979f;

PhysicsWorld* g_current = nullptr;

std::vector<TriggerArea*>& Areas() {
  static std::vector<TriggerArea*> areas;
  return areas;
}

std::vector<RigidBody*>& Bodies() {
  static std::vector<RigidBody*> bodies;
  return bodies;
}

// An area's placed shape, worked out once per step.
struct Geometry {
  Bounds bounds;
  Vec2 center;
  float radius = 0;
  bool circle = false;
  bool canvas = false;
};

float Determinant(const Affine2& m) {
  return m.a * m.d - m.b * m.c;
}

Geometry Place(const TriggerArea& area) {
  Geometry g;
  Affine2 m = area.WorldMatrix();
  g.canvas = area.IsCanvas();
  g.center = m.Apply(area.offset);
  if (area.shape == TriggerArea::Shape::Circle) {
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float sy = std::sqrt(m.c * m.c + m.d * m.d);
    g.circle = true;
    g.radius = std::fabs(area.radius) * std::max(sx, sy);
    g.bounds = {g.center - Vec2(g.radius, g.radius), g.center + Vec2(g.radius, g.radius)};
    return g;
  }
  Vec2 half(std::fabs(area.size.x) * 0.5f, std::fabs(area.size.y) * 0.5f);
  Vec2 corners[4] = {area.offset + Vec2(-half.x, -half.y), area.offset + Vec2(half.x, -half.y),
                     area.offset + Vec2(half.x, half.y), area.offset + Vec2(-half.x, half.y)};
  Vec2 lo = m.Apply(corners[0]), hi = lo;
  for (const Vec2& c : corners) {
    Vec2 p = m.Apply(c);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  g.bounds = {lo, hi};
  return g;
}

bool CircleOverlapsBox(Vec2 center, float radius, const Bounds& box) {
  Vec2 nearest(std::clamp(center.x, box.min.x, box.max.x),
               std::clamp(center.y, box.min.y, box.max.y));
  return (center - nearest).SqrLength() < radius * radius;
}

bool Overlap(const Geometry& a, const Geometry& b) {
  if (a.canvas != b.canvas) return false;
  if (a.circle && b.circle) {
    float r = a.radius + b.radius;
    return (a.center - b.center).SqrLength() < r * r;
  }
  if (a.circle) return CircleOverlapsBox(a.center, a.radius, b.bounds);
  if (b.circle) return CircleOverlapsBox(b.center, b.radius, a.bounds);
  return a.bounds.Overlaps(b.bounds);
}

void RemoveContact(std::vector<TriggerArea*>& list, const TriggerArea* other) {
  auto it = std::find(list.begin(), list.end(), other);
  if (it != list.end()) list.erase(it);
}

// Sibling indices from the root down; hierarchy order is the order of these paths.
std::vector<int> HierarchyPath(const Node* node) {
  std::vector<int> path;
  for (const Node* n = node; n && n->Parent(); n = n->Parent()) path.push_back(n->SiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

void SortByHierarchy(std::vector<TriggerArea*>& areas) {
  if (areas.size() < 2) return;
  std::vector<std::pair<std::vector<int>, TriggerArea*>> keyed;
  keyed.reserve(areas.size());
  for (TriggerArea* a : areas) keyed.emplace_back(HierarchyPath(a), a);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (size_t i = 0; i < areas.size(); ++i) areas[i] = keyed[i].second;
}

bool IsCanvasSpace(Space space) {
  return space == Space::Canvas;
}

// One contact change waiting to be raised: on a, then on b.
struct Change {
  TriggerArea* a;
  TriggerArea* b;
  bool enter;
};

// While a step raises its changes, areas switched off by listeners end their contacts only
// after every change of the step is out, so each side sees its enter before its exit.
int g_raising = 0;
std::vector<Change>& Pending() {
  static std::vector<Change> pending;
  return pending;
}
std::vector<TriggerArea*>& Deferred() {
  static std::vector<TriggerArea*> deferred;
  return deferred;
}

}  // namespace

// --- TriggerArea

TriggerArea::TriggerArea(std::string name) : Node(std::move(name)) {
  Areas().push_back(this);
}

TriggerArea::~TriggerArea() {
  // Hooks have already reported the exits of a node destroyed through the tree; whatever is
  // left goes silently, because this object is half gone.
  EndContacts(false);
  std::erase(Areas(), this);
  std::erase(Deferred(), this);
  for (Change& c : Pending()) {
    if (c.a == this || c.b == this) c.a = c.b = nullptr;
  }
}

const std::vector<TriggerArea*>& TriggerArea::All() {
  return Areas();
}

void TriggerArea::SetEnabled(bool enabled) {
  _enabled = enabled;
  if (!enabled) EndContacts(true);
}

void TriggerArea::OnDisable() {
  EndContacts(true);
}

void TriggerArea::OnDestroy() {
  EndContacts(true);
}

void TriggerArea::EndContacts(bool notify) {
  if (_contacts.empty()) return;
  if (notify && g_raising > 0) {
    if (std::find(Deferred().begin(), Deferred().end(), this) == Deferred().end()) {
      Deferred().push_back(this);
    }
    return;
  }
  std::vector<TriggerArea*> partners;
  partners.swap(_contacts);
  for (TriggerArea* other : partners) RemoveContact(other->_contacts, this);
  if (!notify) return;
  for (TriggerArea* other : partners) {
    OnTriggerExit.Raise(other);
    other->OnTriggerExit.Raise(this);
  }
}

bool TriggerArea::IsTouching(const TriggerArea* other) const {
  return std::find(_contacts.begin(), _contacts.end(), other) != _contacts.end();
}

Bounds TriggerArea::GetBounds() const {
  return Place(*this).bounds;
}

Vec2 TriggerArea::WorldCenter() const {
  return WorldMatrix().Apply(offset);
}

float TriggerArea::WorldRadius() const {
  return Place(*this).radius;
}

bool TriggerArea::ContainsPoint(Vec2 point) const {
  if (shape == Shape::Circle) {
    Geometry g = Place(*this);
    return (point - g.center).SqrLength() <= g.radius * g.radius;
  }
  Affine2 m = WorldMatrix();
  if (Determinant(m) == 0) return false;  // squashed flat: no area
  Vec2 p = m.Inverse().Apply(point) - offset;
  return std::fabs(p.x) <= std::fabs(size.x) * 0.5f && std::fabs(p.y) <= std::fabs(size.y) * 0.5f;
}

bool TriggerArea::Overlaps(const TriggerArea& other) const {
  return Overlap(Place(*this), Place(other));
}

// --- RigidBody

RigidBody::RigidBody(std::string name) : Node(std::move(name)) {
  Bodies().push_back(this);
}

RigidBody::~RigidBody() {
  std::erase(Bodies(), this);
}

const std::vector<RigidBody*>& RigidBody::All() {
  return Bodies();
}

void RigidBody::AddImpulse(Vec2 impulse) {
  if (mass > 0) velocity += impulse / mass;
}

void RigidBody::AddTorque(float torqueImpulse) {
  if (inertia > 0) angularVelocity += torqueImpulse / inertia * kRadiansToDegrees;
}

void RigidBody::Integrate(float dt, Vec2 g) {
  if (dt <= 0 || !simulated || !ActiveInHierarchy() || IsDestroyed()) return;
  // Semi-implicit Euler: the new velocity moves the body.
  velocity += g * (gravityScale * dt);
  Vec2 worldStep = velocity * dt;
  float turn = angularVelocity * dt;
  if (Node* parent = Parent()) {
    // Velocity is in world units; the position is local to a parent that may be scaled,
    // rotated or mirrored.
    Affine2 pm = parent->WorldMatrix();
    float det = Determinant(pm);
    if (det == 0) return;
    worldStep = pm.Inverse().ApplyVector(worldStep);
    if (det < 0) turn = -turn;
  }
  localPosition.x += worldStep.x;
  localPosition.y += worldStep.y;
  localRotation += turn;
}

// --- PhysicsWorld

PhysicsWorld::PhysicsWorld() : _previous(g_current) {
  g_current = this;
}

PhysicsWorld::~PhysicsWorld() {
  if (g_current == this) g_current = _previous;
}

PhysicsWorld* PhysicsWorld::Current() {
  return g_current;
}

void PhysicsWorld::Step(float dt) {
  if (g_raising > 0) return;  // a listener stepping again would reorder the contacts
  std::vector<RigidBody*> bodies = Bodies();
  for (RigidBody* b : bodies) b->Integrate(dt, gravity);

  std::vector<TriggerArea*> live;
  std::vector<Geometry> geometry;
  for (TriggerArea* a : Areas()) {
    if (a->IsLive()) {
      live.push_back(a);
      geometry.push_back(Place(*a));
    }
  }

  std::vector<Change> exits, enters;
  // Areas that stopped being live without a hook telling (an ancestor being destroyed, a
  // flag changed behind the tree's back) lose their contacts here.
  for (TriggerArea* a : Areas()) {
    if (a->IsLive() || a->_contacts.empty()) continue;
    std::vector<TriggerArea*> partners;
    partners.swap(a->_contacts);
    for (TriggerArea* other : partners) {
      RemoveContact(other->_contacts, a);
      exits.push_back({a, other, false});
    }
  }
  for (size_t i = 0; i < live.size(); ++i) {
    for (size_t j = i + 1; j < live.size(); ++j) {
      TriggerArea* a = live[i];
      TriggerArea* b = live[j];
      bool overlap = Overlap(geometry[i], geometry[j]);
      bool touching = a->IsTouching(b);
      if (overlap && !touching) {
        a->_contacts.push_back(b);
        b->_contacts.push_back(a);
        enters.push_back({a, b, true});
      } else if (!overlap && touching) {
        RemoveContact(a->_contacts, b);
        RemoveContact(b->_contacts, a);
        exits.push_back({a, b, false});
      }
    }
  }

  // Exits first, then enters. Entries of an area freed meanwhile are blanked by its
  // destructor.
  std::vector<Change>& pending = Pending();
  pending = std::move(exits);
  pending.insert(pending.end(), enters.begin(), enters.end());
  ++g_raising;
  for (size_t k = 0; k < pending.size(); ++k) {
    if (!pending[k].a) continue;
    Event<TriggerArea*>& first =
        pending[k].enter ? pending[k].a->OnTriggerEnter : pending[k].a->OnTriggerExit;
    first.Raise(pending[k].b);
    if (!pending[k].a) continue;
    Event<TriggerArea*>& second =
        pending[k].enter ? pending[k].b->OnTriggerEnter : pending[k].b->OnTriggerExit;
    second.Raise(pending[k].a);
  }
  --g_raising;
  pending.clear();

  // Areas that listeners switched off during the raise end their contacts now.
  std::vector<TriggerArea*> deferred;
  deferred.swap(Deferred());
  for (TriggerArea* a : deferred) {
    if (!a->IsLive()) a->EndContacts(true);
  }
}

std::vector<TriggerArea*> PhysicsWorld::OverlapPoint(Vec2 point, Space space) {
  std::vector<TriggerArea*> found;
  for (TriggerArea* a : Areas()) {
    if (a->IsLive() && a->IsCanvas() == IsCanvasSpace(space) && a->ContainsPoint(point)) {
      found.push_back(a);
    }
  }
  SortByHierarchy(found);
  return found;
}

std::vector<TriggerArea*> PhysicsWorld::OverlapWindowPoint(Vec2 windowPos,
                                                           const Viewport& viewport) {
  return OverlapPoint(viewport.ScreenToCanvas(windowPos), Space::Canvas);
}

std::vector<TriggerArea*> PhysicsWorld::OverlapBounds(const Bounds& bounds, Space space) {
  std::vector<TriggerArea*> found;
  Geometry box;
  box.bounds = bounds;
  box.center = bounds.Center();
  box.canvas = IsCanvasSpace(space);
  for (TriggerArea* a : Areas()) {
    if (a->IsLive() && Overlap(Place(*a), box)) found.push_back(a);
  }
  SortByHierarchy(found);
  return found;
}

}  // namespace zk
