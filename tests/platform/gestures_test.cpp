// Gesture recognizer: what each kind of press raises, and in which order.
#include "platform/input/gestures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zk {
namespace {

std::string P(Vec2 v) {
  std::ostringstream s;
  s << v.x << "," << v.y;
  return s.str();
}

// Records every gesture as a line, e.g. "drag-start 100,100 115,100".
class GestureLog {
 public:
  explicit GestureLog(GestureRecognizer& g) : _g(g) {
    g.OnTap.Subscribe([this](Vec2 p) { lines.push_back("tap " + P(p)); });
    g.OnDragStart.Subscribe(
        [this](Vec2 s, Vec2 c) { lines.push_back("drag-start " + P(s) + " " + P(c)); });
    g.OnDragMove.Subscribe([this](Vec2 p) { lines.push_back("drag-move " + P(p)); });
    g.OnRelease.Subscribe([this](Vec2 p) { lines.push_back("release " + P(p)); });
    g.OnLongPress.Subscribe([this](Vec2 p) { lines.push_back("long-press " + P(p)); });
  }
  void Down(Vec2 p, int id = 0) { Send(InputEventType::PointerDown, p, id); }
  void Move(Vec2 p, int id = 0) { Send(InputEventType::PointerMove, p, id); }
  void Up(Vec2 p, int id = 0) { Send(InputEventType::PointerUp, p, id); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) _g.Advance(1.f / 60.f);
  }
  std::vector<std::string> lines;

 private:
  void Send(InputEventType type, Vec2 p, int id) {
    InputEvent e;
    e.type = type;
    e.pointer = p;
    e.pointerId = id;
    _g.HandleEvent(e);
  }
  GestureRecognizer& _g;
};

using Lines = std::vector<std::string>;

// Reference-sized window: one window pixel per reference pixel, threshold 10 px.
Viewport ReferenceViewport() {
  Viewport v;
  v.windowWidth = 1080;
  v.windowHeight = 1920;
  return v;
}

TEST(GestureRecognizer, TapVersusDragAtTheThreshold) {
  struct Case {
    float dx;
    Lines expected;
  };
  const Case cases[] = {
      {0, {"tap 100,100"}},
      {10, {"tap 110,100"}},  // exactly the threshold is still a tap
      {11, {"drag-start 100,100 111,100", "release 111,100"}},
  };
  for (const Case& c : cases) {
    GestureRecognizer g;
    g.SetViewport(ReferenceViewport());
    GestureLog log(g);
    log.Down({100, 100});
    log.Frames(2);
    log.Move({100 + c.dx, 100});
    log.Up({100 + c.dx, 100});
    EXPECT_EQ(log.lines, c.expected) << "dx " << c.dx;
  }
}

TEST(GestureRecognizer, ThresholdScalesWithTheWindow) {
  GestureRecognizer g;
  Viewport half;  // 540 x 960: half a window pixel per reference pixel
  g.SetViewport(half);
  EXPECT_FLOAT_EQ(g.DragThresholdPixels(), 5);
  GestureLog log(g);
  log.Down({100, 100});
  log.Move({106, 100});
  log.Up({106, 100});
  EXPECT_EQ(log.lines, (Lines{"drag-start 100,100 106,100", "release 106,100"}));
}

TEST(GestureRecognizer, DragReportsStartAndCurrentThenMovesInOrder) {
  GestureRecognizer g;
  g.SetViewport(ReferenceViewport());
  GestureLog log(g);
  log.Down({200, 300});
  log.Move({205, 300});  // within the threshold: nothing yet
  log.Move({230, 320});
  log.Move({260, 340});
  log.Frames(60);  // a long hold after the drag started is no long press
  log.Move({300, 400});
  log.Up({301, 401});
  EXPECT_EQ(log.lines, (Lines{"drag-start 200,300 230,320", "drag-move 260,340",
                              "drag-move 300,400", "release 301,401"}));
  EXPECT_FALSE(g.IsPressed());
}

