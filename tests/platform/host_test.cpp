// Host: frame phases in order over a backend, injected input through the real path, run
// limits, quit and pause.
#include "platform/host/host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/routine.h"
#include "platform/scene/tween.h"

namespace zk {
namespace {

// A backend that steps 1/60 s, hands out scripted input and counts presented frames.
class ScriptedBackend : public Backend {
 public:
  std::vector<InputEvent> pending;
  int presented = 0;
  size_t lastTriangles = 0;
  void PollEvents(std::vector<InputEvent>& out) override {
    // Events are appended after whatever out already holds, then cleared so that each is delivered
    // only once.
    out.insert(out.end(), pending.begin(), pending.end());
    pending.clear();
  }
  void Present(const DrawList& list, TextureStore&) override {
    ++presented;
    lastTriangles = list.TriangleCount();
  }
  Viewport GetViewport() const override { return {}; }
  // The fixed step makes time limits exact in frames: 0.5 s is 30 frames.
  float NextFrameDelta() override { return 1.f / 60.f; }
  bool IsHeadless() const override { return true; }
  bool SaveScreenshot(const std::string&) override { return false; }
};

InputEvent Input(InputEventType type) {
  InputEvent e;
  e.type = type;
  return e;
}

class HostTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;
  // Member order matters here. The raw pointer must be set before host takes ownership of the
  // backend, and it is kept only for looking inside, never for deleting. The journal comes first
  // so that it outlives the host, whose nodes write to it.
  ScriptedBackend* backend = new ScriptedBackend();
  Host host{std::unique_ptr<Backend>(backend)};
};

// Notes each phase it sees so the order within a frame can be checked.
class PhaseProbe : public Node {
 public:
  explicit PhaseProbe(std::vector<std::string>* j) : Node("probe"), _j(j) {}
  // Starts a routine and a tween in the same frame, so the journal shows when each first gets its
  // turn.
  void Start() override {
    _j->push_back("start");
    StartRoutine(Run());
    auto seq = tween::NewSequence(this);
    seq->AppendCallback([this] { _j->push_back("tween"); });
  }
  void Update(float) override { _j->push_back("update"); }
  // NextFrame puts "routine" off to the second frame, and EndOfFrame then resumes later within
  // that same frame.
  Routine Run() {
    co_await NextFrame();
    _j->push_back("routine");
    co_await EndOfFrame();
    _j->push_back("end of frame");
  }

 private:
  std::vector<std::string>* _j;
};

TEST_F(HostTest, FramePhasesRunInOrder) {
  EXPECT_EQ(Host::Current(), &host);
  EXPECT_EQ(SceneTree::Current(), &host.Tree());
  host.Tree().Root().AddChild<PhaseProbe>(&journal);
  host.StepFrames(2);
  // Frame one gives start, update, tween; frame two gives update, routine, end of frame. The
  // sequence holds a single callback, so "tween" appears once.
  EXPECT_EQ(journal, (std::vector<std::string>{"start", "update", "tween", "update", "routine",
                                               "end of frame"}));
  EXPECT_EQ(backend->presented, 2);
  EXPECT_EQ(host.Tree().FrameCount(), 2u);
  EXPECT_NEAR(host.Tree().Time(), 2.0 / 60.0, 1e-6);
}

TEST_F(HostTest, InjectedPointerEventsBecomeGestures) {
  std::vector<uint64_t> taps;
  host.Gestures().OnTap.Subscribe([&](Vec2 p) {
    EXPECT_EQ(p, (Vec2{100, 200}));
    taps.push_back(host.Tree().FrameCount());
  });
  // Down and up go into separate frames so that the held press can be seen between them.
  host.InjectPointerDown({100, 200});
  host.StepFrames(1);
  EXPECT_TRUE(host.Gestures().IsPressed());
  host.InjectPointerUp({100, 200});
  host.StepFrames(1);
  // The tap is raised inside the second frame, when the frame counter already reads 2.
  EXPECT_EQ(taps, std::vector<uint64_t>{2});

  std::vector<int32_t> keys;
  host.OnKeyDown.Subscribe([&](int32_t k) { keys.push_back(k); });
  host.InjectKey(27);  // Escape
  host.StepFrames(1);
  EXPECT_EQ(keys, std::vector<int32_t>{27});
}

TEST_F(HostTest, RunStopsAtItsLimitsOrOnQuit) {
  EXPECT_EQ(host.Run(5), 5);
  // A frame limit of 0 means no frame limit. The time limit counts from the start of this call, so
  // the five frames already run don't shorten it.
  EXPECT_EQ(host.Run(0, 0.5), 30);
  int quits = 0;
  host.OnQuit.Subscribe([&] { ++quits; });
  backend->pending.push_back(Input(InputEventType::Quit));
  // The frame that receives the quit event still counts, hence 1 and not 0.
  EXPECT_EQ(host.Run(100), 1);
  EXPECT_TRUE(host.QuitRequested());
  host.RequestQuit();
  // Quitting is latched: asking again raises no second OnQuit, and a later Run returns without
  // stepping a frame.
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(host.Run(100), 0);
}

TEST_F(HostTest, PausedAppDoesNotAdvance) {
  std::vector<bool> pauses;
  host.OnPause.Subscribe([&](bool p) { pauses.push_back(p); });
  host.Tree().Root().AddChild<PhaseProbe>(&journal);
  host.StepFrames(1);
  backend->pending.push_back(Input(InputEventType::FocusLost));
  host.StepFrames(1);
  // The count is taken after the frame that delivers the focus loss, so anything noted in that
  // frame doesn't matter.
  size_t seen = journal.size();
  host.StepFrames(10);
  EXPECT_EQ(journal.size(), seen);
  EXPECT_TRUE(host.IsPaused());
  // Paused frames still use up the limit: 0.25 s at 1/60 s each is 15.
  EXPECT_EQ(host.Run(0, 0.25), 15);  // a time limit still ends a paused run
  backend->pending.push_back(Input(InputEventType::FocusGained));
  host.StepFrames(2);
  EXPECT_GT(journal.size(), seen);
  // OnPause reports changes only: one true and one false, despite the many paused frames between
  // them.
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(HostTest, ScreensLoadThroughTheHostFrame) {
  host.Screens().Register("Menu", [] { return std::make_unique<Node>(); });
  host.Screens().LoadAdditive("Menu");
  host.StepFrames(1);
  EXPECT_TRUE(host.Screens().IsLoaded("Menu"));
  // The factory gives its node no name, yet the node is found under the name the screen was
  // registered with.
  EXPECT_NE(host.Tree().Root().Find("Menu"), nullptr);
}

}  // namespace
}  // namespace zk
