// Haptic feedback through the platform's haptics, obeying the haptics switch.
#include "services/vibration_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/scene_tree.h"
#include "platform/services/haptics.h"
#include "progress/player_info_controller.h"

namespace zk {
namespace {
namespace fs = std::filesystem;

// Builds a scene tree holding a player record, saved in a temporary folder, and a vibration
// manager, then judges haptics by the log lines they leave. Manage reads the player's switch and
// subscribes to its changes; from then on SetVibration reaches the manager through the event.
// Haptic plays nothing before Manage has run.
class VibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Haptics::Shared().SetControllerAllowed(false);  // log lines only, no controller probing
    // mkdtemp overwrites the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/zirka_vibration_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    tree = std::make_unique<SceneTree>();
    player = tree->Root().AddChild<PlayerInfoController>(dir / "save.dat");
    vibration = tree->Root().AddChild<VibrationManager>();
  }
  void TearDown() override {
    // The tree goes first so that its nodes are gone before their folder is; player and vibration
    // dangle from here on.
    tree.reset();
    fs::remove_all(dir);
  }
  int Played(HapticKind kind) const {
    return log.Count("Haptic: " + std::string(HapticKindName(kind)));
  }

  fs::path dir;
  std::unique_ptr<SceneTree> tree;
  PlayerInfoController* player = nullptr;
  VibrationManager* vibration = nullptr;
  LogCapture log;
};

TEST_F(VibrationTest, OnPassesEveryKindToThePlatformOffPassesNothing) {
  EXPECT_EQ(VibrationManager::Manager, vibration);
  vibration->Haptic(HapticKind::HeavyImpact);  // the switch is not read yet
  EXPECT_EQ(Played(HapticKind::HeavyImpact), 0);

  vibration->Manage();
  EXPECT_TRUE(vibration->isOn);
  for (HapticKind kind : {HapticKind::Selection, HapticKind::Success, HapticKind::LightImpact,
                          HapticKind::RigidImpact, HapticKind::HeavyImpact}) {
    vibration->Haptic(kind, false);
    EXPECT_EQ(Played(kind), 1) << HapticKindName(kind);
  }

  player->SetVibration(false);
  EXPECT_FALSE(vibration->isOn);
  // Drops the lines of the loop above, which would also raise the later RigidImpact count to 2.
  log.Clear();
  vibration->Haptic(HapticKind::Selection);
  vibration->Haptic(HapticKind::Success);
  EXPECT_EQ(log.Count("Haptic:"), 0);

  player->SetVibration(true);
  vibration->Haptic(HapticKind::RigidImpact);
  EXPECT_EQ(Played(HapticKind::RigidImpact), 1);
}

TEST_F(VibrationTest, ReadsTheStoredSwitchAndListensOnlyOnce) {
  // Set before Manage, so no listener can have delivered the value: it has to be read from the
  // player.
  player->SetVibration(false);
  vibration->Manage();
  vibration->Manage();
  EXPECT_FALSE(vibration->isOn);
  EXPECT_EQ(PlayerInfoController::OnChangeVibration.ListenerCount(), 1u);
  // The event is static and outlives the node, so a listener left behind would still be counted
  // after the step.
  vibration->Destroy();
  tree->Step(1.f / 60);
  EXPECT_EQ(PlayerInfoController::OnChangeVibration.ListenerCount(), 0u);
  EXPECT_EQ(VibrationManager::Manager, nullptr);
}

}  // namespace
}  // namespace zk
