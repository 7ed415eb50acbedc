// Drawings of the demon boss's body, its symbol circle, the sword mascot, the crack and the
// check (the seven heads are in boss_heads_art.cpp).
#include "scenery/art/boss_art.h"

#include <cmath>
#include <vector>

#include "platform/draw/picture.h"
#include "scenery/art/art_helpers.h"
#include "scenery/art/boss_palette.h"

namespace zk::art {

namespace {

using namespace boss_palette;

// --- circle symbols, drawn upside down so that the slot's turn stands them on the ring

void PawnShape(Picture& p, float h) {
  // Measures are fractions of `h`, with the foot on y = 0: the base spans 0 to 0.14h and the head
  // disc, centred at 0.78h with diameter 0.42h, ends at 0.99h. KindSymbol counts on a span of
  // about 0 to h when it centres the shape.
  p.AddRect({0, h * 0.07f}, {h * 0.66f, h * 0.14f}, h * 0.05f, kLight);
  p.AddPolygon({{-h * 0.25f, h * 0.12f},
                {h * 0.25f, h * 0.12f},
                {h * 0.1f, h * 0.6f},
                {-h * 0.1f, h * 0.6f}},
               kLight);
  p.AddRect({0, h * 0.58f}, {h * 0.4f, h * 0.08f}, h * 0.03f, kLight);
  p.AddDisc({0, h * 0.78f}, h * 0.42f, kLight);
}

void BishopShape(Picture& p, float h) {
  p.AddRect({0, h * 0.07f}, {h * 0.66f, h * 0.14f}, h * 0.05f, kLight);
  p.AddPolygon({{-h * 0.18f, h * 0.12f},
                {h * 0.18f, h * 0.12f},
                {h * 0.09f, h * 0.4f},
                {-h * 0.09f, h * 0.4f}},
               kLight);
  std::vector<Vec2> mitre;
  constexpr int kSteps = 24;
  for (int i = 0; i < kSteps; ++i) {
    // The same curve as TeardropPts with `sharp` 0.85, centred at 0.6h: t = 0 is the bottom, and
    // the sides close in only above the centre.
    float t = 2 * kPi * static_cast<float>(i) / kSteps;
    float y = -std::cos(t) * h * 0.25f;
    float up = std::max(0.f, y / (h * 0.25f));
    mitre.push_back({std::sin(t) * h * 0.2f * (1 - 0.85f * std::pow(up, 1.4f)), h * 0.6f + y});
  }
  p.AddPolygon(mitre, kLight);
  p.AddDisc({0, h * 0.92f}, h * 0.15f, kLight);
  // The slit is drawn last to lie over the mitre, and in black because a tint leaves black
  // unchanged.
  p.AddLine({-h * 0.04f, h * 0.52f}, {h * 0.12f, h * 0.7f}, h * 0.07f, Color::Black());
}

void KnightShape(Picture& p, float h) {
  p.AddRect({0, h * 0.07f}, {h * 0.7f, h * 0.14f}, h * 0.05f, kLight);
  // The muzzle points to +x here, so after the half turn in KindSymbol it points to -x.
  p.AddPolygon({{-h * 0.27f, h * 0.12f},
                {h * 0.25f, h * 0.12f},
                {h * 0.2f, h * 0.3f},
                {h * 0.02f, h * 0.5f},
                {h * 0.3f, h * 0.52f},
                {h * 0.35f, h * 0.66f},
                {h * 0.06f, h * 0.93f},
                {-h * 0.02f, h * 1.03f},
                {-h * 0.08f, h * 0.9f},
                {-h * 0.25f, h * 0.72f},
                {-h * 0.31f, h * 0.42f}},
               kLight);
  p.AddDisc({h * 0.06f, h * 0.76f}, h * 0.09f, Color::Black());
}

void KingShape(Picture& p, float h) {
  p.AddRect({0, h * 0.07f}, {h * 0.7f, h * 0.14f}, h * 0.05f, kLight);
  p.AddPolygon({{-h * 0.27f, h * 0.12f},
                {h * 0.27f, h * 0.12f},
                {h * 0.31f, h * 0.56f},
                {-h * 0.31f, h * 0.56f}},
               kLight);
  p.AddRect({0, h * 0.6f}, {h * 0.52f, h * 0.08f}, h * 0.03f, kLight);
  // The upright spans 0.64h to h, starting exactly where the band below it ends, so the cross
  // joins the crown without a gap.
  p.AddRect({0, h * 0.82f}, {h * 0.1f, h * 0.36f}, h * 0.02f, kLight);
  p.AddRect({0, h * 0.87f}, {h * 0.3f, h * 0.1f}, h * 0.02f, kLight);
}

PictureRef KindSymbol(void (*shape)(Picture&, float)) {
  constexpr float kHeight = 0.32f;
  Picture upright;
  shape(upright, kHeight);
  // centre it and turn it over (see the header)
  auto p = std::make_shared<Picture>();
  // Each part is taken by value, so the edits go to the copy that is pushed. Keeping the order of
  // the parts keeps the black details on top of the light shapes.
  for (PicturePart part : upright.parts) {
    // Together with the added 180 degrees this is a half turn about (0, kHeight / 2), with that
    // point moved to the origin; it isn't a mirror image. The pawn's base goes from y = 0.0224 to
    // 0.16 - 0.0224 = 0.1376, above its head.
    part.offset = {-part.offset.x, kHeight * 0.5f - part.offset.y};
    part.rotation += 180;
    p->parts.push_back(part);
  }
  return p;
}

}  // namespace

BossBodyArt BossBody() {
  // The three layers are built on the first call and kept; later calls hand out the same pictures.
  static const BossBodyArt body = [] {
    BossBodyArt b;
    b.wings = Make([](Picture& p) {
      // bat wings spread behind the shoulders: a bony arm up to the wrist claw, fingers
      // fanning down to a scalloped membrane
      const Vec2 shoulder{-0.36f, -0.2f}, wrist{-0.74f, 0.46f};
      const Vec2 tips[] = {{-0.9f, 0.18f}, {-0.88f, -0.14f}, {-0.74f, -0.38f}, {-0.5f, -0.5f}};
      std::vector<Vec2> wing{shoulder, wrist};
      Vec2 prev = wrist;
      for (Vec2 t : tips) {
        Vec2 mid = (prev + t) * 0.5f;
        // The midpoint between two neighbouring points is pulled 18% towards a spot near the
        // shoulder. Between the wrist and the first tip, (-0.82, 0.32) becomes about (-0.76,
        // 0.24), which gives the edge its hollow.
        Vec2 in = mid + ((shoulder + Vec2{-0.15f, 0.05f}) - mid) * 0.18f;  // scallop inwards
        wing.push_back(in);
        wing.push_back(t);
        prev = t;
      }
      // The grown outline goes down first, so the fill leaves only a rim of it showing. Growing
      // happens before mirroring because the centre (-0.7, 0) belongs to the left wing.
      p.AddPolygon(Grow(wing, {-0.7f, 0.0f}, 0.04f), kDeep);
      p.AddPolygon(Mirror(Grow(wing, {-0.7f, 0.0f}, 0.04f)), kDeep);
      p.AddPolygon(wing, kShade);
      p.AddPolygon(Mirror(wing), kShade);
      for (float s : {-1.f, 1.f}) {
        // The points are those of the left wing: s = -1 keeps them and s = 1 flips them to the
        // right.
        auto m = [s](Vec2 v) { return Vec2{v.x * -s, v.y}; };
        p.AddLine(m(shoulder), m(wrist), 0.06f, kDeep);
        for (Vec2 t : tips) p.AddLine(m(wrist), m(t), 0.03f, kDark);
        p.AddPolygon({m(wrist + Vec2{-0.03f, -0.02f}), m(wrist + Vec2{0.04f, 0.0f}),
                      m(wrist + Vec2{-0.06f, 0.14f})},
                     kDeep);
      }
    });
    b.torso = Make([](Picture& p) {
      // broad shoulders over a barrel chest, a dark collar and a belted belly
      std::vector<Vec2> torso{{-0.6f, -0.4f},   {-0.48f, -0.2f}, {-0.2f, -0.12f}, {0.2f, -0.12f},
                              {0.48f, -0.2f},   {0.6f, -0.4f},   {0.5f, -0.74f},  {0.25f, -0.86f},
                              {-0.25f, -0.86f}, {-0.5f, -0.74f}};
      p.AddPolygon(Grow(torso, {0, -0.5f}, 0.035f), kDeep);
      p.AddPolygon(torso, kBase);
      p.AddPolygon({{-0.3f, -0.14f}, {0.3f, -0.14f}, {0, -0.46f}}, kDark);
      p.AddPolygon({{-0.2f, -0.15f}, {0.2f, -0.15f}, {0, -0.36f}}, kDeep);
      p.AddEllipse({0, -0.64f}, {0.46f, 0.3f}, kLight);
      for (float y : {-0.58f, -0.68f}) p.AddLine({-0.12f, y}, {0.12f, y}, 0.018f, kShade);
      p.AddRect({0, -0.8f}, {0.86f, 0.07f}, 0.03f, kDeep);
      p.AddRect({0, -0.8f}, {0.12f, 0.09f}, 0.02f, kShade);
      // spiked pauldrons
      for (float s : {-1.f, 1.f}) {
        // The spikes come before the shoulder discs, which then overlap their bases.
        p.AddPolygon({{s * 0.4f, -0.2f}, {s * 0.56f, -0.2f}, {s * 0.6f, 0.04f}}, kDeep);
        p.AddPolygon({{s * 0.6f, -0.28f}, {s * 0.66f, -0.4f}, {s * 0.8f, -0.2f}}, kDeep);
        p.AddDisc({s * 0.52f, -0.32f}, 0.3f, kDeep);
        p.AddDisc({s * 0.52f, -0.32f}, 0.24f, kShade);
        p.AddDisc({s * 0.48f, -0.28f}, 0.08f, kLight);
      }
    });
    b.claws = Make([](Picture& p) {
      // clawed hands resting on the circle's rim
      for (float s : {-1.f, 1.f}) {
        Vec2 c{s * 0.6f, -0.72f};
        p.AddEllipse(c, {0.2f, 0.16f}, kDeep);
        p.AddEllipse(c + Vec2{0, 0.01f}, {0.15f, 0.11f}, kBase);
        for (int i = 0; i < 3; ++i) {
          // Multiplying by `s` mirrors the spacing and the lean of the tips: the right hand has
          // talons at x = 0.54, 0.6 and 0.66, each with its tip 0.04 further out.
          float x = c.x + s * (-0.06f + 0.06f * static_cast<float>(i));
          std::vector<Vec2> talon{
              {x - 0.025f, c.y - 0.04f}, {x + 0.025f, c.y - 0.04f}, {x + s * 0.04f, c.y - 0.16f}};
          // The stroke is centred on the outline, so the fill after it hides the inner half and
          // leaves a 0.01 rim.
          p.AddPolyline(talon, 0.02f, kDeep, true);
          p.AddPolygon(talon, kLight);
        }
      }
    });
    return b;
  }();
  return body;
}

PictureRef HeadCrack() {
  static const PictureRef pic = Make([](Picture& p) {
    std::vector<Vec2> crack{{-0.05f, 0.42f}, {0.04f, 0.25f},   {-0.06f, 0.12f},
                            {0.08f, -0.02f}, {-0.02f, -0.16f}, {0.06f, -0.32f}};
    p.AddPolyline(crack, 0.06f, kInk);
    // Both side cracks begin at a point of the main crack, (0.08, -0.02) and (-0.06, 0.12). Move
    // these together or the branches come loose.
    p.AddPolyline({{0.08f, -0.02f}, {0.22f, 0.04f}, {0.3f, -0.04f}}, 0.04f, kInk);
    p.AddPolyline({{-0.06f, 0.12f}, {-0.2f, 0.18f}}, 0.035f, kInk);
    // A thin half-transparent white line down the middle of the main crack, drawn last so the ink
    // doesn't cover it.
    p.AddPolyline(crack, 0.02f, kWhite.WithAlpha(0.5f));
  });
  return pic;
}

PictureRef CircleKindSymbol(CharacterType kind) {
  // All four symbols are built on the first call, whichever kind is asked for; ByKind then only
  // picks one.
  static const PictureRef pawn = KindSymbol(PawnShape);
  static const PictureRef bishop = KindSymbol(BishopShape);
  static const PictureRef knight = KindSymbol(KnightShape);
  static const PictureRef king = KindSymbol(KingShape);
  return ByKind(kind, pawn, bishop, knight, king);
}

PictureRef CircleLine() {
  static const PictureRef pic = Make([](Picture& p) {
    // The corner radius is half of the 0.035 height, which makes the ends fully round.
    p.AddRect({0, 0}, {0.13f, 0.035f}, 0.0175f, kLight);
  });
  return pic;
}

PictureRef CircleDot() {
  static const PictureRef pic = Make([](Picture& p) { p.AddDisc({0, 0}, 0.06f, kLight); });
  return pic;
}

PictureRef Ember() {
  static const PictureRef pic = Make([](Picture& p) {
    // The faint disc is wider than the solid one drawn over it, so it shows as a halo.
    p.AddDisc({0, 0}, 1.f, kLight.WithAlpha(0.35f));
    p.AddDisc({0, 0}, 0.55f, kLight);
  });
  return pic;
}

PictureRef SwordMascot(bool blink) {
  auto build = [](bool closed) {
    return Make([closed](Picture& p) {
      // The guard, grip and pommel are placed relative to this height, but the face has its own
      // fixed y. The pommel's rim ends at 1.78 + 0.7 + 0.135 = 2.615, which kSwordLength in the
      // header rounds to 2.62, so change the two together.
      constexpr float kBladeTop = 1.78f;
      // blade: a tip, then straight sides widening a little towards the guard
      std::vector<Vec2> blade{
          {0, 0}, {0.2f, 0.32f}, {0.22f, kBladeTop}, {-0.22f, kBladeTop}, {-0.2f, 0.32f}};
      p.AddPolygon(Grow(blade, {0, 1.0f}, 0.04f), kInk);
      p.AddPolygon(blade, kSteel);
      // Covers the right half of the blade only, up to the centre line, so the left half keeps the
      // lighter steel.
      p.AddPolygon({{0, 0}, {0.2f, 0.32f}, {0.22f, kBladeTop}, {0.0f, kBladeTop}, {0.0f, 0.06f}},
                   kSteelShade);
      p.AddLine({-0.13f, 0.36f}, {-0.14f, kBladeTop - 0.05f}, 0.035f, kSteelEdge);
      p.AddLine({0.0f, 0.12f}, {0.0f, 0.9f}, 0.02f, kSteelShade);
      // the face near the guard
      Vec2 face{0, 1.42f};
      for (float s : {-1.f, 1.f}) {
        Vec2 e = face + Vec2{s * 0.095f, 0.03f};
        if (closed) {
          // The arc runs from 200 to 340 degrees, centred on the lowest point of the circle, so
          // the closed eye curves downwards like the mouth below.
          p.AddArc(e, 0.11f, 0.03f, 200, 140, kInk);
        } else {
          p.AddEllipse(e, {0.14f, 0.18f}, kInk);
          p.AddEllipse(e, {0.1f, 0.14f}, kWhite);
          // The pupil and the shine are shifted without `s`, so both eyes look the same way and
          // catch the light on the same side.
          p.AddEllipse(e + Vec2{0.005f, -0.02f}, {0.07f, 0.09f}, kInk);
          p.AddDisc(e + Vec2{-0.012f, 0.005f}, 0.03f, kWhite);
        }
        p.AddEllipse(face + Vec2{s * 0.16f, -0.09f}, {0.07f, 0.035f}, kBlush);
      }
      p.AddArc(face + Vec2{0, -0.06f}, 0.1f, 0.025f, 200, 140, kInk);
      p.AddLine(face + Vec2{-0.16f, 0.16f}, face + Vec2{-0.04f, 0.19f}, 0.025f, kInk);
      p.AddLine(face + Vec2{0.04f, 0.19f}, face + Vec2{0.16f, 0.16f}, 0.025f, kInk);
      // the guard with curled ends
      p.AddRect({0, kBladeTop + 0.06f}, {1.0f, 0.2f}, 0.1f, kInk);
      p.AddRect({0, kBladeTop + 0.06f}, {0.94f, 0.14f}, 0.07f, kGold);
      p.AddRect({0, kBladeTop + 0.09f}, {0.84f, 0.04f}, 0.02f, kGoldLight);
      for (float s : {-1.f, 1.f}) {
        p.AddDisc({s * 0.5f, kBladeTop + 0.1f}, 0.2f, kInk);
        p.AddDisc({s * 0.5f, kBladeTop + 0.1f}, 0.14f, kGold);
        p.AddDisc({s * 0.49f, kBladeTop + 0.12f}, 0.05f, kGoldLight);
      }
      p.AddDisc({0, kBladeTop + 0.06f}, 0.16f, kInk);
      p.AddDisc({0, kBladeTop + 0.06f}, 0.11f, kGem);
      p.AddDisc({-0.02f, kBladeTop + 0.08f}, 0.035f, kWhite);
      // wrapped grip and pommel
      p.AddRect({0, kBladeTop + 0.38f}, {0.2f, 0.48f}, 0.05f, kInk);
      p.AddRect({0, kBladeTop + 0.38f}, {0.14f, 0.44f}, 0.04f, kLeather);
      for (int i = 0; i < 4; ++i) {
        // The four bands start at y = 1.98, 2.08, 2.18 and 2.28 and rise by 0.05, which keeps them
        // within the leather, 1.94 to 2.38.
        float y = kBladeTop + 0.2f + 0.1f * static_cast<float>(i);
        p.AddLine({-0.07f, y}, {0.07f, y + 0.05f}, 0.025f, kLeatherLight);
      }
      p.AddDisc({0, kBladeTop + 0.7f}, 0.27f, kInk);
      p.AddDisc({0, kBladeTop + 0.7f}, 0.21f, kGold);
      p.AddDisc({-0.03f, kBladeTop + 0.73f}, 0.07f, kGoldLight);
    });
  };
  // Both pictures come from one builder and differ only in the eyes, so switching between them for
  // a blink moves nothing else.
  static const PictureRef open = build(false);
  static const PictureRef closed = build(true);
  return blink ? closed : open;
}

PictureRef SwordHole() {
  static const PictureRef pic = Make([](Picture& p) {
    std::vector<Vec2> hole{{-0.36f, 0.0f}, {-0.24f, 0.07f},  {-0.1f, 0.05f}, {0.0f, 0.09f},
                           {0.14f, 0.05f}, {0.3f, 0.07f},    {0.38f, 0.0f},  {0.26f, -0.07f},
                           {0.1f, -0.05f}, {-0.04f, -0.09f}, {-0.2f, -0.06f}};
    // Three layers from wide to narrow: a half-transparent rim, the ink outline, then a black
    // core, so the hole darkens towards the entry point.
    p.AddPolygon(Grow(hole, {0, 0}, 0.05f), Color::FromHex(0x1A1030, 0.55f));
    p.AddPolygon(hole, kInk);
    p.AddEllipse({0, 0.0f}, {0.36f, 0.06f}, Color::FromHex(0x000000));
    // chips thrown up round the blade
    for (auto c :
         {Vec2{-0.42f, 0.1f}, Vec2{0.45f, 0.12f}, Vec2{-0.3f, -0.12f}, Vec2{0.34f, -0.11f}}) {
      // One small triangle repeated around each chip position.
      p.AddPolygon({c + Vec2{-0.04f, -0.02f}, c + Vec2{0.03f, -0.03f}, c + Vec2{0.02f, 0.04f}},
                   kInk.WithAlpha(0.8f));
    }
  });
  return pic;
}

PictureRef BoardChip() {
  static const PictureRef pic = Make([](Picture& p) {
    p.AddPolygon({{-0.05f, -0.03f}, {0.05f, -0.04f}, {0.04f, 0.03f}, {-0.01f, 0.05f}}, kLight);
  });
  return pic;
}

PictureRef Crack() {
  static const PictureRef pic = Make([](Picture& p) {
    // a main fault through the strike point with branches; thick near the middle
    struct Branch {
      std::vector<Vec2> pts;
      float width;
    };
    // The first four branches start at the strike point. Each later one starts at a point of an
    // earlier branch, such as (0.55, 0.05) or (0.1, 0.95), and is thinner than it. Moving such a
    // point means changing it in both lists.
    const Branch branches[] = {
        {{{0, 0},
          {0.3f, 0.12f},
          {0.55f, 0.05f},
          {0.9f, 0.22f},
          {1.25f, 0.16f},
          {1.6f, 0.38f},
          {2.05f, 0.32f}},
         0.07f},
        {{{0, 0},
          {-0.32f, -0.1f},
          {-0.6f, 0.02f},
          {-0.95f, -0.18f},
          {-1.3f, -0.12f},
          {-1.65f, -0.36f},
          {-2.05f, -0.3f}},
         0.07f},
        {{{0, 0}, {0.08f, 0.35f}, {-0.06f, 0.62f}, {0.1f, 0.95f}, {0.0f, 1.3f}, {0.16f, 1.7f}},
         0.055f},
        {{{0, 0},
          {-0.1f, -0.36f},
          {0.05f, -0.7f},
          {-0.1f, -1.05f},
          {0.02f, -1.45f},
          {-0.12f, -1.85f}},
         0.055f},
        {{{0.55f, 0.05f}, {0.7f, -0.25f}, {1.0f, -0.4f}, {1.2f, -0.75f}}, 0.04f},
        {{{-0.6f, 0.02f}, {-0.75f, 0.35f}, {-1.05f, 0.5f}, {-1.2f, 0.85f}}, 0.04f},
        {{{0.1f, 0.95f}, {0.45f, 1.1f}, {0.6f, 1.4f}}, 0.032f},
        {{{-0.1f, -1.05f}, {-0.45f, -1.2f}, {-0.62f, -1.5f}}, 0.032f},
        {{{1.25f, 0.16f}, {1.4f, -0.08f}, {1.7f, -0.12f}}, 0.028f},
        {{{-1.3f, -0.12f}, {-1.45f, 0.12f}, {-1.75f, 0.16f}}, 0.028f},
    };
    // The extra 0.05 of width shows as a faint border of 0.025 on each side. All the wide strokes
    // go down before the solid ones.
    for (const Branch& b : branches) p.AddPolyline(b.pts, b.width + 0.05f, kLight.WithAlpha(0.25f));
    for (const Branch& b : branches) p.AddPolyline(b.pts, b.width, kLight);
    // shattered ring round the strike point
    p.AddPolygon({{-0.2f, 0.02f},
                  {-0.08f, 0.16f},
                  {0.12f, 0.14f},
                  {0.22f, -0.02f},
                  {0.1f, -0.16f},
                  {-0.1f, -0.14f}},
                 kLight);
  });
  return pic;
}

PictureRef CheckBadge() {
  static const PictureRef pic = Make([](Picture& p) {
    p.AddDisc({0, 0}, 1.0f, kLight);
    // The ring lies inside the edge of the 1.0 disc, leaving a light border around it.
    p.AddRing({0, 0}, 0.86f, 0.04f, kShade);
    std::vector<Vec2> tick{{-0.25f, 0.0f}, {-0.07f, -0.18f}, {0.27f, 0.2f}};
    p.AddPolyline(tick, 0.16f, kInk, false, LineCap::Round);
  });
  return pic;
}

}  // namespace zk::art
