// Drawings of the boss's seven sin heads, each in four layers.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/draw/picture.h"
#include "scenery/art/art_helpers.h"
#include "scenery/art/boss_art.h"
#include "scenery/art/boss_palette.h"

namespace zk::art {

namespace {

using namespace boss_palette;

constexpr int kHornSteps = 10;  // outline points along each side of a horn

// A face outline: an ellipse whose lower half narrows towards a chin (`chin` 0 = round,
// 1 = pointed) and whose width at the cheeks is scaled by `jowl`.
std::vector<Vec2> FacePts(Vec2 size, float chin, float jowl = 1, int n = 56) {
  std::vector<Vec2> pts;
  for (int i = 0; i < n; ++i) {
    float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    float x = std::cos(t) * size.x * 0.5f;
    float y = std::sin(t) * size.y * 0.5f;
    if (y < 0) {
      // Runs from 0 at the cheek line to 1 at the bottom of the face.
      float down = -y / (size.y * 0.5f);
      // Both factors are 1 at the cheek line, so the lower half joins the upper without a step.
      // Halfway down, a `chin` of 1 gives 1 - 0.2176 * 0.75, about 0.84 of the width, while `jowl`
      // has its full effect there and fades to nothing at the chin.
      x *= (1 - chin * std::pow(down, 2.2f) * 0.75f) * (1 + (jowl - 1) * std::sin(down * kPi));
    }
    pts.push_back({x, y});
  }
  return pts;
}

// A pair of horns: rims in the second colour, fills in level-colour shades.
void Horns(Picture& back, Picture& main, const std::vector<Vec2>& horn) {
  // `horn` describes one side only; the other comes from mirroring it.
  std::vector<Vec2> hm = Mirror(horn);
  // The rim goes to the back layer and the fill to the main layer. The 0.05 stroke is centred on
  // the outline, so the fill hides its inner half and 0.025 stays visible outside.
  back.AddPolyline(horn, 0.05f, kSecond, true);
  back.AddPolyline(hm, 0.05f, kSecond, true);
  main.AddPolygon(horn, kShade);
  main.AddPolygon(hm, kShade);
  // a lighter ridge along each horn
  std::vector<Vec2> ridge;
  size_t half = horn.size() / 2;
  // Relies on the point order of Horn: with 21 points, horn[i] and horn[20 - i] lie equally far
  // along the two sides. Here i runs from 1 to 8, which leaves out the base and the tip, and the
  // 72/28 mix keeps the ridge nearer to the first side.
  for (size_t i = 1; i + 1 < half; ++i)
    ridge.push_back(horn[i] * 0.72f + horn[horn.size() - 1 - i] * 0.28f);
  if (ridge.size() >= 2) {
    main.AddPolyline(ridge, 0.03f, kLight);
    std::vector<Vec2> rm;
    // A line has no winding to keep, so the points are flipped without reversing them as Mirror
    // does.
    for (Vec2 p : ridge) rm.push_back({-p.x, p.y});
    main.AddPolyline(rm, 0.03f, kLight);
  }
}

// The head's rim and fill with a light forehead gleam.
void Head(Picture& back, Picture& main, const std::vector<Vec2>& face) {
  // The heads call this after Horns and Pointy, so that the face covers the bases of the horns and
  // ears and the face rim covers their outlines.
  back.AddPolygon(Grow(face, {0, 0}, 0.035f), kSecond);
  main.AddPolygon(face, kBase);
  main.AddEllipse({-0.16f, 0.22f}, {0.2f, 0.09f}, kLight, 25);
  main.AddEllipse({0, -0.26f}, {0.5f, 0.16f}, kShade.WithAlpha(0.35f));
}

void Pointy(Picture& back, Picture& main, Vec2 base, Vec2 tip, float width) {
  Vec2 d = tip - base;
  // A vector at right angles to the ear's axis, half of `width` long, so the two base corners end
  // up `width` apart. `tip` must differ from `base`, or the length is zero.
  Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / d.Length());
  std::vector<Vec2> ear{base + n, tip, base - n};
  back.AddPolyline(ear, 0.05f, kSecond, true);
  back.AddPolyline(Mirror(ear), 0.05f, kSecond, true);
  main.AddPolygon(ear, kShade);
  main.AddPolygon(Mirror(ear), kShade);
}

void HeartPts(std::vector<Vec2>& out, Vec2 c, float size) {
  // The list is emptied first, so a caller can use one vector for several hearts, as LustHead
  // does.
  out.clear();
  constexpr int kSteps = 40;
  for (int i = 0; i < kSteps; ++i) {
    float t = 2 * kPi * static_cast<float>(i) / kSteps;
    float x = 16 * std::pow(std::sin(t), 3.f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // x runs from -16 to 16, so dividing by 32 makes `size` the full width. The lowest point, at t
    // = pi, is y = -13 - 5 + 2 - 1 = -17; adding 2 moves the heart up so that it sits roughly
    // centred on `c`.
    out.push_back(c + Vec2{x, y + 2} * (size / 32.f));
  }
}

// A round eye with a rim, pupil looking towards `look` and a shine.
void RoundEye(Picture& p, Vec2 c, float d, Vec2 look, Color iris = kInk) {
  p.AddDisc(c, d + 0.03f, kInk);
  p.AddDisc(c, d, kWhite);
  p.AddDisc(c + look, d * 0.55f, iris);
  // With an ink iris the pupil would not show, so it is drawn only for a coloured one.
  if (!(iris == kInk)) p.AddDisc(c + look, d * 0.28f, kInk);
  p.AddDisc(c + look + Vec2{-d * 0.12f, d * 0.14f}, d * 0.18f, kWhite);
}

// A row of teeth along y = top between x0 and x1, pointing down.
void Teeth(Picture& p, float x0, float x1, float top, int count, float length, Color c) {
  // The width of one slot. A tooth fills 92% of it, which leaves a small gap between neighbours:
  // six teeth from -0.26 to 0.26 have slots of about 0.087. `count` must be above zero.
  float w = (x1 - x0) / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    float x = x0 + w * (static_cast<float>(i) + 0.5f);
    p.AddPolygon({{x - w * 0.46f, top}, {x + w * 0.46f, top}, {x, top - length}}, c);
  }
}

// A flame licking upwards from `base`, `h` tall and leaning by `lean` degrees.
void Flame(Picture& p, Vec2 base, float h, float lean) {
  std::vector<Vec2> outer{{-0.5f, 0},     {-0.55f, 0.35f}, {-0.3f, 0.6f}, {-0.28f, 0.85f},
                          {-0.05f, 0.7f}, {0.05f, 1.05f},  {0.25f, 0.7f}, {0.42f, 0.82f},
                          {0.5f, 0.4f},   {0.45f, 0.05f}};
  for (Vec2& q : outer) q = q * h;
  // Rotated turns about the origin, where the flame's base still lies, so the turn has to come
  // before the move to `base`.
  outer = Offset(Rotated(outer, lean), base);
  // The core is the outer shape at 55%, shrunk towards a point 0.2h up the leaning axis. Rotated
  // takes a list, hence the single-point list and the [0].
  std::vector<Vec2> inner = Scaled(outer, base + Rotated({{0, 0.2f * h}}, lean)[0], 0.55f);
  p.AddPolyline(outer, 0.025f, kInk, true);
  p.AddPolygon(outer, kFlame);
  p.AddPolygon(inner, kFlameCore);
}

// A "$" sign in lines, `h` tall.
void DollarSign(Picture& p, Vec2 c, float h, Color col) {
  float r = h * 0.22f, t = h * 0.11f;
  // The upper arc goes from the right over the top and left to its lowest point, `c`; the lower
  // one goes from the left under the bottom and up to the same `c`. Joined there, they form the S.
  p.AddArc(c + Vec2{0, r}, r * 2, t, 0, 270, col, LineCap::Butt);
  p.AddArc(c + Vec2{0, -r}, r * 2, t, 180, 270, col, LineCap::Butt);
  // The bar reaches 0.55h each way, a little past the arcs, which end at about 0.495h.
  p.AddLine(c + Vec2{0, -h * 0.55f}, c + Vec2{0, h * 0.55f}, t * 0.8f, col);
}

void Letter(Picture& p, Vec2 c, float s, float deg) {
  // a "Z", drawn with an ink rim under a white stroke
  std::vector<Vec2> z = Offset(Rotated({{-0.5f * s, 0.5f * s},
                                        {0.5f * s, 0.5f * s},
                                        {-0.5f * s, -0.5f * s},
                                        {0.5f * s, -0.5f * s}},
                                       deg),
                               c);
  // The ink stroke is 0.2s wider than the white one, which leaves a rim of 0.1s on each side.
  p.AddPolyline(z, s * 0.42f, kInk, false, LineCap::Round);
  p.AddPolyline(z, s * 0.22f, kWhite, false, LineCap::Round);
}

// A head's four layers, back to front, as shared pictures.
BossHeadArt Layers(const Picture& back, const Picture& main, const Picture& front,
                   const Picture& face) {
  // The pictures passed in are locals of the head functions, so they are copied into shared ones
  // that outlive the call.
  return {std::make_shared<Picture>(back), std::make_shared<Picture>(main),
          std::make_shared<Picture>(front), std::make_shared<Picture>(face)};
}

// --- the seven heads

BossHeadArt LustHead() {
  // The four pictures are filled side by side. The order of calls counts only within one picture;
  // between pictures the layer decides, so `face` lies over `front`, `main` and `back` wherever
  // its calls stand. The other heads work the same way.
  Picture back, main, front, face;
  Horns(back, main,
        Horn({0.2f, 0.32f}, {0.32f, 0.24f}, {0.5f, 0.66f}, {0.16f, -0.06f}, kHornSteps));
  Head(back, main, FacePts({0.9f, 0.86f}, 0.85f));
  // heart eyes
  std::vector<Vec2> heart;
  for (float s : {-1.f, 1.f}) {
    Vec2 c{s * 0.19f, 0.05f};
    HeartPts(heart, c, 0.24f);
    face.AddPolygon(Grow(heart, c, 0.03f), kInk);
    face.AddPolygon(heart, kRed);
    // The highlights use the same offset for both eyes, without `s`, so the light comes from one
    // side.
    face.AddEllipse(c + Vec2{-0.045f, 0.04f}, {0.06f, 0.035f}, kRedLight, 30);
    face.AddDisc(c + Vec2{-0.055f, 0.05f}, 0.025f, kWhite);
    // sweeping lashes
    for (int i = 0; i < 3; ++i) {
      // The lashes stand at 40, 62 and 84 degrees; `s` in the x terms makes them fan outwards on
      // both eyes.
      float a = (40.f + 22.f * static_cast<float>(i)) * kPi / 180.f;
      Vec2 from = c + Vec2{s * 0.1f * std::cos(a), 0.09f + 0.02f * std::sin(a)};
      Vec2 to = from + Vec2{s * 0.07f * std::cos(a), 0.06f * std::sin(a)};
      face.AddLine(from, to, 0.022f, kInk);
    }
  }
  // full red lips
  std::vector<Vec2> upper{{-0.17f, -0.2f},  {-0.09f, -0.14f}, {-0.035f, -0.15f}, {0, -0.13f},
                          {0.035f, -0.15f}, {0.09f, -0.14f},  {0.17f, -0.2f},    {0, -0.215f}};
  std::vector<Vec2> lower{{-0.17f, -0.2f}, {0, -0.215f}, {0.17f, -0.2f},
                          {0.1f, -0.28f},  {0, -0.3f},   {-0.1f, -0.28f}};
  // Both rims are drawn before both fills, so the rim of one lip can't cut into the other. The
  // lips share the points (-0.17, -0.2), (0, -0.215) and (0.17, -0.2) and so meet without a gap.
  face.AddPolygon(Grow(upper, {0, -0.19f}, 0.025f), kInk);
  face.AddPolygon(Grow(lower, {0, -0.23f}, 0.025f), kInk);
  face.AddPolygon(upper, kRed);
  face.AddPolygon(lower, kRed);
  face.AddEllipse({0.04f, -0.255f}, {0.08f, 0.025f}, kRedLight);
  face.AddLine({-0.15f, -0.202f}, {0.15f, -0.202f}, 0.012f, kInk);
  // blush, beauty mark and a little floating heart
  face.AddEllipse({-0.31f, -0.09f}, {0.12f, 0.06f}, kBlush);
  face.AddEllipse({0.31f, -0.09f}, {0.12f, 0.06f}, kBlush);
  face.AddDisc({0.24f, -0.2f}, 0.028f, kInk);
  HeartPts(heart, {0.45f, 0.3f}, 0.14f);
  face.AddPolygon(Grow(heart, {0.45f, 0.3f}, 0.02f), kInk);
  face.AddPolygon(heart, kRedLight);
  return Layers(back, main, front, face);
}

BossHeadArt GluttonyHead() {
  Picture back, main, front, face;
  Horns(back, main, Horn({0.18f, 0.34f}, {0.28f, 0.3f}, {0.3f, 0.5f}, {0.05f, 0}, kHornSteps));
  // a fat head with a double chin
  std::vector<Vec2> chin = EllipsePts({0, -0.38f}, {0.7f, 0.34f});
  // The chin's rim lies in the back layer, while its fill is added after Head so that it overlaps
  // the lower face as a second fold.
  back.AddPolygon(Grow(chin, {0, -0.38f}, 0.035f), kSecond);
  // With a `chin` of 0 the face stays round at the bottom, and the `jowl` of 1.08 widens the
  // cheeks by up to 8%.
  std::vector<Vec2> headPts = FacePts({1.1f, 0.86f}, 0, 1.08f);
  Head(back, main, headPts);
  main.AddPolygon(chin, kShade);
  main.AddArc({0, -0.36f}, 0.5f, 0.02f, 200, 140, kDark);
  // puffed cheeks
  main.AddEllipse({-0.36f, -0.06f}, {0.26f, 0.2f}, kLight);
  main.AddEllipse({0.36f, -0.06f}, {0.26f, 0.2f}, kLight);
  // a huge drooling maw
  std::vector<Vec2> maw = FacePts({0.62f, 0.4f}, 0.2f);
  // FacePts builds around the origin, so the maw is moved into place first and then grown about
  // its new centre.
  maw = Offset(maw, {0, -0.13f});
  front.AddPolygon(Grow(maw, {0, -0.13f}, 0.02f), kSecond);
  front.AddPolygon(maw, kSecond);
  face.AddEllipse({0.02f, -0.25f}, {0.36f, 0.16f}, kTongue);
  face.AddEllipse({0.02f, -0.22f}, {0.22f, 0.06f}, kTongueDark);
  Teeth(face, -0.26f, 0.26f, 0.06f, 6, 0.07f, kFangColor);
  face.AddPolygon({{-0.2f, -0.3f}, {-0.13f, -0.3f}, {-0.165f, -0.23f}}, kFangColor);
  face.AddPolygon({{0.13f, -0.3f}, {0.2f, -0.3f}, {0.165f, -0.23f}}, kFangColor);
  // drool drops from the corners
  for (auto d : {std::pair{Vec2{-0.27f, -0.18f}, 0.12f}, std::pair{Vec2{0.25f, -0.25f}, 0.2f},
                 std::pair{Vec2{0.05f, -0.33f}, 0.14f}}) {
    // Each pair holds the point where the drool starts and how far it runs: the first goes from y
    // = -0.18 down to -0.3, where the drop hangs.
    Vec2 top = d.first;
    float len = d.second;
    face.AddLine(top, top + Vec2{0, -len}, 0.035f, kDrool);
    face.AddDisc(top + Vec2{0, -len}, 0.06f, kDrool);
    face.AddDisc(top + Vec2{-0.01f, -len + 0.01f}, 0.018f, kWhite);
  }
  // small greedy eyes over the cheeks, heavy brows
  for (float s : {-1.f, 1.f}) {
    Vec2 c{s * 0.17f, 0.18f};
    RoundEye(face, c, 0.11f, {s * -0.01f, -0.01f});
    // The terms with `s` cancel the mirroring, so on both sides the brow's inner end lies 0.1
    // above the eye's centre and the outer end 0.06.
    face.AddLine(c + Vec2{-0.09f, 0.08f + s * 0.02f}, c + Vec2{0.09f, 0.08f - s * 0.02f}, 0.04f,
                 kInk);
  }
  face.AddDisc({-0.08f, 0.03f}, 0.03f, kInk.WithAlpha(0.7f));
  face.AddDisc({0.08f, 0.03f}, 0.03f, kInk.WithAlpha(0.7f));
  return Layers(back, main, front, face);
}

BossHeadArt GreedHead() {
  Picture back, main, front, face;
  Horns(back, main,
        Horn({0.18f, 0.33f}, {0.3f, 0.26f}, {0.56f, 0.42f}, {0.02f, 0.14f}, kHornSteps));
  std::vector<Vec2> facePts = FacePts({0.9f, 0.9f}, 0.7f);
  Head(back, main, facePts);
  // goatee
  std::vector<Vec2> goatee{{-0.08f, -0.36f}, {0.08f, -0.36f}, {0.02f, -0.58f}};
  // The goatee's rim is in the back layer, so it shows only where it sticks out below the face;
  // the fill, added after Head, also covers the chin.
  back.AddPolyline(goatee, 0.05f, kSecond, true);
  main.AddPolygon(goatee, kDark);
  // coin eyes with a monocle on the right
  for (float s : {-1.f, 1.f}) {
    Vec2 c{s * 0.18f, 0.07f};
    face.AddDisc(c, 0.24f, kInk);
    face.AddDisc(c, 0.2f, kGold);
    face.AddRing(c, 0.15f, 0.018f, kGoldDark);
    DollarSign(face, c, 0.1f, kGoldDark);
    face.AddArc(c, 0.17f, 0.02f, 100, 70, kGoldLight);
    face.AddLine(c + Vec2{-s * 0.1f, 0.16f}, c + Vec2{s * 0.1f, 0.1f}, 0.035f, kInk);
  }
  // The monocle's rings and chain use fixed positions that match the right eye, (0.18, 0.07).
  // Moving that eye means moving these too.
  face.AddRing({0.18f, 0.07f}, 0.31f, 0.03f, kGoldDark);
  face.AddRing({0.18f, 0.07f}, 0.29f, 0.012f, kGoldLight);
  face.AddPolyline({{0.32f, 0.0f}, {0.38f, -0.12f}, {0.36f, -0.26f}, {0.42f, -0.36f}}, 0.014f,
                   kGold);
  // a wide grin full of gold teeth
  std::vector<Vec2> grin;
  constexpr int kSteps = 16;
  // The first loop follows the upper edge from left to right and the second the lower edge back,
  // closing the outline. The upper edge dips from -0.09 at the corners to -0.13 in the middle, the
  // lower from -0.13 to -0.29.
  for (int i = 0; i <= kSteps; ++i) {
    float t = static_cast<float>(i) / kSteps;
    grin.push_back({(t - 0.5f) * 0.56f, -0.13f + 0.04f * (4 * (t - 0.5f) * (t - 0.5f))});
  }
  for (int i = kSteps; i >= 0; --i) {
    float t = static_cast<float>(i) / kSteps;
    grin.push_back({(t - 0.5f) * 0.56f, -0.13f - 0.16f * (1 - 4 * (t - 0.5f) * (t - 0.5f))});
  }
  front.AddPolygon(Grow(grin, {0, -0.17f}, 0.02f), kSecond);
  front.AddPolygon(grin, kSecond);
  constexpr int kTeeth = 7;
  for (int i = 0; i < kTeeth; ++i) {
    float x0 = -0.22f + 0.44f * static_cast<float>(i) / kTeeth;
    float x1 = x0 + 0.44f / kTeeth;
    // The same curve as the grin's upper edge, taken at the tooth's middle and raised by 0.005, so
    // the row of teeth follows the lip. The 0.56 must match the width of the grin.
    float y = -0.125f + 0.04f * 4 * (((x0 + x1) * 0.5f / 0.56f)) * (((x0 + x1) * 0.5f / 0.56f));
    // Teeth 1, 3 and 5 come out gold; the comparison below gives just these a gleam.
    Color c = (i % 2 == 1 || i == 3) ? kGold : kFangColor;
    face.AddRect({(x0 + x1) * 0.5f, y - 0.035f}, {x1 - x0 - 0.008f, 0.07f}, 0.012f, c);
    if (c == kGold)
      face.AddRect({(x0 + x1) * 0.5f - 0.008f, y - 0.02f}, {0.01f, 0.03f}, 0.004f, kGoldLight);
  }
  face.AddDisc({0.43f, -0.02f}, 0.05f, kGold);  // an earring glint
  return Layers(back, main, front, face);
}

BossHeadArt EnvyHead() {
  Picture back, main, front, face;
  // The ears go first, so the horns and then the face are painted over them.
  Pointy(back, main, {0.36f, 0.05f}, {0.66f, 0.24f}, 0.22f);
  Horns(back, main,
        Horn({0.1f, 0.38f}, {0.2f, 0.34f}, {0.26f, 0.62f}, {-0.04f, 0.02f}, kHornSteps));
  Head(back, main, FacePts({0.84f, 0.92f}, 0.9f));
  // slit eyes glancing aside under heavy, suspicious lids
  for (float s : {-1.f, 1.f}) {
    Vec2 c{s * 0.18f, 0.06f};
    // The sign makes both eyes slope down towards their outer corners.
    float tilt = s * -14;
    face.AddEllipse(c, {0.27f, 0.15f}, kInk, tilt);
    face.AddEllipse(c, {0.23f, 0.11f}, kVenom, tilt);
    // The shift to +x is the same for both eyes, which makes them glance to one side instead of
    // squinting.
    face.AddEllipse(c + Vec2{0.05f, -0.005f}, {0.12f, 0.1f}, kVenomDark.WithAlpha(0.5f), tilt);
    face.AddEllipse(c + Vec2{0.05f, -0.005f}, {0.03f, 0.1f}, kInk);
    face.AddDisc(c + Vec2{0.0f, 0.02f}, 0.025f, kWhite);
    // the lid cutting the top of the eye, and a frowning brow
    std::vector<Vec2> lid = Offset(
        Rotated({{-0.16f, 0.03f}, {0.16f, 0.03f}, {0.16f, 0.12f}, {-0.16f, 0.12f}}, tilt), c);
    front.AddPolygon(lid, kSecond);
    // The ends are turned by the same angle as the eye, so the line keeps to its slant.
    face.AddLine(c + Rotated({{-0.15f, 0.04f}}, tilt)[0], c + Rotated({{0.15f, 0.04f}}, tilt)[0],
                 0.03f, kInk);
    face.AddLine(c + Vec2{-s * 0.15f, 0.2f}, c + Vec2{s * 0.11f, 0.12f}, 0.045f, kInk);
  }
  // bags of spite under the eyes
  main.AddArc({-0.18f, -0.02f}, 0.2f, 0.02f, 200, 140, kDark);
  main.AddArc({0.18f, -0.02f}, 0.2f, 0.02f, 200, 140, kDark);
  // a crooked sneer with one fang and a forked tongue
  std::vector<Vec2> sneer{{-0.2f, -0.2f}, {-0.06f, -0.23f}, {0.08f, -0.19f},
                          {0.2f, -0.13f}, {0.08f, -0.25f},  {-0.08f, -0.27f}};
  front.AddPolygon(Grow(sneer, {0, -0.21f}, 0.02f), kSecond);
  front.AddPolygon(sneer, kSecond);
  face.AddPolygon({{0.06f, -0.195f}, {0.12f, -0.17f}, {0.09f, -0.27f}}, kFangColor);
  // The forked end has its two tips at (0, -0.43) and (-0.1, -0.44), with the notch at (-0.05,
  // -0.4) between them.
  std::vector<Vec2> tongue{{-0.07f, -0.25f}, {-0.02f, -0.25f}, {-0.03f, -0.38f}, {0.0f, -0.43f},
                           {-0.05f, -0.4f},  {-0.1f, -0.44f},  {-0.08f, -0.37f}};
  face.AddPolygon(tongue, kTongue);
  return Layers(back, main, front, face);
}

BossHeadArt SlothHead() {
  Picture back, main, front, face;
  // droopy horns hanging down the sides
  Horns(back, main, Horn({0.3f, 0.26f}, {0.4f, 0.14f}, {0.6f, -0.1f}, {0.16f, 0.12f}, kHornSteps));
  Head(back, main, FacePts({0.92f, 0.84f}, 0.4f, 1.05f));
  // half-closed eyes: the heavy lid covers the top half, bags below
  for (float s : {-1.f, 1.f}) {
    Vec2 c{s * 0.19f, 0.06f};
    face.AddEllipse(c, {0.25f, 0.2f}, kInk);
    face.AddEllipse(c, {0.21f, 0.16f}, kWhite);
    // The pupil sits low and slightly towards the nose, which gives the drowsy look.
    face.AddDisc(c + Vec2{s * -0.02f, -0.04f}, 0.08f, kInk);
    face.AddDisc(c + Vec2{s * -0.02f - 0.012f, -0.03f}, 0.02f, kWhite);
    front.AddEllipse(c + Vec2{0, 0.055f}, {0.27f, 0.12f}, kSecond);
    face.AddLine(c + Vec2{-0.125f, 0.0f}, c + Vec2{0.125f, 0.0f}, 0.03f, kInk);
    // Both arcs are centred on 270 degrees, the lowest point, and so hang under the eye. They are
    // in the main layer, where the eye in `face` covers anything that reaches under it.
    main.AddArc(c + Vec2{0, -0.04f}, 0.24f, 0.022f, 205, 130, kDark);
    main.AddArc(c + Vec2{0, -0.07f}, 0.22f, 0.016f, 215, 110, kShade);
  }
  // a big yawn with a tongue
  std::vector<Vec2> yawn = EllipsePts({0, -0.22f}, {0.22f, 0.28f});
  front.AddPolygon(Grow(yawn, {0, -0.22f}, 0.025f), kSecond);
  front.AddPolygon(yawn, kSecond);
  face.AddEllipse({0, -0.31f}, {0.15f, 0.08f}, kTongue);
  face.AddArc({0, -0.22f}, 0.17f, 0.014f, 60, 60, kWhite.WithAlpha(0.5f));
  // drowsy brows and a sleepy tear
  face.AddLine({-0.29f, 0.2f}, {-0.1f, 0.22f}, 0.03f, kInk);
  face.AddLine({0.1f, 0.22f}, {0.29f, 0.2f}, 0.03f, kInk);
  face.AddDisc({-0.33f, -0.04f}, 0.04f, kDrool);
  // Z z z drifting up
  Letter(face, {0.42f, 0.3f}, 0.13f, 12);
  // Each letter is higher, smaller and more tilted than the one before: 0.13, 0.1 and 0.075 at 12,
  // 18 and 24 degrees.
  Letter(face, {0.55f, 0.45f}, 0.1f, 18);
  Letter(face, {0.64f, 0.58f}, 0.075f, 24);
  return Layers(back, main, front, face);
}

BossHeadArt WrathHead() {
  Picture back, main, front, face;
  // big horns thrust forwards
  Horns(back, main, Horn({0.22f, 0.3f}, {0.38f, 0.18f}, {0.5f, 0.66f}, {0.22f, 0.02f}, kHornSteps));
  // a broad square jaw
  std::vector<Vec2> facePts = FacePts({0.96f, 0.88f}, 0.2f, 1.04f);
  Head(back, main, facePts);
  // glowing eyes under a V of flames
  for (float s : {-1.f, 1.f}) {
    Vec2 c{s * 0.18f, 0.04f};
    std::vector<Vec2> eye{{-0.12f, 0.05f}, {0.12f, -0.02f}, {0.1f, -0.07f}, {-0.1f, -0.07f}};
    // The points describe the left eye, whose inner corner is lower than the outer one. Mirroring
    // works about x = 0, so it has to come before the move to `c`; afterwards it would throw the
    // eye to the other side of the face.
    if (s > 0) eye = Mirror(eye);
    eye = Offset(eye, c);
    face.AddPolygon(Grow(eye, c + Vec2{0, -0.02f}, 0.03f), kInk);
    face.AddPolygon(eye, kFlameCore);
    face.AddDisc(c + Vec2{-s * 0.02f, -0.035f}, 0.06f, kRed);
    face.AddDisc(c + Vec2{-s * 0.02f, -0.035f}, 0.03f, kInk);
    face.AddLine(c + Vec2{s * 0.17f, 0.15f}, c + Vec2{-s * 0.13f, 0.06f}, 0.05f, kInk);
    for (int i = 0; i < 3; ++i) {
      float t = static_cast<float>(i) / 2.f;
      // From the outer end of the brow to the nose, t is 0, 0.5 and 1: the bases drop from 0.16 to
      // 0.11 and 0.06 above the eye, while the flames grow from 0.13 to 0.17 and 0.21 and lean
      // outwards less.
      Vec2 base = c + Vec2{s * (0.13f - 0.22f * t), 0.1f + 0.1f * (1 - t) - 0.04f};
      Flame(face, base, 0.13f + 0.04f * static_cast<float>(i), s * (-20.f + 12.f * t));
    }
  }
  // gritted teeth with fangs
  ShapeDesc mouth = ShapeDesc::RoundedRect({0.46f, 0.17f}, 0.06f);
  // The two shapes share one centre, so the larger one adds an even margin of 0.02 all round.
  front.Add(ShapeDesc::RoundedRect({0.5f, 0.21f}, 0.08f), kSecond, {0, -0.22f});
  front.Add(mouth, kSecond, {0, -0.22f});
  face.AddRect({0, -0.185f}, {0.4f, 0.05f}, 0.015f, kFangColor);
  face.AddRect({0, -0.26f}, {0.4f, 0.05f}, 0.015f, kFangColor);
  for (float x : {-0.1f, 0.0f, 0.1f}) {
    // The gaps between the teeth run exactly the height of their row, -0.16 to -0.21 above and
    // -0.235 to -0.285 below. If a row moves, these must follow.
    face.AddLine({x, -0.16f}, {x, -0.21f}, 0.012f, kInk);
    face.AddLine({x, -0.235f}, {x, -0.285f}, 0.012f, kInk);
  }
  for (float s : {-1.f, 1.f}) {
    face.AddPolygon({{s * 0.2f, -0.2f}, {s * 0.13f, -0.2f}, {s * 0.17f, -0.3f}}, kFangColor);
    face.AddPolygon({{s * 0.2f, -0.24f}, {s * 0.13f, -0.24f}, {s * 0.165f, -0.14f}}, kFangColor);
  }
  // an anger vein and steam from the temples
  for (float a : {45.f, 135.f, 225.f, 315.f}) {
    // Four strokes at right angles to each other; each starts at 30% of its length, which leaves
    // the centre of the mark open.
    Vec2 d = Rotated({{0.055f, 0}}, a)[0];
    face.AddLine(Vec2{0.3f, 0.27f} + d * 0.3f, Vec2{0.3f, 0.27f} + d, 0.028f, kRed);
  }
  for (float s : {-1.f, 1.f}) {
    // The puffs get smaller and fainter as they move up and outwards.
    face.AddDisc({s * 0.58f, 0.02f}, 0.1f, kWhite.WithAlpha(0.75f));
    face.AddDisc({s * 0.66f, 0.09f}, 0.08f, kWhite.WithAlpha(0.6f));
    face.AddDisc({s * 0.7f, 0.18f}, 0.06f, kWhite.WithAlpha(0.45f));
  }
  return Layers(back, main, front, face);
}

BossHeadArt PrideHead() {
  Picture back, main, front, face;
  Horns(back, main, Horn({0.26f, 0.26f}, {0.36f, 0.16f}, {0.58f, 0.3f}, {0.04f, 0.1f}, kHornSteps));
  // the chin raised high: a long face
  Head(back, main, FacePts({0.84f, 0.9f}, 0.75f));
  // a ruffled collar under the chin
  auto ruff = [](int i) {
    float x = -0.4f + 0.1f * static_cast<float>(i);
    // The collar sags: y is -0.47 at both ends, where the cosine is 0, and -0.51 in the middle.
    return Vec2{x, -0.47f - 0.04f * std::cos((x / 0.4f) * kPi * 0.5f)};
  };
  // The ink discs all come first. They stand 0.1 apart but are 0.15 wide, so drawn in pairs with
  // the white ones each would cover part of its neighbour.
  for (int i = 0; i < 9; ++i) face.AddDisc(ruff(i), 0.15f, kInk);
  for (int i = 0; i < 9; ++i) {
    face.AddDisc(ruff(i), 0.12f, kWhite);
    face.AddDisc(ruff(i) + Vec2{0, -0.01f}, 0.04f, kGoldLight);
  }
  // eyes half-lidded, looking down the nose
  for (float s : {-1.f, 1.f}) {
    Vec2 c{s * 0.17f, 0.1f};
    face.AddEllipse(c, {0.22f, 0.15f}, kInk);
    face.AddEllipse(c, {0.18f, 0.11f}, kWhite);
    face.AddDisc(c + Vec2{0.01f, -0.03f}, 0.07f, Color::FromHex(0x7A2CD9));
    face.AddDisc(c + Vec2{0.01f, -0.03f}, 0.035f, kInk);
    front.AddEllipse(c + Vec2{0, 0.045f}, {0.22f, 0.1f}, kSecond);
    face.AddLine(c + Vec2{-0.11f, 0.01f}, c + Vec2{0.11f, 0.01f}, 0.025f, kInk);
  }
  // one brow raised high, the other flat and disdainful
  face.AddArc({0.17f, 0.26f}, 0.24f, 0.035f, 20, 140, kInk);
  face.AddLine({-0.28f, 0.22f}, {-0.07f, 0.2f}, 0.035f, kInk);
  // an upturned nose and a smug smirk
  main.AddPolygon({{-0.03f, 0.02f}, {0.05f, -0.09f}, {-0.05f, -0.08f}}, kShade);
  face.AddDisc({-0.01f, -0.08f}, 0.025f, kInk.WithAlpha(0.8f));
  // Only the right end of the mouth turns up, to y = -0.13, which makes the smile lopsided.
  face.AddPolyline({{-0.13f, -0.2f}, {0.0f, -0.22f}, {0.12f, -0.2f}, {0.18f, -0.13f}}, 0.03f, kInk);
  // the crown
  std::vector<Vec2> crown{{-0.27f, 0.3f}, {0.27f, 0.3f},   {0.33f, 0.62f}, {0.17f, 0.47f},
                          {0.0f, 0.7f},   {-0.17f, 0.47f}, {-0.33f, 0.62f}};
  face.AddPolyline(crown, 0.04f, kInk, true);
  face.AddPolygon(crown, kGold);
  face.AddPolygon({{-0.22f, 0.34f}, {-0.1f, 0.34f}, {-0.15f, 0.47f}, {-0.26f, 0.52f}}, kGoldLight);
  face.AddRect({0, 0.33f}, {0.56f, 0.07f}, 0.02f, kGoldDark);
  for (float x : {-0.33f, 0.0f, 0.33f}) {
    // The balls sit on the crown's three points, which are at 0.7 in the middle and 0.62 at the
    // sides. A changed crown outline needs the same change here.
    float y = x == 0 ? 0.7f : 0.62f;
    face.AddDisc({x, y}, 0.085f, kInk);
    face.AddDisc({x, y}, 0.06f, kGoldLight);
  }
  face.AddDisc({0, 0.44f}, 0.1f, kInk);
  face.AddDisc({0, 0.44f}, 0.075f, kGem);
  face.AddDisc({-0.02f, 0.46f}, 0.025f, kWhite);
  face.AddDisc({-0.17f, 0.36f}, 0.05f, kGemBlue);
  face.AddDisc({0.17f, 0.36f}, 0.05f, kGemGreen);
  // a sparkle by the crown
  face.AddPolygon({{0.47f, 0.55f},
                   {0.49f, 0.6f},
                   {0.54f, 0.62f},
                   {0.49f, 0.64f},
                   {0.47f, 0.69f},
                   {0.45f, 0.64f},
                   {0.4f, 0.62f},
                   {0.45f, 0.6f}},
                  kGoldLight);
  return Layers(back, main, front, face);
}

}  // namespace

BossHeadArt BossHead(int worldIndex) {
  // All seven heads are built on the first call and then kept. Their order in the list is the
  // world index, so a new head has to go in at its own number.
  static const BossHeadArt heads[kBossHeadCount] = {
      LustHead(), GluttonyHead(), GreedHead(), EnvyHead(), SlothHead(), WrathHead(), PrideHead()};
  if (worldIndex < 0 || worldIndex >= kBossHeadCount) worldIndex = 0;
  return heads[worldIndex];
}

}  // namespace zk::art
