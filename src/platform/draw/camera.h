// Camera node: what part of the world the game screen shows, its background and vignette,
// and conversions between world units and window pixels.
#pragma once

#include <string>

#include "platform/core/viewport.h"
#include "platform/scene/node.h"

namespace zk {

class Camera : public Node {
 public:
  explicit Camera(std::string name = "Main Camera");
  ~Camera() override;

  // Half the visible height of the game screen in world units.
  float orthographicSize = 5;
  Color backgroundColor = Color::FromHex(0x001229);
  // Soft dark border drawn over the world and under the interface; alpha 0 = none.
  Color vignetteColor = Color::Clear();
  // How far the vignette reaches in from the screen edge, as a fraction of the half size.
  float vignetteReach = 0.45f;

  // The first active camera in creation order; else the first camera; nullptr when none.
  static Camera* Main();

  // The viewport conversions use when none is passed (the render pass keeps it current).
  void SetViewport(const Viewport& viewport) const { _viewport = viewport; }
  const Viewport& GetViewport() const { return _viewport; }

  // The camera looks at its world position (x, y; z and rotation are ignored).
  Vec2 Center() const;
  // Window pixels per world unit.
  float PixelsPerUnit(const Viewport& viewport) const;
  // World units -> window pixels (origin top-left, y down).
  Affine2 WorldToScreenMatrix(const Viewport& viewport) const;
  Vec2 WorldToScreen(Vec3 world, const Viewport& viewport) const;
  Vec2 WorldToScreen(Vec3 world) const { return WorldToScreen(world, _viewport); }
  // Window pixels -> world units, z = 0.
  Vec3 ScreenToWorld(Vec2 screen, const Viewport& viewport) const;
  Vec3 ScreenToWorld(Vec2 screen) const { return ScreenToWorld(screen, _viewport); }
  // The world rectangle the game screen shows.
  Rect VisibleWorldRect(const Viewport& viewport) const;

 private:
  mutable Viewport _viewport;
};

}  // namespace zk
