// Completion effects: the sword's fall with its key-frame calls and haptic knock, the forced
// end states, the crack and the check, start states.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/check_icon.h"
#include "characters/crack_line.h"
#include "characters/sword_fx.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/scene/animator.h"
#include "platform/services/haptics.h"
#include "services/vibration_manager.h"

namespace zk {
namespace {

// Drives the sword, crack and check effects on a headless host and watches them through animator
// state names, active nodes, audio sources, events and the log. Time moves only when a test steps
// frames, at 60 to the second, so delays and key-frame calls can be pinned to a frame. The effects
// share one pattern: a start state that hides the picture, a show that plays a sound and signals
// on the way, and a static end state. Hide or Reset leads back to the start, and ForceShow goes
// straight to the end.
constexpr Color kDarkSoft{0.2f, 0.25f, 0.33f, 1.f};
// The knock is observed through this log text, so a change in the logged wording makes the counts
// below fail.
constexpr const char* kHeavyKnock = "Haptic: HeavyImpact";

// Builds one host with a vibration manager and the three effects under its root. The plain
// pointers refer to nodes of the host's tree and are valid as long as the host lives.
class CompletionEffectsTest : public ::testing::Test {
 protected:
  CompletionEffectsTest() : host(std::make_unique<HeadlessBackend>(540, 960)) {
    // Haptics and Random are shared objects that outlast a test, so their state is set anew for
    // each one.
    Haptics::Shared().SetControllerAllowed(false);
    Random::Shared().SetSeed(3);
    vibration = host.Tree().Root().AddChild<VibrationManager>();
    sword = host.Tree().Root().AddChild<SwordFX>();
    crack = host.Tree().Root().AddChild<CrackLine>();
    check = host.Tree().Root().AddChild<CheckIcon>();
  }

