// Scroll list and paged view through injected pointer and wheel events on a headless host.
#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/draw/canvas.h"
#include "platform/draw/shape.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/ui/button.h"
#include "platform/ui/paged_view.h"
#include "platform/ui/scroll_motion.h"

namespace zk {
namespace {

TEST(ScrollMotionTest, FlingSlowsDownAndStopsInsideTheRange) {
  ScrollMotion m;
  m.SetRange(5000, 1000);
  m.BeginDrag();
  for (int i = 0; i < 6; ++i) {
    m.DragBy(40);  // 2400 units per second at 60 fps
    m.Step(1 / 60.f);
  }
  m.EndDrag();
  EXPECT_GT(m.Velocity(), 1200);
  float before = m.Offset();
  float lastSpeed = m.Velocity();
  for (int i = 0; i < 60; ++i) {
    m.Step(1 / 60.f);
    EXPECT_LE(m.Velocity(), lastSpeed);
    lastSpeed = m.Velocity();
  }
  EXPECT_GT(m.Offset(), before + 500);  // momentum carried it on
  for (int i = 0; i < 600; ++i) m.Step(1 / 60.f);
  EXPECT_FALSE(m.IsMoving());
  EXPECT_GE(m.Offset(), 0);
  EXPECT_LE(m.Offset(), 5000);
}

TEST(ScrollMotionTest, PullPastEitherEndStretchesLessThanTheFingerAndSpringsBack) {
  struct Case {
    float start, pull, rest;
  };
  for (Case c : {Case{0, -600, 0}, Case{2000, 600, 2000}}) {
    ScrollMotion m;
    m.SetRange(2000, 1000);
    m.SetOffset(c.start);
    m.BeginDrag();
    m.DragBy(c.pull);
    m.Step(1 / 60.f);
    float stretched = m.Offset() - c.start;
    EXPECT_NE(stretched, 0);
    EXPECT_LT(std::fabs(stretched), std::fabs(c.pull) * 0.5f);
    m.EndDrag();
    for (int i = 0; i < 120; ++i) m.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(m.Offset(), c.rest);
    EXPECT_FALSE(m.IsMoving());
  }
}

TEST(ScrollMotionTest, MoveToSettlesExactlyOnTheClampedTarget) {
  ScrollMotion m;
  m.SetRange(1000, 500);
  m.MoveTo(5000);
  for (int i = 0; i < 60; ++i) m.Step(1 / 60.f);
  EXPECT_FLOAT_EQ(m.Offset(), 1000);
  EXPECT_FALSE(m.HasTarget());
}

// A 540 x 960 window (half a window pixel per reference pixel).
class ScrollHostTest : public ::testing::Test {
 protected:
  ScrollHostTest() : host(std::make_unique<HeadlessBackend>(540, 960)) {
    canvas = host.Tree().Root().AddChild<Canvas>("Canvas");
  }
  Vec2 W(Vec2 canvasPoint) const { return host.GetViewport().CanvasToScreen(canvasPoint); }
  void Step(int n = 1) { host.StepFrames(n); }
  // Down at a, `steps` moves (one per frame) to b, then up at b (window pixels).
  void Drag(Vec2 a, Vec2 b, int steps, bool release = true) {
    host.InjectPointerDown(a);
    Step();
    for (int i = 1; i <= steps; ++i) {
      host.InjectPointerMove(a + (b - a) * (static_cast<float>(i) / steps));
      Step();
    }
    if (release) {
      host.InjectPointerUp(b);
      Step();
    }
  }
  // A list 800 x 1000 at the canvas centre with 20 items 200 tall, each a button.
  ScrollList* MakeList(Node& parent) {
    auto* list = parent.AddChild<ScrollList>("List", Vec2{800, 1000});
    for (int i = 0; i < 20; ++i) {
      auto* b = list->AddItem<Button>(200, "Item" + std::to_string(i), Vec2{700, 180});
      b->OnClick.Subscribe([this, i] { clicked.push_back(i); });
    }
    return list;
  }

