// Screens: additive loads and unloads complete on a later frame with their notifications.
#include "platform/scene/screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_tree.h"

namespace zk {
namespace {

// Checks that ScreenManager only queues a load or unload and carries it out during a later
// tree.Step. Registered factories build ScreenProbe nodes that write their life-cycle calls into a
// shared Journal, and the fixture's listeners add the loaded and unloaded notifications to the
// same list. Comparing that list therefore checks the order of node callbacks and notifications
// together.
constexpr float kFrame = 1.f / 60.f;

struct Journal {
  std::vector<std::string> lines;
};

class ScreenProbe : public Node {
 public:
  explicit ScreenProbe(Journal* j) : _j(j) {}
  void Awake() override { _j->lines.push_back(Name() + " awake"); }
  void Start() override {
    _j->lines.push_back(Name() + " start");
    StartRoutine(Tick());
  }
  void OnDestroy() override { _j->lines.push_back(Name() + " destroyed"); }
  Routine Tick() {
    // Never ends by itself, so the number of running routines equals the number of started probes
    // still alive.
    for (;;) {
      co_await NextFrame();
      ++ticks;
    }
  }
  int ticks = 0;

 private:
  Journal* _j;
};

class ScreensTest : public ::testing::Test {
 protected:
  // Declared first and so destroyed last: the probes hold a pointer to it, and screens is built on
  // tree, so the order of these three members matters.
  Journal journal;
  SceneTree tree;
  ScreenManager screens{tree};

  void SetUp() override {
    screens.Register("Menu", [this] { return std::make_unique<ScreenProbe>(&journal); });
    screens.Register("World", [this] { return std::make_unique<ScreenProbe>(&journal); });
    screens.OnScreenLoaded.Subscribe(
        [this](const std::string& n) { journal.lines.push_back("loaded " + n); });
    screens.OnScreenUnloaded.Subscribe(
        [this](const std::string& n) { journal.lines.push_back("unloaded " + n); });
  }
};

TEST_F(ScreensTest, LoadCompletesOnTheNextFrameWithItsNotification) {
  EXPECT_TRUE(screens.IsRegistered("Menu"));
  screens.LoadAdditive("Menu");
  EXPECT_FALSE(screens.IsLoaded("Menu"));
  EXPECT_TRUE(journal.lines.empty());
  tree.Step(kFrame);
  // The notification falls between Awake and Start, so a listener gets a screen that is awake but
  // has not started yet.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"Menu awake", "loaded Menu", "Menu start"}));
  EXPECT_TRUE(screens.IsLoaded("Menu"));
  ASSERT_NE(screens.ScreenRoot("Menu"), nullptr);
  EXPECT_EQ(tree.Root().Find("Menu"), screens.ScreenRoot("Menu"));
}

TEST_F(ScreensTest, ReplacingKeepsBothForAFrameThenUnloads) {
  screens.LoadAdditive("Menu");
  tree.Step(kFrame);
  tree.Step(kFrame);
  journal.lines.clear();
  // During a frame: load the next screen and unload the old one.
  screens.LoadAdditive("World");
  screens.Unload("Menu");
  // The unload is only queued as well; Menu counts as loaded until the next step.
  EXPECT_TRUE(screens.IsLoaded("Menu"));
  tree.Step(kFrame);
  // Both requests are served in one step, the load first, so World exists before Menu goes.
  // World's Start comes last, after the unload.
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"World awake", "loaded World", "Menu destroyed",
                                      "unloaded Menu", "World start"}));
  EXPECT_EQ(screens.LoadedScreens(), std::vector<std::string>{"World"});
  EXPECT_EQ(tree.Routines().RunningCount(), 1u);  // the menu's routine went with it
}

TEST_F(ScreensTest, RequestsFromNotificationsWaitAFrame) {
  screens.OnScreenLoaded.Subscribe([this](const std::string& n) {
    // Without the name check the load of World would ask for World again.
    if (n == "Menu") screens.LoadAdditive("World");
  });
  screens.LoadAdditive("Menu");
  tree.Step(kFrame);
  // The request came while the first step was handling loads, so it is left for the second and not
  // added to the running one.
  EXPECT_FALSE(screens.IsLoaded("World"));
  tree.Step(kFrame);
  EXPECT_EQ(screens.LoadedScreens(), (std::vector<std::string>{"Menu", "World"}));
}

TEST_F(ScreensTest, UnknownOrUnloadedNamesAreLogged) {
  LogCapture log;
  screens.LoadAdditive("Nowhere");
  // An empty name gets the same message as an unknown one, which is why the expected text below
  // has two spaces in a row.
  screens.LoadAdditive("");
  screens.Unload("World");
  tree.Step(kFrame);
  EXPECT_TRUE(log.Contains("screen Nowhere is not available"));
  EXPECT_TRUE(log.Contains("screen  is not available"));
  EXPECT_TRUE(log.Contains("screen World is not loaded"));
  EXPECT_TRUE(screens.LoadedScreens().empty());
  EXPECT_EQ(tree.Root().Children().size(), 0u);
}

TEST_F(ScreensTest, ScreenDestroyedByGameCodeIsReportedGone) {
  screens.LoadAdditive("Menu");
  tree.Step(kFrame);
  screens.ScreenRoot("Menu")->Destroy();
  // The manager did not start this removal, yet after one step it no longer lists the screen and
  // ScreenRoot gives null.
  tree.Step(kFrame);
  EXPECT_FALSE(screens.IsLoaded("Menu"));
  EXPECT_EQ(screens.ScreenRoot("Menu"), nullptr);
  // Allows one more frame for the unloaded notification, which is sent although Unload was never
  // called.
  tree.Step(kFrame);
  EXPECT_EQ(journal.lines.back(), "unloaded Menu");
}

}  // namespace
}  // namespace zk
