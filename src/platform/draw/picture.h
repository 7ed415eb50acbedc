// Vector pictures (the game's sprites): lists of coloured shapes built in code, and the
// Sprite node that draws one with tint, flip and a hit flash.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/draw/draw_cache.h"
#include "platform/draw/tessellate.h"
#include "platform/scene/node.h"

namespace zk {

struct PicturePart {
  ShapeDesc shape;
  Color color = Color::White();
  Vec2 offset;         // local units
  float rotation = 0;  // degrees, counter-clockwise
};

class Picture {
 public:
  std::vector<PicturePart> parts;

  Picture& Add(ShapeDesc shape, Color color, Vec2 offset = {}, float rotation = 0);
  Picture& AddRect(Vec2 center, Vec2 size, float cornerRadius, Color color, float rotation = 0);
  Picture& AddDisc(Vec2 center, float diameter, Color color);
  Picture& AddEllipse(Vec2 center, Vec2 size, Color color, float rotation = 0);
  Picture& AddRing(Vec2 center, float diameter, float thickness, Color color);
  Picture& AddArc(Vec2 center, float diameter, float thickness, float startDeg, float sweepDeg,
                  Color color, LineCap cap = LineCap::Round);
  Picture& AddLine(Vec2 a, Vec2 b, float thickness, Color color, LineCap cap = LineCap::Round);
  Picture& AddPolyline(std::vector<Vec2> points, float thickness, Color color, bool closed = false,
                       LineCap cap = LineCap::Round);
  Picture& AddPolygon(std::vector<Vec2> points, Color color);

  // Union of the parts' bounds in local units (empty rect when there are no parts).
  Rect Bounds() const;
  // Draws every part through `toTarget`; each colour is multiplied by `tint` after being
  // blended towards white by `flash` (0 = none, 1 = white; alpha is kept).
  void Draw(const Affine2& toTarget, Color tint, float flash, DrawList& list,
            const ClipRect& clip = {}) const;
};

// `c` blended towards white by `flash` (0..1), alpha kept.
inline Color FlashColor(Color c, float flash) {
  float f = Clamp01(flash);
  return {Lerp(c.r, 1, f), Lerp(c.g, 1, f), Lerp(c.b, 1, f), c.a};
}

class Sprite : public Node {
 public:
  explicit Sprite(std::string name = "Sprite", std::shared_ptr<const Picture> picture = nullptr)
      : Node(std::move(name)), picture(std::move(picture)) {}

  std::shared_ptr<const Picture> picture;
  Color color = Color::White();  // tint: multiplies every part
  bool flipX = false, flipY = false;
  float flash = 0;  // 0..1 towards white

  bool IsDrawable() const override { return true; }
  void Draw(DrawContext& ctx) const override;

 private:
  mutable DrawCache _cache;
  mutable size_t _cachedParts = 0;
};

}  // namespace zk
