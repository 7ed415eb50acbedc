// What a drawable node receives when the render pass asks it to draw itself.
#pragma once

#include "platform/core/math.h"
#include "platform/draw/draw_list.h"

namespace zk {

class TextureStore;

// Axis-aligned clip rectangle in target pixels (top-left origin); `clipped` false = none.
struct ClipRect {
  bool clipped = false;
  int x = 0, y = 0, w = 0, h = 0;
  // As a draw command carrying only the clip, for DrawList::Begin.
  DrawCommand AsCommand() const {
    DrawCommand c;
    c.clipped = clipped;
    c.clipX = x;
    c.clipY = y;
    c.clipW = w;
    c.clipH = h;
    return c;
  }
  // Intersection with another clip (an unclipped side leaves the other as it is).
  ClipRect Intersect(const ClipRect& o) const;
};

inline ClipRect ClipRect::Intersect(const ClipRect& o) const {
  if (!clipped) return o;
  if (!o.clipped) return *this;
  int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  return {true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

struct DrawContext {
  DrawList* list = nullptr;
  TextureStore* textures = nullptr;
  // Node's local units -> target pixels (y down).
  Affine2 transform;
  // The node's space (world units or canvas reference pixels) -> target pixels; drawables
  // that keep their geometry in space coordinates (world-space particles) use it.
  Affine2 spaceToTarget;
  // Target pixels per local unit (mean of the transform's scale).
  float pixelScale = 1;
  // Multiplies the node's own colour: inherited tint and group alpha.
  Color tint = Color::White();
  ClipRect clip;

  // Starts geometry with this texture (0 = plain colour) under the current clip; returns
  // the index the next vertex gets.
  uint32_t Begin(TextureId texture = 0) const {
    DrawCommand c = clip.AsCommand();
    return list->Begin(texture, &c);
  }
};

}  // namespace zk
