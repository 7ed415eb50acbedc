// Tweens and sequences: delay, duration, loops, kill, callback order, carried-over time.
#include "platform/scene/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/scene_tree.h"

namespace zk {
namespace {

// These tests run tweens and sequences on a node by stepping its SceneTree, whose engine advances
// whatever is active, and compare the node's fields and the callbacks with values worked out by
// hand. The tween helpers start what they return, so a test sets delay, ease, loops and callbacks
// right after the call and before the first step. Most checks use linear easing to keep the
// arithmetic simple. Frame counts matter: many expectations sit on the exact frame where a delay
// or duration ends, which also catches drift in the summed time.
constexpr float kFrame = 1.f / 60.f;

void StepFrames(SceneTree& tree, int frames, float dt = kFrame) {
  for (int i = 0; i < frames; ++i) tree.Step(dt);
}

class TweenTest : public ::testing::Test {
 protected:
  // The tree must be declared before the node, because the node's initialiser uses it.
  SceneTree tree;
  Node* node = tree.Root().AddChild<Node>("n");
};

TEST_F(TweenTest, DelayThenDurationWithStartValueReadAfterTheDelay) {
  int completes = 0;
  auto t = tween::MoveXTo(node, 10, 1.f);
  t->SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  StepFrames(tree, 15);
  node->localPosition.x = 4;  // moved during the delay: the tween starts from here
  StepFrames(tree, 15);       // 0.5 s: delay over
  EXPECT_FLOAT_EQ(node->localPosition.x, 4);
  // Half of the second from 4 to 10 gives 4 + 6 * 0.5 = 7; a start value read before the delay, 0,
  // would give 5.
  StepFrames(tree, 30);  // half way
  EXPECT_NEAR(node->localPosition.x, 7, 1e-3);
  EXPECT_TRUE(t->IsPlaying());
  StepFrames(tree, 29);
  EXPECT_EQ(completes, 0);
  // Frame 90 has to complete the tween even though 1/60 has no exact float value; a plain sum that
  // fell short would finish one frame late.
  StepFrames(tree, 1);  // 1.5 s exactly
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(node->localPosition.x, 10);
  EXPECT_FALSE(t->IsPlaying());
  StepFrames(tree, 10);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndSetFromShowsAtOnce) {
  auto t = tween::MoveXTo(node, 1, 1.f);
  t->SetFrom(-1);
  EXPECT_FLOAT_EQ(node->localPosition.x, -1);
  StepFrames(tree, 1, 0.5f);
  // OutQuad at 0.5 is 0.75, so x is -1 + 2 * 0.75 = 0.5.
  EXPECT_NEAR(node->localPosition.x, -1 + 2 * EaseValue(Ease::OutQuad, 0.5f), 1e-5);
  EXPECT_NEAR(EaseValue(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
}

TEST_F(TweenTest, EasesStartAtZeroAndEndAtOne) {
  // The loop walks the enum by number up to OutElastic, so an ease declared after it would not be
  // checked.
  for (int e = 0; e <= static_cast<int>(Ease::OutElastic); ++e) {
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0, 1e-5) << e;
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-5) << e;
  }
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.f);  // overshoots
}

TEST_F(TweenTest, Loops) {
  struct Case {
    int loops;
    LoopType type;
    float at;       // seconds stepped (0.1 s frames)
    float expectX;  // linear 0 → 1 over 0.5 s
    bool complete;
  };
  // At 0.7 s the second pass is 0.2 s in, which is 0.4 of its way: Restart gives 0.4 and Yoyo,
  // running back, 1 - 0.4 = 0.6. Two Yoyo passes end at the start value, 0. With -1 loops, 10.2 s
  // is 20 whole passes and 0.2 s of a forward one, and it never completes.
  const Case cases[] = {
      {3, LoopType::Restart, 0.7f, 0.4f, false}, {3, LoopType::Restart, 1.5f, 1.f, true},
      {2, LoopType::Yoyo, 0.7f, 0.6f, false},    {2, LoopType::Yoyo, 1.0f, 0.f, true},
      {-1, LoopType::Yoyo, 10.2f, 0.4f, false},
  };
  for (const Case& c : cases) {
    node->localPosition = {};
    bool done = false;
    auto t = tween::MoveXTo(node, 1, 0.5f);
    t->SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { done = true; });
    // Rounding is needed because 0.7f / 0.1f may land just under 7, and a plain cast would then
    // lose a frame.
    StepFrames(tree, static_cast<int>(std::lround(c.at / 0.1f)), 0.1f);
    EXPECT_NEAR(node->localPosition.x, c.expectX, 1e-4) << c.loops << " at " << c.at;
    EXPECT_EQ(done, c.complete) << c.loops << " at " << c.at;
    // Some cases are still running here, and the endless one would go on moving the node; without
    // the kill they would also write x during the next case.
    t->Kill();
  }
}

TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
  int completes = 0;
  auto a = tween::MoveXTo(node, 8, 1.f);
  a->OnComplete([&] { ++completes; });
  StepFrames(tree, 6);
  // A plain kill leaves the node where it is and skips OnComplete, while Kill(true) below jumps to
  // the end value and runs it once.
  a->Kill();
  float x = node->localPosition.x;
  StepFrames(tree, 60);
  EXPECT_FLOAT_EQ(node->localPosition.x, x);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(a->IsPlaying());

  auto b = tween::MoveYTo(node, 5, 1.f);
  b->OnComplete([&] { ++completes; });
  StepFrames(tree, 6);
  b->Kill(true);
  EXPECT_FLOAT_EQ(node->localPosition.y, 5);
  EXPECT_EQ(completes, 1);
  b->Kill(true);  // already dead: nothing more
  EXPECT_EQ(completes, 1);

  // A killed sequence runs none of its later steps or callbacks.
  auto seq = tween::NewSequence(node);
  seq->AppendInterval(0.2f).AppendCallback([&] { ++completes; }).OnComplete([&] { ++completes; });
  // Six frames are 0.1 s, half of the interval, so the callback is still ahead when the sequence
  // is killed; the 30 frames after it go well past 0.2 s.
  StepFrames(tree, 6);
  seq->Kill();
  StepFrames(tree, 30);
  EXPECT_EQ(completes, 1);
  // Dead tweens must also leave the engine's active set, whether they were killed plainly or
  // completed.
  EXPECT_EQ(tree.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceCarriesLeftoverTimeAcrossSteps) {
  std::vector<std::string> calls;
  auto seq = tween::NewSequence(node);
  seq->Append(tween::MoveXTo(node, 1, 0.25f)->SetEase(Ease::Linear))
      .AppendCallback([&] { calls.push_back("after x"); })
      .Append(tween::MoveYTo(node, 1, 0.25f)->SetEase(Ease::Linear))
      .OnComplete([&] { calls.push_back("done"); });
  StepFrames(tree, 2, 0.1f);
  EXPECT_NEAR(node->localPosition.x, 0.8f, 1e-5);
  EXPECT_TRUE(calls.empty());
  // The 0.05 s left over after x passes through the callback into y, giving 0.05 / 0.25 = 0.2 in
  // the same step.
  StepFrames(tree, 1, 0.1f);  // 0.3 s: x done at 0.25, y already 0.05 s in
  EXPECT_FLOAT_EQ(node->localPosition.x, 1);
  EXPECT_NEAR(node->localPosition.y, 0.2f, 1e-5);
  EXPECT_EQ(calls, std::vector<std::string>{"after x"});
  StepFrames(tree, 2, 0.1f);  // 0.5 s: exactly the end, no drift
  EXPECT_FLOAT_EQ(node->localPosition.y, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"after x", "done"}));
}

