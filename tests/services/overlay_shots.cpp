// Pictures of the overlay panels for a look by eye (./zirka shots): the mascot's remark mid
// reveal, in each mood and with a Spanish daily title, the sword's faces, and the alert, loading,
// warning and rate panels the overlays open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/daily_calendar.h"
#include "localization/localization_manager.h"
#include "overlay_fixture.h"
#include "platform/draw/canvas.h"
#include "platform/draw/shape.h"
#include "services/alert_canvas.h"
#include "services/notification_canvas.h"
#include "services/overlays.h"
#include "support/shots_dir.h"

namespace zk {
namespace {

using testing::ShotPath;

// Drives the overlay panels in the headless host and saves a picture at chosen moments. Each test
// adds a panel to the fixture's screen node, steps enough frames for it to reach the wanted state,
// then calls Picture. The frame counts therefore decide what is seen. How a panel looks is not
// checked; a test fails only when a picture can't be saved or the texts don't load.
class OverlayShots : public OverlayTest {
 protected:
  void Picture(const std::string& name) {
    EXPECT_TRUE(host.GetBackend().SaveScreenshot(ShotPath(name)));
  }
  NotificationCanvas* Remark() { return screen->AddChild<NotificationCanvas>(); }
};

TEST_F(OverlayShots, RemarkMidReveal) {
  NotificationCanvas* n = Remark();
  n->Show("¡Muy bien! <emotion=Happy>You cleared the whole board without a single hint.",
          Color::FromHex(0xFFD42A));
  Frames(50);
  Picture("remark_mid_reveal");
}

TEST_F(OverlayShots, SwordFaces) {
  Canvas* canvas = screen->AddChild<Canvas>();
  canvas->AddChild<Shape>("Bkg", ShapeDesc::RoundedRect({1080, 1920}, 0), Color::FromHex(0x00122B));
  for (int i = 0; i < SwordTuto::EmotionCount; ++i) {
    SwordTuto* s = canvas->AddChild<SwordTuto>();
    // Spreads the figures 340 apart, with the second in the middle: x is -340, 0 and 340 for i =
    // 0, 1 and 2.
    s->localPosition = {-340.f + 340.f * static_cast<float>(i), -300, 0};
    s->localScale = {1.8f, 1.8f, 1};
    s->SetEmotion(static_cast<Emotion>(i));
  }
  Frames(2);
  Picture("sword_faces");
}

TEST_F(OverlayShots, SpanishDailyTitle) {
  LocalizationManager texts("LocalizationManager", "es");
  // Stops here if the Spanish texts did not load, since the title is built from them.
  ASSERT_TRUE(texts.GetIsReady());
  // Holds texts by reference, so it must not be called after this test's manager is gone.
  auto localize = [&texts](const std::string& key) { return texts.GetLocalizedValue(key); };
  const std::string title =
      DailyCalendar::GetDailyInfo({2024, 5, 15, 12, 0, 0}, "Avaricia", "es", localize);
  NotificationCanvas* n = Remark();
  n->Show(texts.GetLocalizedValue("challenge_name") + ": " + title, Color::FromHex(0xFFD42A));
  Frames(60);
  Picture("daily_title_es");
}

TEST_F(OverlayShots, RemarkMoods) {
  struct Case {
    const char* name;
    const char* text;
  };
  for (const Case& c : {Case{"remark_regular", "Twenty levels. Not bad at all."},
                        Case{"remark_happy", "<emotion=Happy>Forty! The demon is shaking."},
                        Case{"remark_angry", "<emotion=Angry>That was a dirty trick, demon!"}}) {
    NotificationCanvas* n = Remark();
    n->Show(c.text, Color::FromHex(0xE0457B));
    Frames(40);
    // Ends the reveal early, so the picture doesn't depend on how long each remark takes to read
    // out.
    n->animatedText->StopRead();
    Frames(2);
    Picture(c.name);
    // The remarks share one screen node, so each is removed, and a frame run, before the next is
    // added.
    n->Destroy();
    Frames(1);
  }
}

// The panels as the overlays open them, one after the other.
class PanelShots : public OverlayShots {
 protected:
  // The fixture's constructor has already run, so screen is set by now.
  PanelShots() { controller = screen->AddChild<Overlays>(); }
  Overlays* controller = nullptr;
};

TEST_F(PanelShots, AlertLoadingWarningAndRate) {
  controller->ShowAlert("Hints", "Watch a short video to get 3 more hints.", "Later", "Watch video",
                        [] {});
  Frames(30);
  Picture("alert_two_buttons");
  // The test keeps no pointer to the alert, so it looks for it by type among the screen's children
  // and clears it away before the loading panel is pictured.
  for (const auto& c : screen->Children())
    if (auto* a = dynamic_cast<AlertCanvas*>(c.get()); a && !a->IsDestroyed()) a->Destroy();
  Frames(1);
  controller->ShowLoading("Loading...");
  Frames(25);
  Picture("loading_overlay");
  controller->HideLoading("Done");
  // Gives the loading panel time to leave before the warning opens; the wait after
  // HideNotification does the same for the rate panel.
  Frames(40);
  controller->ShowNotification("Remove one block: this level has one too many!");
  Frames(30);
  Picture("warning");
  controller->HideNotification();
  Frames(40);
  controller->ShowCustomRate();
  Frames(30);
  Picture("rate_prompt");
}

}  // namespace
}  // namespace zk
