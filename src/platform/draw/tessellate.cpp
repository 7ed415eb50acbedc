// Shape tessellation with a 1-pixel alpha fringe (inner edge pulled in half a pixel at full
// alpha, outer edge pushed out half a pixel at alpha 0), all computed in target pixels.
#include "platform/draw/tessellate.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

// Turns shape descriptions into soft-edged triangles. TessellateShape obtains an outline in local
// units, maps it to target pixels and hands it to FillPolygonAA or StrokeAA, which append to the
// draw list. Offsetting after the transform keeps the fringe equally wide at any scale. The
// functions share per-thread scratch vectors: they swap out the ones they hold across calls and
// must swap them back on each way out, or the reserved memory is lost.
constexpr float kPi = 3.14159265358979f;
// A squared distance: points within 0.001 pixel of each other count as one.
constexpr float kMinGapSq = 1e-6f;

float Cross(Vec2 u, Vec2 v) {
  return u.x * v.y - u.y * v.x;
}
float Dot(Vec2 u, Vec2 v) {
  return u.x * v.x + u.y * v.y;
}
Vec2 Normalized(Vec2 v) {
  float l = v.Length();
  // A zero vector gets an arbitrary unit direction, which avoids a division by zero.
  return l > 0 ? v / l : Vec2{1, 0};
}
Vec2 Perp(Vec2 d) {
  return {-d.y, d.x};
}

DrawCommand ClipCommand(const ClipRect& clip) {
  return clip.AsCommand();
}

// Copies points without consecutive duplicates (and without a closing duplicate).
void Dedupe(const Vec2* pts, const Color* colors, size_t count, std::vector<Vec2>& p,
            std::vector<Color>* c) {
  p.clear();
  if (c) c->clear();
  for (size_t i = 0; i < count; ++i) {
    // Coinciding points would make edges without a direction. The comparison is with the last
    // point kept, so a run of tiny steps collapses until it has moved far enough.
    if (!p.empty() && (pts[i] - p.back()).SqrLength() <= kMinGapSq) continue;
    p.push_back(pts[i]);
    if (c) c->push_back(colors[i]);
  }
  // Loops because several trailing points may sit on the first. One point is always left, which
  // StrokeAA can draw as a dot.
  while (p.size() > 1 && (p.front() - p.back()).SqrLength() <= kMinGapSq) {
    p.pop_back();
    if (c) c->pop_back();
  }
}

float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  // Shoelace sum. The square (0,0), (1,0), (1,1), (0,1) gives +1, and the reverse order gives -1.
  for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
  return a * 0.5f;
}

bool IsConvex(const std::vector<Vec2>& p, float sign) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
    // Multiplying by the winding sign makes a proper turn positive for both windings; the small
    // tolerance lets nearly straight corners pass.
    if (Cross(b - a, c - b) * sign < -1e-4f) return false;
  }
  return true;
}

bool InTriangle(Vec2 q, Vec2 a, Vec2 b, Vec2 c, float sign) {
  // Strict comparisons: a point exactly on an edge does not count as inside and so does not block
  // an ear.
  return Cross(b - a, q - a) * sign > 0 && Cross(c - b, q - b) * sign > 0 &&
         Cross(a - c, q - c) * sign > 0;
}

