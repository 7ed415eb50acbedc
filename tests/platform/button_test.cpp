// Interface buttons through the EventSystem: who takes a press, when a click counts.
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/canvas.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/event_system.h"

namespace zk {
namespace {

// A 540 x 960 window (half a window pixel per reference pixel) with one canvas.
class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() {
    es.SetViewport(viewport);
    canvas = tree.Root().AddChild<Node>("Canvas");
    canvas->space = Space::Canvas;
  }

  // A 200 x 100 button at canvas position p that appends its name to `clicks`.
  Button* AddButton(Node& parent, const std::string& name, Vec2 p) {
    Button* b = parent.AddChild<Button>(name, Vec2{200, 100});
    b->localPosition = Vec3(p);
    b->OnClick.Subscribe([this, name] { clicks.push_back(name); });
    return b;
  }

  Vec2 Window(Vec2 canvasPoint) const { return viewport.CanvasToScreen(canvasPoint); }

  void Send(InputEventType type, Vec2 canvasPoint, int id = 0) {
    InputEvent e;
    e.type = type;
    e.pointer = Window(canvasPoint);
    e.pointerId = id;
    es.HandleEvent(e);
  }
  void Tap(Vec2 canvasPoint) {
    Send(InputEventType::PointerDown, canvasPoint);
    Send(InputEventType::PointerUp, canvasPoint);
  }

  SceneTree tree;
  EventSystem es;
  Viewport viewport;
  Node* canvas = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(ButtonTest, HigherCanvasSortOrderWinsOverLaterHierarchy) {
  // An overlay canvas created first (the start-up screen's alert) with a higher sort order
  // draws over a screen canvas created after it, so it takes the press.
  auto* overlay = tree.Root().AddChild<Canvas>("Overlay", 10);
  AddButton(*overlay, "alert", {0, 0});
  auto* screen = tree.Root().AddChild<Canvas>("Screen", 0);
  AddButton(*screen, "behind", {0, 0});
  Tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"alert"}));
}

TEST_F(ButtonTest, TopmostLiveInteractableButtonTakesThePress) {
  Node* back = canvas->AddChild<Node>("Back");
  Button* under = AddButton(*back, "under", {0, 0});
  Node* front = canvas->AddChild<Node>("Front");  // later sibling: drawn on top
  Button* over = AddButton(*front, "over", {50, 0});
  Button* child = AddButton(*under, "child", {-60, 0});  // child of `under`, drawn after it

  Tap({20, 0});    // under and over overlap here
  Tap({-60, 0});   // under and its child overlap, over does not reach
  Tap({-130, 0});  // only the child reaches this far left
  EXPECT_EQ(clicks, (std::vector<std::string>{"over", "child", "child"}));

  clicks.clear();
  over->interactable = false;  // lets the press through
  Tap({20, 0});
  front->SetActive(false);
  child->SetActive(false);
  Tap({-60, 0});
  Tap({400, 0});  // on nothing
  EXPECT_EQ(clicks, (std::vector<std::string>{"child", "under"}));

  // Moving `under` to the end of the canvas puts it above `over`.
  clicks.clear();
  front->SetActive(true);
  over->interactable = true;
  back->SetAsLastSibling();
  Tap({100, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"under"}));
}

TEST_F(ButtonTest, HitAreaFollowsTheCanvasTransformAndTheWindow) {
  Node* group = canvas->AddChild<Node>("Group");
  group->localPosition = {300, -500, 0};
  group->localScale = {2, 2, 1};
  group->localRotation = 90;
  Button* b = AddButton(*group, "b", {0, 0});
  // 200 x 100 scaled twice and turned a quarter: 200 wide, 400 tall around (300, -500).
  EXPECT_TRUE(b->HitTest(Window({300 + 95, -500 + 195}), viewport));
  EXPECT_FALSE(b->HitTest(Window({300 + 105, -500}), viewport));
  EXPECT_FALSE(b->HitTest(Window({300, -500 + 205}), viewport));

  // A circle of radius 40.
  Button* round = canvas->AddChild<Button>("round");
  round->SetCircle(40);
  round->localPosition = {-300, 300, 0};
  EXPECT_TRUE(round->HitTest(Window({-300 + 28, 300 + 28}), viewport));
  EXPECT_FALSE(round->HitTest(Window({-300 + 30, 300 + 30}), viewport));

  // Pillarboxed wide window: the canvas sits in the middle column.
  Viewport wide;
  wide.windowWidth = 1600;
  wide.windowHeight = 900;
  EXPECT_TRUE(round->HitTest(wide.CanvasToScreen({-300, 300}), wide));
  EXPECT_FALSE(round->HitTest(viewport.CanvasToScreen({-300, 300}), wide));
}

