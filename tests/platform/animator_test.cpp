// Animator: triggers through the transition table, key-frame events, clip length, next state.
#include "platform/scene/animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/scene_tree.h"
#include "platform/scene/tween.h"

namespace zk {
namespace {

constexpr float kFrame = 1.f / 60.f;

class AnimatorTest : public ::testing::Test {
 protected:
  std::vector<std::string> entered;
  std::vector<std::string> events;
  SceneTree tree;
  Node* panel = tree.Root().AddChild<Node>("panel");
  Animator* anim = panel->AddChild<Animator>("anim");

  void SetUp() override {
    anim->OnStateEntered.Subscribe([this](const std::string& s) { entered.push_back(s); });
    Node* p = panel;
    anim->AddState("Show", 0.5f, [p] { tween::ScaleTo(p, 1.f, 0.5f)->SetFrom(Vec3{0, 0, 0}); });
    anim->AddState("Idle", 1.f, {}, true);
    anim->AddState("Hide", 0.25f, [p] { tween::ScaleTo(p, 0.f, 0.25f); });
    anim->FindState("Show")->next = "Idle";
    anim->AddEvent("Show", 0.4f, [this] { events.push_back("DidFinishShow"); });
    anim->AddEvent("Idle", 0.f, [this] { events.push_back("idle start"); });
    anim->AddEvent("Hide", 0.25f, [this] { events.push_back("OnFadeComplete"); });
    anim->AddTransition(Animator::kAnyState, "Hide", "Hide");
    anim->AddTransition("Hide", "Show", "Show");
  }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) tree.Step(dt);
  }
};

TEST_F(AnimatorTest, DefaultStateThenNextStateWhenItEnds) {
  anim->SetDefaultState("Show");
  EXPECT_EQ(anim->CurrentStateName(), "");
  Frames(1);  // starts with the animator
  EXPECT_EQ(anim->CurrentStateName(), "Show");
  EXPECT_FLOAT_EQ(anim->CurrentClipLength(), 0.5f);
  Frames(23);  // 0.4 s
  EXPECT_EQ(events, std::vector<std::string>{"DidFinishShow"});
  Frames(6);  // 0.5 s: Show ends, Idle begins (its time-0 event fires at once)
  EXPECT_EQ(entered, (std::vector<std::string>{"Show", "Idle"}));
  EXPECT_EQ(events, (std::vector<std::string>{"DidFinishShow", "idle start"}));
  EXPECT_FLOAT_EQ(panel->localScale.x, 1.f);
  Frames(120);  // Idle loops: its event fires once per pass
  EXPECT_EQ(std::count(events.begin(), events.end(), "idle start"), 3);
  EXPECT_NEAR(anim->NormalizedTime(), 2.f, 1e-3);
}

TEST_F(AnimatorTest, TriggerMovesStateAndKillsThePreviousStatesTweens) {
  anim->Play("Show");
  Frames(6);
  float halfway = panel->localScale.x;
  anim->SetTrigger("Hide");
  EXPECT_EQ(anim->CurrentStateName(), "Hide");
  EXPECT_FALSE(anim->IsTriggerSet("Hide"));   // consumed
  Frames(15);                                 // 0.25 s
  EXPECT_FLOAT_EQ(panel->localScale.x, 0.f);  // the Show tween no longer fights it
  EXPECT_GT(halfway, 0.f);
  EXPECT_EQ(events, std::vector<std::string>{"OnFadeComplete"});
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.f);
  // No transition Hide → Idle: the trigger waits, a matching one is taken.
  anim->SetTrigger("Nope");
  EXPECT_EQ(anim->CurrentStateName(), "Hide");
  EXPECT_TRUE(anim->IsTriggerSet("Nope"));
  anim->ResetTrigger("Nope");
  anim->SetTrigger("Show");
  EXPECT_EQ(anim->CurrentStateName(), "Show");
}

TEST_F(AnimatorTest, KeyFrameEventFiresOnceEvenWhenALargeStepJumpsPastIt) {
  anim->Play("Hide");
  Frames(1, 3.f);
  Frames(5, 1.f);
  EXPECT_EQ(events, std::vector<std::string>{"OnFadeComplete"});
  anim->Play("Show");  // a large step through Show into looping Idle: every due event once
  Frames(1, 2.6f);     // Show 0.5 s, then Idle passes at 0.5, 1.5, 2.5
  EXPECT_EQ(events, (std::vector<std::string>{"OnFadeComplete", "DidFinishShow", "idle start",
                                              "idle start", "idle start"}));
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  EXPECT_NEAR(anim->StateTime(), 0.1f, 1e-4);
}

TEST_F(AnimatorTest, UnknownStateIsLoggedAndIgnored) {
  anim->Play("Show");
  LogCapture log;
  anim->Play("Missing");
  EXPECT_TRUE(log.Contains("animator anim has no state Missing"));
  EXPECT_EQ(anim->CurrentStateName(), "Show");
}

TEST_F(AnimatorTest, InactiveAnimatorDoesNotAdvance) {
  anim->Play("Hide");
  anim->SetActive(false);
  Frames(60);
  EXPECT_TRUE(events.empty());
  anim->SetActive(true);
  Frames(15);
  EXPECT_EQ(events, std::vector<std::string>{"OnFadeComplete"});
}

}  // namespace
}  // namespace zk
