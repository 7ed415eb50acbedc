// Shape node drawing.
#include "platform/shape.h"

#include "platform/draw_context.h"

namespace zk {

// Tints both colours of the shape and tessellates it into the context's draw list.
void Shape::Draw(DrawContext& ctx) const {
  TessellateShape(desc, ctx.transform, color * ctx.tint, desc.colorBottom * ctx.tint, *ctx.list,
                  ctx.clip);
}

}  // namespace zk
