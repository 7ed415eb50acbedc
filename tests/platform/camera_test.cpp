// Camera: orthographic size, world <-> window conversions, pillarboxing, the main camera.
#include "platform/draw/camera.h"

#include <gtest/gtest.h>

#include "platform/scene/scene_tree.h"

namespace zk {
namespace {

TEST(Camera, OrthographicSizeIsHalfTheVisibleHeight) {
  SceneTree tree;
  auto* cam = tree.Root().AddChild<Camera>();
  cam->orthographicSize = 4;
  cam->localPosition = {1, 2, -10};
  Viewport vp{540, 960};
  // Top edge of the window is 4 units above the camera, bottom edge 4 below; z is ignored.
  EXPECT_NEAR(cam->ScreenToWorld({270, 0}, vp).y, 6, 1e-4);
  EXPECT_NEAR(cam->ScreenToWorld({270, 960}, vp).y, -2, 1e-4);
  Vec2 centre = cam->WorldToScreen({1, 2, 5}, vp);
  EXPECT_NEAR(centre.x, 270, 1e-3);
  EXPECT_NEAR(centre.y, 480, 1e-3);
  EXPECT_FLOAT_EQ(cam->PixelsPerUnit(vp), 120);
  Rect r = cam->VisibleWorldRect(vp);
  EXPECT_NEAR(r.h, 8, 1e-4);
  EXPECT_NEAR(r.w, 4.5f, 1e-4);
  // A wide window shows the same world: the 9:16 column keeps the full height.
  Viewport wide{1600, 960};
  EXPECT_NEAR(cam->VisibleWorldRect(wide).w, 4.5f, 1e-4);
  EXPECT_NEAR(cam->WorldToScreen({1 - 2.25f, 2, 0}, wide).x, (1600 - 540) / 2.f, 1e-3);
}

TEST(Camera, ScreenToWorldUndoesWorldToScreen) {
  SceneTree tree;
  auto* parent = tree.Root().AddChild<Node>("rig");
  parent->localPosition = {-3, 0.5f, 0};
  auto* cam = parent->AddChild<Camera>();
  cam->localPosition = {0.25f, -7, 0};
  struct Case {
    float size;
    Viewport vp;
  } cases[] = {{5, {540, 960}}, {0.5f, {1080, 2400}}, {12, {1920, 1080}}, {3, {320, 320}}};
  Vec3 points[] = {{0, 0, 0}, {2.5f, -1, 0}, {-40, 33.3f, 0}};
  for (const Case& c : cases) {
    cam->orthographicSize = c.size;
    for (Vec3 p : points) {
      Vec3 back = cam->ScreenToWorld(cam->WorldToScreen(p, c.vp), c.vp);
      EXPECT_NEAR(back.x, p.x, 1e-3f * (1 + std::fabs(p.x)));
      EXPECT_NEAR(back.y, p.y, 1e-3f * (1 + std::fabs(p.y)));
    }
  }
  cam->orthographicSize = 0;  // a broken size must not divide by zero
  Vec2 s = cam->WorldToScreen({1, 1, 0}, {540, 960});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST(Camera, MainIsTheFirstActiveCamera) {
  SceneTree tree;
  EXPECT_EQ(Camera::Main(), nullptr);
  auto* a = tree.Root().AddChild<Camera>("a");
  auto* b = tree.Root().AddChild<Camera>("b");
  EXPECT_EQ(Camera::Main(), a);
  a->SetActive(false);
  EXPECT_EQ(Camera::Main(), b);
  b->Destroy();
  tree.Step(1.f / 60);
  EXPECT_EQ(Camera::Main(), a);  // inactive, but the only one left
  // Conversions without a viewport use the one the last draw pass saw.
  a->SetViewport({100, 200});
  EXPECT_NEAR(a->WorldToScreen({0, 0, 0}).x, 50, 1e-4);
}

}  // namespace
}  // namespace zk
