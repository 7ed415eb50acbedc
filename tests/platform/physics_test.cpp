// Trigger areas (queries, containment, contacts) and rigid bodies.
#include "platform/scene/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene_tree.h"

namespace zk {
namespace {

// Checks trigger areas and rigid bodies through a fixture that holds a tree, a physics world and a
// shared event log. The helpers build areas under a chosen parent, and Watch writes each enter and
// exit into the log, so tests can compare the exact order of events. Contacts are found only when
// the world is stepped, while switching an area off ends them at once. The world and the tree are
// stepped separately, which lets a test look at a node that is marked for destruction but not yet
// freed. Point queries are static and need no step.
class PhysicsTest : public ::testing::Test {
 protected:
  TriggerArea* Box(Node& parent, const std::string& name, Vec2 pos, Vec2 size) {
    auto* a = parent.AddChild<TriggerArea>(name);
    a->SetBox(size);
    a->localPosition = Vec3(pos);
    return a;
  }
  TriggerArea* Circle(Node& parent, const std::string& name, Vec2 pos, float r) {
    auto* a = parent.AddChild<TriggerArea>(name);
    a->SetCircle(r);
    a->localPosition = Vec3(pos);
    return a;
  }
  // Logs "enter a b" / "exit a b" as raised on area a.
  void Watch(TriggerArea* a) {
    a->OnTriggerEnter.Subscribe(
        [this, a](TriggerArea* o) { log.push_back("enter " + a->Name() + " " + o->Name()); });
    a->OnTriggerExit.Subscribe(
        [this, a](TriggerArea* o) { log.push_back("exit " + a->Name() + " " + o->Name()); });
  }
  // Names instead of pointers let a test compare both content and order, and make a failure
  // readable.
  static std::vector<std::string> Names(const std::vector<TriggerArea*>& areas) {
    std::vector<std::string> n;
    for (auto* a : areas) n.push_back(a->Name());
    return n;
  }

