// Canvas helpers, group tint and clipping.
#include "platform/draw/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/draw_context.h"

namespace zk {

void CanvasGroup::Apply(DrawContext& ctx, const Affine2&) const {
  ctx.tint = ctx.tint * Color(tint.r, tint.g, tint.b, tint.a * Clamp01(alpha));
}

void RectMask::Apply(DrawContext& ctx, const Affine2& localToTarget) const {
  Rect r = TransformRectBounds(localToTarget, {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y});
  int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
  ClipRect mine{true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  ctx.clip = ctx.clip.Intersect(mine);
}

Rect TransformRectBounds(const Affine2& m, Rect r) {
  Vec2 c[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  Vec2 lo = m.Apply(c[0]), hi = lo;
  for (int i = 1; i < 4; ++i) {
    Vec2 q = m.Apply(c[i]);
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Affine2 SpaceMatrix(const Node& node) {
  // Walk up to the node that starts this node's space; a canvas root's own transform does not
  // count (its origin is the canvas centre), a world node's whole chain does.
  Affine2 rel = Affine2::Identity();
  for (const Node* n = &node; n; n = n->Parent()) {
    bool startsSpace =
        n->space != Space::Inherit && (!n->Parent() || n->Parent()->EffectiveSpace() != n->space);
    if (startsSpace && n->space == Space::Canvas) break;
    rel = n->LocalMatrix() * rel;
    if (startsSpace) {
      // A world node under a canvas: the rest of the chain is still the world's.
      for (const Node* p = n->Parent(); p; p = p->Parent()) rel = p->LocalMatrix() * rel;
      break;
    }
  }
  return rel;
}

Affine2 CanvasLocalToScreen(const Node& node, const Viewport& viewport) {
  return viewport.CanvasToScreenMatrix() * SpaceMatrix(node);
}

Rect CanvasRectToScreen(const Node& node, Rect local, const Viewport& viewport) {
  return TransformRectBounds(CanvasLocalToScreen(node, viewport), local);
}

}  // namespace zk
