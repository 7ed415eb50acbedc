// A whole level played with a game controller: the game in its SDL window (the dummy display),
// a virtual controller plugged in, its D-pad and A button walking the cursor and laying every
// piece of the solution.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/game_boot.h"
#include "board/level_cursor.h"
#include "board/piece_block.h"
#include "board/player_attack_controller.h"
#include "editor/editor_entry.h"
#include "flow/scene_info.h"
#include "platform/core/log.h"
#include "platform/host/host.h"
#include "platform/host/sdl_backend.h"
#include "platform/host/virtual_gamepad.h"
#include "platform/input/keys.h"
#include "platform/services/remote_config.h"
#include "platform/storage/files.h"
#include "play/autoplay.h"
#include "play/gameplay_controller.h"
#include "play/gameplay_screen.h"
#include "play/register_gameplay.h"
#include "support/shown_screen.h"

namespace zk {
namespace {

// The button a player presses for each key the bot would press.
PadButton ButtonFor(int32_t key) {
  if (key == Key::Left) return PadButton::DpadLeft;
  if (key == Key::Right) return PadButton::DpadRight;
  if (key == Key::Up) return PadButton::DpadUp;
  if (key == Key::Down) return PadButton::DpadDown;
  if (key == Key::Back || key == Key::PadBack) return PadButton::B;
  // Every key not matched above ends up here, Key::Return among them, so A both picks a piece up
  // and lays it.
  return PadButton::A;
}

TEST(GameplayGamepad, AWholeLevelByAVirtualController) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // The test needs SDL's dummy video driver, so under any other setting it is skipped rather than
  // failed.
  if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
  testing::TempDir data;
  // This setting outlives the test's locals, so it is set before the session is made and cleared
  // again on the last line.
  DataFolder::SetCommandLineDir(data.path.string());
  AssetFolder::SetCommandLineDir("");
  RemoteConfig::Shared().Clear();
  Session session;
  session.openRequest = {static_cast<int>(SceneType::Gameplay), 0, 5};
  ScreenServices services;
  services.session = &session;
  std::string error;
  std::unique_ptr<SdlBackend> backend = SdlBackend::Create({}, &error);
  ASSERT_TRUE(backend) << error;
  SdlBackend* sdl = backend.get();
  sdl->StartGamepads();
  ASSERT_TRUE(sdl->Gamepads().IsStarted());
  {
    // The host takes over the backend here, and the inner scope ends the host's life before the
    // data folder setting is cleared.
    Host host(std::move(backend));
    StartupScene::Register(host.Screens(), services);
    RegisterGameplayScreen(host.Screens(), services, PlayScreenEditorEntry(services));
    host.Screens().LoadAdditive(StartupScene::Name);
    // Capturing starts before the pad is attached, so that the connection message checked below is
    // in the log.
    LogCapture log;
    VirtualGamepad pad;
    ASSERT_TRUE(pad.Attach(&error)) << error;

    GameplayController* c = nullptr;
    // The shown screen is looked up again after each frame, since c stays null until the play
    // screen is up; the wait gives up after 900 frames.
    for (int i = 0; i < 900 && !(c && c->IsPlaying()); ++i) {
      host.StepFrames(1);
      c = testing::Shown<GameplayScreen>();
    }
    ASSERT_TRUE(c && c->IsPlaying());
    EXPECT_TRUE(log.Contains("Game controller connected: "));
    host.StepFrames(60);  // the tray's slots come in
    int solved = 0;
    Subscription sub = c->OnLevelSolved.SubscribeScoped([&](int, int) { ++solved; });
    int presses = 0;
    for (size_t k = 0; k < c->level.hints.size() && !solved; ++k) {
      if (c->level.hints[k] < 0) continue;
      const BoardPos origin = c->level.GetOrigin(c->level.hints[k]);
      for (int i = 0; i < Autoplay::kMaxKeysPerPiece; ++i) {
        // The next key is worked out from where the cursor stands now, so it is asked for again
        // after each press.
        std::optional<int32_t> key =
            Autoplay::NextKey(*c->cursor, *c->attackController, static_cast<int>(k), origin);
        ASSERT_TRUE(key.has_value());
        // Read before the press, because laying ends the hold: the first Return finds nothing held
        // and picks up, a later one finds the piece held and lays it.
        const bool lays = *key == Key::Return && c->attackController->IsKeyHold();
        // Press and release each get a frame of their own, so two equal keys in a row arrive as
        // two separate presses.
        pad.SetButton(ButtonFor(*key), true);
        host.StepFrames(1);
        pad.SetButton(ButtonFor(*key), false);
        host.StepFrames(1);
        ++presses;
        if (lays) break;
      }
      host.StepFrames(15);
      if (!solved) {
        PieceBlock* laid = c->attackController->GetPieceBlock(static_cast<int>(k));
        // This also catches a piece whose key limit ran out before it was laid.
        ASSERT_NE(laid, nullptr) << "piece " << k;
        EXPECT_TRUE(laid->IsOrigin(origin));
      }
    }
    EXPECT_EQ(solved, 1);
    EXPECT_GT(presses, 4);
    pad.Detach();
    host.StepFrames(1);
  }
  DataFolder::SetCommandLineDir("");
}

}  // namespace
}  // namespace zk
