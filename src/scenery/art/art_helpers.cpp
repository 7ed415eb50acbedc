// Picture-building and outline helpers shared by the vector-art files.
#include "scenery/art/art_helpers.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/picture.h"

namespace zk::art {

std::shared_ptr<const Picture> Make(const std::function<void(Picture&)>& build) {
  auto p = std::make_shared<Picture>();
  // The picture can be changed only through `build`; callers get a pointer to const, so they can
  // share it.
  build(*p);
  return p;
}

std::vector<Vec2> Mirror(const std::vector<Vec2>& pts) {
  std::vector<Vec2> out;
  for (auto it = pts.rbegin(); it != pts.rend(); ++it) out.push_back({-it->x, it->y});
  return out;
}

std::vector<Vec2> Offset(std::vector<Vec2> pts, Vec2 by) {
  for (Vec2& p : pts) p += by;
  return pts;
}

std::vector<Vec2> Scaled(std::vector<Vec2> pts, Vec2 c, float s) {
  for (Vec2& p : pts) p = c + (p - c) * s;
  return pts;
}

std::vector<Vec2> Rotated(std::vector<Vec2> pts, float deg) {
  float r = deg * kPi / 180.f, cs = std::cos(r), sn = std::sin(r);
  for (Vec2& p : pts) p = {p.x * cs - p.y * sn, p.x * sn + p.y * cs};
  return pts;
}

std::vector<Vec2> Grow(std::vector<Vec2> pts, Vec2 c, float by) {
  for (Vec2& p : pts) {
    Vec2 d = p - c;
    float len = d.Length();
    // A point lying on `c` has no direction to move in and would divide by zero, so it stays put.
    if (len > 1e-5f) p += d * (by / len);
  }
  return pts;
}

std::vector<Vec2> EllipsePts(Vec2 c, Vec2 size, int n) {
  std::vector<Vec2> pts;
  for (int i = 0; i < n; ++i) {
    // i / n stops short of 1, so the first point isn't repeated at the end.
    float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back({c.x + std::cos(t) * size.x * 0.5f, c.y + std::sin(t) * size.y * 0.5f});
  }
  return pts;
}

std::vector<Vec2> TeardropPts(Vec2 c, Vec2 size, float sharp, int n) {
  std::vector<Vec2> pts;
  for (int i = 0; i < n; ++i) {
    float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    float y = -std::cos(t) * size.y * 0.5f;
    // Zero in the lower half, rising to 1 at the top, so only the upper half is narrowed.
    float up = std::max(0.f, y / (size.y * 0.5f));
    float narrow = 1 - sharp * std::pow(up, 1.4f);
    pts.push_back({c.x + std::sin(t) * size.x * 0.5f * narrow, c.y + y});
  }
  return pts;
}

std::vector<Vec2> Horn(Vec2 baseA, Vec2 baseB, Vec2 tip, Vec2 bend, int steps) {
  std::vector<Vec2> pts;
  auto curve = [&](Vec2 from, float t) {
    Vec2 a = from + (tip - from) * t;
    // The factor is 0 at both ends and 1 at t = 0.5, so the base points and the tip stay fixed
    // while the middle shifts by the whole `bend`.
    return a + bend * (4 * t * (1 - t));
  };
  for (int i = 0; i <= steps; ++i) pts.push_back(curve(baseA, static_cast<float>(i) / steps));
  // Starting at steps - 1 keeps the tip from appearing twice: 10 steps give 11 + 10 = 21 points.
  // Horns in boss_heads_art.cpp pairs the two sides by this order.
  for (int i = steps - 1; i >= 0; --i) pts.push_back(curve(baseB, static_cast<float>(i) / steps));
  return pts;
}

}  // namespace zk::art