TEST_F(ButtonTest, ClickNeedsPressAndReleaseInsideWithoutDrag) {
  Button* b = AddButton(*canvas, "b", {0, 0});

  Send(InputEventType::PointerDown, {0, 0});
  EXPECT_TRUE(b->IsPressed());
  EXPECT_FLOAT_EQ(b->localScale.x, 0.95f);
  Send(InputEventType::PointerUp, {98, 48});  // inside, though outside the pressed size
  EXPECT_FLOAT_EQ(b->localScale.x, 1);
  EXPECT_EQ(clicks.size(), 1u);

  Send(InputEventType::PointerDown, {0, 0});
  Send(InputEventType::PointerUp, {300, 0});  // released outside
  Send(InputEventType::PointerDown, {-80, 0});
  Send(InputEventType::PointerMove, {80, 0});  // a drag across the button
  EXPECT_FALSE(b->IsPressed());
  Send(InputEventType::PointerUp, {80, 0});
  EXPECT_EQ(clicks.size(), 1u);

  // A second finger neither presses nor releases; the first finger still clicks.
  Send(InputEventType::PointerDown, {0, 0}, 0);
  Send(InputEventType::PointerDown, {0, 0}, 1);
  Send(InputEventType::PointerUp, {0, 0}, 1);
  EXPECT_TRUE(b->IsPressed());
  Send(InputEventType::PointerUp, {0, 0}, 0);
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_FLOAT_EQ(b->localScale.x, 1);
}

TEST_F(ButtonTest, DisabledEventSystemBlocksEveryButton) {
  Button* b = AddButton(*canvas, "b", {0, 0});
  es.SetEnabled(false);
  Tap({0, 0});
  EXPECT_FALSE(b->IsPressed());

  // Switched off between press and release (a screen change starting): no click, and the
  // button springs back.
  es.SetEnabled(true);
  Send(InputEventType::PointerDown, {0, 0});
  es.SetEnabled(false);
  EXPECT_FLOAT_EQ(b->localScale.x, 1);
  Send(InputEventType::PointerUp, {0, 0});
  es.SetEnabled(true);
  Send(InputEventType::PointerUp, {0, 0});
  EXPECT_TRUE(clicks.empty());

  Tap({0, 0});
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ButtonTest, CooldownIgnoresClicksForAMoment) {
  Button* b = AddButton(*canvas, "b", {0, 0});
  b->cooldownSeconds = 1;
  Tap({0, 0});
  for (int i = 0; i < 59; ++i) es.Advance(1.f / 60.f);
  Tap({0, 0});  // 0.983 s after the click
  EXPECT_EQ(clicks.size(), 1u);
  es.Advance(1.f / 60.f);
  Tap({0, 0});  // 1 s
  Tap({0, 0});
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ButtonTest, ButtonGoingAwayDuringAPressIsForgotten) {
  Button* b = AddButton(*canvas, "b", {0, 0});
  b->localScale = {2, 2, 1};
  Send(InputEventType::PointerDown, {0, 0});
  b->SetActive(false);  // springs back to its own scale
  EXPECT_FLOAT_EQ(b->localScale.x, 2);
  EXPECT_EQ(es.PressedButton(), nullptr);
  b->SetActive(true);
  Send(InputEventType::PointerUp, {0, 0});
  EXPECT_TRUE(clicks.empty());

  Send(InputEventType::PointerDown, {0, 0});
  b->Destroy();
  tree.DestroyPhase();
  EXPECT_EQ(es.PressedButton(), nullptr);
  Send(InputEventType::PointerUp, {0, 0});
  EXPECT_TRUE(clicks.empty());
}

}  // namespace
}  // namespace zk
