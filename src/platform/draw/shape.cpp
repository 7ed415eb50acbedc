// Shape node drawing.
#include "platform/draw/shape.h"

#include "platform/draw/draw_context.h"

namespace zk {

// Draws one shape through a cache, keeping a copy of the last drawn geometry so that edits to
// `desc` are noticed.
void Shape::Draw(DrawContext& ctx) const {
  Color tint = color * ctx.tint;
  bool sameDesc = _cachedDesc && *_cachedDesc == desc;
  DrawCacheKey key{this, ctx.transform, tint, 0, ctx.clip};
  _cache.Draw(ctx, key, sameDesc, [&](const Affine2& m) {
    TessellateShape(desc, m, tint, desc.colorBottom * ctx.tint, *ctx.list, ctx.clip);
  });
  if (!sameDesc) _cachedDesc = desc;
}

}  // namespace zk