TEST_F(TweenTest, SequenceCallbacksRunInTimelineOrderInOneBigStep) {
  std::vector<std::string> calls;
  // Each callback keeps its own copy of the text but refers to the shared list, which therefore
  // has to outlive the sequence's run.
  auto note = [&calls](std::string s) { return [&calls, s] { calls.push_back(s); }; };
  auto seq = tween::NewSequence(node);
  auto move = tween::MoveXTo(node, 1, 0.3f);
  move->OnComplete(note("move done"));
  auto late = tween::MoveYTo(node, 1, 0.1f);
  late->OnComplete(note("inserted done"));
  // The timeline is: start at 0, move from 0 to 0.3, interval to 0.5, and the inserted tween from
  // 0.05 to 0.15. Inserted items do not push the appended ones back, so the length stays 0.5. One
  // step of 5 s must still run the callbacks by their time, not by the order in which they were
  // added, with the sequence's own OnComplete last.
  seq->AppendCallback(note("start"))
      .Append(move)
      .AppendInterval(0.2f)
      .AppendCallback(note("after interval"))
      .Insert(0.05f, late)
      .InsertCallback(0.2f, note("at 0.2"))
      .OnComplete(note("sequence done"));
  EXPECT_NEAR(seq->Duration(), 0.5f, 1e-6);
  StepFrames(tree, 1, 5.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "inserted done", "at 0.2", "move done",
                                             "after interval", "sequence done"}));
}

TEST_F(TweenTest, JoinStartsWithThePreviousStep) {
  auto seq = tween::NewSequence(node);
  seq->Append(tween::MoveXTo(node, 1, 0.5f)->SetEase(Ease::Linear))
      .Join(tween::RotateTo(node, 90, 0.5f)->SetEase(Ease::Linear));
  // Both are half way at 0.25 s; had the rotation been appended instead of joined, it would still
  // be 0.
  StepFrames(tree, 1, 0.25f);
  EXPECT_NEAR(node->localPosition.x, 0.5f, 1e-5);
  EXPECT_NEAR(node->localRotation, 45, 1e-4);
}

TEST_F(TweenTest, SequenceLoopsReplayStepsAndCallbacks) {
  int ticks = 0, done = 0;
  auto seq = tween::NewSequence(node);
  seq->Append(tween::MoveXTo(node, 2, 0.2f)->SetEase(Ease::Linear))
      .Append(tween::MoveXTo(node, 3, 0.2f)->SetEase(Ease::Linear))
      .AppendCallback([&] { ++ticks; })
      .SetLoops(3)
      .OnComplete([&] { ++done; });
  // One pass lasts 0.4 s. The first step replays from 0 to 2 and is at 1; starting from the 3
  // where the first pass ended would give 2.5.
  StepFrames(tree, 5, 0.1f);  // 0.5 s: second pass, 0.1 s into the first step
  EXPECT_EQ(ticks, 1);
  EXPECT_NEAR(node->localPosition.x, 1, 1e-4);  // replays from where the first pass began
  StepFrames(tree, 7, 0.1f);                    // 1.2 s
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(node->localPosition.x, 3);
}

TEST_F(TweenTest, NestedAndYoyoSequences) {
  std::vector<std::string> calls;
  // Made directly and not through a helper, so that only the outer sequence drives it. It occupies
  // 0.1 to 0.3 s of the outer timeline.
  auto inner = std::make_shared<Sequence>();
  inner->AppendCallback([&] { calls.push_back("inner start"); })
      .Append(tween::MoveXTo(node, 1, 0.2f)->SetEase(Ease::Linear))
      .AppendCallback([&] { calls.push_back("inner end"); });
  auto outer = tween::NewSequence(node);
  outer->AppendInterval(0.1f).Append(inner).AppendCallback([&] { calls.push_back("outer end"); });
  StepFrames(tree, 2, 0.1f);  // 0.2 s: half way through the inner move
  EXPECT_NEAR(node->localPosition.x, 0.5f, 1e-5);
  EXPECT_EQ(calls, std::vector<std::string>{"inner start"});
  StepFrames(tree, 1, 0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"inner start", "inner end", "outer end"}));
  EXPECT_FALSE(outer->IsActive());

  // Yoyo: the second pass plays the steps backwards and ends where the first began.
  node->localPosition = {};
  auto yoyo = tween::NewSequence(node);
  yoyo->Append(tween::MoveXTo(node, 1, 0.2f)->SetEase(Ease::Linear))
      .Append(tween::MoveYTo(node, 1, 0.2f)->SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  StepFrames(tree, 5, 0.1f);  // 0.1 s into the backward pass: y on its way back
  EXPECT_NEAR(node->localPosition.x, 1, 1e-5);
  EXPECT_NEAR(node->localPosition.y, 0.5f, 1e-5);
  StepFrames(tree, 3, 0.1f);
  EXPECT_NEAR(node->localPosition.x, 0, 1e-5);
  EXPECT_NEAR(node->localPosition.y, 0, 1e-5);
  EXPECT_TRUE(yoyo->IsComplete());
}

