// Drawing: shapes, pictures and the draw pass rasterised headless and checked pixel by pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/raster.h"
#include "platform/draw/render_pass.h"
#include "platform/draw/shape.h"
#include "platform/draw/tessellate.h"
#include "platform/draw/text.h"
#include "platform/scene/scene_tree.h"

namespace zk {
namespace {

constexpr uint32_t kBackground = 0x001229;

struct Rgb {
  int r, g, b;
};
Rgb Split(uint32_t px) {
  return {int(px >> 16 & 255), int(px >> 8 & 255), int(px & 255)};
}
bool Near(uint32_t a, uint32_t b, int tol = 6) {
  Rgb x = Split(a), y = Split(b);
  return std::abs(x.r - y.r) <= tol && std::abs(x.g - y.g) <= tol && std::abs(x.b - y.b) <= tol;
}
// Strictly between two colours on every channel that differs (an anti-aliased edge pixel).
bool Between(uint32_t px, uint32_t a, uint32_t b) {
  Rgb p = Split(px), x = Split(a), y = Split(b);
  auto mid = [](int v, int lo, int hi) {
    return lo == hi ? v == lo : v > std::min(lo, hi) && v < std::max(lo, hi);
  };
  return !Near(px, a, 2) && !Near(px, b, 2) && mid(p.r, x.r, y.r) && mid(p.g, x.g, y.g) &&
         mid(p.b, x.b, y.b);
}

Image Render(Node& root, const Camera* cam, Viewport vp, TextureStore& store,
             const char* keepAs = nullptr) {
  DrawList list;
  BuildDrawList(root, cam, vp, list, store);
  Image s = RasterizeDrawList(list, store);
  if (const char* dir = std::getenv("ZIRKA_SHOTS_DIR"); dir && keepAs && s)
    SavePng(s, std::string(dir) + "/" + keepAs + ".png");
  return s;
}

// A 540 x 960 window with an orthographic size of 5: 96 pixels per world unit, the world
// origin at pixel (270, 480).
class DrawScene : public ::testing::Test {
 protected:
  SceneTree tree;
  TextureStore store;
  Viewport vp{540, 960};
  Camera* cam = nullptr;
  void SetUp() override { cam = tree.Root().AddChild<Camera>(); }
  template <class T>
  T* Add(Vec2 pos, T* node) {
    node->localPosition = Vec3(pos, 0);
    return node;
  }
};

TEST_F(DrawScene, ShapesFillInsideLeaveOutsideAndBlendTheirEdges) {
  Node& root = tree.Root();
  Add({-1.5f, 2.5f}, root.AddChild<Shape>("rect", ShapeDesc::RoundedRect({2, 1.5f}, 0.3f),
                                          Color::FromHex(0xE03030)));
  Add({1.5f, 2.5f}, root.AddChild<Shape>("disc", ShapeDesc::Circle(2), Color::FromHex(0x30C050)));
  Add({-1.5f, -0.5f},
      root.AddChild<Shape>("ring", ShapeDesc::RingShape(2, 0.3f), Color::FromHex(0x3060F0)));
  root.AddChild<Shape>("line", ShapeDesc::Segment({0.5f, -1}, {2.5f, -1}, 0.2f), Color::White());
  auto* label = root.AddChild<Canvas>()->AddChild<Label>("title", "Zirka", 120);
  label->localPosition = {0, -500, 0};  // window (270, 730)
  label->color = Color::FromHex(0xFFD040);
  Image s = Render(root, cam, vp, store, "shapes");
  ASSERT_TRUE(s);
  ASSERT_EQ(s.Width(), 540);
  struct Probe {
    const char* what;
    int x, y;
    uint32_t expect;
  } probes[] = {
      {"rect centre", 126, 240, 0xE03030},
      {"rect side", 126 + 90, 240, 0xE03030},
      {"rect corner cut by radius", 126 - 95, 240 - 71, kBackground},
      {"left of rect", 126 - 100, 240, kBackground},
      {"disc centre", 414, 240, 0x30C050},
      {"inside disc near edge", 414 + 90, 240, 0x30C050},
      {"outside disc", 414 + 70, 240 + 70, kBackground},
      {"ring hole", 126, 528, kBackground},
      {"ring band", 126 + 82, 528, 0x3060F0},
      {"outside ring", 126 + 100, 528, kBackground},
      {"line middle", 414, 576, 0xFFFFFF},
      {"above line", 414, 576 - 14, kBackground},
      {"background", 270, 900, kBackground},
  };
  for (const Probe& p : probes)
    EXPECT_TRUE(Near(ReadPixel(s, p.x, p.y), p.expect))
        << p.what << ": " << std::hex << ReadPixel(s, p.x, p.y) << " expected " << p.expect;

  // Walking out of each shape there is a blended pixel between the fill and the background.
  struct Edge {
    const char* what;
    int x0, y0, dx, dy, steps;
    uint32_t fill;
  } edges[] = {
      {"rect left edge", 126, 240, -1, 0, 110, 0xE03030},
      {"disc top edge", 414, 240, 0, -1, 110, 0x30C050},
      {"disc oblique edge", 414, 300, 1, 0, 110, 0x30C050},
      {"ring outer edge", 126 + 82, 528, 1, 0, 30, 0x3060F0},
  };
  for (const Edge& e : edges) {
    bool blended = false;
    for (int i = 0; i < e.steps && !blended; ++i)
      blended = Between(ReadPixel(s, e.x0 + e.dx * i, e.y0 + e.dy * i), e.fill, kBackground);
    std::string seen;
    for (int i = 0; i < e.steps; ++i) {
      char buf[16];
      std::snprintf(buf, sizeof buf, " %06x", ReadPixel(s, e.x0 + e.dx * i, e.y0 + e.dy * i));
      seen += buf;
    }
    EXPECT_TRUE(blended) << e.what << seen;
  }
  // The text: glyph pixels in its colour, blended glyph edges, nothing far from it.
  int full = 0, partial = 0;
  for (int y = 700; y < 760; ++y)
    for (int x = 180; x < 360; ++x) {
      uint32_t px = ReadPixel(s, x, y);
      full += Near(px, 0xFFD040, 3);
      partial += Between(px, 0xFFD040, kBackground);
    }
  EXPECT_GT(full, 300);
  EXPECT_GT(partial, 50);
  EXPECT_EQ(ReadPixel(s, 100, 730), kBackground);
}

TEST_F(DrawScene, VignetteDarkensTheEdgesUnderTheCanvas) {
  cam->vignetteColor = Color(0, 0, 0, 0.8f);
  tree.Root()
      .AddChild<Canvas>()
      ->AddChild<Shape>("corner", ShapeDesc::RoundedRect({60, 60}, 0), Color::White())
      ->localPosition = {-510, 930, 0};
  Image s = Render(tree.Root(), cam, vp, store, "vignette");
  EXPECT_EQ(ReadPixel(s, 270, 480), kBackground);
  Rgb edge = Split(ReadPixel(s, 2, 480)), corner = Split(ReadPixel(s, 539, 959));
  EXPECT_LT(edge.b, 0x29 / 2);
  EXPECT_LE(corner.b, edge.b);
  EXPECT_EQ(ReadPixel(s, 15, 15), 0xFFFFFFu);  // interface drawn over the vignette
}

TEST_F(DrawScene, WorldSortsByLayerThenOrderThenHierarchyAndCanvasDrawsOnTop) {
  Node& root = tree.Root();
  RegisterSortingLayers({"Default", "Front"});
  auto* front =
      root.AddChild<Shape>("front", ShapeDesc::RoundedRect({1, 1}, 0), Color::FromHex(0xFF0000));
  front->sortingLayer = SortingLayer("Front");
  auto* high =
      root.AddChild<Shape>("high", ShapeDesc::RoundedRect({1, 1}, 0), Color::FromHex(0x00FF00));
  high->sortingOrder = 5;
  root.AddChild<Shape>("low", ShapeDesc::RoundedRect({1, 1}, 0), Color::FromHex(0x0000FF));
  // Two shapes equal in layer and order at x = 2: the later sibling is on top.
  Add({2, 0},
      root.AddChild<Shape>("first", ShapeDesc::RoundedRect({1, 1}, 0), Color::FromHex(0x111111)));
  Add({2, 0},
      root.AddChild<Shape>("second", ShapeDesc::RoundedRect({1, 1}, 0), Color::FromHex(0x222222)));
  Image s = Render(root, cam, vp, store);
  EXPECT_EQ(ReadPixel(s, 270, 480), 0xFF0000u);
  EXPECT_EQ(ReadPixel(s, 270 + 192, 480), 0x222222u);

  front->SetActive(false);
  s = Render(root, cam, vp, store);
  EXPECT_EQ(ReadPixel(s, 270, 480), 0x00FF00u);

  // A canvas panel covers the world whatever its sorting numbers; a later canvas with a
  // lower sort order is drawn under an earlier one with a higher order.
  auto* top = root.AddChild<Canvas>("top", 2);
  auto* under = root.AddChild<Canvas>("under", 1);
  top->AddChild<Shape>("panel", ShapeDesc::RoundedRect({100, 100}, 0), Color::FromHex(0x808080))
      ->sortingLayer = -5;
  under->AddChild<Shape>("panel", ShapeDesc::RoundedRect({400, 400}, 0), Color::FromHex(0x404040));
  s = Render(root, cam, vp, store);
  EXPECT_EQ(ReadPixel(s, 270, 480), 0x808080u);
  EXPECT_EQ(ReadPixel(s, 270 + 80, 480),
            0x404040u);  // 160 reference pixels = 80 window pixels
}

TEST_F(DrawScene, CanvasUsesReferencePixelsAndPillarboxesWideWindows) {
  // 1000 x 960 window: the game screen is a 540-wide column in the middle, black beside it.
  Viewport wide{1000, 960};
  auto* canvas = tree.Root().AddChild<Canvas>();
  auto* badge = canvas->AddChild<Shape>("badge", ShapeDesc::RoundedRect({200, 200}, 0),
                                        Color::FromHex(0xFFFFFF));
  badge->localPosition = {440, 860, 0};  // near the canvas's top-right corner (540, 960)
  Image s = Render(tree.Root(), cam, wide, store, "pillarbox");
  EXPECT_EQ(ReadPixel(s, 100, 480), 0x000000u);
  EXPECT_EQ(ReadPixel(s, 900, 480), 0x000000u);
  EXPECT_EQ(ReadPixel(s, 500, 480), kBackground);
  // Badge centre in window pixels: screen x 230 + (440 + 540) / 2, y (960 - 860) / 2.
  EXPECT_EQ(ReadPixel(s, 230 + 490, 50), 0xFFFFFFu);
  Rect r = CanvasRectToScreen(*badge, badge->Bounds(), wide);
  EXPECT_NEAR(r.x, 230 + 490 - 50, 0.01f);
  EXPECT_NEAR(r.y, 0, 0.01f);
  EXPECT_NEAR(r.w, 100, 0.01f);
}

TEST_F(DrawScene, GroupAlphaAndMaskApplyToTheirSubtreeOnly) {
  auto* canvas = tree.Root().AddChild<Canvas>();
  auto* group = canvas->AddChild<CanvasGroup>();
  group->alpha = 0;
  group->AddChild<Shape>("hidden", ShapeDesc::RoundedRect({100, 100}, 0), Color::White());
  auto* mask = canvas->AddChild<RectMask>("mask", Vec2{200, 200});
  mask->localPosition = {0, 400, 0};
  mask->AddChild<Shape>("clipped", ShapeDesc::RoundedRect({600, 100}, 0), Color::White());
  canvas->AddChild<Shape>("after", ShapeDesc::RoundedRect({600, 20}, 0), Color::FromHex(0xFF00FF))
      ->localPosition = {0, -400, 0};
  Image s = Render(tree.Root(), cam, vp, store);
  EXPECT_EQ(ReadPixel(s, 270, 480), kBackground);
  EXPECT_EQ(ReadPixel(s, 270, 280), 0xFFFFFFu);
  EXPECT_EQ(ReadPixel(s, 270 + 80, 280), kBackground);  // outside the 200-wide mask
  EXPECT_EQ(ReadPixel(s, 270 + 120, 680),
            0xFF00FFu);  // sibling after the mask is not clipped
}

TEST_F(DrawScene, SpriteTintFlipAndFlash) {
  auto pic = std::make_shared<Picture>();
  pic->AddRect({-0.5f, 0}, {1, 1}, 0, Color::FromHex(0xFF8000));  // left half only
  auto* sprite = tree.Root().AddChild<Sprite>("s", pic);
  Image s = Render(tree.Root(), cam, vp, store, "sprite");
  EXPECT_EQ(ReadPixel(s, 270 - 48, 480), 0xFF8000u);
  EXPECT_EQ(ReadPixel(s, 270 + 48, 480), kBackground);
  sprite->flipX = true;
  sprite->color = Color(1, 1, 1, 1) * Color::FromHex(0x808080);
  s = Render(tree.Root(), cam, vp, store);
  EXPECT_EQ(ReadPixel(s, 270 - 48, 480), kBackground);
  EXPECT_TRUE(Near(ReadPixel(s, 270 + 48, 480), 0x804000, 2));
  sprite->color = Color::White();
  sprite->flash = 1;
  s = Render(tree.Root(), cam, vp, store);
  EXPECT_EQ(ReadPixel(s, 270 + 48, 480), 0xFFFFFFu);
}

TEST_F(DrawScene, ArcsCapsStrokesAndGradients) {
  Node& root = tree.Root();
  // A progress ring a quarter full, clockwise from the top: the top-right quadrant only.
  ShapeDesc arc = ShapeDesc::RingShape(2, 0.2f);
  arc.arcStart = 90;
  arc.arcSweep = -90;
  arc.cap = LineCap::Round;
  Add({-1.2f, 3}, root.AddChild<Shape>("arc", arc, Color::FromHex(0xFFFFFF)));
  // Round caps reach half the thickness past the end point; butt caps stop at it.
  Add({0, 1},
      root.AddChild<Shape>("round", ShapeDesc::Segment({-1, 0}, {1, 0}, 0.4f, LineCap::Round),
                           Color::White()));
  Add({0, 0},
      root.AddChild<Shape>("butt", ShapeDesc::Segment({-1, 0}, {1, 0}, 0.4f), Color::White()));
  ShapeDesc frame = ShapeDesc::RoundedRect({2, 1}, 0.2f);
  frame.stroke = true;
  frame.thickness = 0.1f;
  Add({1.2f, 3}, root.AddChild<Shape>("frame", frame, Color::FromHex(0x00FFFF)));
  ShapeDesc sky = ShapeDesc::RoundedRect({4, 1.5f}, 0);
  sky.gradient = true;
  sky.colorBottom = Color::FromHex(0x0000FF);
  Add({0, -2.5f}, root.AddChild<Shape>("sky", sky, Color::FromHex(0xFF0000)));
  ShapeDesc zig;
  zig.kind = ShapeKind::Polyline;
  zig.points = {{-2, -4.5f}, {-1, -3.8f}, {0, -4.5f}, {1, -3.8f}, {2, -4.5f}};
  zig.thickness = 0.03f;  // thinner than a pixel: fades instead of breaking up
  root.AddChild<Shape>("zig", zig, Color::White())->localRotation = 3;
  Image s = Render(root, cam, vp, store, "strokes");
  // Arc: centre (155, 192), radius ~86 px to the band's middle.
  EXPECT_EQ(ReadPixel(s, 155 + 61, 192 - 61), 0xFFFFFFu);  // top-right quadrant
  EXPECT_EQ(ReadPixel(s, 155 - 61, 192 - 61), kBackground);
  EXPECT_EQ(ReadPixel(s, 155 + 61, 192 + 61), kBackground);
  // Lines end at x = 270 +- 96: the round one is covered at +112, the butt one is not.
  EXPECT_EQ(ReadPixel(s, 270 + 110, 384), 0xFFFFFFu);
  EXPECT_EQ(ReadPixel(s, 270 + 100, 480), kBackground);
  EXPECT_EQ(ReadPixel(s, 270 + 90, 480), 0xFFFFFFu);
  // Stroked frame: outline covered, middle empty.
  EXPECT_EQ(ReadPixel(s, 385, 192), kBackground);
  EXPECT_EQ(ReadPixel(s, 385, 192 - 46), 0x00FFFFu);
  // Gradient: red at the top, blue at the bottom, purple between.
  Rgb top = Split(ReadPixel(s, 270, 652)), mid = Split(ReadPixel(s, 270, 720 + 0)),
      bottom = Split(ReadPixel(s, 270, 788));
  EXPECT_GT(top.r, 200);
  EXPECT_GT(bottom.b, 200);
  EXPECT_GT(mid.r, 60);
  EXPECT_GT(mid.b, 60);
}

TEST(Tessellate, ConcavePolygonLeavesItsNotchEmpty) {
  // An L shape in pixels: the notch at the top right must stay clear.
  DrawList list;
  list.targetWidth = 100;
  list.targetHeight = 100;
  std::vector<Vec2> l = {{10, 10}, {50, 10}, {50, 50}, {90, 50}, {90, 90}, {10, 90}};
  FillPolygonAA(list, {}, l.data(), nullptr, l.size(), Color::White());
  TextureStore store;
  Image s = RasterizeDrawList(list, store);
  EXPECT_EQ(ReadPixel(s, 30, 30), 0xFFFFFFu);
  EXPECT_EQ(ReadPixel(s, 70, 30), 0x000000u);
  EXPECT_EQ(ReadPixel(s, 70, 70), 0xFFFFFFu);
  // Degenerate input draws nothing and does not crash.
  DrawList empty;
  std::vector<Vec2> flat = {{0, 0}, {10, 0}, {20, 0}};
  FillPolygonAA(empty, {}, flat.data(), nullptr, flat.size(), Color::White());
  StrokeAA(empty, {}, flat.data(), 1, false, 2, LineCap::Butt, Color::White());
  EXPECT_EQ(empty.TriangleCount(), 0u);
}

TEST(Tessellate, CircleSegmentsGrowWithOnScreenRadius) {
  EXPECT_LT(CircleSegments(4), CircleSegments(40));
  EXPECT_LT(CircleSegments(40), CircleSegments(400));
  EXPECT_GE(CircleSegments(0), 8);
  EXPECT_LE(CircleSegments(1e9f), 512);
}

TEST(Tessellate, RasterIsByteIdenticalRunToRun) {
  auto draw = [] {
    DrawList list;
    list.targetWidth = 64;
    list.targetHeight = 64;
    TessellateShape(ShapeDesc::Circle(40), Affine2::Translate(32, 32),
                    Color(0.2f, 0.7f, 0.9f, 0.8f), list);
    TextureStore store;
    Image s = RasterizeDrawList(list, store);
    const auto* p = static_cast<const uint8_t*>(s.Surface()->pixels);
    return std::string(p, p + s.Surface()->pitch * s.Surface()->h);
  };
  EXPECT_EQ(draw(), draw());
}

}  // namespace
}  // namespace zk
