// Physics-lite: box and circle trigger areas with enter/exit contacts and queries, and a
// minimal rigid body for items that fly off.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/viewport.h"
#include "platform/scene/node.h"

namespace zk {

// Gravity along y, world units per second squared.
constexpr float kGravity = -9.81f;

// Axis-aligned box by its lowest and highest corner.
struct Bounds {
  Vec2 min, max;
  Vec2 Center() const { return (min + max) * 0.5f; }
  Vec2 Size() const { return max - min; }
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  // Both the lowest and the highest corner of `b` lie inside (edges included).
  bool Contains(const Bounds& b) const { return Contains(b.min) && Contains(b.max); }
  // The two boxes share some area (touching edges do not count).
  bool Overlaps(const Bounds& b) const {
    return min.x < b.max.x && b.min.x < max.x && min.y < b.max.y && b.min.y < max.y;
  }
};

// A trigger area: a box (size, offset) or a circle (radius, offset) in the node's local
// coordinates, placed by its world matrix. Its units are those of its space: world units,
// or reference pixels under a canvas. Boxes are taken axis-aligned in bounds and overlap
// tests (the box of their transformed corners); circles take the largest axis scale.
//
// An area is live while it is enabled, active in the hierarchy and not being destroyed.
// Only live areas take part in queries and contacts; areas of different spaces never touch.
// Contacts are worked out in PhysicsWorld::Step: OnTriggerEnter(other) when two live areas
// start to overlap, OnTriggerExit(other) when they stop or one of them stops being live.
// Switching an area off, deactivating it or destroying it ends its contacts at once, with
// an exit on both sides.
class TriggerArea : public Node {
 public:
  enum class Shape : uint8_t { Box, Circle };

  explicit TriggerArea(std::string name = "TriggerArea");
  ~TriggerArea() override;

  Shape shape = Shape::Box;
  Vec2 size{1, 1};
  Vec2 offset;
  float radius = 0.5f;

  void SetBox(Vec2 boxSize, Vec2 boxOffset = {}) {
    shape = Shape::Box;
    size = boxSize;
    offset = boxOffset;
  }
  void SetCircle(float circleRadius, Vec2 circleOffset = {}) {
    shape = Shape::Circle;
    radius = circleRadius;
    offset = circleOffset;
  }

  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsLive() const { return _enabled && ActiveInHierarchy() && !IsDestroyed(); }

  // World (or canvas) geometry.
  Bounds GetBounds() const;
  Vec2 WorldCenter() const;
  float WorldRadius() const;  // circles
  bool IsCanvas() const { return EffectiveSpace() == Space::Canvas; }

  // Geometry only, live or not: the point lies on the area (edges included). Boxes are
  // tested exactly, rotated or not.
  bool ContainsPoint(Vec2 point) const;
  // Geometry only: the two areas share some area.
  bool Overlaps(const TriggerArea& other) const;

  Event<TriggerArea*> OnTriggerEnter;
  Event<TriggerArea*> OnTriggerExit;
  // The areas this one is touching now.
  const std::vector<TriggerArea*>& Contacts() const { return _contacts; }
  bool IsTouching(const TriggerArea* other) const;

  // Every trigger area that exists, in creation order.
  static const std::vector<TriggerArea*>& All();

  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  // Ends every contact; raises the exits when `notify`.
  void EndContacts(bool notify);

  bool _enabled = true;
  std::vector<TriggerArea*> _contacts;
};

// A body that moves its own node: velocity (world units per second) and angular velocity
// (degrees per second, counter-clockwise) integrated into localPosition / localRotation by
// PhysicsWorld::Step, with gravity times gravityScale. No collision response.
class RigidBody : public Node {
 public:
  // Moment of inertia unless set: a unit torque impulse turns the body at 1/kDefaultInertia
  // radians per second.
  static constexpr float kDefaultInertia = 0.2f;

  explicit RigidBody(std::string name = "RigidBody");
  ~RigidBody() override;

  Vec2 velocity;
  float angularVelocity = 0;  // degrees per second
  float gravityScale = 1;
  float mass = 1;
  float inertia = kDefaultInertia;
  bool simulated = true;

  // Instant change of momentum: velocity += impulse / mass.
  void AddImpulse(Vec2 impulse);
  // Instant change of angular momentum (a turning impulse): angular velocity += t / inertia
  // radians per second.
  void AddTorque(float torqueImpulse);
  // Velocity and angular velocity back to zero.
  void Stop() {
    velocity = {};
    angularVelocity = 0;
  }
  // One step of dt seconds under `gravity` (world units / s²), when simulated and live.
  void Integrate(float dt, Vec2 gravity);

  static const std::vector<RigidBody*>& All();
};

// Steps every rigid body and then every trigger contact, once per frame after the
// animations. One per host; areas and bodies are found through their own registries, so
// they need no world to exist when they are made.
class PhysicsWorld {
 public:
  // Becomes the current world until destroyed (the previous one comes back then).
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* Current();

  Vec2 gravity{0, kGravity};

  // Integrates bodies, then raises exits and then enters for the contacts that changed.
  void Step(float dt);

  // Live areas containing a point of the given space, in hierarchy order (the last one is
  // drawn on top).
  static std::vector<TriggerArea*> OverlapPoint(Vec2 point, Space space = Space::World);
  // Live canvas areas under a window position.
  static std::vector<TriggerArea*> OverlapWindowPoint(Vec2 windowPos, const Viewport& viewport);
  // Live areas of the given space overlapping a box, in hierarchy order.
  static std::vector<TriggerArea*> OverlapBounds(const Bounds& bounds, Space space = Space::World);

 private:
  PhysicsWorld* _previous = nullptr;
};

}  // namespace zk
