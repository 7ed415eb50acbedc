// Alert, rate prompt and warning panels, and the game controller's overlay operations.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "overlay_fixture.h"
#include "platform/ui/button.h"
#include "services/alert_canvas.h"
#include "services/loading_canvas.h"
#include "services/notification_canvas.h"
#include "services/overlays.h"
#include "services/rate_alert_canvas.h"
#include "services/warning_canvas.h"

namespace zk {
namespace {

// Shows alert, rate, warning, remark and loading panels on the fixture's screen node, taps their
// buttons and steps frames to watch them hide and disappear. AlertTest records the animator states
// its alerts enter, and OverlaysTest adds an Overlays node that creates panels and keeps pointers
// to the current ones. Timing is counted in frames at 60 a second: a hidden panel stays for about
// half a second, so tests step 31 frames before they expect it gone.
class AlertTest : public OverlayTest {
 protected:
  AlertCanvas* MakeAlert() {
    // The screen node owns the alert; the returned pointer is good only until the alert is
    // removed.
    AlertCanvas* a = screen->AddChild<AlertCanvas>();
    // Subscribed before Show is called, so the entry into the show state is recorded too. All
    // alerts of a test write to the same list, so Count sums over them.
    a->animator->OnStateEntered.Subscribe([this](const std::string& s) { states.push_back(s); });
    return a;
  }
  int Count(const std::string& state) const {
    return static_cast<int>(std::count(states.begin(), states.end(), state));
  }
  size_t PanelsUnder(const Node& n) const { return n.Children().size(); }
  std::vector<std::string> states;
};

// The separator needs both texts, and an empty string counts as a missing one: "Title" with ""
// looks the same as "Title" with no message.
TEST_F(AlertTest, LabelsAndSeparatorFollowWhichTextsArePresent) {
  struct Case {
    std::optional<std::string> title, message;
    bool titleShown, messageShown, separatorShown;
  };
  const Case cases[] = {
      {"Title", "Message", true, true, true},
      {"Title", std::nullopt, true, false, false},
      {std::nullopt, "Message", false, true, false},
      {"Title", "", true, false, false},
  };
  for (const Case& c : cases) {
    AlertCanvas* a = MakeAlert();
    a->Show(c.title, c.message, "OK");
    EXPECT_EQ(a->titleLabel->ActiveSelf(), c.titleShown);
    EXPECT_EQ(a->messageLabel->ActiveSelf(), c.messageShown);
    EXPECT_EQ(a->separator->ActiveSelf(), c.separatorShown);
    EXPECT_TRUE(a->oneButtonContainer->ActiveSelf());
    EXPECT_FALSE(a->twoButtonContainer->ActiveSelf());
    EXPECT_EQ(a->animator->CurrentStateName(), AlertCanvas::ShowState);
    // Removes this case's alert so that the cases do not pile up on the screen.
    a->Destroy();
  }
  AlertCanvas* two = MakeAlert();
  // A second button text and an action select the two-button form.
  two->Show("T", "M", "No", "Yes", [] {});
  EXPECT_FALSE(two->oneButtonContainer->ActiveSelf());
  EXPECT_TRUE(two->twoButtonContainer->ActiveSelf());
  EXPECT_EQ(two->leftButton.label->text, "No");
  EXPECT_EQ(two->rightButton.label->text, "Yes");
}

TEST_F(AlertTest, TappingTheButtonTwiceQuicklyHidesOnceAndRemovesHalfASecondLater) {
  AlertCanvas* a = MakeAlert();
  a->Show("Title", "Message", "OK");
  // Half a second for the show animation before the first tap.
  Frames(30);
  Tap(*a->dismissButton.button);  // hides on the frame of the release
  Tap(*a->dismissButton.button);
  // The second tap lands while the alert is hiding and must not enter the hide state again.
  EXPECT_EQ(Count(AlertCanvas::HideState), 1);
  EXPECT_TRUE(a->IsHiding());
  // The second tap took 2 frames, and 2 + 26 = 28 is still short of the 30 that make half a
  // second. The 4 frames below bring it to 32, past the removal.
  Frames(26);  // 28 frames after the hide
  ASSERT_EQ(PanelsUnder(*screen), 1u);
  Frames(4);
  EXPECT_EQ(PanelsUnder(*screen), 0u);
}

TEST_F(AlertTest, RightActionRunsBeforeTheAlertStartsHiding) {
  AlertCanvas* a = MakeAlert();
  std::vector<std::string> seen;
  // Notes the alert's condition at the moment the action runs. If hiding came first, the list
  // would hold "hiding" and the hide state instead.
  a->Show("Title", "Message", "No", "Yes", [&] {
    seen.push_back(a->IsHiding() ? "hiding" : "shown");
    seen.push_back(a->animator->CurrentStateName());
  });
  Frames(30);
  Tap(*a->rightButton.button);
  EXPECT_EQ(seen, (std::vector<std::string>{"shown", AlertCanvas::ShowState}));
  EXPECT_EQ(Count(AlertCanvas::HideState), 1);

  // The left button of that form only hides.
  AlertCanvas* b = MakeAlert();
  int rightRuns = 0;
  b->Show("Title", "Message", "No", "Yes", [&] { ++rightRuns; });
  Frames(30);
  Tap(*b->leftButton.button);
  EXPECT_TRUE(b->IsHiding());
  EXPECT_EQ(rightRuns, 0);
}

// With two actions given, Show leaves the alert open whichever button is tapped, so both can be
// tapped in turn. ShowWithDismissRight differs only in that the right button also hides the alert
// after a tap.
TEST_F(AlertTest, EachButtonOfTheTwoActionFormRunsOnlyItsActionAndDismissRightHides) {
  AlertCanvas* a = MakeAlert();
  std::vector<std::string> ran;
  a->Show(
      "T", "M", "L", "R", [&] { ran.push_back("left"); }, [&] { ran.push_back("right"); });
  Frames(30);
  Tap(*a->leftButton.button);
  Tap(*a->rightButton.button);
  EXPECT_EQ(ran, (std::vector<std::string>{"left", "right"}));
  EXPECT_FALSE(a->IsHiding());

  AlertCanvas* b = MakeAlert();
  ran.clear();
  b->ShowWithDismissRight(
      "T", "M", "L", "R", [&] { ran.push_back("left"); }, [&] { ran.push_back("right"); });
  Frames(30);
  Tap(*b->leftButton.button);
  EXPECT_FALSE(b->IsHiding());
  Tap(*b->rightButton.button);
  EXPECT_EQ(ran, (std::vector<std::string>{"left", "right"}));
  EXPECT_TRUE(b->IsHiding());
}

TEST_F(AlertTest, TheBackdropKeepsTouchesFromTheButtonsBehindTheAlert) {
  Node* behind = screen->AddChild<Node>("Screen");
  behind->space = Space::Canvas;
  Button* under = behind->AddChild<Button>("Under", Vec2{300, 120});
  // Low on the canvas, away from the alert's own buttons, so the tap meets only the backdrop.
  under->localPosition = {0, -800, 0};
  int clicks = 0;
  under->OnClick.Subscribe([&] { ++clicks; });
  AlertCanvas* a = MakeAlert();
  a->Show(std::nullopt, "Message", "OK");
  Frames(30);
  Tap(*under);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(a->IsHiding()) << "a tap on the backdrop does not close the alert";
  Tap(*a->dismissButton.button);
  Frames(31);
  // The same tap now gets through, which proves that the button could be hit all along and the
  // backdrop was what stopped it.
  Tap(*under);
  EXPECT_EQ(clicks, 1);
}

// The window grows taller while the alert is up: the backdrop grows with the canvas, so a
// button near the new bottom edge is still out of reach.
TEST_F(AlertTest, TheBackdropCoversTheCanvasAfterTheWindowChangesSize) {
  Node* behind = screen->AddChild<Node>("Screen");
  behind->space = Space::Canvas;
  Button* under = behind->AddChild<Button>("Under", Vec2{300, 120});
  int clicks = 0;
  under->OnClick.Subscribe([&] { ++clicks; });
  AlertCanvas* a = MakeAlert();
  a->Show(std::nullopt, "Message", "OK");
  Frames(30);
  // The host runs on the headless backend here, which is what makes the cast valid.
  static_cast<HeadlessBackend&>(host.GetBackend()).Resize(540, 1400);
  Frames(2);
  // Read after the resize has had its frames, since the position and the size checks below depend
  // on the new canvas.
  const Viewport vp = host.GetViewport();
  // The button is 120 high and the canvas origin is at its centre, so its lower edge rests on the
  // canvas's bottom edge. With a canvas 2000 high the centre would be at 60 - 1000 = -940, and the
  // button would reach down to -1000.
  under->localPosition = {0, 60 - vp.CanvasHeight() * 0.5f, 0};  // beyond the old backdrop
  EXPECT_GE(a->bkgButton->size.y, vp.CanvasHeight());
  EXPECT_GE(a->bkgButton->size.x, vp.CanvasWidth());
  Frames(1);
  Shot("alert_after_resize");
  Tap(*under);
  EXPECT_EQ(clicks, 0);
  Tap(*a->dismissButton.button);
  Frames(31);
  Tap(*under);
  EXPECT_EQ(clicks, 1) << "the button is reachable once the alert is gone";
}

// The first choice settles the prompt: once it is hiding, the other buttons no longer run their
// actions.
TEST_F(AlertTest, RatePromptRunsOneActionThenCloses) {
  RateAlertCanvas* r = screen->AddChild<RateAlertCanvas>();
  std::vector<std::string> ran;
  r->Show([&] { ran.push_back("rate"); }, [&] { ran.push_back("remind"); },
          [&] { ran.push_back("dismiss"); });
  Frames(30);
  Tap(*r->remindButton.button);
  Tap(*r->rateButton.button);  // during the hide: ignored
  EXPECT_EQ(ran, (std::vector<std::string>{"remind"}));
  EXPECT_TRUE(r->IsHiding());
  EXPECT_EQ(r->animator->CurrentStateName(), AlertCanvas::HideState);
}

// The overlays' operations, on an overlays node beside its panels.
class OverlaysTest : public AlertTest {
 protected:
  // The Overlays node is itself a child of the screen, so counting the screen's children would
  // include it; Panels picks by type instead.
  OverlaysTest() { controller = screen->AddChild<Overlays>(); }
  template <class T>
  std::vector<T*> Panels() const {
    std::vector<T*> out;
    // A destroyed panel can stay among the children until a later frame, so those already marked
    // are left out.
    for (const auto& c : screen->Children())
      if (auto* p = dynamic_cast<T*>(c.get()); p && !p->IsDestroyed()) out.push_back(p);
    return out;
  }
  Overlays* controller = nullptr;
};

TEST_F(OverlaysTest, OnlyOneWarningAtATimeUntilItIsHidden) {
  controller->ShowNotification("first");
  controller->ShowNotification("second");
  auto shown = Panels<WarningCanvas>();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->textLabel->text, "first");
  EXPECT_EQ(controller->warningCanvas, shown[0]);

