// Vector pictures and the Sprite node.
#include "platform/draw/picture.h"

#include <algorithm>

#include "platform/draw/draw_context.h"

namespace zk {

// Builds pictures as ordered lists of coloured shapes and turns them into triangles. The Add
// helpers describe one shape and pass it to Add, which appends it and returns the picture so calls
// can be chained. List order is draw order, so later parts cover earlier ones. Sprite::Draw puts
// flip, tint and flash on top and passes Picture::Draw to its cache as a callback.
Picture& Picture::Add(ShapeDesc shape, Color color, Vec2 offset, float rotation) {
  parts.push_back({std::move(shape), color, offset, rotation});
  return *this;
}

Picture& Picture::AddRect(Vec2 center, Vec2 size, float cornerRadius, Color color, float rotation) {
  return Add(ShapeDesc::RoundedRect(size, cornerRadius), color, center, rotation);
}

Picture& Picture::AddDisc(Vec2 center, float diameter, Color color) {
  return Add(ShapeDesc::Circle(diameter), color, center);
}

Picture& Picture::AddEllipse(Vec2 center, Vec2 size, Color color, float rotation) {
  ShapeDesc d = ShapeDesc::Circle(1);
  // Overwrites the circle's size so the two axes can differ.
  d.size = size;
  return Add(std::move(d), color, center, rotation);
}

Picture& Picture::AddRing(Vec2 center, float diameter, float thickness, Color color) {
  return Add(ShapeDesc::RingShape(diameter, thickness), color, center);
}

Picture& Picture::AddArc(Vec2 center, float diameter, float thickness, float startDeg,
                         float sweepDeg, Color color, LineCap cap) {
  ShapeDesc d = ShapeDesc::RingShape(diameter, thickness);
  d.arcStart = startDeg;
  d.arcSweep = sweepDeg;
  d.cap = cap;
  return Add(std::move(d), color, center);
}

Picture& Picture::AddLine(Vec2 a, Vec2 b, float thickness, Color color, LineCap cap) {
  return Add(ShapeDesc::Segment(a, b, thickness, cap), color);
}

Picture& Picture::AddPolyline(std::vector<Vec2> points, float thickness, Color color, bool closed,
                              LineCap cap) {
  ShapeDesc d;
  d.kind = ShapeKind::Polyline;
  d.points = std::move(points);
  d.thickness = thickness;
  d.closed = closed;
  d.cap = cap;
  return Add(std::move(d), color);
}

Picture& Picture::AddPolygon(std::vector<Vec2> points, Color color) {
  return Add(ShapeDesc::PolygonShape(std::move(points)), color);
}

Rect Picture::Bounds() const {
  bool any = false;
  Vec2 lo, hi;
  for (const PicturePart& p : parts) {
    Rect b = p.shape.Bounds();
    // Boxes the turned corners of the part's own box, so a rotated part can report more than it
    // covers: a disc of diameter 2 turned by 45 degrees gives a box about 2.83 wide.
    Affine2 m = Affine2::TRS(p.offset, p.rotation, {1, 1});
    Vec2 corners[4] = {{b.x, b.y}, {b.x + b.w, b.y}, {b.x + b.w, b.y + b.h}, {b.x, b.y + b.h}};
    for (Vec2 c : corners) {
      Vec2 q = m.Apply(c);
      // Seeding from the first corner keeps the origin out of the union when the picture lies away
      // from it.
      if (!any) {
        lo = hi = q;
        any = true;
      }
      lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
      hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
  }
  return any ? Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y} : Rect{};
}

void Picture::Draw(const Affine2& toTarget, Color tint, float flash, DrawList& list,
                   const ClipRect& clip) const {
  for (const PicturePart& p : parts) {
    Affine2 m = toTarget;
    if (p.rotation != 0) {
      m = toTarget * Affine2::TRS(p.offset, p.rotation, {1, 1});
    } else if (p.offset.x != 0 || p.offset.y != 0) {
      // Same result as multiplying by a pure translation, without the full matrix product. With a
      // = d = 2 and b = c = 0, an offset of (3, 1) moves the part by (6, 2).
      m.tx += m.a * p.offset.x + m.c * p.offset.y;
      m.ty += m.b * p.offset.x + m.d * p.offset.y;
    }
    // The flash comes before the tint, so a full flash shows the tint's own colour rather than
    // plain white.
    TessellateShape(p.shape, m, FlashColor(p.color, flash) * tint,
                    FlashColor(p.shape.colorBottom, flash) * tint, list, clip);
  }
}

void Sprite::Draw(DrawContext& ctx) const {
  if (!picture) return;
  Affine2 m = ctx.transform;
  // Multiplied on the right, so the mirroring happens about the node's local origin, before its
  // rotation and position.
  if (flipX || flipY) m = m * Affine2::Scale(flipX ? -1.f : 1.f, flipY ? -1.f : 1.f);
  Color tint = color * ctx.tint;
  DrawCacheKey key{picture.get(), m, tint, flash, ctx.clip};
  // The key holds only the picture's address, which stays the same when parts are added; the count
  // reveals that.
  bool sameParts = picture->parts.size() == _cachedParts;
  _cache.Draw(ctx, key, sameParts, [&](const Affine2& linear) {
    picture->Draw(linear, tint, flash, *ctx.list, ctx.clip);
  });
  _cachedParts = picture->parts.size();
}

}  // namespace zk
