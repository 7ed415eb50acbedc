// Text: rich-text tags, wrapping, the symbol fallback font, reveal and the label picture cache.
#include "platform/draw/text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/fonts.h"
#include "platform/draw/raster.h"
#include "platform/draw/render_pass.h"
#include "platform/draw/texture_store.h"
#include "platform/scene/scene_tree.h"

namespace zk {
namespace {

// Pixels of the picture with any coverage, and how many of them are mostly of `rgb`.
struct Coverage {
  int covered = 0, matching = 0;
};
Coverage Count(const TextImage& img, uint32_t rgb = 0xFFFFFF) {
  Coverage c;
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
    if (img.rgba[i + 3] < 128) continue;
    ++c.covered;
    uint32_t px =
        (uint32_t(img.rgba[i]) << 16) | (uint32_t(img.rgba[i + 1]) << 8) | img.rgba[i + 2];
    if (px == rgb) ++c.matching;
  }
  return c;
}

TEST(Text, RichTagsAreRemovedAndColourTheirRun) {
  EXPECT_EQ(StripRichText("a <color=#FF0000>red</color> <b>bold</b>"), "a red bold");
  EXPECT_EQ(VisibleCharacterCount("<b>ab</b>\ncd"), 4);
  // Not our tags, or malformed ones, stay visible as typed.
  EXPECT_EQ(StripRichText("<i>x</i> <color=red>y 1<2"), "<i>x</i> <color=red>y 1<2");
  TextStyle style;
  style.pixelSize = 40;
  style.baseColor = Color::FromHex(0x00FF00);
  TextImage img = RenderText("<color=#FF0000>WWW</color>WWW", style);
  ASSERT_GT(img.width, 0);
  EXPECT_TRUE(img.hasColorTags);
  Coverage red = Count(img, 0xFF0000), green = Count(img, 0x00FF00);
  EXPECT_GT(red.matching, 50);
  EXPECT_GT(green.matching, 50);
  // Plain text is rasterised white so its colour can change without re-rendering.
  TextImage plain = RenderText("WWW", style);
  EXPECT_FALSE(plain.hasColorTags);
  EXPECT_EQ(Count(plain).covered, Count(plain).matching);
}

TEST(Text, ChessSymbolsComeFromTheFallbackFont) {
  Fonts& fonts = Fonts::Shared();
  for (uint32_t cp : {0x265Fu, 0x265Du, 0x265Eu, 0x265Au}) {
    EXPECT_FALSE(fonts.GameFontHas(false, cp)) << std::hex << cp;
    EXPECT_EQ(fonts.FaceFor(false, cp), FontFace::FallbackRegular);
  }
  EXPECT_EQ(fonts.FaceFor(true, 'A'), FontFace::Bold);
  TextStyle style;
  style.pixelSize = 48;
  TextImage knight = RenderText("\u265E", style);
  // A real glyph covers a good part of its box (a missing-glyph box would be a thin outline).
  EXPECT_GT(Count(knight).covered, 48 * 48 / 6);
}

TEST(Text, WrapsAtWordsAndRevealsCharactersInPlace) {
  const char* sentence = "one two three four five six";
  Vec2 single = MeasureTextPixels(sentence, 32);
  Vec2 wrapped = MeasureTextPixels(sentence, 32, false, static_cast<int>(single.x * 0.45f));
  EXPECT_GE(wrapped.y, single.y * 3 - 0.5f);
  EXPECT_LE(wrapped.x, single.x * 0.45f);
  // Measuring in local units does not depend on the size it is measured at.
  Vec2 a = MeasureText(sentence, 10), b = MeasureText(sentence, 100);
  EXPECT_NEAR(a.x * 10, b.x, b.x * 0.02f);
  // A longer unbreakable word than the width stays whole on its own line.
  EXPECT_EQ(MeasureTextPixels("abcdefghij", 32, false, 10).y, MeasureTextPixels("a", 32).y);
  // A path longer than the width wraps after its slashes, each line within the width; a short
  // one with slashes stays on its line.
  const char* path = "/home/someone/.local/share/zirka/save.dat.corrupt";
  const int narrow = static_cast<int>(MeasureTextPixels("/home/someone/", 32).x) + 2;
  const Vec2 paths = MeasureTextPixels(path, 32, false, narrow);
  EXPECT_LE(paths.x, narrow);
  EXPECT_GE(paths.y, single.y * 3 - 0.5f);
  EXPECT_EQ(MeasureTextPixels("a/b c/d", 32, false, 1000).y, single.y);

  TextStyle style;
  style.pixelSize = 32;
  style.align = TextAlign::Left;
  TextImage all = RenderText("HHHH HHHH", style);
  style.visibleCharacters = 4;
  TextImage half = RenderText("HHHH HHHH", style);
  style.visibleCharacters = 0;
  TextImage none = RenderText("HHHH HHHH", style);
  EXPECT_EQ(half.width, all.width);  // the layout does not move while revealing
  EXPECT_NEAR(Count(half).covered * 2, Count(all).covered, Count(all).covered * 0.05);
  EXPECT_EQ(Count(none).covered, 0);
}

TEST(Text, BadInputDrawsSafely) {
  TextStyle style;
  style.pixelSize = 1000000;  // clamped
  EXPECT_GT(RenderText("x", style).width, 0);
  style.pixelSize = 20;
  EXPECT_GT(RenderText("ok \xC3\x28 \xF0\x9F \xFF", style).width, 0);  // malformed UTF-8
  EXPECT_EQ(RenderText("", style).width, 0);
  EXPECT_EQ(RenderText("<b></b>", style).width, 0);
  std::string huge(20000, 'W');
  TextImage big = RenderText(huge, style);
  EXPECT_LE(big.width, 4096);
}

TEST(Label, DrawnForManyFramesIsRasterisedOnceAndAgainOnlyWhenItChanges) {
  SceneTree tree;
  TextureStore store;
  Viewport vp{540, 960};
  auto* cam = tree.Root().AddChild<Camera>();
  auto* canvas = tree.Root().AddChild<Canvas>();
  auto* label = canvas->AddChild<Label>("score", "Score 10", 64);
  DrawList list;
  uint64_t before = TextRasterCount();
  for (int i = 0; i < 100; ++i) {
    label->color = Color(1, 1, 1, i / 100.f);  // colour and alpha tweens reuse the picture
    label->localPosition.x = static_cast<float>(i);
    BuildDrawList(tree.Root(), cam, vp, list, store);
  }
  EXPECT_EQ(TextRasterCount() - before, 1u);
  EXPECT_EQ(store.Count(), 1u);
  label->text = "Score 11";
  BuildDrawList(tree.Root(), cam, vp, list, store);
  BuildDrawList(tree.Root(), cam, vp, list, store);
  EXPECT_EQ(TextRasterCount() - before, 2u);
  EXPECT_EQ(store.Count(), 1u);  // the old picture was replaced, not leaked
  label->Destroy();
  tree.Step(1.f / 60);
  EXPECT_EQ(store.Count(), 0u);
}

TEST(Label, IsCrispAtScreenSizeAndAlignedToItsAnchor) {
  SceneTree tree;
  TextureStore store;
  Viewport vp{540, 960};
  auto* cam = tree.Root().AddChild<Camera>();
  auto* canvas = tree.Root().AddChild<Canvas>();
  auto* left = canvas->AddChild<Label>("left", "Zirka", 100);
  left->align = TextAlign::Left;
  left->vAlign = TextVAlign::Top;
  left->localPosition = {0, 0, 0};
  auto* knight = canvas->AddChild<Label>("knight", "\u265E \u265F \u265D \u265A", 120);
  knight->localPosition = {0, -300, 0};
  knight->color = Color::FromHex(0xFFD040);
  DrawList list;
  BuildDrawList(tree.Root(), cam, vp, list, store);
  Image s = RasterizeDrawList(list, store);
  ASSERT_TRUE(s);
  if (const char* dir = std::getenv("ZIRKA_SHOTS_DIR")) SavePng(s, std::string(dir) + "/label.png");
  // 100 reference pixels on a 540-wide window = 50 window pixels, rasterised at that size.
  TextureId first = 0;
  for (const DrawCommand& c : list.commands)
    if (c.texture && !first) first = c.texture;
  const TextureData* tex = store.Get(first);
  ASSERT_TRUE(tex);
  EXPECT_NEAR(tex->height, 50 * 1.1, 10);
  // Left/top anchored at the centre: text lies right of and below (270, 480), nothing left of it.
  int rightCovered = 0, leftCovered = 0;
  for (int y = 482; y < 520; ++y)
    for (int x = 200; x < 400; ++x) {
      bool on = ReadPixel(s, x, y) != 0x001229;
      (x < 269 ? leftCovered : rightCovered) += on;
    }
  EXPECT_EQ(leftCovered, 0);
  EXPECT_GT(rightCovered, 100);
}

}  // namespace
}  // namespace zk