  // The pointer is cleared at once while the old panel is still playing its hide animation. That
  // lets a new warning show without waiting, and for half a second both exist.
  controller->HideNotification();
  EXPECT_EQ(controller->warningCanvas, nullptr);
  EXPECT_EQ(shown[0]->animator->CurrentStateName(), WarningCanvas::HideState);
  controller->ShowNotification("second");
  ASSERT_NE(controller->warningCanvas, nullptr);
  EXPECT_EQ(controller->warningCanvas->textLabel->text, "second");
  // Long enough for the first panel to go, while the second, never hidden, remains.
  Frames(31);
  EXPECT_EQ(Panels<WarningCanvas>().size(), 1u) << "the hidden one is gone";
}

TEST_F(OverlaysTest, ARemarkThatHidItselfIsForgottenSoTheNextOneShows) {
  controller->ShowNotificationLevel("Well done!", 2);
  NotificationCanvas* first = controller->notificationCanvas;
  ASSERT_NE(first, nullptr);
  // The second argument, 2, selects the world colour of the border.
  EXPECT_EQ(first->borderImage->color, controller->GetPalette().worldColors[2].As<Color>());
  controller->ShowNotificationLevel("Ignored", 2);
  EXPECT_EQ(Panels<NotificationCanvas>().size(), 1u);

  // 240 frames are 4 s: 3 s for the stay and the hide, which leaves 1 s for the reveal.
  Frames(60 * 4);  // the reveal, 2.5 s, then 0.5 s
  // Nobody called HideNotificationLevel, so the pointer must have been cleared by the remark's own
  // hiding. A stale one would block the next remark.
  EXPECT_EQ(controller->notificationCanvas, nullptr);
  EXPECT_TRUE(Panels<NotificationCanvas>().empty());
  controller->ShowNotificationLevel("Again", 2);
  EXPECT_NE(controller->notificationCanvas, nullptr);
  controller->HideNotificationLevel();
  EXPECT_EQ(controller->notificationCanvas, nullptr);
}

// Unlike a warning, a second loading overlay takes the place of the first. It hangs under the
// Overlays node and not beside it, so the node's own children are counted.
TEST_F(OverlaysTest, LoadingOverlayIsReplacedByANewOneAndRemovedAfterHiding) {
  controller->ShowLoading("Loading...");
  LoadingCanvas* first = controller->loadingCanvas;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Parent(), controller);
  EXPECT_EQ(first->animator->CurrentStateName(), LoadingCanvas::ShowState);
  controller->ShowLoading("Still loading...");
  EXPECT_NE(controller->loadingCanvas, first);
  // The replaced overlay leaves the tree only when a frame has run.
  Frames(1);
  EXPECT_EQ(controller->Children().size(), 1u) << "the first overlay does not linger";