TEST_F(TweenTest, DelayedCallRunsAfterItsTime) {
  int calls = 0;
  tween::DelayedCall(node, 0.5f, [&] { ++calls; });
  StepFrames(tree, 29);
  EXPECT_EQ(calls, 0);
  StepFrames(tree, 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, TweensDieWithTheirNode) {
  struct Painted : Node {
    using Node::Node;
    Color color = Color::White();
  };
  auto* p = tree.Root().AddChild<Painted>("painted");
  auto fade = tween::FadeTo(p, &Painted::color, 0.f, 1.f);
  // The sequence has no node of its own, so its end depends on how it treats a child tween whose
  // target is gone.
  auto seq = tween::NewSequence();  // unlinked, holding a tween of the doomed node
  seq->Append(tween::To(p, &Painted::color, Color::Black(), 1.f));
  StepFrames(tree, 10);
  EXPECT_LT(p->color.a, 1.f);
  p->Destroy();
  StepFrames(tree, 1);
  EXPECT_FALSE(fade->IsActive());
  // The frames go past the 1 s the steps would have lasted, so the sequence has ended too and does
  // not wait for ever on a dead step.
  StepFrames(tree, 100);  // ASan: nothing writes to the freed node
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndReturnsHome) {
  node->localPosition = {3, 4, 0};
  auto shake = tween::ShakePosition(node, 0.5f, 0.2f, 20, 90, false, true);
  float maxOff = 0;
  bool moved = false;
  // The shake lasts 30 frames; the loop stops one short, so the return home can be checked
  // separately. The limit is tested per axis, not on the length of the offset.
  for (int i = 0; i < 29; ++i) {
    tree.Step(kFrame);
    Vec3 off = node->localPosition - Vec3{3, 4, 0};
    maxOff = std::max({maxOff, std::fabs(off.x), std::fabs(off.y)});
    moved = moved || off.SqrLength() > 1e-6f;
  }
  EXPECT_TRUE(moved);
  EXPECT_LE(maxOff, 0.2f + 1e-5f);
  tree.Step(kFrame);
  // An exact comparison: the stored position is restored, not reached by adding offsets that could
  // leave a rounding error.
  EXPECT_EQ(node->localPosition, (Vec3{3, 4, 0}));
  EXPECT_FALSE(shake->IsPlaying());

  auto cut = tween::ShakePosition(node, 1.f, 1.f);
  StepFrames(tree, 7);
  cut->Kill();  // stopped early: back home too
  EXPECT_EQ(node->localPosition, (Vec3{3, 4, 0}));
}

// A node outside a tree has no engine to step its tween. The helper logs this and still returns a
// usable tween, which counts as active because it has neither completed nor been killed.
TEST(TweenNoTree, HelpersLogInsteadOfRunning) {
  Node n("loose");
  LogCapture log;
  auto t = tween::MoveXTo(&n, 1, 1);
  EXPECT_TRUE(log.Contains("tween not started"));
  EXPECT_TRUE(t->IsActive());
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(TweenEngineTest, StartingATweenTwiceDoesNotStepItTwice) {
  SceneTree tree;
  Node* node = tree.Root().AddChild<Node>("n");
  auto t = tween::MoveXTo(node, 10, 1.f);
  t->SetEase(Ease::Linear);
  tween::Start(t);  // already started by MoveXTo
  for (int i = 0; i < 30; ++i) tree.Step(1.f / 60.f);
  // Half a second of a linear move to 10 gives 5; two advances per frame would already have
  // reached 10.
  EXPECT_NEAR(node->localPosition.x, 5, 1e-3);
}

}  // namespace
}  // namespace zk
