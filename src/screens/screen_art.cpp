// Icons and decorations of the menu screens.
#include "screens/screen_art.h"

#include <cmath>
#include <vector>

#include "platform/draw/picture.h"

namespace zk::screen_art {

namespace {

// Draws the menu's icons and decorations as vector pictures around their own origin. Every
// function but Sparkles keeps a static slot and goes through Cached, so its drawing runs on the
// first call and later callers share one read-only picture. Main shapes are white and details
// translucent black, so a sprite's tint colours the shape while the details stay dark. Sparkles
// depends on a seed and makes a new picture on each call.
constexpr float kPi = 3.14159265f;
const Color kW = Color::White();

// Ten corners, 36 degrees apart, switch between the outer and inner radius. A turn of 90 points
// the first tip up: for Star that is (0, 30), followed by an inner corner at 126 degrees, about
// (-7.6, 10.5).
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, float turn = 90) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 == 0 ? outer : inner;
    float a = (turn + i * 36.f) * kPi / 180.f;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return pts;
}

// The slot must outlive the call, which is why callers pass a static. The picture is filled while
// still writable and then stored as const.
template <class Build>
PictureRef Cached(PictureRef& slot, Build build) {
  if (!slot) {
    auto p = std::make_shared<Picture>();
    build(*p);
    slot = p;
  }
  return slot;
}

}  // namespace

PictureRef Padlock() {
  static PictureRef pic;
  return Cached(pic, [](Picture& p) {
    // The bow is 38 across, so its ends at x = -19 and 19 meet the two legs. These run down to y =
    // 0, below the body's top edge at 5, and leave no gap.
    p.AddArc({0, 8}, 38, 9, 0, 180, kW, LineCap::Butt);
    p.AddLine({-19, 8}, {-19, 0}, 9, kW, LineCap::Butt);
    p.AddLine({19, 8}, {19, 0}, 9, kW, LineCap::Butt);
    p.AddRect({0, -16}, {56, 42}, 9, kW);
    p.AddDisc({0, -13}, 11, Color(0, 0, 0, 0.45f));
    p.AddRect({0, -21}, {5, 12}, 2, Color(0, 0, 0, 0.45f));
  });
}

PictureRef Gear() {
  static PictureRef pic;
  return Cached(pic, [](Picture& p) {
    // Four bars across make eight teeth with gaps between them.
    for (int i = 0; i < 4; ++i) p.AddRect({0, 0}, {17, 76}, 4, kW, i * 45.f);
    p.AddDisc({0, 0}, 56, kW);
    p.AddDisc({0, 0}, 24, Color(0, 0, 0, 0.6f));
  });
}

PictureRef MapIcon() {
  static PictureRef pic;
  return Cached(pic, [](Picture& p) {
    // Three folded panels, the middle one a little lower.
    p.AddPolygon({{-36, -24}, {-12, -30}, {-12, 30}, {-36, 36}}, kW);
    p.AddPolygon({{-10, -30}, {10, -24}, {10, 36}, {-10, 30}}, Color(1, 1, 1, 0.75f));
    p.AddPolygon({{12, -24}, {36, -30}, {36, 30}, {12, 36}}, kW);
    Color ink(0, 0, 0, 0.5f);
    p.AddPolyline({{-28, -14}, {-16, -2}, {-2, -8}, {10, 6}, {22, 2}}, 4, ink);
    p.AddLine({20, 12}, {30, 22}, 4, ink);
    p.AddLine({30, 12}, {20, 22}, 4, ink);
  });
}

PictureRef BackArrow() {
  static PictureRef pic;
  return Cached(pic, [](Picture& p) {
    p.AddLine({-22, 0}, {24, 0}, 12, kW);
    p.AddPolyline({{2, 24}, {-24, 0}, {2, -24}}, 12, kW);
  });
}