  std::vector<std::string> log;  // outlives the tree: its teardown still raises exits
  SceneTree tree;
  PhysicsWorld world;
};

using Names_ = std::vector<std::string>;

TEST_F(PhysicsTest, PointQueryFindsLiveAreasOfTheSpaceInHierarchyOrder) {
  Node& root = tree.Root();
  Node* board = root.AddChild<Node>("board");
  board->localPosition = {1, 2, 0};
  board->localScale = {2, 2, 1};
  TriggerArea* cell = Box(*board, "cell", {0, 0}, {0.5f, 0.5f});  // world 0.5..1.5 x 1.5..2.5
  // The disc covers x from 0.9 to 1.5, so it overlaps the cell and the queries below can tell the
  // circle from the box.
  TriggerArea* disc = Circle(root, "disc", {1.2f, 2}, 0.3f);
  Node* canvas = root.AddChild<Node>("canvas");
  canvas->space = Space::Canvas;
  TriggerArea* slot = Box(*canvas, "slot", {1, 2}, {100, 100});

  // The distance to the disc's centre is about 0.45, more than its 0.3 radius, so only the cell
  // answers. The next point is 0.25 away and hits both.
  EXPECT_EQ(Names(PhysicsWorld::OverlapPoint({1.4f, 2.4f})), (Names_{"cell"}));
  EXPECT_EQ(Names(PhysicsWorld::OverlapPoint({1.2f, 2.25f})), (Names_{"cell", "disc"}));
  // About 0.39 from the disc's centre: close to the corner of the square around it, yet outside
  // the circle.
  EXPECT_EQ(Names(PhysicsWorld::OverlapPoint({1.45f, 2.3f})), (Names_{"cell"}));
  EXPECT_TRUE(PhysicsWorld::OverlapPoint({1.6f, 2}).empty());
  EXPECT_EQ(Names(PhysicsWorld::OverlapPoint({1, 2}, Space::Canvas)), (Names_{"slot"}));

  cell->SetEnabled(false);
  EXPECT_EQ(Names(PhysicsWorld::OverlapPoint({1.2f, 2})), (Names_{"disc"}));
  EXPECT_TRUE(cell->ContainsPoint({1.2f, 2}));  // geometry still answers
  disc->SetActive(false);
  EXPECT_TRUE(PhysicsWorld::OverlapPoint({1.2f, 2}).empty());

  // Canvas areas from a window position.
  Viewport vp;  // 540 x 960
  // The slot spans -49 to 51 by -48 to 52 on the canvas, so (40, -40) is inside. The point goes to
  // window coordinates and the query has to bring it back.
  EXPECT_EQ(Names(PhysicsWorld::OverlapWindowPoint(vp.CanvasToScreen({40, -40}), vp)),
            (Names_{"slot"}));
  // Destroy only marks the node here, as the tree is not stepped, but queries must already leave
  // it out.
  slot->Destroy();
  EXPECT_TRUE(PhysicsWorld::OverlapWindowPoint(vp.CanvasToScreen({40, -40}), vp).empty());
}

TEST_F(PhysicsTest, BoxesAreExactForPointsAndAxisAlignedForBounds) {
  TriggerArea* a = Box(tree.Root(), "a", {0, 0}, {2, 2});
  a->localRotation = 45;
  a->offset = {0, 0};
  // The turned square's corner points along +x at sqrt(2).
  EXPECT_TRUE(a->ContainsPoint({1.4f, 0}));
  // Along the diagonal this point is 0.9 * 1.414 = 1.27 from the centre, beyond the turned
  // square's half side of 1.
  EXPECT_FALSE(a->ContainsPoint({0.9f, 0.9f}));  // inside its bounds, outside the square
  Bounds b = a->GetBounds();
  EXPECT_NEAR(b.min.x, -1.41421f, 1e-4f);
  EXPECT_NEAR(b.max.y, 1.41421f, 1e-4f);

  // Offset and a mirrored parent.
  Node* flip = tree.Root().AddChild<Node>("flip");
  // The mirror puts the offset box at x -3.5 to -2.5 and swaps its left and right corners, so the
  // bounds must be sorted again for min to stay the smaller one.
  flip->localScale = {-1, 1, 1};
  auto* o = flip->AddChild<TriggerArea>("o");
  o->SetBox({1, 1}, {3, 0});
  EXPECT_TRUE(o->ContainsPoint({-3, 0.4f}));
  EXPECT_FALSE(o->ContainsPoint({3, 0}));
  EXPECT_NEAR(o->GetBounds().min.x, -3.5f, 1e-5f);
}

TEST_F(PhysicsTest, BoundsContainmentNeedsBothCorners) {
  const Bounds board{{0, 0}, {4, 3}};
  struct Case {
    Bounds box;
    bool inside;
  };
  const Case cases[] = {
      {{{1, 1}, {2, 2}}, true},       {{{0, 0}, {4, 3}}, true},  // edges included
      {{{-0.01f, 1}, {2, 2}}, false},                            // lowest corner out
      {{{1, 1}, {4.01f, 2}}, false},                             // highest corner out
      {{{-1, -1}, {5, 4}}, false},  // covers the board: both corners out
  };
  for (const Case& c : cases) {
    EXPECT_EQ(board.Contains(c.box), c.inside)
        << c.box.min.x << "," << c.box.min.y << " " << c.box.max.x << "," << c.box.max.y;
  }
  // Overlap needs a shared interior, unlike Contains, which accepts equal edges.
  EXPECT_TRUE(board.Overlaps({{3.9f, 2.9f}, {5, 5}}));
  EXPECT_FALSE(board.Overlaps({{4, 0}, {5, 3}}));  // touching edges only
}

TEST_F(PhysicsTest, EnterAndExitFollowOverlapAndSwitching) {
  TriggerArea* grid = Box(tree.Root(), "grid", {0, 0}, {4, 4});
  TriggerArea* touch = Circle(tree.Root(), "touch", {10, 0}, 0.5f);
  Watch(grid);
  Watch(touch);

  world.Step(1.f / 60.f);
  EXPECT_TRUE(log.empty());

  touch->localPosition = {2.4f, 0, 0};  // circle reaches 0.1 into the box
  world.Step(1.f / 60.f);
  world.Step(1.f / 60.f);  // still touching: nothing new
  // Both areas report the contact, grid first, and the second step adds no repeats.
  EXPECT_EQ(log, (Names_{"enter grid touch", "enter touch grid"}));
  EXPECT_TRUE(grid->IsTouching(touch));

  log.clear();
  // The circle's left edge is now at 2.1, past the box's edge at 2.
  touch->localPosition = {2.6f, 0, 0};
  world.Step(1.f / 60.f);
  EXPECT_EQ(log, (Names_{"exit grid touch", "exit touch grid"}));

  // Switching off ends the contact at once; a switched-off area makes no new contact.
  touch->localPosition = {0, 0, 0};
  world.Step(1.f / 60.f);
  log.clear();
  grid->SetEnabled(false);
  EXPECT_EQ(log, (Names_{"exit grid touch", "exit touch grid"}));
  world.Step(1.f / 60.f);
  EXPECT_EQ(log.size(), 2u);
  grid->SetEnabled(true);
  // Enabling alone raises nothing; the contact comes back with the next step and adds two lines to
  // the two exits.
  world.Step(1.f / 60.f);
  EXPECT_EQ(log.size(), 4u);

  // Deactivating and destroying end contacts the same way.
  log.clear();
  touch->SetActive(false);
  // The area being switched off reports first, so the order is the reverse of the exits found by a
  // step above.
  EXPECT_EQ(log, (Names_{"exit touch grid", "exit grid touch"}));
  touch->SetActive(true);
  world.Step(1.f / 60.f);
  log.clear();
  touch->Destroy();
  world.Step(1.f / 60.f);  // marked for destruction: no longer live
  EXPECT_EQ(log, (Names_{"exit touch grid", "exit grid touch"}));
  // Now the node is really freed. Its contacts have already ended, so no second pair of exits may
  // appear.
  tree.DestroyPhase();
  EXPECT_TRUE(grid->Contacts().empty());
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(PhysicsTest, AreaSwitchedOffByAListenerSeesEveryEnterBeforeItsExit) {
  TriggerArea* a = Box(tree.Root(), "a", {0, 0}, {1, 1});
  TriggerArea* b = Box(tree.Root(), "b", {0.5f, 0}, {1, 1});
  TriggerArea* c = Box(tree.Root(), "c", {-0.4f, 0}, {1, 1});
  Watch(a);
  Watch(b);
  Watch(c);
  a->OnTriggerEnter.Subscribe([a](TriggerArea*) { a->SetEnabled(false); });
  // The areas span -0.5 to 0.5, 0 to 1 and -0.9 to 0.1, so all three pairs touch in this one step.
  // The listener turns a off during the first enter, yet the exits wait until every enter has been
  // delivered; otherwise c could see an exit with no enter before it.
  world.Step(1.f / 60.f);
  EXPECT_EQ(log, (Names_{"enter a b", "enter b a", "enter a c", "enter c a", "enter b c",
                         "enter c b", "exit a b", "exit b a", "exit a c", "exit c a"}));
  EXPECT_TRUE(a->Contacts().empty());
  EXPECT_TRUE(b->IsTouching(c));
  log.clear();
  // Nothing is left to report: a is off, and b and c were already touching.
  world.Step(1.f / 60.f);
  EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTest, AreasOfDifferentSpacesNeverTouch) {
  Node* canvas = tree.Root().AddChild<Node>("canvas");
  // The space is set on the parent alone and applies to the slot below it. By numbers the slot
  // covers the cell, so only the space keeps them apart.
  canvas->space = Space::Canvas;
  Box(*canvas, "slot", {0, 0}, {100, 100});
  TriggerArea* cell = Box(tree.Root(), "cell", {0, 0}, {1, 1});
  world.Step(1.f / 60.f);
  EXPECT_TRUE(cell->Contacts().empty());
}

TEST_F(PhysicsTest, RigidBodyFollowsImpulseTorqueAndGravity) {
  auto* item = tree.Root().AddChild<RigidBody>("sword");
  item->AddImpulse({0.5f, 2});
  item->AddTorque(-1);
  const float dt = 1.f / 60.f;
  for (int i = 0; i < 60; ++i) world.Step(dt);

  // Semi-implicit Euler over 60 steps: x = vx t, y = vy t - g dt² n(n+1)/2.
  EXPECT_NEAR(item->localPosition.x, 0.5f, 1e-4f);
  // This gives 2 - 4.987 = -2.987. The exact parabola would give -2.905, so the tight tolerance
  // also fixes the order of integration: speed first, then position.
  EXPECT_NEAR(item->localPosition.y, 2 - 9.81f * dt * dt * 60 * 61 / 2, 1e-3f);
  EXPECT_NEAR(item->velocity.y, 2 - 9.81f, 1e-3f);
  // AddTorque acts as a single impulse: the spin is -1 / inertia radians per second from then on,
  // and after 1 s the angle equals that speed in degrees.
  float spin = -1 / RigidBody::kDefaultInertia * 180 / 3.14159265f;  // degrees per second
  EXPECT_NEAR(item->localRotation, spin, 1e-2f);

  // Resting: no gravity, no speed, back home. Nothing moves it any more.
  item->gravityScale = 0;
  // Without this the body would keep drifting and turning, since zero gravity does not remove the
  // speed it has.
  item->Stop();
  item->localPosition = {};
  item->localRotation = 0;
  for (int i = 0; i < 30; ++i) world.Step(dt);
  EXPECT_EQ(item->localPosition, Vec3());
  EXPECT_EQ(item->localRotation, 0);

  // Not simulated, or inactive: frozen even under gravity.
  item->gravityScale = 1;
  item->simulated = false;
  world.Step(dt);
  // Switched back on so that the next step tests inactivity alone.
  item->simulated = true;
  item->SetActive(false);
  world.Step(dt);
  EXPECT_EQ(item->localPosition, Vec3());
}

TEST_F(PhysicsTest, RigidBodyMovesInWorldUnitsUnderAScaledParent) {
  Node* demon = tree.Root().AddChild<Node>("demon");
  demon->localScale = {0.5f, 0.5f, 1};
  demon->localRotation = 90;
  auto* item = demon->AddChild<RigidBody>("shield");
  item->gravityScale = 0;
  item->velocity = {1, 0};
  // One second at world speed (1, 0) must end at world (1, 0), which is (0, -2) in the turned,
  // halved parent. Taken as a local speed it would end at (0, 0.5).
  world.Step(1);
  EXPECT_NEAR(item->WorldPosition().x, 1, 1e-5f);
  EXPECT_NEAR(item->WorldPosition().y, 0, 1e-5f);
}

}  // namespace
}  // namespace zk
