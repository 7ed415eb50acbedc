// Shapes into anti-aliased coloured triangles: rounded rectangles, discs, rings, lines,
// polylines and polygons, each edge softened by a 1-pixel alpha fringe in target pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/draw/draw_context.h"
#include "platform/draw/draw_list.h"

namespace zk {

enum class ShapeKind : uint8_t {
  Rect,      // size, corner radius; filled or stroked
  Disc,      // ellipse inside size (a circle when size.x == size.y); filled or stroked
  Ring,      // outer diameter size, `thickness` inward; optional arc
  Line,      // from -> to, `thickness` wide, butt or round caps
  Polyline,  // points, `thickness` wide, open or closed
  Polygon,   // points (convex or simple concave); filled or stroked
};

enum class LineCap : uint8_t { Butt, Round };

// One shape in local units, centred on the local origin (Rect, Disc, Ring) or given by its
// points (Line, Polyline, Polygon). Local y points up.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Rect;
  Vec2 size{1, 1};
  float cornerRadius = 0;
  // Per-corner radii (top-left, top-right, bottom-right, bottom-left); negative = cornerRadius.
  std::array<float, 4> cornerRadii{-1, -1, -1, -1};
  float thickness = 0.1f;  // lines, rings and strokes
  bool stroke = false;     // Rect, Disc, Polygon: outline `thickness` wide inside the edge
  // Ring arc, degrees counter-clockwise from +x; a sweep of 360 (or more) is a whole ring.
  // A negative sweep runs clockwise (progress rings that empty like a clock).
  float arcStart = 90;
  float arcSweep = 360;
  LineCap cap = LineCap::Butt;
  Vec2 from, to;
  std::vector<Vec2> points;
  bool closed = false;  // Polyline
  // Rect and Disc fills: vertical gradient from the shape colour (top) to `colorBottom`.
  bool gradient = false;
  Color colorBottom = Color::White();

  bool operator==(const ShapeDesc&) const = default;

  static ShapeDesc RoundedRect(Vec2 size, float radius) {
    ShapeDesc d;
    d.size = size;
    d.cornerRadius = radius;
    return d;
  }
  static ShapeDesc Circle(float diameter) {
    ShapeDesc d;
    d.kind = ShapeKind::Disc;
    d.size = {diameter, diameter};
    return d;
  }
  static ShapeDesc RingShape(float diameter, float thickness) {
    ShapeDesc d;
    d.kind = ShapeKind::Ring;
    d.size = {diameter, diameter};
    d.thickness = thickness;
    return d;
  }
  static ShapeDesc Segment(Vec2 a, Vec2 b, float thickness, LineCap cap = LineCap::Butt) {
    ShapeDesc d;
    d.kind = ShapeKind::Line;
    d.from = a;
    d.to = b;
    d.thickness = thickness;
    d.cap = cap;
    return d;
  }
  static ShapeDesc PolygonShape(std::vector<Vec2> pts) {
    ShapeDesc d;
    d.kind = ShapeKind::Polygon;
    d.points = std::move(pts);
    return d;
  }
  // Axis-aligned bounds in local units (for hit areas and picture bounds).
  Rect Bounds() const;
};

// Tessellates `shape` through `toTarget` (local units -> target pixels) in `color` (the top
// colour of a gradient; `colorBottom` then comes from `bottom`).
void TessellateShape(const ShapeDesc& shape, const Affine2& toTarget, Color color, Color bottom,
                     DrawList& list, const ClipRect& clip = {});
inline void TessellateShape(const ShapeDesc& shape, const Affine2& toTarget, Color color,
                            DrawList& list, const ClipRect& clip = {}) {
  TessellateShape(shape, toTarget, color, shape.colorBottom, list, clip);
}

// --- building blocks in target pixels

// Segments for a full circle of this on-screen radius (edge error under a quarter pixel).
int CircleSegments(float radiusPx);

// Fills a closed outline. `colors` (optional, one per point) gives per-point colours.
// Convex outlines are fanned; others are ear-clipped (simple polygons only).
void FillPolygonAA(DrawList& list, const ClipRect& clip, const Vec2* pts, const Color* colors,
                   size_t count, Color color);
// A stroke `halfWidth` pixels each side of the centre line through `pts`.
void StrokeAA(DrawList& list, const ClipRect& clip, const Vec2* pts, size_t count, bool closed,
              float halfWidth, LineCap cap, Color color);
// Textured quad: corners top-left, top-right, bottom-right, bottom-left in target pixels,
// with texture coordinates spanning uv0 (top-left) to uv1 (bottom-right).
void AddTexturedQuad(DrawList& list, const ClipRect& clip, TextureId texture, const Vec2 corners[4],
                     Color color, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
// Vertical two-colour gradient over a pixel rectangle (backgrounds; no fringe needed).
void FillGradientRect(DrawList& list, const ClipRect& clip, float x, float y, float w, float h,
                      Color top, Color bottom);

// Points of local outlines (y up), `pixelScale` = target pixels per local unit.
void RoundedRectOutline(Vec2 size, const std::array<float, 4>& radii, float pixelScale,
                        std::vector<Vec2>& out);
void EllipseOutline(Vec2 center, Vec2 radii, float startDeg, float sweepDeg, float pixelScale,
                    std::vector<Vec2>& out);

}  // namespace zk