  // Kept because HideLoading clears the controller's pointer while the overlay lives on through
  // its hide animation.
  LoadingCanvas* second = controller->loadingCanvas;
  controller->HideLoading("Done!");
  EXPECT_EQ(controller->loadingCanvas, nullptr);
  EXPECT_EQ(second->textLabel->text, "Done!");
  EXPECT_EQ(second->animator->CurrentStateName(), LoadingCanvas::HideState);
  // The spinner's animator may not have acted on the trigger yet, so a trigger still waiting
  // counts as well as the state it leads to.
  EXPECT_TRUE(second->spinnerAnimator->IsInState("Spinner_Hide") ||
              second->spinnerAnimator->IsTriggerSet(LoadingCanvas::SpinnerHideTrigger));
  Frames(31);
  EXPECT_TRUE(controller->Children().empty());
}

TEST_F(OverlaysTest, DefaultErrorAlertHasNoTitle) {
  controller->ShowAlertDefaultError();
  auto alerts = Panels<AlertCanvas>();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_FALSE(alerts[0]->titleLabel->ActiveSelf());
  EXPECT_EQ(alerts[0]->messageLabel->text, "error_title");  // no table loaded: the key
  EXPECT_EQ(alerts[0]->dismissButton.label->text, "default_ok");
  Frames(20);
  Shot("alert_default_error");
}

}  // namespace
}  // namespace zk
