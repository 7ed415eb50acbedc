// Routines: wait timing in frames, nesting, stopping with the node, exceptions.
#include "platform/scene/routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/scene_tree.h"

namespace zk {
namespace {

// Runs coroutines on a Runner node through frames of fixed length and checks on which frame they
// resume and what ends them. StartRoutine runs a body up to its first wait at once; after that
// only tree.Step moves it on. The bodies append to steps as they pass each wait, so the list shows
// how far a routine got. A Tracker local in a body lives in the coroutine frame, so a count back
// at zero shows that the frame was destroyed, whether the routine finished or was stopped.
constexpr float kFrame = 1.f / 60.f;

// Counts live instances so a test can see that frames were freed.
struct Tracker {
  // One count for the whole program, so a test that leaves a routine alive also spoils the zero
  // checks of the tests after it.
  static inline int alive = 0;
  Tracker() { ++alive; }
  // Copies must count too, because the destructor runs for them as well; a compiler-made copy
  // constructor would let the count sink below the real number.
  Tracker(const Tracker&) { ++alive; }
  ~Tracker() { --alive; }
};

class Runner : public Node {
 public:
  using Node::Node;
  std::vector<std::string> steps;
  uint64_t resumedFrame = 0;
  bool flag = false;

  Routine WaitThenMark(float seconds) {
    Tracker t;
    steps.push_back("begin");
    co_await WaitForSeconds(seconds);
    resumedFrame = SceneTree::Current()->FrameCount();
    steps.push_back("end");
  }
  Routine Inner(float seconds) {
    Tracker t;
    steps.push_back("inner begin");
    co_await WaitForSeconds(seconds);
    steps.push_back("inner end");
  }
  Routine Outer() {
    Tracker t;
    steps.push_back("outer begin");
    co_await Inner(0.1f);
    steps.push_back("outer after inner");
    co_await NextFrame();
    steps.push_back("outer next frame");
    // The condition reads the node's own flag through this, so it sees a change made between two
    // frames; the step after the change resumes the body.
    co_await WaitUntil([this] { return flag; });
    steps.push_back("outer flag");
  }
  Routine Throws() {
    co_await NextFrame();
    // Thrown after a wait, so the exception comes up inside tree.Step and not inside StartRoutine.
    throw std::runtime_error("boom");
  }
  Routine CatchesInner() {
    try {
      co_await Throws();
    } catch (const std::exception& e) {
      steps.push_back(std::string("caught ") + e.what());
    }
  }
  Routine EndOfFrameTwice() {
    co_await EndOfFrame();
    steps.push_back("eof " + std::to_string(SceneTree::Current()->FrameCount()));
    co_await EndOfFrame();
    steps.push_back("eof " + std::to_string(SceneTree::Current()->FrameCount()));
  }
};

// Returns the 1-based number of the step after which done first holds, or -1 once limit steps have
// passed. done is not asked before the first step, so a condition that already holds still gives
// 1.
int FramesUntil(SceneTree& tree, const std::function<bool()>& done, int limit = 600) {
  for (int f = 1; f <= limit; ++f) {
    tree.Step(kFrame);
    if (done()) return f;
  }
  return -1;
}

TEST(Routine, WaitForSecondsResumesOnTheExpectedFrame) {
  struct Case {
    float seconds;
    int frame;
  };
  // The expected frame is seconds times 60, but at least 1: 0.85 s gives 51, while 0 s and 1/60 s
  // both resume on the first step.
  for (Case c :
       {Case{0.85f, 51}, Case{0.f, 1}, Case{1.f / 60.f, 1}, Case{0.5f, 30}, Case{2.f, 120}}) {
    SceneTree tree;
    auto* r = tree.Root().AddChild<Runner>("r");
    r->StartRoutine(r->WaitThenMark(c.seconds));
    EXPECT_EQ(r->steps, std::vector<std::string>{"begin"});  // ran up to its first wait
    EXPECT_EQ(FramesUntil(tree, [r] { return r->steps.size() == 2; }), c.frame) << c.seconds;
  }
  EXPECT_EQ(Tracker::alive, 0);
}

TEST(Routine, StartedDuringAFrameCountsFromTheNextFrame) {
  SceneTree tree;
  auto* r = tree.Root().AddChild<Runner>("r");
  tree.Step(kFrame);
  tree.Step(kFrame);  // frame 2
  // Two frames are over by now, so the 51 frames of the wait are frames 3 to 53 and FrameCount
  // reads 53 on resuming.
  r->StartRoutine(r->WaitThenMark(0.85f));
  FramesUntil(tree, [r] { return r->steps.size() == 2; });
  EXPECT_EQ(r->resumedFrame, 2u + 51u);
}

TEST(Routine, NestedAwaitsRunInOrder) {
  SceneTree tree;
  auto* r = tree.Root().AddChild<Runner>("r");
  r->StartRoutine(r->Outer());
  EXPECT_EQ(r->steps, (std::vector<std::string>{"outer begin", "inner begin"}));
  // Six frames of 1/60 s make up Inner's 0.1 s. Outer goes on in the same step in which Inner
  // ends, with no extra frame for the return.
  for (int i = 0; i < 6; ++i) tree.Step(kFrame);  // 0.1 s
  EXPECT_EQ(r->steps.back(), "outer after inner");
  tree.Step(kFrame);
  EXPECT_EQ(r->steps.back(), "outer next frame");
  // flag is still false here, so this step must leave the routine where it is.
  tree.Step(kFrame);
  EXPECT_EQ(r->steps.back(), "outer next frame");
  r->flag = true;
  tree.Step(kFrame);
  EXPECT_EQ(r->steps.back(), "outer flag");
  EXPECT_EQ(tree.Routines().RunningCount(), 0u);
  EXPECT_EQ(Tracker::alive, 0);
}

TEST(Routine, StopsWithItsNode) {
  enum class How { Destroy, Deactivate, StopHandle, StopAll };
  for (How how : {How::Destroy, How::Deactivate, How::StopHandle, How::StopAll}) {
    SceneTree tree;
    auto* r = tree.Root().AddChild<Runner>("r");
    RoutineHandle h = r->StartRoutine(r->Outer());  // suspended inside the nested routine
    EXPECT_TRUE(tree.Routines().IsRunning(h));
    // One Tracker belongs to Outer and one to Inner: stopping the outer routine has to free the
    // nested frame as well.
    EXPECT_EQ(Tracker::alive, 2);
    switch (how) {
      case How::Destroy:
        r->Destroy();
        break;
      case How::Deactivate:
        r->SetActive(false);
        break;
      case How::StopHandle:
        r->StopRoutine(h);
        break;
      case How::StopAll:
        r->StopAllRoutines();
        break;
    }
    tree.Step(kFrame);
    EXPECT_FALSE(tree.Routines().IsRunning(h));
    EXPECT_EQ(Tracker::alive, 0) << static_cast<int>(how);  // frames freed mid-wait
    if (how == How::Deactivate) {
      r->SetActive(true);
      // Twenty frames are well past the six that Inner was waiting for, so a routine that had
      // survived would have added to the two steps already there.
      for (int i = 0; i < 20; ++i) tree.Step(kFrame);
      EXPECT_EQ(r->steps.size(), 2u);  // not resumed by reactivation
    }
  }
}

TEST(Routine, InactiveNodeDoesNotStartRoutines) {
  SceneTree tree;
  auto* r = tree.Root().AddChild<Runner>("r");
  r->SetActive(false);
  LogCapture log;
  // Calling WaitThenMark only creates the coroutine; its body has not begun when StartRoutine
  // turns it down. So steps stays empty, and the handle 0 stands for not started.
  EXPECT_EQ(r->StartRoutine(r->WaitThenMark(1)), 0u);
  EXPECT_TRUE(log.Contains("routine of r not started"));
  EXPECT_TRUE(r->steps.empty());
}

TEST(Routine, ExceptionsAreLoggedAndEndTheRoutine) {
  SceneTree tree;
  auto* r = tree.Root().AddChild<Runner>("r");
  LogCapture log;
  RoutineHandle h = r->StartRoutine(r->Throws());
  tree.Step(kFrame);
  EXPECT_TRUE(log.Contains("routine of r failed: boom"));
  EXPECT_FALSE(tree.Routines().IsRunning(h));
  r->StartRoutine(r->CatchesInner());  // a nested routine's exception reaches its caller
  // Throws resumes and throws in this step, and the catch around the co_await in CatchesInner runs
  // in the same step.
  tree.Step(kFrame);
  EXPECT_EQ(r->steps, std::vector<std::string>{"caught boom"});
}

TEST(Routine, EndOfFrameResumesAfterTheFramePhases) {
  SceneTree tree;
  auto* r = tree.Root().AddChild<Runner>("r");
  r->StartRoutine(r->EndOfFrameTwice());
  tree.Step(kFrame);
  // The second EndOfFrame is awaited at the end of frame 1 and must not complete there again, so
  // it takes another step to get "eof 2".
  tree.Step(kFrame);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"eof 1", "eof 2"}));
}

TEST(Routine, StoppingItselfWhileRunningIsSafe) {
  struct SelfStopper : Node {
    using Node::Node;
    int after = 0;
    Routine Run() {
      co_await NextFrame();
      // The coroutine is executing at this moment, so its frame must outlive the call. The stop
      // takes hold at the next co_await, which is why after reaches 1 and not 2.
      SetActive(false);  // stops this very routine
      ++after;           // it still runs to its next wait
      co_await NextFrame();
      ++after;
    }
  };
  SceneTree tree;
  auto* n = tree.Root().AddChild<SelfStopper>("s");
  n->StartRoutine(n->Run());
  for (int i = 0; i < 5; ++i) tree.Step(kFrame);
  EXPECT_EQ(n->after, 1);
  EXPECT_EQ(tree.Routines().RunningCount(), 0u);
}

}  // namespace
}  // namespace zk
