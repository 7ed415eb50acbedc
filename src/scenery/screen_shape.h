// ScreenShape: what the game screen's shape decides: whether it counts as large (tall) and the
// main camera's size for it.
#pragma once

#include "platform/core/math.h"

namespace zk {

struct ScreenShape {
  static constexpr float Default_16_9_Ratio = 0.5525f;
  static constexpr float Default_3_2_Ratio = 0.6566667f;
  static constexpr float CamSize_Large = 5.45f;
  static constexpr float CamSize_Small = 4.9f;

  // Width / height below Default_16_9_Ratio: an 18:9 screen is large, a 16:9 one is not.
  static bool IsLargeScreen(float width, float height);
  // The game screen of the current host.
  static bool IsLargeScreen();
  // The camera size for a game screen: CamSize_Large on a large screen, else CamSize_Small;
  // on a screen narrower than 1:2 (a tall desktop window) the size grows so the camera still
  // shows as much width as a 1:2 screen does, and an 8-column board stays whole.
  static float CameraSizeFor(float width, float height);
  // Game screen size in pixels (the host's viewport; the default 540 x 960 without a host).
  static Vec2 ScreenSize();
};

}  // namespace zk
