// Camera node and its registry.
#include "platform/draw/camera.h"

#include <algorithm>
#include <vector>

namespace zk {
namespace {
// Converts between world units and window pixels from a camera's position and orthographicSize,
// which is half the visible height. Cameras join a shared list on construction and leave it on
// destruction, and Main searches that list. Both point conversions use the same matrix, one of
// them inverted, so they stay consistent.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera(std::string name) : Node(std::move(name)) {
  Cameras().push_back(this);
}

Camera::~Camera() {
  auto& c = Cameras();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

Camera* Camera::Main() {
  auto& c = Cameras();
  for (Camera* cam : c)
    if (cam->ActiveInHierarchy() && !cam->IsDestroyed()) return cam;
  // With no active camera the earliest registered one is returned, even if inactive; null means
  // none exist.
  return c.empty() ? nullptr : c.front();
}

Vec2 Camera::Center() const {
  return WorldPosition().xy();
}

float Camera::PixelsPerUnit(const Viewport& v) const {
  // Keeps the division finite for zero or negative sizes.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return v.ScreenHeight() / (2.f * size);
}

Affine2 Camera::WorldToScreenMatrix(const Viewport& v) const {
  float ppu = PixelsPerUnit(v);
  Vec2 c = Center();
  float cx = v.ScreenX() + v.ScreenWidth() * 0.5f, cy = v.ScreenY() + v.ScreenHeight() * 0.5f;
  // With a 540x960 window, size 5 and the camera at the origin, ppu is 96 and world (1, 1) lands
  // at (366, 384).
  return {ppu, 0, 0, -ppu, cx - c.x * ppu, cy + c.y * ppu};
}

Vec2 Camera::WorldToScreen(Vec3 world, const Viewport& v) const {
  return WorldToScreenMatrix(v).Apply(world.xy());
}

Vec3 Camera::ScreenToWorld(Vec2 screen, const Viewport& v) const {
  return Vec3(WorldToScreenMatrix(v).Inverse().Apply(screen), 0);
}

Rect Camera::VisibleWorldRect(const Viewport& v) const {
  float ppu = PixelsPerUnit(v);
  float w = v.ScreenWidth() / ppu, h = v.ScreenHeight() / ppu;
  Vec2 c = Center();
  return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

}  // namespace zk
