// Drawings of the demons, humans, trees, items, marker icons and completion effects.
#include "scenery/art/character_art.h"

#include <cmath>
#include <functional>
#include <vector>

#include "platform/draw/picture.h"
#include "scenery/art/art_helpers.h"

namespace zk::art {

namespace {

// Greys for tinted parts: white becomes the level colour, darker greys its shades.
constexpr Color kTintLight{1, 1, 1, 1};
// Each grey multiplies the tint. For a tint channel of 0.5, this one gives 0.43 and kTintDeep
// gives 0.11, so one picture serves many colours and keeps its shading.
constexpr Color kTintBase{0.86f, 0.86f, 0.86f, 1};
constexpr Color kTintShade{0.62f, 0.62f, 0.62f, 1};
constexpr Color kTintDark{0.4f, 0.4f, 0.4f, 1};
constexpr Color kTintDeep{0.22f, 0.22f, 0.22f, 1};

constexpr Color kEyeWhite = Color::FromHex(0xFFF6E0);
constexpr Color kFang = Color::FromHex(0xFFFDF5);
// Differs slightly from the kGold in boss_palette, which lives in its own namespace. Changing one
// leaves the other as it is.
constexpr Color kGold = Color::FromHex(0xFFD04A);
constexpr Color kGoldDark = Color::FromHex(0xC7901C);
constexpr Color kSkin = Color::FromHex(0xFFD9B8);
constexpr Color kSkinShade = Color::FromHex(0xE9B48E);
constexpr Color kHair = Color::FromHex(0x6B4128);
constexpr Color kTunic = Color::FromHex(0xF2F0FA);
constexpr Color kTunicShade = Color::FromHex(0xC9C6DA);
constexpr Color kBoneColor = Color::FromHex(0xF4ECD6);
// The alpha of 0.7 lets the colour underneath show through the blush.
constexpr Color kCheek = Color::FromHex(0xFF8FA3, 0.7f);

constexpr int kHornSteps = 8;  // outline points along each side of a horn

// A pair of horns with a dark rim, mirrored around x = 0.
void HornPair(Picture& p, Vec2 baseA, Vec2 baseB, Vec2 tip, Vec2 bend, float rim) {
  // The mirrored copy is taken from the finished outline, so both horns match point for point and
  // only the right one has to be described.
  std::vector<Vec2> h = Horn(baseA, baseB, tip, bend, kHornSteps);
  std::vector<Vec2> hm = Mirror(h);
  // A stroke is centred on the outline, so half its width falls inside and is hidden by the fill
  // drawn afterwards. Doubling `rim` leaves exactly `rim` showing: 0.012 needs a stroke of 0.024.
  // Filling first would let the stroke eat into the horn.
  p.AddPolyline(h, rim * 2, kTintDeep, true);
  p.AddPolyline(hm, rim * 2, kTintDeep, true);
  p.AddPolygon(h, kTintShade);
  p.AddPolygon(hm, kTintShade);
}

// Angry round eyes with pupils looking at `look`, and slanted brows.
void Eyes(Picture& p, Vec2 left, Vec2 right, float size, Vec2 look, float browTilt) {
  // Sizes are diameters, so the ink disc leaves a rim of 0.007. The pupil is half as wide as the
  // eye and stays inside the white while `look` is no longer than a quarter of `size`. The pawn's
  // 0.065 eye allows about 0.016 and its look is 0.01 long.
  for (Vec2 c : {left, right}) {
    p.AddDisc(c, size + 0.014f, kInk);
    p.AddDisc(c, size, kEyeWhite);
    p.AddDisc(c + look, size * 0.5f, kInk);
    p.AddDisc(c + look + Vec2{-size * 0.1f, size * 0.12f}, size * 0.16f, kEyeWhite);
  }
  // `w` is half the length of a brow. The two brows tilt in opposite directions, so a positive
  // `browTilt` lowers both inner ends towards the nose and makes the scowl; a negative one would
  // raise them.
  float w = size * 0.65f;
  Vec2 lb = left + Vec2{0, size * 0.62f};
  Vec2 rb = right + Vec2{0, size * 0.62f};
  p.AddLine(lb + Vec2{-w, browTilt}, lb + Vec2{w, -browTilt}, 0.016f, kInk);
  p.AddLine(rb + Vec2{-w, -browTilt}, rb + Vec2{w, browTilt}, 0.016f, kInk);
}

// A grin: an ink crescent with two small fangs hanging from its top edge.
void Grin(Picture& p, Vec2 c, float width, float depth, bool fangs) {
  std::vector<Vec2> pts;
  constexpr int kSteps = 12;
  // The upper edge runs left to right as a shallow parabola that is zero at both corners and
  // highest in the middle. For a depth of 0.026 it rises only 0.026 * 0.25 * 0.3, or about 0.002.
  for (int i = 0; i <= kSteps; ++i) {
    float t = static_cast<float>(i) / kSteps;
    float x = (t - 0.5f) * width;
    pts.push_back({c.x + x, c.y + depth * 0.25f * (1 - 4 * (t - 0.5f) * (t - 0.5f)) * 0.3f});
  }
  // The lower edge runs back from right to left, so the two edges close into one loop. It uses the
  // same parabola at full `depth`, and both edges meet at the corners, where the height is zero.
  for (int i = kSteps; i >= 0; --i) {
    float t = static_cast<float>(i) / kSteps;
    float x = (t - 0.5f) * width;
    pts.push_back({c.x + x, c.y - depth * (1 - 4 * (t - 0.5f) * (t - 0.5f))});
  }
  p.AddPolygon(pts, kInk);
  if (fangs) {
    // The fangs end at 0.55 of the depth. At 0.22 of the width from the middle, the mouth is still
    // about 0.81 of the depth deep, so the tips stay on the ink and do not poke out below the lip.
    float fw = width * 0.13f;
    for (float fx : {-width * 0.22f, width * 0.22f}) {
      p.AddPolygon({{c.x + fx - fw * 0.5f, c.y + 0.001f},
                    {c.x + fx + fw * 0.5f, c.y + 0.001f},
                    {c.x + fx, c.y - depth * 0.55f}},
                   kFang);
    }
  }
}

// Chess symbols drawn in ink, about `h` tall, standing on `base` (centre of the foot).
void PawnSymbol(Picture& p, Vec2 base, float h, Color c) {
  // All measures are fractions of `h`, so the symbol scales as a whole. The parts overlap
  // slightly: the foot reaches 0.14 of `h` and the stem starts at 0.12, which leaves no gap
  // between them. The head ends at 0.99.
  p.AddRect(base + Vec2{0, h * 0.07f}, {h * 0.62f, h * 0.14f}, h * 0.05f, c);
  p.AddPolygon({base + Vec2{-h * 0.24f, h * 0.12f}, base + Vec2{h * 0.24f, h * 0.12f},
                base + Vec2{h * 0.09f, h * 0.6f}, base + Vec2{-h * 0.09f, h * 0.6f}},
               c);
  p.AddRect(base + Vec2{0, h * 0.58f}, {h * 0.36f, h * 0.07f}, h * 0.03f, c);
  p.AddDisc(base + Vec2{0, h * 0.78f}, h * 0.42f, c);
}

// Built like the pawn symbol, with a teardrop head and a knob whose top is at 0.99 of `h`. The
// slit is not a hole but a line painted last, so `slit` must equal the colour behind the symbol to
// look like a cut.
void BishopSymbol(Picture& p, Vec2 base, float h, Color c, Color slit) {
  p.AddRect(base + Vec2{0, h * 0.07f}, {h * 0.62f, h * 0.14f}, h * 0.05f, c);
  p.AddPolygon({base + Vec2{-h * 0.17f, h * 0.12f}, base + Vec2{h * 0.17f, h * 0.12f},
                base + Vec2{h * 0.08f, h * 0.4f}, base + Vec2{-h * 0.08f, h * 0.4f}},
               c);
  p.AddPolygon(TeardropPts(base + Vec2{0, h * 0.6f}, {h * 0.38f, h * 0.48f}, 0.85f, 24), c);
  p.AddDisc(base + Vec2{0, h * 0.92f}, h * 0.14f, c);
  p.AddLine(base + Vec2{-h * 0.04f, h * 0.52f}, base + Vec2{h * 0.12f, h * 0.7f}, h * 0.07f, slit);
}

// The head and neck are one concave outline facing right, listed in order around the edge. New
// points must go in at their place along that edge, or the outline crosses itself. `eye` is
// painted on top and should match the background, like the bishop's slit.
void KnightSymbol(Picture& p, Vec2 base, float h, Color c, Color eye) {
  p.AddRect(base + Vec2{0, h * 0.07f}, {h * 0.66f, h * 0.14f}, h * 0.05f, c);
  p.AddPolygon({base + Vec2{-h * 0.26f, h * 0.12f}, base + Vec2{h * 0.24f, h * 0.12f},
                base + Vec2{h * 0.2f, h * 0.3f}, base + Vec2{h * 0.02f, h * 0.5f},
                base + Vec2{h * 0.3f, h * 0.52f}, base + Vec2{h * 0.34f, h * 0.66f},
                base + Vec2{h * 0.06f, h * 0.92f}, base + Vec2{-h * 0.02f, h * 1.02f},
                base + Vec2{-h * 0.08f, h * 0.9f}, base + Vec2{-h * 0.24f, h * 0.72f},
                base + Vec2{-h * 0.3f, h * 0.42f}},
               c);
  p.AddDisc(base + Vec2{h * 0.06f, h * 0.76f}, h * 0.09f, eye);
}

// The cross on top is two overlapping bars. The upright starts at 0.65 of `h`, just above the
// collar's top at 0.64, and ends at 0.99.
void KingSymbol(Picture& p, Vec2 base, float h, Color c) {
  p.AddRect(base + Vec2{0, h * 0.07f}, {h * 0.66f, h * 0.14f}, h * 0.05f, c);
  p.AddPolygon({base + Vec2{-h * 0.26f, h * 0.12f}, base + Vec2{h * 0.26f, h * 0.12f},
                base + Vec2{h * 0.3f, h * 0.56f}, base + Vec2{-h * 0.3f, h * 0.56f}},
               c);
  p.AddRect(base + Vec2{0, h * 0.6f}, {h * 0.5f, h * 0.08f}, h * 0.03f, c);
  p.AddRect(base + Vec2{0, h * 0.82f}, {h * 0.09f, h * 0.34f}, h * 0.02f, c);
  p.AddRect(base + Vec2{0, h * 0.86f}, {h * 0.28f, h * 0.09f}, h * 0.02f, c);
}

// An emblem badge: a light disc with the kind's chess symbol in ink.
void Emblem(Picture& p, Vec2 c, float d, CharacterType kind) {
  p.AddDisc(c, d + 0.012f, kInk);
  p.AddDisc(c, d, kEyeWhite);
  // The symbol takes 0.72 of the badge's diameter and starts half its height below the centre,
  // which centres it. The widest foot, 0.66 of `h`, puts its lower corners about 0.43 of `d` from
  // the centre, inside the radius of 0.5.
  float h = d * 0.72f;
  Vec2 base = c + Vec2{0, -h * 0.5f};
  switch (kind) {
    case CharacterType::Bishop:
      BishopSymbol(p, base, h, kInk, kEyeWhite);
      break;
    case CharacterType::Knight:
      KnightSymbol(p, base, h, kInk, kEyeWhite);
      break;
    case CharacterType::King:
      KingSymbol(p, base, h, kInk);
      break;
    // Any kind without a case of its own gets the pawn symbol, so a new character type needs a
    // case here to have its own badge.
    default:
      PawnSymbol(p, base, h, kInk);
      break;
  }
}

// --- demons

FigureArt PawnArt() {
  // As in the other demon builders, `back` and `body` use just the tint greys, while `face` holds
  // the fixed colours such as ink, eye white and fangs. Keep new parts in the matching layer, or
  // they take on the wrong colouring.
  FigureArt f;
  const Vec2 c{0, -0.035f};
  const Vec2 size{0.3f, 0.26f};
  // The lambda refers to the function's locals by reference, so it has to run before this function
  // returns.
  f.back = Make([&](Picture& p) {
    HornPair(p, {0.045f, 0.075f}, {0.105f, 0.05f}, {0.125f, 0.175f}, {0.035f, -0.01f}, 0.012f);
    // little feet
    for (float x : {-0.065f, 0.065f}) {
      p.AddEllipse({x, -0.158f}, {0.085f, 0.05f}, kTintDeep);
      p.AddEllipse({x, -0.156f}, {0.06f, 0.03f}, kTintShade);
    }
    // tail curling out to the left
    p.AddArc({-0.17f, -0.07f}, 0.09f, 0.02f, 330, 160, kTintDeep);
    p.AddPolygon({{-0.22f, -0.06f}, {-0.2f, -0.02f}, {-0.185f, -0.05f}}, kTintDeep);
  });
  f.body = Make([&](Picture& p) {
    // Sizes are full widths and heights, so adding 0.028 to both leaves a dark rim of 0.014 all
    // round once the base ellipse covers the middle.
    p.AddEllipse(c, size + Vec2{0.028f, 0.028f}, kTintDeep);
    p.AddEllipse(c, size, kTintBase);
    p.AddEllipse(c + Vec2{0, -0.045f}, {0.18f, 0.12f}, kTintLight);
    p.AddEllipse(c + Vec2{-0.07f, 0.06f}, {0.05f, 0.03f}, kTintLight, 30);
  });
  f.face = Make([&](Picture& p) {
    Eyes(p, {-0.055f, 0.012f}, {0.055f, 0.012f}, 0.065f, {0.006f, -0.008f}, 0.012f);
    Grin(p, {0, -0.038f}, 0.085f, 0.026f, true);
    p.AddEllipse({-0.1f, -0.04f}, {0.03f, 0.016f}, kCheek);
    p.AddEllipse({0.1f, -0.04f}, {0.03f, 0.016f}, kCheek);
    Emblem(p, {0, -0.112f}, 0.066f, CharacterType::Pawn);
  });
  return f;
}

// The body is a teardrop instead of an ellipse, so its rim comes from Grow around the same centre
// `c`. The body, its front panel and the knob are placed from `c`; the ears, hem and face use
// fixed coordinates and must be moved by hand if `c` changes.
FigureArt BishopArt() {
  FigureArt f;
  const Vec2 c{0, -0.01f};
  const Vec2 size{0.28f, 0.34f};
  f.back = Make([&](Picture& p) {
    // bat ears sticking out sideways
    std::vector<Vec2> ear{
        {0.08f, 0.06f}, {0.2f, 0.13f}, {0.18f, 0.07f}, {0.21f, 0.03f}, {0.1f, 0.0f}};
    // Both ears get their dark stroke before either is filled, and each fill hides the inner half
    // of its stroke.
    p.AddPolyline(ear, 0.022f, kTintDeep, true);
    p.AddPolyline(Mirror(ear), 0.022f, kTintDeep, true);
    p.AddPolygon(ear, kTintShade);
    p.AddPolygon(Mirror(ear), kTintShade);
    // robe hem
    p.AddPolygon({{-0.15f, -0.175f}, {0.15f, -0.175f}, {0.11f, -0.09f}, {-0.11f, -0.09f}},
                 kTintDeep);
  });
  f.body = Make([&](Picture& p) {
    auto drop = TeardropPts(c, size, 0.92f);
    p.AddPolygon(Grow(drop, c, 0.014f), kTintDeep);
    p.AddPolygon(drop, kTintBase);
    // robe front panel
    p.AddPolygon(TeardropPts(c + Vec2{0, -0.04f}, {0.13f, 0.22f}, 0.6f), kTintLight);
    // the mitre's top knob
    p.AddDisc(c + Vec2{0, size.y * 0.5f + 0.008f}, 0.05f, kTintDeep);
    p.AddDisc(c + Vec2{0, size.y * 0.5f + 0.008f}, 0.032f, kTintLight);
  });
  f.face = Make([&](Picture& p) {
    // the bishop's slanted cut across the head
    p.AddLine({-0.035f, 0.085f}, {0.05f, 0.135f}, 0.018f, kInk);
    // sly half-closed eyes
    for (float side : {-1.f, 1.f}) {
      // `side` mirrors the position and tilt of each eye, but the pupil offset is the same for
      // both, so they look in one direction. The lid line slopes with `side` too: its inner end is
      // 0.014 above the eye's centre and its outer end 0.026, which gives the sly look.
      Vec2 e{side * 0.052f, 0.035f};
      p.AddEllipse(e, {0.072f, 0.05f}, kInk, side * 12);
      p.AddEllipse(e + Vec2{0, -0.003f}, {0.058f, 0.034f}, kEyeWhite, side * 12);
      p.AddDisc(e + Vec2{0.006f, -0.006f}, 0.024f, kInk);
      p.AddLine(e + Vec2{-0.038f, 0.02f - side * 0.006f}, e + Vec2{0.038f, 0.02f + side * 0.006f},
                0.014f, kInk);
    }
    Grin(p, {0, -0.012f}, 0.11f, 0.024f, true);
    Emblem(p, {0, -0.095f}, 0.07f, CharacterType::Bishop);
  });
  return f;
}

// The head faces right, so this figure is not symmetrical. The outline in `head` is kept outside
// the lambdas because the body layer both strokes and fills it.
FigureArt KnightArt() {
  FigureArt f;
  const Vec2 c{-0.01f, -0.04f};
  const Vec2 size{0.27f, 0.25f};
  // The horse head turned to the right: skull, then the long snout.
  std::vector<Vec2> head{{-0.1f, -0.03f},  {-0.11f, 0.05f}, {-0.08f, 0.12f}, {-0.02f, 0.16f},
                         {0.05f, 0.15f},   {0.1f, 0.12f},   {0.17f, 0.07f},  {0.19f, 0.03f},
                         {0.17f, -0.005f}, {0.1f, -0.01f},  {0.05f, -0.03f}};
  f.back = Make([&](Picture& p) {
    // HornPair mirrors around x = 0, not around the middle of the head, so these horns sit near
    // the centre line with their inner bases meeting at x = 0.
    HornPair(p, {0.0f, 0.14f}, {0.055f, 0.13f}, {0.085f, 0.23f}, {0.045f, 0.0f}, 0.012f);
    // spiky mane down the back of the head
    std::vector<Vec2> mane{{-0.04f, 0.16f}, {-0.1f, 0.19f},   {-0.09f, 0.13f},
                           {-0.16f, 0.13f}, {-0.12f, 0.07f},  {-0.18f, 0.04f},
                           {-0.12f, 0.0f},  {-0.16f, -0.05f}, {-0.09f, -0.04f}};
    p.AddPolyline(mane, 0.022f, kTintDeep, true);
    p.AddPolygon(mane, kTintDark);
    for (float x : {-0.07f, 0.07f}) {
      p.AddEllipse({x, -0.16f}, {0.09f, 0.05f}, kTintDeep);
      p.AddEllipse({x, -0.158f}, {0.065f, 0.03f}, kTintShade);
    }
  });
  f.body = Make([&](Picture& p) {
    // The rims of the torso and the head are both drawn before either is filled. The fills then
    // cover the strokes where the shapes overlap, and the two read as one silhouette with no dark
    // line across the neck.
    p.AddEllipse(c, size + Vec2{0.028f, 0.028f}, kTintDeep);
    p.AddPolyline(head, 0.028f, kTintDeep, true);
    p.AddEllipse(c, size, kTintBase);
    p.AddPolygon(head, kTintBase);
    // chest plate and snout
    p.AddEllipse(c + Vec2{0.01f, -0.05f}, {0.16f, 0.11f}, kTintLight);
    p.AddEllipse({0.15f, 0.035f}, {0.085f, 0.065f}, kTintLight, -10);
  });
  f.face = Make([&](Picture& p) {
    // one fierce eye on the side of the head, nostrils on the snout
    Vec2 e{0.035f, 0.085f};
    p.AddDisc(e, 0.078f, kInk);
    p.AddDisc(e, 0.062f, kEyeWhite);
    p.AddDisc(e + Vec2{0.01f, -0.006f}, 0.03f, kInk);
    p.AddDisc(e + Vec2{0.006f, 0.0f}, 0.01f, kEyeWhite);
    p.AddLine(e + Vec2{-0.04f, 0.05f}, e + Vec2{0.04f, 0.028f}, 0.016f, kInk);
    p.AddDisc({0.175f, 0.045f}, 0.016f, kInk);
    p.AddDisc({0.145f, 0.05f}, 0.014f, kInk);
    Grin(p, {0.13f, 0.01f}, 0.07f, 0.018f, true);
    // Placed from `c` to stay on the chest plate. The offset of 0.01 cancels the body's shift of
    // -0.01, so the badge ends up at x = 0.
    Emblem(p, c + Vec2{0.01f, -0.058f}, 0.072f, CharacterType::Knight);
  });
  return f;
}

// The crown is in the face layer because its gold is a fixed colour. It is drawn before the eyes
// and grin, so those stay on top wherever they meet.
FigureArt KingArt() {
  FigureArt f;
  const Vec2 c{0, -0.04f};
  const Vec2 size{0.36f, 0.28f};
  f.back = Make([&](Picture& p) {
    // cape
    std::vector<Vec2> cape{{-0.13f, 0.06f}, {0.13f, 0.06f}, {0.22f, -0.17f}, {-0.22f, -0.17f}};
    p.AddPolyline(cape, 0.024f, kTintDeep, true);
    p.AddPolygon(cape, kTintDark);
    HornPair(p, {0.09f, 0.06f}, {0.15f, 0.02f}, {0.2f, 0.15f}, {0.04f, -0.02f}, 0.012f);
  });
  f.body = Make([&](Picture& p) {
    p.AddEllipse(c, size + Vec2{0.028f, 0.028f}, kTintDeep);
    p.AddEllipse(c, size, kTintBase);
    p.AddEllipse(c + Vec2{0, -0.05f}, {0.22f, 0.13f}, kTintLight);
  });
  f.face = Make([&](Picture& p) {
    // crown
    std::vector<Vec2> crown{{-0.095f, 0.07f}, {0.095f, 0.07f},  {0.11f, 0.17f}, {0.05f, 0.125f},
                            {0.0f, 0.19f},    {-0.05f, 0.125f}, {-0.11f, 0.17f}};
    p.AddPolyline(crown, 0.02f, kInk, true);
    p.AddPolygon(crown, kGold);
    p.AddRect({0, 0.082f}, {0.19f, 0.026f}, 0.008f, kGoldDark);
    // The balls sit on the crown's three tips, and the middle tip is higher, at 0.19 against 0.17.
    // Comparing a float with 0 is exact here because `x` comes straight from the literals. If the
    // tips in `crown` move, these heights must follow.
    for (float x : {-0.11f, 0.0f, 0.11f}) p.AddDisc({x, x == 0 ? 0.19f : 0.17f}, 0.026f, kGold);
    p.AddDisc({0, 0.12f}, 0.026f, Color::FromHex(0xE8344E));
    Eyes(p, {-0.065f, 0.015f}, {0.065f, 0.015f}, 0.068f, {0.0f, -0.01f}, 0.016f);
    Grin(p, {0, -0.04f}, 0.13f, 0.032f, true);
    Emblem(p, {0, -0.118f}, 0.07f, CharacterType::King);
  });
  return f;
}

}  // namespace

// The picture is built on the first call and reused after that. The ellipse is centred at -0.168,
// level with the figures' feet, so it must move with them.
PictureRef Shadow() {
  static const PictureRef pic = Make([](Picture& p) {
    p.AddEllipse({0, -0.168f}, {0.3f, 0.055f}, kInk.WithAlpha(0.35f));
  });
  return pic;
}

// The first call builds all four figures, whichever kind is asked for; later calls only pick one.
// ByKind takes them in the order pawn, bishop, knight, king.
FigureArt Demon(CharacterType kind) {
  static const FigureArt pawn = PawnArt();
  static const FigureArt bishop = BishopArt();
  static const FigureArt knight = KnightArt();
  static const FigureArt king = KingArt();
  return ByKind(kind, pawn, bishop, knight, king);
}

// Uses its own fixed colours in all three layers and none of the tint greys, unlike the demons.
// The lambda run on the spot lets the static be filled in several steps and still be built once.
FigureArt HumanFigure() {
  static const FigureArt human = [] {
    FigureArt f;
    f.back = Make([](Picture& p) {
      // arms raised in fright
      for (float s : {-1.f, 1.f}) {
        // Each arm is drawn twice, in ink at 0.05 and then in cloth at 0.03, which leaves an edge
        // of 0.01 on each side. The hand follows, so it covers the end of the sleeve.
        p.AddLine({s * 0.07f, -0.05f}, {s * 0.15f, 0.03f}, 0.05f, kInk);
        p.AddLine({s * 0.07f, -0.05f}, {s * 0.15f, 0.03f}, 0.03f, kTunicShade);
        p.AddDisc({s * 0.155f, 0.045f}, 0.05f, kInk);
        p.AddDisc({s * 0.155f, 0.045f}, 0.034f, kSkin);
      }
    });
    f.body = Make([](Picture& p) {
      // tunic
      std::vector<Vec2> tunic{
          {-0.1f, -0.165f}, {0.1f, -0.165f}, {0.075f, -0.02f}, {-0.075f, -0.02f}};
      p.AddPolyline(tunic, 0.022f, kInk, true);
      p.AddPolygon(tunic, kTunic);
      p.AddRect({0, -0.09f}, {0.17f, 0.022f}, 0.01f, kTunicShade);
      // head
      p.AddDisc({0, 0.06f}, 0.19f, kInk);
      p.AddDisc({0, 0.06f}, 0.17f, kSkin);
      p.AddEllipse({0, 0.02f}, {0.12f, 0.05f}, kSkinShade.WithAlpha(0.35f));
      // hair
      p.AddArc({0, 0.06f}, 0.17f, 0.05f, 20, 140, kHair, LineCap::Round);
      p.AddPolygon({{-0.02f, 0.15f}, {0.04f, 0.17f}, {0.02f, 0.13f}}, kHair);
    });
    f.face = Make([](Picture& p) {
      for (float s : {-1.f, 1.f}) {
        p.AddDisc({s * 0.035f, 0.055f}, 0.034f, kEyeWhite);
        p.AddDisc({s * 0.035f, 0.055f}, 0.022f, kInk);
        // The highlight is shifted left by the same 0.004 in both eyes and is not mirrored, so the
        // light seems to come from one side.
        p.AddDisc({s * 0.035f - 0.004f, 0.06f}, 0.007f, kEyeWhite);
        p.AddEllipse({s * 0.062f, 0.022f}, {0.026f, 0.014f}, kCheek);
      }
      p.AddEllipse({0, 0.012f}, {0.026f, 0.032f}, kInk);
      // The inner ends of the brows are higher than the outer ones, 0.098 against 0.092. This is
      // the reverse of the demons' scowl and makes the face look frightened.
      p.AddLine({-0.05f, 0.092f}, {-0.02f, 0.098f}, 0.01f, kHair);
      p.AddLine({0.05f, 0.092f}, {0.02f, 0.098f}, 0.01f, kHair);
    });
    return f;
  }();
  return human;
}

// Kind 1 is the pine, 2 the bare tree, and any other number, negative ones included, gives the
// round tree. All three are built on the first call.
PictureRef Tree(int kind) {
  static const PictureRef round = Make([](Picture& p) {
    p.AddRect({0, -0.1f}, {0.065f, 0.14f}, 0.015f, kTintDeep);
    p.AddRect({0, -0.1f}, {0.04f, 0.13f}, 0.01f, kTintDark);
    struct Blob {
      Vec2 c;
      float d;
    };
    const Blob blobs[] = {
        {{-0.07f, 0.02f}, 0.17f}, {{0.075f, 0.03f}, 0.16f}, {{0, 0.1f}, 0.2f}, {{0, 0.0f}, 0.18f}};
    // All the dark discs come before all the light ones. Outlining and filling blob by blob would
    // leave rims running through the crown; this way only the outer edge of the whole cluster
    // stays dark.
    for (const Blob& b : blobs) p.AddDisc(b.c, b.d + 0.026f, kTintDeep);
    for (const Blob& b : blobs) p.AddDisc(b.c, b.d, kTintBase);
    p.AddDisc({-0.035f, 0.13f}, 0.07f, kTintLight);
    p.AddDisc({-0.09f, 0.04f}, 0.05f, kTintLight);
    p.AddDisc({0.06f, -0.02f}, 0.03f, kTintShade);
    p.AddDisc({0.02f, 0.06f}, 0.025f, kTintShade);
  });
  static const PictureRef pine = Make([](Picture& p) {
    p.AddRect({0, -0.13f}, {0.06f, 0.09f}, 0.012f, kTintDeep);
    p.AddRect({0, -0.13f}, {0.036f, 0.08f}, 0.008f, kTintDark);
    // Each row holds the bottom edge's y, the width and the height. The tip gets another 0.05, so
    // the tiers overlap: the lowest runs from -0.1 to 0.07, while the next already starts at
    // -0.02.
    const float tiers[][3] = {{-0.1f, 0.23f, 0.12f}, {-0.02f, 0.19f, 0.11f}, {0.06f, 0.14f, 0.11f}};
    for (const auto& t : tiers) {
      std::vector<Vec2> tri{{-t[1] * 0.5f, t[0]}, {t[1] * 0.5f, t[0]}, {0, t[0] + t[2] + 0.05f}};
      p.AddPolyline(tri, 0.026f, kTintDeep, true);
    }
    // The fills go from bottom to top after all the strokes, so each tier covers the tip of the
    // one below and only the outer outline remains. The light wedge on the left half is painted
    // with its own tier, so the tier above overlaps it as well.
    for (const auto& t : tiers) {
      std::vector<Vec2> tri{{-t[1] * 0.5f, t[0]}, {t[1] * 0.5f, t[0]}, {0, t[0] + t[2] + 0.05f}};
      p.AddPolygon(tri, kTintBase);
      p.AddPolygon({{-t[1] * 0.5f + 0.02f, t[0] + 0.01f},
                    {0, t[0] + t[2] + 0.04f},
                    {-t[1] * 0.12f, t[0] + 0.01f}},
                   kTintLight);
    }
  });
  static const PictureRef dead = Make([](Picture& p) {
    // a gnarled bare tree with a hollow
    std::vector<Vec2> trunk{{-0.06f, -0.17f}, {0.06f, -0.17f},  {0.03f, -0.05f},
                            {0.035f, 0.05f},  {-0.035f, 0.05f}, {-0.03f, -0.05f}};
    // Called twice with the same points: wide and dark for the rim, then narrow and lighter for
    // the wood. Widths of 0.05 and 0.026 leave a rim of 0.012. The twigs use 0.8 of each width, so
    // their rim shrinks in step.
    auto branch = [&](Picture& q, float w, Color col) {
      q.AddPolyline({{0, 0.03f}, {-0.06f, 0.1f}, {-0.12f, 0.12f}}, w, col);
      q.AddPolyline({{-0.06f, 0.1f}, {-0.07f, 0.17f}}, w * 0.8f, col);
      q.AddPolyline({{0, 0.03f}, {0.05f, 0.12f}, {0.13f, 0.15f}}, w, col);
      q.AddPolyline({{0.05f, 0.12f}, {0.04f, 0.19f}}, w * 0.8f, col);
      q.AddPolyline({{0.02f, 0.0f}, {0.1f, 0.04f}, {0.15f, 0.03f}}, w * 0.8f, col);
      q.AddPolyline({{-0.02f, -0.02f}, {-0.1f, 0.01f}}, w * 0.8f, col);
    };
    // The rims of trunk and branches come first and both fills after them, so no dark line
    // separates the branches from the trunk.
    p.AddPolyline(trunk, 0.026f, kTintDeep, true);
    branch(p, 0.05f, kTintDeep);
    p.AddPolygon(trunk, kTintBase);
    branch(p, 0.026f, kTintBase);
    p.AddEllipse({0.0f, -0.07f}, {0.035f, 0.05f}, kInk);
    p.AddLine({-0.015f, -0.15f}, {-0.01f, -0.09f}, 0.01f, kTintShade);
  });
  switch (kind) {
    case 1:
      return pine;
    case 2:
      return dead;
    default:
      return round;
  }
}

// --- items. The sword stands on its hilt at the origin, blade up and leaning outwards.

namespace {

// Used both to turn points and as the angle of the guard's rectangle. Both uses must share this
// value, or the guard stops being square to the blade.
constexpr float kSwordLean = -20;  // degrees

// The points describe an upright blade and are then turned around the origin, so edit the shape as
// if the sword stood straight.
std::vector<Vec2> BladePts() {
  return Rotated(
      {{-0.022f, 0.02f}, {0.022f, 0.02f}, {0.022f, 0.17f}, {0, 0.205f}, {-0.022f, 0.17f}},
      kSwordLean);
}

// Two straight top corners followed by two quarter ellipses that meet at the tip, (0, -0.105). The
// right side is walked downwards and the left side back up, so the outline goes round once.
std::vector<Vec2> ShieldPts() {
  std::vector<Vec2> pts{{-0.08f, 0.07f}, {0.08f, 0.07f}};
  constexpr int kSteps = 10;
  for (int i = 0; i <= kSteps; ++i) {
    float t = static_cast<float>(i) / kSteps;
    float a = t * kPi * 0.5f;
    pts.push_back({0.08f * std::cos(a), -0.02f - 0.085f * std::sin(a)});
  }
  for (int i = kSteps; i >= 0; --i) {
    float t = static_cast<float>(i) / kSteps;
    float a = t * kPi * 0.5f;
    pts.push_back({-0.08f * std::cos(a), -0.02f - 0.085f * std::sin(a)});
  }
  // drop the duplicated tip and keep the outline simple
  std::vector<Vec2> out;
  // Both curves end at the tip, differing at most by rounding. The limit of 1e-8 is a squared
  // length, a distance of 0.0001, far below the spacing of real neighbours, so just that duplicate
  // goes and 24 points become 23.
  for (Vec2 p : pts) {
    if (out.empty() || (out.back() - p).SqrLength() > 1e-8f) out.push_back(p);
  }
  return out;
}

}  // namespace

// A slightly enlarged silhouette in plain white, so a tint gives it one flat colour. It uses the
// same blade points as SwordFill and goes beneath it; the margin around the parts is about 0.01,
// so resizing a part in one picture means resizing it in the other.
PictureRef SwordOutline() {
  static const PictureRef pic = Make([](Picture& p) {
    p.AddPolyline(BladePts(), 0.024f, Color::White(), true);
    p.AddPolygon(BladePts(), Color::White());
    // Rotated works on lists, so a single point is passed as a list of one and taken back out with
    // [0].
    Vec2 g = Rotated({{0, 0.02f}}, kSwordLean)[0];
    p.AddRect(g, {0.11f, 0.035f}, 0.016f, Color::White(), kSwordLean);
    p.AddLine(Rotated({{0, 0.0f}}, kSwordLean)[0], Rotated({{0, -0.06f}}, kSwordLean)[0], 0.04f,
              Color::White());
    p.AddDisc(Rotated({{0, -0.065f}}, kSwordLean)[0], 0.045f, Color::White());
  });
  return pic;
}

// The inner drawing that covers the middle of SwordOutline. The guard, for example, is 0.09 by
// 0.018 here against 0.11 by 0.035 there, which leaves an even edge around it.
PictureRef SwordFill() {
  static const PictureRef pic = Make([](Picture& p) {
    p.AddPolygon(BladePts(), kTintLight);
    p.AddLine(Rotated({{0, 0.035f}}, kSwordLean)[0], Rotated({{0, 0.175f}}, kSwordLean)[0], 0.008f,
              kTintShade);
    Vec2 g = Rotated({{0, 0.02f}}, kSwordLean)[0];
    p.AddRect(g, {0.09f, 0.018f}, 0.008f, kTintDark, kSwordLean);
    p.AddLine(Rotated({{0, 0.0f}}, kSwordLean)[0], Rotated({{0, -0.055f}}, kSwordLean)[0], 0.02f,
              kTintDeep);
    p.AddDisc(Rotated({{0, -0.065f}}, kSwordLean)[0], 0.026f, kTintShade);
  });
  return pic;
}

// The stroke of 0.028 around the shared points sticks out by 0.014, and that is the edge left
// visible once ShieldFill is laid over it.
PictureRef ShieldOutline() {
  static const PictureRef pic = Make([](Picture& p) {
    p.AddPolyline(ShieldPts(), 0.028f, Color::White(), true);
    p.AddPolygon(ShieldPts(), Color::White());
  });
  return pic;
}

PictureRef ShieldFill() {
  static const PictureRef pic = Make([](Picture& p) {
    std::vector<Vec2> pts = ShieldPts();
    p.AddPolygon(pts, kTintShade);
    std::vector<Vec2> inner;
    // Shrinks the outline towards the origin and lifts it by 0.006. The top edge moves from 0.07
    // to about 0.056 and the tip from -0.105 to about -0.07, so the border is thicker at the
    // bottom than at the top.
    for (Vec2 q : pts) inner.push_back({q.x * 0.72f, q.y * 0.72f + 0.006f});
    p.AddPolygon(inner, kTintLight);
    // a little skull boss in the middle
    p.AddDisc({0, 0.0f}, 0.05f, kTintDark);
    p.AddDisc({-0.01f, 0.003f}, 0.012f, kTintLight);
    p.AddDisc({0.01f, 0.003f}, 0.012f, kTintLight);
    p.AddRect({0, -0.022f}, {0.03f, 0.014f}, 0.004f, kTintDark);
  });
  return pic;
}

// --- marker icons

PictureRef DemonIcon() {
  static const PictureRef pic = Make([](Picture& p) {
    // HornPair is not used here because it adds a dark rim and grey fill, while the icon needs a
    // plain white silhouette.
    std::vector<Vec2> horn =
        Horn({0.05f, 0.06f}, {0.11f, 0.02f}, {0.13f, 0.15f}, {0.03f, 0.f}, kHornSteps);
    p.AddPolygon(horn, Color::White());
    p.AddPolygon(Mirror(horn), Color::White());
    p.AddEllipse({0, -0.01f}, {0.24f, 0.21f}, Color::White());
    // The eyes and mouth are painted over the white, not cut out. Black stays black under a
    // multiplying tint, so the features remain dark whatever colour the icon gets.
    Color hole = Color::Black().WithAlpha(0.85f);
    p.AddPolygon({{-0.085f, 0.03f}, {-0.02f, 0.0f}, {-0.07f, -0.025f}}, hole);
    p.AddPolygon({{0.085f, 0.03f}, {0.02f, 0.0f}, {0.07f, -0.025f}}, hole);
    p.AddPolygon(
        {{-0.06f, -0.06f}, {0.06f, -0.06f}, {0.04f, -0.085f}, {0, -0.075f}, {-0.04f, -0.085f}},
        hole);
  });
  return pic;
}

PictureRef HumanIcon() {
  static const PictureRef pic = Make([](Picture& p) {
    p.AddDisc({0, 0.06f}, 0.11f, Color::White());
    // The helper takes one radius for all corners, so it starts at 0 and the four radii are then
    // set one by one. The shape's top is at -0.01 and the head's bottom at 0.005, which keeps a
    // small gap between them.
    ShapeDesc shoulders = ShapeDesc::RoundedRect({0.2f, 0.13f}, 0);
    shoulders.cornerRadii = {0.07f, 0.07f, 0.01f, 0.01f};
    p.Add(shoulders, Color::White(), {0, -0.075f});
  });
  return pic;
}

// The corner radius of 0.0275 is half the bar's thickness of 0.055, so the ends are fully round.
// Change both numbers together.
PictureRef CrossIcon() {
  static const PictureRef pic = Make([](Picture& p) {
    p.AddRect({0, 0}, {0.25f, 0.055f}, 0.0275f, Color::White(), 45);
    p.AddRect({0, 0}, {0.25f, 0.055f}, 0.0275f, Color::White(), -45);
  });
  return pic;
}

// --- effects

PictureRef HitFlash() {
  static const PictureRef pic = Make([](Picture& p) {
    std::vector<Vec2> star;
    constexpr int kPoints = 8;
    // Sixteen points, 22.5 degrees apart. Even ones are spikes and odd ones are the notches at
    // 0.075. Every fourth point (0, 4, 8, 12) is a long spike of 0.26 along the axes, and the
    // other even ones are diagonal spikes of 0.19.
    for (int i = 0; i < kPoints * 2; ++i) {
      float a = kPi * static_cast<float>(i) / kPoints;
      float r = (i % 2 == 0) ? (i % 4 == 0 ? 0.26f : 0.19f) : 0.075f;
      star.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    p.AddPolygon(star, Color::White().WithAlpha(0.85f));
    // The disc's radius of 0.08 just covers the notches at 0.075, so the solid core hides them and
    // only the translucent spikes show outside it.
    p.AddDisc({0, 0}, 0.16f, Color::White());
  });
  return pic;
}

// Plain white, so the colour of the drop comes from the tint it is drawn with.
PictureRef BloodDrop() {
  static const PictureRef pic = Make([](Picture& p) {
    p.AddPolygon(TeardropPts({0, 0}, {0.035f, 0.05f}, 0.9f, 20), Color::White());
  });
  return pic;
}

PictureRef Bone() {
  static const PictureRef pic = Make([](Picture& p) {
    // The first pass draws the whole bone in ink with every size enlarged by 0.014, and the second
    // draws it in its own colour on top. The result is a rim of 0.007 around the joined shape with
    // no lines between shaft and knobs.
    for (Color c : {kInk, kBoneColor}) {
      float grow = c == kInk ? 0.014f : 0.f;
      p.AddLine({-0.03f, 0}, {0.03f, 0}, 0.018f + grow, c);
      for (float x : {-0.035f, 0.035f}) {
        p.AddDisc({x, 0.01f}, 0.022f + grow, c);
        p.AddDisc({x, -0.01f}, 0.022f + grow, c);
      }
    }
  });
  return pic;
}

// Holds the body, face and halo but no wings; those are in AngelWing. Its colours are fixed, and
// the head is drawn after the gown to cover its upper part.
PictureRef Angel() {
  static const PictureRef pic = Make([](Picture& p) {
    // a little ghost-like soul in a white gown, halo above
    auto gown = TeardropPts({0, -0.02f}, {0.16f, 0.2f}, 0.2f);
    p.AddPolygon(Grow(gown, {0, -0.02f}, 0.012f), Color::FromHex(0xB9C4E6));
    p.AddPolygon(gown, Color::FromHex(0xFFFFFF));
    p.AddDisc({0, 0.07f}, 0.13f, Color::FromHex(0xB9C4E6));
    p.AddDisc({0, 0.07f}, 0.11f, kSkin);
    p.AddDisc({-0.022f, 0.072f}, 0.014f, kInk);
    p.AddDisc({0.022f, 0.072f}, 0.014f, kInk);
    // Starts at 200 degrees and sweeps 140, so it covers the lower part of the circle, 200 to 340,
    // and reads as a smile.
    p.AddArc({0, 0.058f}, 0.04f, 0.008f, 200, 140, kInk);
    p.AddEllipse({-0.04f, 0.05f}, {0.02f, 0.011f}, kCheek);
    p.AddEllipse({0.04f, 0.05f}, {0.02f, 0.011f}, kCheek);
    // The paler ellipse is smaller and lies 0.003 higher, so the darker one shows around it and
    // thicker below, which makes the halo look like a lit ring.
    p.AddEllipse({0, 0.155f}, {0.11f, 0.035f}, kGoldDark);
    p.AddEllipse({0, 0.158f}, {0.085f, 0.016f}, Color::FromHex(0xFFF3B0));
  });
  return pic;
}

// A single wing with its root at x = 0 and its feathers reaching left to -0.13. The opposite wing
// has to be a mirrored drawing of this one.
PictureRef AngelWing() {
  static const PictureRef pic = Make([](Picture& p) {
    std::vector<Vec2> wing{{0.0f, 0.02f},   {-0.05f, 0.07f},  {-0.12f, 0.08f},  {-0.11f, 0.04f},
                           {-0.13f, 0.02f}, {-0.1f, -0.005f}, {-0.11f, -0.03f}, {-0.05f, -0.03f}};
    p.AddPolyline(wing, 0.016f, Color::FromHex(0xB9C4E6), true);
    p.AddPolygon(wing, Color::White());
    p.AddLine({-0.03f, 0.02f}, {-0.09f, 0.04f}, 0.008f, Color::FromHex(0xD8DEF2));
    p.AddLine({-0.03f, 0.0f}, {-0.09f, 0.0f}, 0.008f, Color::FromHex(0xD8DEF2));
  });
  return pic;
}

PictureRef Skull() {
  static const PictureRef pic = Make([](Picture& p) {
    const Color bone = Color::FromHex(0xEDE6F2);
    // Cranium and jaw are both laid down in ink before either gets its bone colour. The bone
    // shapes overlap between -0.055 and -0.0325, so they merge without a line between them.
    p.AddDisc({0, 0.02f}, 0.17f, kInk);
    p.AddRect({0, -0.06f}, {0.1f, 0.07f}, 0.025f, kInk);
    p.AddDisc({0, 0.02f}, 0.15f, bone);
    p.AddRect({0, -0.06f}, {0.08f, 0.055f}, 0.018f, bone);
    p.AddEllipse({-0.035f, 0.015f}, {0.045f, 0.05f}, kInk);
    p.AddEllipse({0.035f, 0.015f}, {0.045f, 0.05f}, kInk);
    p.AddPolygon({{0, -0.01f}, {-0.012f, -0.035f}, {0.012f, -0.035f}}, kInk);
    for (float x : {-0.022f, 0.0f, 0.022f}) p.AddLine({x, -0.055f}, {x, -0.08f}, 0.006f, kInk);
  });
  return pic;
}

// Three overlapping translucent discs. With ordinary alpha blending, a spot under the 0.8 disc and
// one 0.6 disc reaches 1 - 0.2 * 0.4 = 0.92, so the puff is denser where they overlap and thinner
// at the edges.
PictureRef SmokePuff() {
  static const PictureRef pic = Make([](Picture& p) {
    p.AddDisc({0, 0}, 0.16f, Color::White().WithAlpha(0.8f));
    p.AddDisc({-0.045f, 0.03f}, 0.1f, Color::White().WithAlpha(0.6f));
    p.AddDisc({0.05f, 0.025f}, 0.09f, Color::White().WithAlpha(0.6f));
  });
  return pic;
}

}  // namespace zk::art