  Host host;
  VibrationManager* vibration = nullptr;
  SwordFX* sword = nullptr;
  CrackLine* crack = nullptr;
  CheckIcon* check = nullptr;
};

TEST_F(CompletionEffectsTest, NeverShownEffectsStayInTheirStartStates) {
  auto* complete = host.Tree().Root().AddChild<SwordCompleteFX>();
  // The second round hides and resets effects that are already in their start states, which must
  // change nothing.
  for (int round = 0; round < 2; ++round) {
    sword->Hide();
    complete->Hide();
    crack->Reset();
    check->Reset();
    host.StepFrames(30);
    EXPECT_EQ(sword->animator->CurrentStateName(), "SwordFX_Org");
    EXPECT_EQ(complete->animator->CurrentStateName(), "SwordComplete_Org");
    EXPECT_EQ(crack->animator->CurrentStateName(), "CrackLine_Org");
    EXPECT_EQ(check->animator->CurrentStateName(), "CheckIcon_Org");
    EXPECT_FALSE(sword->sword->ActiveInHierarchy());
    EXPECT_FALSE(sword->brokeRender->ActiveInHierarchy());
    EXPECT_FALSE(complete->sword->ActiveInHierarchy());
    EXPECT_FALSE(crack->icon->ActiveInHierarchy());
    EXPECT_FALSE(check->icon->ActiveInHierarchy());
    EXPECT_FALSE(sword->showAudioSource->IsPlaying());
    EXPECT_FALSE(crack->audioSource->IsPlaying());
    EXPECT_FALSE(check->audioSource->IsPlaying());
  }
}

TEST_F(CompletionEffectsTest, TheFallStrikesOnceThenKnocksAndOnlyWhenVibrationIsOn) {
  // Both passes use the same sword, so the second also shows that a finished fall can be hidden
  // and played again.
  for (bool vibrationOn : {true, false}) {
    SCOPED_TRACE(vibrationOn ? "vibration on" : "vibration off");
    vibration->isOn = vibrationOn;
    sword->Hide();
    LogCapture log;
    std::vector<int> strikeFrames;
    bool knockBeforeStrike = false;
    int frame = 0;
    // The listener refers to locals of this pass. It has to be unsubscribed before the pass ends,
    // or the next strike would write to variables that are gone.
    EventToken token = sword->onStickSword.Subscribe([&] {
      strikeFrames.push_back(frame);
      // Looks at the log from inside the strike event: a knock already logged here would mean that
      // the two came in the wrong order.
      knockBeforeStrike = knockBeforeStrike || log.Contains(kHeavyKnock);
    });

    sword->Show();
    EXPECT_EQ(sword->animator->CurrentStateName(), "SwordFX_Show");
    EXPECT_TRUE(sword->showAudioSource->IsPlaying()) << "the start sound";
    EXPECT_FALSE(sword->swooshAudioSource->IsPlaying());
    bool impactBeforeStrike = false;
    // The counter lives outside the loop and is set before the step, so a strike during the 36th
    // step is recorded as 36.
    for (frame = 1; frame <= 120; ++frame) {
      host.StepFrames(1);
      // Counts the impact sound only while no strike has been recorded, which proves that it
      // starts in an earlier frame.
      if (strikeFrames.empty() && sword->swooshAudioSource->IsPlaying()) impactBeforeStrike = true;
      if (frame == 18) {
        // Mid-fall: well above the entry point, coming down.
        EXPECT_GT(sword->sword->localPosition.y, 1.f);
        EXPECT_LT(sword->sword->localPosition.y, FallingSword::kFallHeight);
      }
    }
    // Ends the test when there was no strike, because the next check reads the first element.
    ASSERT_EQ(strikeFrames.size(), 1u) << "exactly one strike";
    EXPECT_EQ(strikeFrames[0], 36) << "the blade goes in 0.6 s after Show";
    EXPECT_TRUE(impactBeforeStrike) << "the impact sound comes first";
    EXPECT_FALSE(knockBeforeStrike);
    EXPECT_EQ(log.Count(kHeavyKnock), vibrationOn ? 1 : 0);
    EXPECT_EQ(sword->animator->CurrentStateName(), "SwordFX_Static");
    EXPECT_TRUE(sword->brokeRender->ActiveInHierarchy());
    // The fall ends at the node's own origin, so any remaining offset would leave the blade
    // hanging.
    EXPECT_EQ(sword->sword->localPosition, Vec3{});
    sword->onStickSword.Unsubscribe(token);
  }
}

TEST_F(CompletionEffectsTest, ForceShowJumpsToTheEndWithoutSoundsOrEvents) {
  vibration->isOn = true;
  LogCapture log;
  int strikes = 0;
  sword->onStickSword.Subscribe([&] { ++strikes; });
  int crackFinished = 0;
  crack->WillFinish.Subscribe([&] { ++crackFinished; });
  sword->ForceShow();
  crack->ForceShow(kDarkSoft);
  EXPECT_EQ(sword->animator->CurrentStateName(), "SwordFX_Static");
  EXPECT_EQ(crack->animator->CurrentStateName(), "CrackLine_Static");
  // Four seconds is far longer than a normal fall, which strikes after 0.6, so a delayed event or
  // sound would have shown up.
  host.StepFrames(240);
  EXPECT_EQ(strikes, 0);
  EXPECT_EQ(crackFinished, 0);
  EXPECT_EQ(log.Count(kHeavyKnock), 0);
  EXPECT_FALSE(sword->showAudioSource->IsPlaying());
  EXPECT_FALSE(sword->swooshAudioSource->IsPlaying());
  EXPECT_FALSE(crack->audioSource->IsPlaying());
  EXPECT_TRUE(sword->sword->ActiveInHierarchy());
  EXPECT_TRUE(sword->brokeRender->ActiveInHierarchy());
  EXPECT_TRUE(crack->icon->ActiveInHierarchy());
  EXPECT_EQ(crack->icon->color, kDarkSoft);
  EXPECT_EQ(sword->animator->CurrentStateName(), "SwordFX_Static");

  // Hidden again for the next level, and a later fall works as usual.
  sword->Hide();
  crack->Reset();
  EXPECT_FALSE(sword->sword->ActiveInHierarchy());
  EXPECT_FALSE(crack->icon->ActiveInHierarchy());
  sword->Show();
  // 40 frames reach past the strike at frame 36. The listener from the start of the test is still
  // subscribed and counts it.
  host.StepFrames(40);
  EXPECT_EQ(strikes, 1);
}

TEST_F(CompletionEffectsTest, CrackAndCheckShowWithSoundAndSignalBeforeTheirEnd) {
  int crackFinished = 0, checkFinished = 0;
  crack->WillFinish.Subscribe([&] { ++crackFinished; });
  check->WillFinish.Subscribe([&] { ++checkFinished; });

  crack->Show(kDarkSoft);
  EXPECT_EQ(crack->animator->CurrentStateName(), "CrackLine_Show");
  EXPECT_EQ(crack->icon->color.r, kDarkSoft.r);
  EXPECT_TRUE(crack->audioSource->IsPlaying());
  host.StepFrames(23);  // 0.38 s
  EXPECT_EQ(crackFinished, 0);
  // The signal falls between frame 23 and frame 26, while the show state is still playing; the
  // static state follows by frame 36.
  host.StepFrames(3);  // 0.43 s
  EXPECT_EQ(crackFinished, 1);
  EXPECT_EQ(crack->animator->CurrentStateName(), "CrackLine_Show");
  host.StepFrames(10);
  EXPECT_EQ(crack->animator->CurrentStateName(), "CrackLine_Static");
  EXPECT_EQ(crackFinished, 1);

  // A delayed check: nothing until the delay, then the sound and the show.
  const Color green = Color::FromHex(0x3DDC5A);
  check->Show(green, 0.5f);
  // 29 frames are 0.483 s, just short of the 0.5 s delay; the two frames after them bring it to
  // 0.517 s.
  host.StepFrames(29);
  EXPECT_EQ(check->animator->CurrentStateName(), "CheckIcon_Org");
  EXPECT_FALSE(check->audioSource->IsPlaying());
  host.StepFrames(2);
  EXPECT_EQ(check->animator->CurrentStateName(), "CheckIcon_Show");
  EXPECT_TRUE(check->audioSource->IsPlaying());
  EXPECT_EQ(check->icon->color, green);
  host.StepFrames(40);
  EXPECT_EQ(checkFinished, 1);

  // A reset before a delayed check cancels it.
  check->Reset();
  check->Show(green, 0.3f);
  check->Reset();
  // One second is well past the cancelled delay of 0.3 s, and the finish count stays at the 1 from
  // the earlier show.
  host.StepFrames(60);
  EXPECT_EQ(check->animator->CurrentStateName(), "CheckIcon_Org");
  EXPECT_EQ(checkFinished, 1);

  // Without listeners the signal is simply dropped.
  auto* lone = host.Tree().Root().AddChild<CrackLine>();
  lone->Show(kDarkSoft);
  host.StepFrames(40);
  EXPECT_EQ(lone->animator->CurrentStateName(), "CrackLine_Static");
}

TEST_F(CompletionEffectsTest, TheLevelCompleteSwordStrikesWithoutAKnock) {
  // Vibration is on, so the missing knock comes from this kind of sword and not from the switch.
  vibration->isOn = true;
  auto* canvas = host.Tree().Root().AddChild<Canvas>();
  auto* complete = canvas->AddChild<SwordCompleteFX>(150.f);
  LogCapture log;
  int strikes = 0;
  complete->onStickSword.Subscribe([&] { ++strikes; });
  complete->Show();
  EXPECT_EQ(complete->animator->CurrentStateName(), "SwordComplete_Show");
  EXPECT_TRUE(complete->showAudioSource->IsPlaying());
  // 1.5 s covers the whole animation, so the strike count and the static state are both final.
  host.StepFrames(90);
  EXPECT_EQ(strikes, 1);
  EXPECT_EQ(log.Count(kHeavyKnock), 0);
  EXPECT_EQ(complete->animator->CurrentStateName(), "SwordComplete_Static");
  complete->Hide();
  EXPECT_EQ(complete->animator->CurrentStateName(), "SwordComplete_Org");
}

}  // namespace
}  // namespace zk
