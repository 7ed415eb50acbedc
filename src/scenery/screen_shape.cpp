// The screen shape rules: large screens and the camera size.
#include "scenery/screen_shape.h"

#include <algorithm>

#include "platform/core/viewport.h"
#include "platform/host/host.h"

namespace zk {

// Classifies the screen by width / height and derives the camera size from that; a height of 0
// counts as not large, which also keeps CameraSizeFor from dividing by it.
bool ScreenShape::IsLargeScreen(float width, float height) {
  return height > 0 && width / height < Default_16_9_Ratio;
}

bool ScreenShape::IsLargeScreen() {
  const Vec2 size = ScreenSize();
  return IsLargeScreen(size.x, size.y);
}

float ScreenShape::CameraSizeFor(float width, float height) {
  if (!IsLargeScreen(width, height)) return CamSize_Small;
  const float aspect = width / height;
  // At aspect 0.4 the size is 5.45 * 0.5 / 0.4 = 6.8125; from 0.5 up it stays 5.45.
  return std::max(CamSize_Large, CamSize_Large * 0.5f / aspect);
}

Vec2 ScreenShape::ScreenSize() {
  const Viewport vp = Host::CurrentViewport();
  return {vp.ScreenWidth(), vp.ScreenHeight()};
}

}  // namespace zk