TEST(GestureRecognizer, LongPressFiresOnceAndTheUpIsNoTap) {
  GestureRecognizer g;
  g.SetViewport(ReferenceViewport());
  GestureLog log(g);
  log.Down({50, 60});
  log.Frames(29);  // 0.483 s
  EXPECT_TRUE(log.lines.empty());
  log.Frames(1);  // 0.5 s
  EXPECT_EQ(log.lines, (Lines{"long-press 50,60"}));
  log.Frames(120);
  log.Up({50, 60});
  EXPECT_EQ(log.lines, (Lines{"long-press 50,60"}));

  // A long press can still become a drag (a finger resting on a piece before moving it).
  log.lines.clear();
  log.Down({50, 60});
  log.Frames(40);
  log.Move({90, 60});
  log.Up({90, 60});
  EXPECT_EQ(log.lines, (Lines{"long-press 50,60", "drag-start 50,60 90,60", "release 90,60"}));
}

TEST(GestureRecognizer, SecondPointerIsIgnoredEntirely) {
  GestureRecognizer g;
  g.SetViewport(ReferenceViewport());
  GestureLog log(g);
  log.Down({100, 100}, 0);
  log.Move({150, 100}, 0);
  log.Down({500, 500}, 1);
  log.Move({600, 600}, 1);
  log.Up({600, 600}, 1);
  log.Move({160, 100}, 0);
  log.Up({160, 100}, 0);
  EXPECT_EQ(log.lines,
            (Lines{"drag-start 100,100 150,100", "drag-move 160,100", "release 160,100"}));

  // The second finger's tap while the first is held still is not a tap either, and it does
  // not end the first press.
  log.lines.clear();
  log.Down({100, 100}, 0);
  log.Down({300, 300}, 1);
  log.Up({300, 300}, 1);
  EXPECT_TRUE(g.IsPressed());
  log.Up({100, 100}, 0);
  EXPECT_EQ(log.lines, (Lines{"tap 100,100"}));
}

TEST(GestureRecognizer, SlowPressWithoutMoveRaisesNothingBeyondTheLongPress) {
  GestureRecognizer g;
  g.SetViewport(ReferenceViewport());
  GestureLog log(g);
  log.Down({10, 10});
  log.Frames(31);
  log.Up({10, 10});
  EXPECT_EQ(log.lines, (Lines{"long-press 10,10"}));
}

TEST(GestureRecognizer, UpFarFromTheDownWithoutMovesIsADrag) {
  GestureRecognizer g;
  g.SetViewport(ReferenceViewport());
  GestureLog log(g);
  log.Down({10, 10});
  log.Up({400, 10});
  EXPECT_EQ(log.lines, (Lines{"drag-start 10,10 400,10", "release 400,10"}));
}

TEST(GestureRecognizer, FocusLossEndsADragWithARelease) {
  GestureRecognizer g;
  g.SetViewport(ReferenceViewport());
  GestureLog log(g);
  log.Down({10, 10});
  log.Move({80, 10});
  InputEvent lost;
  lost.type = InputEventType::FocusLost;
  g.HandleEvent(lost);
  EXPECT_FALSE(g.IsPressed());
  log.Up({90, 10});  // the late up belongs to no press
  EXPECT_EQ(log.lines, (Lines{"drag-start 10,10 80,10", "release 80,10"}));

  // A lost up: the same pointer goes down again while still pressed.
  log.lines.clear();
  log.Down({10, 10});
  log.Move({80, 10});
  log.Down({500, 500});
  log.Up({500, 500});
  EXPECT_EQ(log.lines, (Lines{"drag-start 10,10 80,10", "release 80,10", "tap 500,500"}));
}

TEST(GestureRecognizer, DisabledRecognizerRaisesNothingAndDropsThePress) {
  GestureRecognizer g;
  g.SetViewport(ReferenceViewport());
  GestureLog log(g);
  log.Down({10, 10});
  log.Move({80, 10});
  g.SetEnabled(false);
  log.Move({90, 10});
  log.Up({90, 10});
  log.Down({10, 10});
  log.Up({10, 10});
  EXPECT_EQ(log.lines, (Lines{"drag-start 10,10 80,10"}));
  g.SetEnabled(true);
  log.Up({10, 10});  // an up whose down was not seen
  log.Down({10, 10});
  log.Up({10, 10});
  EXPECT_EQ(log.lines, (Lines{"drag-start 10,10 80,10", "tap 10,10"}));
}

TEST(GestureRecognizer, CurrentFollowsLifetime) {
  GestureRecognizer outer;
  EXPECT_EQ(GestureRecognizer::Current(), &outer);
  {
    GestureRecognizer inner;
    EXPECT_EQ(GestureRecognizer::Current(), &inner);
  }
  EXPECT_EQ(GestureRecognizer::Current(), &outer);
}

}  // namespace
}  // namespace zk