  Host host;
  Canvas* canvas = nullptr;
  std::vector<int> clicked;
};

TEST_F(ScrollHostTest, ListFollowsTheFingerThenFlingsAndShowsOnlyWhatIsInSight) {
  ScrollList* list = MakeList(*canvas);
  Step();
  EXPECT_FLOAT_EQ(list->MaxOffset(), 3000);
  EXPECT_TRUE(list->Item(4)->ActiveSelf());
  EXPECT_FALSE(list->Item(10)->ActiveSelf());  // far below the window
  // A slow drag of 300 reference pixels up (150 window pixels) over 30 frames.
  Drag(W({0, -200}), W({0, 100}), 30, false);
  EXPECT_NEAR(list->Offset(), 300 - GestureRecognizer::kDragThreshold, 12);
  Step(20);  // the finger rests before it lets go: no fling
  host.InjectPointerUp(W({0, 100}));
  Step(120);
  EXPECT_NEAR(list->Offset(), 300, 20);
  EXPECT_TRUE(clicked.empty());  // a drag never clicks
  // A quick flick of 300 goes much further than 300.
  float before = list->Offset();
  Drag(W({0, -200}), W({0, 100}), 4);
  Step(180);
  EXPECT_GT(list->Offset(), before + 600);
  EXPECT_FALSE(list->IsScrolling());
  EXPECT_FALSE(list->Item(0)->ActiveSelf());
}

TEST_F(ScrollHostTest, ATapThatMovedLessThanTheThresholdSelectsAndHiddenItemsCannotBePressed) {
  ScrollList* list = MakeList(*canvas);
  Step();
  // Item 1's centre is at canvas y = 500 - 300 = 200; a press that wanders 4 px is a tap.
  Drag(W({0, 200}), W({0, 204}), 2);
  ASSERT_EQ(clicked, std::vector<int>{1});
  EXPECT_FLOAT_EQ(list->Offset(), 0);
  // Item 5 lies below the window (centre at y = -600): a tap there reaches nothing.
  list->Item(5)->SetActive(true);
  host.TapCanvas({0, -560});
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(ScrollHostTest, WheelMovesByStepsAndClampsAtTheEnds) {
  ScrollList* list = MakeList(*canvas);
  Step();
  host.InjectWheel(W({0, 0}), {0, -2});  // two notches towards the player: down the list
  Step(60);
  EXPECT_FLOAT_EQ(list->Offset(), 2 * ScrollView::kWheelStep);
  host.InjectWheel(W({0, 0}), {0, 10});
  Step(60);
  EXPECT_FLOAT_EQ(list->Offset(), 0);
  host.InjectWheel(W({0, 900}), {0, -2});  // outside the list
  Step(60);
  EXPECT_FLOAT_EQ(list->Offset(), 0);
}

TEST_F(ScrollHostTest, DraggingTheScrollBarMovesTheContentByTheBarsProportion) {
  ScrollList* list = MakeList(*canvas);
  Step();
  ASSERT_TRUE(list->scrollBar->ActiveInHierarchy());
  float x = 400 - 16;  // the bar's centre line
  float thumb = 1000.f * 1000.f / 4000.f;
  // Pull the bar down by half its track: the content goes half way.
  Vec2 from{x, 500 - thumb * 0.5f};
  Drag(W(from), W(from - Vec2(0, (1000 - thumb) * 0.5f)), 10);
  Step(30);
  EXPECT_NEAR(list->Offset(), 1500, 40);
}

TEST_F(ScrollHostTest, PagesSettleOnTheNearestOrTheSwipedPageAndReportTheChange) {
  auto* pager = canvas->AddChild<PagedView>("Pager", Vec2{1080, 1200});
  for (int i = 0; i < 4; ++i) pager->AddPage<Node>("Page" + std::to_string(i));
  pager->startPage = 1;
  std::vector<int> changes;
  pager->OnPageChanged.Subscribe([&](int p) { changes.push_back(p); });
  Step();
  EXPECT_EQ(pager->CurrentPage(), 1);
  EXPECT_FLOAT_EQ(pager->PageDisplacement(1), 0);

  struct Case {
    float dx;  // finger movement, reference pixels (negative = to the left)
    int frames;
    int page;
  };
  // Slow and short: back to 1. Slow past half: page 2. Quick and short: page 3. Quick and
  // long to the right: one page back only.
  for (Case c : {Case{-300, 40, 1}, Case{-700, 40, 2}, Case{-200, 3, 3}, Case{900, 3, 2}}) {
    Drag(W({200, 0}), W({200 + c.dx, 0}), c.frames);
    Step(90);
    EXPECT_EQ(pager->CurrentPage(), c.page) << c.dx << " in " << c.frames;
    EXPECT_NEAR(pager->PageDisplacement(c.page), 0, 0.5f);
  }
  EXPECT_EQ(changes, (std::vector<int>{2, 3, 2}));
  host.InjectWheel(W({0, 0}), {0, -1});
  Step(60);
  EXPECT_EQ(pager->CurrentPage(), 3);
}

TEST_F(ScrollHostTest, AListInsideAPageTakesVerticalDragsAndThePagerHorizontalOnes) {
  auto* pager = canvas->AddChild<PagedView>("Pager", Vec2{1080, 1400});
  pager->AddPage<Node>("Page0");
  Node* page1 = pager->AddPage<Node>("Page1");
  ScrollList* list = MakeList(*page1);
  pager->startPage = 1;
  Step();
  Drag(W({0, -200}), W({0, 200}), 20);
  Step(60);
  EXPECT_GT(list->Offset(), 300);
  EXPECT_EQ(pager->CurrentPage(), 1);
  Drag(W({-200, 0}), W({500, 0}), 20);
  Step(90);
  EXPECT_EQ(pager->CurrentPage(), 0);
}

}  // namespace
}  // namespace zk