// Ear clipping of a simple polygon; emits triangles as indices into p.
void EarClip(const std::vector<Vec2>& p, float sign, std::vector<uint32_t>& tris) {
  std::vector<uint32_t> idx(p.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<uint32_t>(i);
  while (idx.size() > 3) {
    size_t m = idx.size();
    bool clipped = false;
    for (size_t k = 0; k < m; ++k) {
      uint32_t a = idx[(k + m - 1) % m], b = idx[k], c = idx[(k + 1) % m];
      if (Cross(p[b] - p[a], p[c] - p[b]) * sign <= 0) continue;  // reflex or flat
      bool empty = true;
      for (uint32_t o : idx) {
        if (o == a || o == b || o == c) continue;
        if (InTriangle(p[o], p[a], p[b], p[c], sign)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      tris.insert(tris.end(), {a, b, c});
      // Removes the ear's tip and rescans the smaller polygon from the start, since its neighbours
      // may have become ears.
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(k));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple (self-touching): fan what is left
  }
  // Also emits the last triangle of a normal run. Five points lose two ears and leave three
  // indices, which makes three triangles in total.
  for (size_t k = 1; k + 1 < idx.size(); ++k) tris.insert(tris.end(), {idx[0], idx[k], idx[k + 1]});
}

struct Scratch {
  std::vector<Vec2> pts, local, px;
  std::vector<Color> colors, localColors;
  std::vector<Vec2> offsets;
  std::vector<uint32_t> tris;
};
Scratch& Buffers() {
  // One set per thread, so threads can tessellate at the same time without locking.
  static thread_local Scratch s;
  return s;
}

void Quad(DrawList& list, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  list.AddTriangle(a, b, c);
  list.AddTriangle(a, c, d);
}

}  // namespace

int CircleSegments(float radiusPx) {
  // Written as a negation so that NaN lands here too.
  if (!(radiusPx > 0)) return 8;
  constexpr float kTolerance = 0.25f;
  if (radiusPx <= kTolerance * 2) return 8;
  // Largest angle at which a chord strays at most 0.25 pixel from the circle. A radius of 100
  // gives about 0.141 radians and so 45 segments. The early return above keeps the acos argument
  // at 0.5 or more.
  float step = 2.f * std::acos(1.f - kTolerance / radiusPx);
  int n = static_cast<int>(std::ceil(2.f * kPi / step));
  return std::clamp(n, 8, 512);
}

void FillPolygonAA(DrawList& list, const ClipRect& clip, const Vec2* pts, const Color* colors,
                   size_t count, Color color) {
  // With per-vertex colours `color` is not used, so its alpha must not decide.
  if (!colors && color.a <= 0) return;
  Scratch& s = Buffers();
  std::vector<Vec2> p;
  std::vector<Color> c;
  p.swap(s.pts);
  c.swap(s.colors);
  Dedupe(pts, colors, count, p, colors ? &c : nullptr);
  size_t n = p.size();
  float area = n >= 3 ? SignedArea(p) : 0;
  // Fewer than three points or almost no area draws nothing, but still reaches the swaps at the
  // end.
  if (n >= 3 && std::fabs(area) > 1e-6f) {
    float sign = area > 0 ? 1.f : -1.f;
    // Outward normal of each edge i -> i+1.
    std::vector<Vec2>& edgeNormal = s.offsets;
    edgeNormal.resize(n);
    for (size_t i = 0; i < n; ++i) {
      Vec2 d = Normalized(p[(i + 1) % n] - p[i]);
      // For positive area, an edge running along (1, 0) gets the normal (0, -1), away from the
      // interior; the sign flips it for the other winding.
      edgeNormal[i] = Vec2{d.y, -d.x} * sign;
    }
    DrawCommand cmd = ClipCommand(clip);
    uint32_t base = list.Begin(0, &cmd);
    // Ring 0 holds the inner vertices at base + i and ring 1 the clear outer ones at base + n + i.
    // The index arithmetic below relies on this layout.
    for (int ring = 0; ring < 2; ++ring) {
      for (size_t i = 0; i < n; ++i) {
        Vec2 n0 = edgeNormal[(i + n - 1) % n], n1 = edgeNormal[i];
        Vec2 m = n0 + n1;
        float ml = m.Length();
        // At a hairpin the two normals cancel out, so one of them is used alone.
        m = ml < 1e-3f ? n1 : m / ml;
        // Dividing by the cosine moves the edges, not just the corner, by half a pixel: a square
        // corner shifts by 0.707. The lower limit of 0.3 keeps a sharp spike's shift under 1.67
        // pixels.
        float cosHalf = std::max(Dot(m, n1), 0.3f);
        Vec2 off = m * (0.5f / cosHalf);
        Color col = colors ? c[i] : color;
        if (ring == 0)
          list.AddVertex(p[i].x - off.x, p[i].y - off.y, col);
        else
          list.AddVertex(p[i].x + off.x, p[i].y + off.y, col.WithAlpha(0));
      }
    }
    uint32_t nn = static_cast<uint32_t>(n);
    // A fan from one vertex covers only a convex outline correctly; others need ear clipping.
    // Indices into `p` fit the inner ring directly because both have the same order.
    if (IsConvex(p, sign)) {
      for (uint32_t i = 1; i + 1 < nn; ++i) list.AddTriangle(base, base + i, base + i + 1);
    } else {
      s.tris.clear();
      EarClip(p, sign, s.tris);
      for (size_t t = 0; t + 2 < s.tris.size(); t += 3)
        list.AddTriangle(base + s.tris[t], base + s.tris[t + 1], base + s.tris[t + 2]);
    }
    for (uint32_t i = 0; i < nn; ++i) {
      uint32_t j = (i + 1) % nn;
      // Joins the inner and outer rings into the fading fringe.
      Quad(list, base + i, base + j, base + nn + j, base + nn + i);
    }
  }
  p.swap(s.pts);
  c.swap(s.colors);
}

void StrokeAA(DrawList& list, const ClipRect& clip, const Vec2* pts, size_t count, bool closed,
              float halfWidth, LineCap cap, Color color) {
  if (color.a <= 0 || !(halfWidth > 0)) return;
  Scratch& s = Buffers();
  std::vector<Vec2> p;
  p.swap(s.pts);
  Dedupe(pts, nullptr, count, p, nullptr);
  size_t n = p.size();
  // Two points cannot enclose anything, so they are drawn as an open line.
  if (n < 3) closed = false;
  // A stroke thinner than a pixel keeps a 1-pixel profile and fades instead.
  float alpha = color.a, core, outer;
  if (halfWidth < 0.5f) {
    // A half width of 0.25 gives half the alpha, falling to zero one pixel to either side. That
    // adds up to the same coverage as the true width of 0.5.
    alpha *= halfWidth * 2.f;
    core = 0;
    outer = 1;
  } else {
    core = halfWidth - 0.5f;
    outer = halfWidth + 0.5f;
  }
  Color in = color.WithAlpha(alpha), out = color.WithAlpha(0);
  DrawCommand cmd = ClipCommand(clip);

  if (n == 1) {
    // A single point has no direction, so a butt cap has nothing to draw.
    if (cap == LineCap::Round) {
      // A dot.
      std::vector<Vec2>& ring = s.px;
      ring.clear();
      int segs = CircleSegments(halfWidth);
      for (int k = 0; k < segs; ++k) {
        float a = 2.f * kPi * k / segs;
        ring.push_back(p[0] + Vec2{std::cos(a), std::sin(a)} * halfWidth);
      }
      std::vector<Vec2> copy = ring;
      FillPolygonAA(list, clip, copy.data(), nullptr, copy.size(), in);
    }
    p.swap(s.pts);
    return;
  }
  if (n < 2) {
    p.swap(s.pts);
    return;
  }

  size_t segs = closed ? n : n - 1;
  std::vector<Vec2>& dir = s.offsets;
  dir.resize(segs);
  for (size_t i = 0; i < segs; ++i) dir[i] = Normalized(p[(i + 1) % n] - p[i]);

  uint32_t base = list.Begin(0, &cmd);
  // Emits one cross-section of four vertices, from the +m outer edge to the -m outer edge. `bands`
  // depends on this order; `allClear` makes the whole section transparent for the faded ends.
  auto emitPoint = [&](Vec2 c, Vec2 m, bool allClear) {
    list.AddVertex(c.x + m.x * outer, c.y + m.y * outer, out);
    list.AddVertex(c.x + m.x * core, c.y + m.y * core, allClear ? out : in);
    list.AddVertex(c.x - m.x * core, c.y - m.y * core, allClear ? out : in);
    list.AddVertex(c.x - m.x * outer, c.y - m.y * outer, out);
  };
  auto bands = [&](uint32_t a, uint32_t b) {  // quads between two 4-vertex sections
    // Three strips: fringe, solid core, fringe.
    for (uint32_t k = 0; k < 3; ++k) Quad(list, a + k, b + k, b + k + 1, a + k + 1);
  };

  Vec2 startM = Perp(dir[0]), endM = Perp(dir[segs - 1]);
  for (size_t i = 0; i < n; ++i) {
    Vec2 m;
    Vec2 c = p[i];
    if (!closed && i == 0) {
      m = startM;
      // Pulls the solid end in by half a pixel, leaving room for the fade added further down. The
      // limit of half a segment keeps short lines from turning inside out.
      if (cap == LineCap::Butt) c = c + dir[0] * std::min(0.5f, (p[1] - p[0]).Length() * 0.5f);
    } else if (!closed && i == n - 1) {
      m = endM;
      if (cap == LineCap::Butt)
        c = c - dir[segs - 1] * std::min(0.5f, (p[n - 1] - p[n - 2]).Length() * 0.5f);
    } else {
      // The modulo gives point 0 of a closed stroke the last segment as its predecessor.
      Vec2 n0 = Perp(dir[(i + segs - 1) % segs]), n1 = Perp(dir[i % segs]);
      Vec2 mm = n0 + n1;
      float ml = mm.Length();
      mm = ml < 1e-3f ? n1 : mm / ml;
      // Lengthens the offset so the stroke keeps its width around a corner: 1.414 times at a right
      // angle, and at most 2 times for sharper ones.
      float cosHalf = std::max(Dot(mm, n1), 0.5f);  // miter limit 2
      m = mm / cosHalf;
    }
    emitPoint(c, m, false);
  }
  uint32_t nn = static_cast<uint32_t>(n);
  for (uint32_t i = 0; i + 1 < nn; ++i) bands(base + i * 4, base + (i + 1) * 4);
  // Connects the last section back to the first.
  if (closed) bands(base + (nn - 1) * 4, base);

  if (!closed) {
    if (cap == LineCap::Butt) {
      uint32_t s0 = static_cast<uint32_t>(list.vertices.size());
      // A transparent section half a pixel beyond the true end, which completes a fade one pixel
      // long.
      emitPoint(p[0] - dir[0] * 0.5f, startM, true);
      bands(s0, base);
      uint32_t s1 = static_cast<uint32_t>(list.vertices.size());
      emitPoint(p[n - 1] + dir[segs - 1] * 0.5f, endM, true);
      bands(base + (nn - 1) * 4, s1);
    } else {
      // Half discs: from +m through the outward tangent to -m.
      int capSegs = std::max(2, CircleSegments(outer) / 2);
      for (int end = 0; end < 2; ++end) {
        Vec2 e = end == 0 ? p[0] : p[n - 1];
        Vec2 t = end == 0 ? -dir[0] : dir[segs - 1];
        Vec2 m = end == 0 ? startM : endM;
        uint32_t first = static_cast<uint32_t>(list.vertices.size());
        for (int k = 0; k <= capSegs; ++k) {
          float th = kPi * k / capSegs;
          Vec2 dv = m * std::cos(th) + t * std::sin(th);
          list.AddVertex(e.x + dv.x * core, e.y + dv.y * core, in);
          list.AddVertex(e.x + dv.x * outer, e.y + dv.y * outer, out);
        }
        // The half disc is convex: fan it from its first rim point, not from the centre, so
        // no pixel sits on the tip of many thin triangles.
        for (int k = 0; k < capSegs; ++k) {
          uint32_t a = first + k * 2, b = first + (k + 1) * 2;
          // At k = 0 the triangle would be degenerate, and with core 0 there is no interior to
          // fill.
          if (core > 0 && k > 0) list.AddTriangle(first, a, b);
          Quad(list, a, b, b + 1, a + 1);
        }
      }
    }
  }
  p.swap(s.pts);
}

void AddTexturedQuad(DrawList& list, const ClipRect& clip, TextureId texture, const Vec2 corners[4],
                     Color color, Vec2 uv0, Vec2 uv1) {
  if (color.a <= 0) return;
  DrawCommand cmd = ClipCommand(clip);
  uint32_t b = list.Begin(texture, &cmd);
  // The corners must run around the quad, starting at the one that shows uv0, or the picture
  // appears twisted or mirrored.
  list.AddVertex(corners[0].x, corners[0].y, color, uv0.x, uv0.y);
  list.AddVertex(corners[1].x, corners[1].y, color, uv1.x, uv0.y);
  list.AddVertex(corners[2].x, corners[2].y, color, uv1.x, uv1.y);
  list.AddVertex(corners[3].x, corners[3].y, color, uv0.x, uv1.y);
  Quad(list, b, b + 1, b + 2, b + 3);
}

void FillGradientRect(DrawList& list, const ClipRect& clip, float x, float y, float w, float h,
                      Color top, Color bottom) {
  // One visible end is enough to draw, because the colour fades between top and bottom.
  if (top.a <= 0 && bottom.a <= 0) return;
  DrawCommand cmd = ClipCommand(clip);
  uint32_t b = list.Begin(0, &cmd);
  list.AddVertex(x, y, top);
  list.AddVertex(x + w, y, top);
  list.AddVertex(x + w, y + h, bottom);
  list.AddVertex(x, y + h, bottom);
  Quad(list, b, b + 1, b + 2, b + 3);
}

void RoundedRectOutline(Vec2 size, const std::array<float, 4>& radii, float pixelScale,
                        std::vector<Vec2>& out) {
  float hw = std::fabs(size.x) * 0.5f, hh = std::fabs(size.y) * 0.5f;
  float maxR = std::min(hw, hh);
  // Counter-clockwise from the bottom-right corner; radii order is tl, tr, br, bl.
  struct Corner {
    float sx, sy, startDeg;
    int radius;
  };
  static constexpr Corner kCorners[4] = {
      {1, -1, 270, 2}, {1, 1, 0, 1}, {-1, 1, 90, 0}, {-1, -1, 180, 3}};
  for (const Corner& k : kCorners) {
    // Limits the radius to half the shorter side, so a 10 x 4 rectangle asked for radius 5 gets 2
    // and opposite arcs cannot overlap.
    float r = std::clamp(radii[static_cast<size_t>(k.radius)], 0.f, maxR);
    Vec2 c{k.sx * (hw - r), k.sy * (hh - r)};
    // Below 0.05 pixel the arc is invisible, so a single corner point replaces a cluster of nearly
    // equal ones.
    if (r * pixelScale < 0.05f) {
      out.push_back({k.sx * hw, k.sy * hh});
      continue;
    }
    int segs = std::max(1, CircleSegments(r * pixelScale) / 4);
    // Both ends of the arc are included. Where neighbouring arcs meet, the repeated point is
    // removed later by Dedupe.
    for (int i = 0; i <= segs; ++i) {
      float a = (k.startDeg + 90.f * i / segs) * kPi / 180.f;
      out.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
  }
}

void EllipseOutline(Vec2 center, Vec2 radii, float startDeg, float sweepDeg, float pixelScale,
                    std::vector<Vec2>& out) {
  // The larger radius sets the detail, so the flat sides of an ellipse are smooth as well.
  int full = CircleSegments(std::max(std::fabs(radii.x), std::fabs(radii.y)) * pixelScale);
  bool whole = std::fabs(sweepDeg) >= 360.f;
  int segs =
      whole ? full : std::max(1, static_cast<int>(std::ceil(full * std::fabs(sweepDeg) / 360.f)));
  float sweep = whole ? 360.f : sweepDeg;
  // A whole turn leaves out its last point, which would repeat the first; a partial one needs both
  // ends. With 40 segments to the circle, a 90-degree sweep takes 10 segments and 11 points.
  int last = whole ? segs - 1 : segs;
  for (int i = 0; i <= last; ++i) {
    float a = (startDeg + sweep * i / segs) * kPi / 180.f;
    out.push_back(center + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y});
  }
}

Rect ShapeDesc::Bounds() const {
  switch (kind) {
    case ShapeKind::Rect:
    case ShapeKind::Disc:
    case ShapeKind::Ring:
      // Strokes of these kinds are drawn inside `size`, so no padding is needed. An arc reports
      // the box of its full ring.
      return {-std::fabs(size.x) * 0.5f, -std::fabs(size.y) * 0.5f, std::fabs(size.x),
              std::fabs(size.y)};
    default:
      break;
  }
  float pad = kind == ShapeKind::Polygon && !stroke ? 0 : thickness * 0.5f;
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  auto grow = [&](Vec2 q) {
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  };
  if (kind == ShapeKind::Line) {
    grow(from);
    grow(to);
  } else {
    for (Vec2 q : points) grow(q);
  }
  // The limits are still crossed when there were no points.
  if (lo.x > hi.x) return {};
  return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
}

namespace {

void TransformAll(const std::vector<Vec2>& local, const Affine2& m, std::vector<Vec2>& px) {
  px.resize(local.size());
  for (size_t i = 0; i < local.size(); ++i) px[i] = m.Apply(local[i]);
}

void GradientColors(const std::vector<Vec2>& local, float halfHeight, Color top, Color bottom,
                    std::vector<Color>& out) {
  out.resize(local.size());
  for (size_t i = 0; i < local.size(); ++i) {
    // Runs from 0 at the bottom to 1 at the top: with a half height of 10, y = 5 gives 0.75. A
    // flat shape takes the top colour.
    float t = halfHeight > 0 ? Clamp01((local[i].y + halfHeight) / (2 * halfHeight)) : 1.f;
    out[i] = Lerp(bottom, top, t);
  }
}

}  // namespace

void TessellateShape(const ShapeDesc& d, const Affine2& m, Color color, Color bottom,
                     DrawList& list, const ClipRect& clip) {
  // A gradient with a clear top can still show its bottom colour.
  if (color.a <= 0 && (!d.gradient || bottom.a <= 0)) return;
  if (clip.clipped && (clip.w <= 0 || clip.h <= 0)) return;
  float scale = m.MeanScale();
  // Also rejects NaN; at scale zero the shape has collapsed.
  if (!(scale > 0)) return;
  Scratch& s = Buffers();
  // Local buffers are swapped out so the building blocks can use the shared scratch too.
  std::vector<Vec2> local, px;
  std::vector<Color> cols;
  local.swap(s.local);
  px.swap(s.px);
  cols.swap(s.localColors);
  local.clear();

  auto fill = [&](float halfHeight) {
    TransformAll(local, m, px);
    if (d.gradient) {
      // Colours come from the local points, so the gradient turns with the shape.
      GradientColors(local, halfHeight, color, bottom, cols);
      FillPolygonAA(list, clip, px.data(), cols.data(), px.size(), color);
    } else {
      FillPolygonAA(list, clip, px.data(), nullptr, px.size(), color);
    }
  };
  auto stroke = [&](bool closed, float halfWidthLocal, LineCap cap) {
    TransformAll(local, m, px);
    // The width uses the mean scale, so a stroke stays equally thick all round even when the
    // matrix stretches the axes differently.
    StrokeAA(list, clip, px.data(), px.size(), closed, halfWidthLocal * scale, cap, color);
  };

  float w = std::fabs(d.size.x), h = std::fabs(d.size.y);
  switch (d.kind) {
    case ShapeKind::Rect: {
      // Leaves by `break`, not `return`, so the scratch buffers are handed back.
      if (w <= 0 || h <= 0) break;
      std::array<float, 4> radii;
      // A negative entry means that the corner uses the common radius.
      for (size_t i = 0; i < 4; ++i)
        radii[i] = d.cornerRadii[i] >= 0 ? d.cornerRadii[i] : d.cornerRadius;
      if (!d.stroke) {
        RoundedRectOutline({w, h}, radii, scale, local);
        fill(h * 0.5f);
      } else {
        float t = std::clamp(d.thickness, 0.f, std::min(w, h) * 0.5f);
        for (float& r : radii) r = std::max(0.f, r - t * 0.5f);
        // Insets the centre line by half the thickness so the outer edge matches `size`. A 10 x 6
        // rectangle with thickness 2 is traced at 8 x 4, and a corner radius of 3 becomes 2.
        RoundedRectOutline({w - t, h - t}, radii, scale, local);
        stroke(true, t * 0.5f, LineCap::Butt);
      }
      break;
    }
    case ShapeKind::Disc:
    case ShapeKind::Ring: {
      if (w <= 0 || h <= 0) break;
      bool ring = d.kind == ShapeKind::Ring || d.stroke;
      if (!ring) {
        EllipseOutline({0, 0}, {w * 0.5f, h * 0.5f}, 0, 360, scale, local);
        fill(h * 0.5f);
        break;
      }
      float t = std::clamp(d.thickness, 0.f, std::min(w, h) * 0.5f);
      if (t <= 0) break;
      float sweep = d.kind == ShapeKind::Ring ? d.arcSweep : 360.f;
      if (std::fabs(sweep) < 1e-3f) break;
      if (t >= std::min(w, h) * 0.5f && std::fabs(sweep) >= 360.f) {
        // Thickness reaches the centre: it is a disc.
        EllipseOutline({0, 0}, {w * 0.5f, h * 0.5f}, 0, 360, scale, local);
        fill(h * 0.5f);
        break;
      }
      EllipseOutline({0, 0}, {(w - t) * 0.5f, (h - t) * 0.5f}, d.arcStart, sweep, scale, local);
      // A full turn is closed and has no ends, so the cap matters only for arcs.
      stroke(std::fabs(sweep) >= 360.f, t * 0.5f, d.cap);
      break;
    }
    case ShapeKind::Line:
      local.push_back(d.from);
      local.push_back(d.to);
      stroke(false, d.thickness * 0.5f, d.cap);
      break;
    case ShapeKind::Polyline:
      local = d.points;
      stroke(d.closed, d.thickness * 0.5f, d.cap);
      break;
    case ShapeKind::Polygon: {
      local = d.points;
      if (d.stroke) {
        stroke(true, d.thickness * 0.5f, LineCap::Butt);
      } else {
        float lo = 1e30f, hi = -1e30f;
        for (Vec2 q : local) {
          lo = std::min(lo, q.y);
          hi = std::max(hi, q.y);
        }
        if (d.gradient && !local.empty()) {
          // Gradient spans the polygon's own height.
          float mid = (lo + hi) * 0.5f;
          // GradientColors expects heights centred on zero: points from y = 2 to 6 are shifted to
          // -2 to 2. The pixel positions come from the unshifted `d.points`, matched by index.
          for (Vec2& q : local) q.y -= mid;
          TransformAll(d.points, m, px);
          GradientColors(local, (hi - lo) * 0.5f, color, bottom, cols);
          FillPolygonAA(list, clip, px.data(), cols.data(), px.size(), color);
        } else {
          TransformAll(local, m, px);
          FillPolygonAA(list, clip, px.data(), nullptr, px.size(), color);
        }
      }
      break;
    }
  }
  local.swap(s.local);
  px.swap(s.px);
  cols.swap(s.localColors);
}

}  // namespace zk
