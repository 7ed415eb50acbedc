// Small value types shared by the whole game: vectors, colours, 2D affine transforms.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zk {

// Supplies the arithmetic for positions, colours, rectangles and 2D transforms as small values
// with no shared state. Transforms come from the Affine2 factories, are chained with operator*,
// where the right operand acts first, and are then applied to points or directions. Equality on
// vectors and colours compares floats exactly, without tolerance. The Lerp overloads extrapolate
// when t leaves 0..1, so a caller needing a bounded blend passes t through Clamp01.
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 converts silently wherever a Vec3 is expected.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(SqrLength()); }
};

// Whole-number board or pixel position.
struct Vec2i {
  int x = 0, y = 0;
  constexpr bool operator==(const Vec2i&) const = default;
  constexpr Vec2i operator+(Vec2i o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2i operator-(Vec2i o) const { return {x - o.x, y - o.y}; }
};

// Linear RGBA in 0..1, as the colour tables store them.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  // The colour channels are 0 too, so halfway from Clear to White is a half-transparent grey, not
  // a faint white.
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB (alpha 1).
  static constexpr Color FromHex(uint32_t rgb, float alpha = 1) {
    // 0x001229 gives r = 0, g = 18/255 and b = 41/255; bits above the low 24 are ignored.
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha};
  }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // lower-left corner and size
  constexpr bool Contains(Vec2 p) const {
    // All four edges count as inside, so a point on the shared edge of two touching rectangles is
    // in both.
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
  }
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + w, y + h}; }
  constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
  // The factories fill these by position: (a, b) is where the x axis lands and (c, d) where the y
  // axis lands.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static Affine2 Identity() { return {}; }
  static Affine2 Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // A positive angle turns +x towards +y: counter-clockwise where y points up, clockwise where it
  // points down.
  static Affine2 Rotate(float degrees) {
    float r = degrees * 3.14159265358979f / 180.f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // TRS in the usual order: scale, then rotate, then translate.
  static Affine2 TRS(Vec2 t, float degrees, Vec2 s) {
    Affine2 m = Rotate(degrees);
    // Scaling the columns equals Rotate * Scale without a full product. With t = (5, 0), 90
    // degrees and s = (2, 1), the point (1, 0) goes to (2, 0), then (0, 2), then (5, 2).
    m.a *= s.x;
    m.b *= s.x;
    m.c *= s.y;
    m.d *= s.y;
    m.tx = t.x;
    m.ty = t.y;
    return m;
  }
  // (this * o)(p) = this(o(p))
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, so offsets and directions keep their meaning when the origin
  // moves.
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 Inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as a scale of 0 on one axis, has no inverse; the
    // identity comes back with no other sign of it.
    if (det == 0) return {};
    float id = 1.f / det;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The translation is undone in the inverse's own axes. For scale 2 and tx = 6, r.a is 0.5 and
    // r.tx is -3, so 8 maps back to 1.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  // Mean scale factor (for line widths and anti-aliasing fringes).
  float MeanScale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
// Two Vec2 arguments also resolve to this overload, and the result is then a Vec3 with z = 0.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
inline Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline float Clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}

}  // namespace zk