PictureRef Heart() {
  static PictureRef pic;
  return Cached(pic, [](Picture& p) {
    std::vector<Vec2> pts;
    // The heart curve, scaled by 3.1 and raised by 6. At t = 0 it gives the notch at y = 21.5, at
    // half a turn the lower tip at about -46.7, and its widest points are 49.6 to each side. The
    // power of a negative sine is valid because the exponent is a whole number.
    for (int i = 0; i <= 60; ++i) {
      float t = i / 60.f * 2 * kPi;
      float x = 16 * std::pow(std::sin(t), 3.f);
      float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
      pts.push_back({x * 3.1f, y * 3.1f + 6});
    }
    p.AddPolygon(pts, kW);
  });
}

PictureRef Calendar() {
  static PictureRef pic;
  return Cached(pic, [](Picture& p) {
    p.AddRect({0, -6}, {88, 78}, 14, kW);
    p.AddRect({0, 24}, {88, 18}, 8, Color(1, 1, 1, 0.6f));
    p.AddLine({-22, 44}, {-22, 28}, 9, kW);
    p.AddLine({22, 44}, {22, 28}, 9, kW);
    p.AddPolygon(StarPoints({0, -12}, 24, 10), Color(0, 0, 0, 0.5f));
  });
}

PictureRef Check() {
  static PictureRef pic;
  return Cached(pic, [](Picture& p) { p.AddPolyline({{-26, 2}, {-8, -18}, {28, 20}}, 12, kW); });
}

PictureRef Star() {
  static PictureRef pic;
  return Cached(pic, [](Picture& p) { p.AddPolygon(StarPoints({0, 0}, 30, 13), kW); });
}

PictureRef RuneCircle() {
  static PictureRef pic;
  return Cached(pic, [](Picture& p) {
    p.AddRing({0, 0}, 600, 10, kW);
    p.AddRing({0, 0}, 540, 4, kW);
    std::vector<Vec2> star;
    for (int i = 0; i < 5; ++i) {
      // Steps of 144 degrees go to every second corner of a pentagon (90, 234, 18, 162, 306), so
      // the closed line crosses itself as a five-pointed star.
      float a = (90 + i * 144.f) * kPi / 180.f;
      star.push_back({265 * std::cos(a), 265 * std::sin(a)});
    }
    p.AddPolyline(star, 6, kW, true);
    for (int i = 0; i < 12; ++i) {
      float a = i * 30.f * kPi / 180.f;
      Vec2 c{285 * std::cos(a), 285 * std::sin(a)};
      // The marks sit at radius 285, midway between the two rings' 270 and 300. Those at 0, 90,
      // 180 and 270 degrees are discs, the other eight crosses.
      if (i % 3 == 0) {
        p.AddDisc(c, 26, kW);
      } else {
        p.AddLine(c + Vec2(-8, -8), c + Vec2(8, 8), 4, kW);
        p.AddLine(c + Vec2(-8, 8), c + Vec2(8, -8), 4, kW);
      }
    }
  });
}

PictureRef Sparkles(int seed) {
  auto p = std::make_shared<Picture>();
  // Unsigned arithmetic wraps by definition, so a given seed yields the same scatter each time.
  unsigned s = static_cast<unsigned>(seed) * 2654435761u + 12345u;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    // Takes 16 bits from the middle of the state, because the lowest bits of such a generator
    // repeat after few steps. The result runs from 0 to 1, both included.
    return static_cast<float>((s >> 8) & 0xFFFF) / 65535.f;
  };
  for (int i = 0; i < 26; ++i) {
    Vec2 c{(next() - 0.5f) * 1000, (next() - 0.5f) * 1000};
    // From 8 to 22: a disc's full width, but only the arm of a cross, which therefore spans twice
    // that.
    float size = 8 + next() * 14;
    if (i % 3 == 0) {
      p->AddLine(c + Vec2(-size, 0), c + Vec2(size, 0), 4, kW);
      p->AddLine(c + Vec2(0, -size), c + Vec2(0, size), 4, kW);
    } else {
      p->AddDisc(c, size, kW);
    }
  }
  return p;
}

}  // namespace zk::screen_art
