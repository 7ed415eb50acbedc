// Shape node: a filled or stroked rectangle, disc, ring, line or polygon in its node's space.
#pragma once

#include <optional>
#include <string>

#include "platform/draw/draw_cache.h"
#include "platform/draw/tessellate.h"
#include "platform/scene/node.h"

namespace zk {

class Shape : public Node {
 public:
  explicit Shape(std::string name = "Shape") : Node(std::move(name)) {}
  Shape(std::string name, ShapeDesc desc, Color color)
      : Node(std::move(name)), desc(std::move(desc)), color(color) {}

  ShapeDesc desc;  // geometry in local units (world units or reference pixels)
  Color color = Color::White();

  ShapeKind Kind() const { return desc.kind; }
  Vec2 Size() const { return desc.size; }
  void SetSize(Vec2 size) { desc.size = size; }
  // Local bounds of the geometry (for hit areas).
  Rect Bounds() const { return desc.Bounds(); }

  bool IsDrawable() const override { return true; }
  void Draw(DrawContext& ctx) const override;

 private:
  mutable DrawCache _cache;
  mutable std::optional<ShapeDesc> _cachedDesc;  // the geometry the cache was made from
};

}  // namespace zk
