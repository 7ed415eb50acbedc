// Replayed triangles of unchanged shapes and pictures equal freshly tessellated ones.
#include "platform/draw/draw_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/draw/picture.h"
#include "platform/draw/shape.h"

namespace zk {
namespace {

// One frame: some unrelated geometry first (so the replay must rebase its indices), then the
// drawable under a fixed transform.
DrawList Frame(const Node& drawable, Affine2 transform, Color tint = Color::White()) {
  DrawList list;
  DrawContext ctx;
  ctx.list = &list;
  ctx.transform = Affine2::Translate(5, 7);
  // The same disc opens every list, so whole lists can be compared, while the last vertex still
  // belongs to the drawable.
  TessellateShape(ShapeDesc::Circle(3), ctx.transform, Color::Black(), Color::Black(), list, {});
  ctx.transform = transform;
  ctx.tint = tint;
  drawable.Draw(ctx);
  return list;
}

// Compares exactly, with no tolerance for positions. Red, green and blue are not compared, so a
// colour change needs its own check. A failed ASSERT leaves only this helper, and the size checks
// come first so that the loop cannot read past the end of b.
void ExpectSameGeometry(const DrawList& a, const DrawList& b) {
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  ASSERT_EQ(a.indices, b.indices);
  ASSERT_EQ(a.commands.size(), b.commands.size());
  EXPECT_EQ(a.commands.back().indexCount, b.commands.back().indexCount);
  for (size_t i = 0; i < a.vertices.size(); ++i) {
    EXPECT_EQ(a.vertices[i].x, b.vertices[i].x);
    EXPECT_EQ(a.vertices[i].y, b.vertices[i].y);
    EXPECT_EQ(a.vertices[i].a, b.vertices[i].a);
  }
}

TEST(DrawCache, StaticShapeReplaysExactlyAndFollowsChanges) {
  Shape shape("s", ShapeDesc::RoundedRect({40, 20}, 6), Color(1, 0, 0, 1));
  Affine2 m = Affine2::Translate(100, 50);
  DrawList first = Frame(shape, m);
  // The same object is drawn again with nothing changed, so a replay has to match the first
  // drawing bit for bit.
  for (int frame = 0; frame < 3; ++frame) ExpectSameGeometry(first, Frame(shape, m));

  shape.desc.size = {60, 20};  // a tweened size is drawn at once, not replayed stale
  DrawList wider = Frame(shape, m);
  Shape fresh("f", shape.desc, shape.color);
  ExpectSameGeometry(wider, Frame(fresh, m));
  ExpectSameGeometry(wider, Frame(shape, m));  // and replayed once stable again
  ExpectSameGeometry(wider, Frame(shape, m));

  shape.color = Color(0, 0, 1, 0.5f);
  DrawList recoloured = Frame(shape, m);
  // ExpectSameGeometry ignores blue, so the new colour is checked directly on the last vertex.
  EXPECT_NE(recoloured.vertices.back().b, wider.vertices.back().b);
  Shape blue("g", shape.desc, shape.color);
  // Colour and position now both differ from the first drawing; a new shape with the same
  // description, which has nothing to replay, supplies the expected result.
  ExpectSameGeometry(Frame(shape, Affine2::Translate(10, 10)),
                     Frame(blue, Affine2::Translate(10, 10)));
}

TEST(DrawCache, SpriteReplaysAndFollowsTintAndFlash) {
  auto picture = std::make_shared<Picture>();
  picture->AddDisc({0, 0}, 30, Color::White()).AddRect({10, 0}, {20, 8}, 2, Color(0, 1, 0, 1));
  Sprite sprite("sp", picture);
  Affine2 m = Affine2::Translate(60, 60);
  DrawList first = Frame(sprite, m);
  ExpectSameGeometry(first, Frame(sprite, m));
  ExpectSameGeometry(first, Frame(sprite, m));

  sprite.flash = 0.65f;  // the hit flash must show in the very next frame
  DrawList flashed = Frame(sprite, m);
  // The green rectangle was added last and has no red, so a flash towards white shows in its red
  // channel; the white disc would show no change.
  EXPECT_NE(flashed.vertices.back().r, first.vertices.back().r);
  // The flash stays at 0.65, so this frame differs from the flashed one only by its tint.
  DrawList tinted = Frame(sprite, m, Color(1, 1, 1, 0.25f));
  // Summed over all vertices, because a single one may lie on a faded edge where alpha is already
  // zero. The black disc from Frame ignores the tint and adds the same amount to both sums.
  auto alphaSum = [](const DrawList& l) {
    int sum = 0;
    for (const DrawVertex& v : l.vertices) sum += v.a;
    return sum;
  };
  EXPECT_LT(alphaSum(tinted), alphaSum(flashed));
}

TEST(DrawCache, MovingDrawablesReplayExactlyWhatAFreshDrawGives) {
  auto picture = std::make_shared<Picture>();
  picture->AddDisc({0, 0}, 30, Color::White())
      .AddRect({10, 3}, {20, 8}, 2, Color(0, 1, 0, 1), 30)
      .AddLine({-9, -4}, {12, 6}, 3, Color(1, 0, 0, 1), LineCap::Round);
  Sprite sprite("sp", picture);
  sprite.flipX = true;
  Shape shape("s", ShapeDesc::RoundedRect({40, 20}, 6), Color(1, 0, 0, 1));
  // A drag path with fractional pixels, far and near; then a turn, a scale tween and back.
  const Affine2 turned = Affine2::TRS({0, 0}, 25, {1.5f, 1.5f});
  // The linear part is kept apart from the position so that neighbouring steps can share it and
  // differ only by a move. The last step returns to the first transform after a turn and a scale,
  // where leftovers from those would show.
  struct Step {
    Affine2 linear;
    Vec2 at;
  } path[] = {
      {Affine2(), {60, 60}},           {Affine2(), {61.37f, 59.5f}},
      {Affine2(), {640.25f, 1210.8f}}, {Affine2(), {-3.1f, 0.001f}},
      {turned, {300.5f, 200.25f}},     {turned, {301.75f, 190.f}},
      {Affine2::Scale(2, 2), {5, 5}},  {Affine2::Scale(2, 2), {7, 9}},
      {Affine2(), {60, 60}},
  };
  for (const Step& step : path) {
    Affine2 m = step.linear;
    // Replaces whatever translation the linear part carried, leaving its turn and scale alone.
    m.tx = step.at.x;
    m.ty = step.at.y;
    // A failure inside the helper reports the helper's own line, so the trace is what tells which
    // step went wrong.
    SCOPED_TRACE(testing::Message() << "at " << step.at.x << ", " << step.at.y);
    // Built anew at each step so that it has no earlier drawing to replay; flipX must match the
    // long-lived sprite or the two would differ for that reason alone.
    Sprite freshSprite("fresh", picture);
    freshSprite.flipX = true;
    ExpectSameGeometry(Frame(sprite, m), Frame(freshSprite, m));
    Shape freshShape("fresh", shape.desc, shape.color);
    ExpectSameGeometry(Frame(shape, m), Frame(freshShape, m));
  }
}

TEST(DrawCache, TurningAndSlightScalingReplayWithinAHundredthOfAPixel) {
  auto picture = std::make_shared<Picture>();
  picture->AddDisc({0, 0}, 60, Color::White()).AddRect({20, 6}, {40, 16}, 4, Color(0, 1, 0, 1));
  Sprite sprite("sp", picture);
  // A wobble with a breathing scale, then a jump in scale that must be drawn afresh.
  for (int frame = 0; frame < 40; ++frame) {
    // The scale climbs from 2.000 to 2.009 and starts over, staying within half a percent, until
    // frame 30 jumps to 2.5.
    const float scale = frame < 30 ? 2.f + 0.001f * static_cast<float>(frame % 10) : 2.5f;
    // The angle runs from 0 to 18 degrees in steps of 3. Its cycle of 7 against the scale's cycle
    // of 10 means no pair of angle and scale repeats within the first 30 frames.
    const Affine2 m = Affine2::TRS({300.f + static_cast<float>(frame), 400},
                                   3.f * static_cast<float>(frame % 7), {scale, scale});
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    DrawList cached = Frame(sprite, m);
    Sprite freshSprite("fresh", picture);
    DrawList fresh = Frame(freshSprite, m);
    // Pairing vertices by index makes sense only if both lists have the same count and order, so a
    // replay must not keep a different number of curve segments.
    ASSERT_EQ(cached.vertices.size(), fresh.vertices.size());
    ASSERT_EQ(cached.indices, fresh.indices);
    for (size_t i = 0; i < fresh.vertices.size(); ++i) {
      ASSERT_NEAR(cached.vertices[i].x, fresh.vertices[i].x, 0.01f);
      ASSERT_NEAR(cached.vertices[i].y, fresh.vertices[i].y, 0.01f);
    }
    // The tolerance above would also pass a close replay; exact equality is asked only at the
    // jump, since later frames keep 2.5 and merely turn and move.
    if (frame == 30) ExpectSameGeometry(cached, fresh);  // the jump is tessellated afresh
  }
}

TEST(DrawCache, BreathingCharactersReplayWithinAHundredthOfAPixel) {
  // Height and width scaled apart (a character's idle breathing), on a moving, turning
  // sprite; then a squeeze past the slack, which is drawn afresh, and a mirror.
  auto picture = std::make_shared<Picture>();
  picture->AddDisc({0, 0}, 60, Color::White())
      .AddRect({20, 6}, {40, 16}, 4, Color(0, 1, 0, 1))
      .AddDisc({-25, 30}, 12, Color(1, 0, 0, 1));
  Sprite sprite("sp", picture);
  struct Step {
    float sx, sy;
    bool fresh;  // drawn afresh: exactly the fresh geometry
  };
  std::vector<Step> steps;
  for (int frame = 0; frame < 30; ++frame) {
    // Takes the values 0 to 0.016, so at its widest the sprite is scaled 2.032 across and 1.968
    // up.
    const float breath = 0.004f * static_cast<float>(frame % 5);
    steps.push_back({2.f * (1 + breath), 2.f * (1 - breath), false});
  }
  // Height drops 5 percent below 2, against at most 1.6 percent while breathing.
  steps.push_back({2.f, 1.9f, true});
  // Both sizes are 1.9, but the negative x scale reverses the winding, which no turn or small
  // stretch of the earlier drawing can give.
  steps.push_back({-1.9f, 1.9f, true});
  for (size_t frame = 0; frame < steps.size(); ++frame) {
    const Step& step = steps[frame];
    // The angle cycles through 6 values and the breath through 5, so the 30 breathing frames meet
    // each pairing exactly once.
    const Affine2 m = Affine2::TRS({300.f + static_cast<float>(frame), 400},
                                   2.f * static_cast<float>(frame % 6), {step.sx, step.sy});
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    DrawList cached = Frame(sprite, m);
    Sprite freshSprite("fresh", picture);
    DrawList fresh = Frame(freshSprite, m);
    if (step.fresh) {
      ExpectSameGeometry(cached, fresh);
      continue;
    }
    ASSERT_EQ(cached.vertices.size(), fresh.vertices.size());
    ASSERT_EQ(cached.indices, fresh.indices);
    for (size_t i = 0; i < fresh.vertices.size(); ++i) {
      ASSERT_NEAR(cached.vertices[i].x, fresh.vertices[i].x, 0.01f);
      ASSERT_NEAR(cached.vertices[i].y, fresh.vertices[i].y, 0.01f);
      // Only positions are given slack; alpha, which carries the faded edges, must match exactly.
      ASSERT_EQ(cached.vertices[i].a, fresh.vertices[i].a);
    }
  }
}

}  // namespace
}  // namespace zk
