// Replays a drawable's triangles while nothing it depends on has changed but its place: static
// and moving pictures and shapes (a whole board during a drag) cost a copy per frame instead
// of a tessellation.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/draw_context.h"

namespace zk {

// What a drawable's geometry depends on, besides its own parameters (which the owner compares).
struct DrawCacheKey {
  const void* source = nullptr;  // the picture or shape description drawn
  Affine2 transform;             // a move replays; so does a turn or a stretch within kScaleSlack
  Color tint;
  float flash = 0;
  ClipRect clip;
  // Equal in all but the transform.
  bool SameLook(const DrawCacheKey& o) const;
};

// How far the scale may drift from the recorded geometry's, in any direction, before it is
// tessellated afresh: the anti-aliased edge is one pixel wide, so 1 % keeps it within a
// hundredth of a pixel on anything smaller than the screen.
inline constexpr float kScaleSlack = 0.01f;

class DrawCache {
 public:
  // Draws through `draw(linear)` (a callable that appends plain-colour geometry under ctx's
  // clip, drawn through `linear`: key.transform without its translation), then moves what it
  // appended by the translation. When `key` (but for the translation) and `sameParams` are
  // unchanged since last time it replays that geometry moved to the new place instead, which
  // is exactly what a fresh draw gives. A turn, or a scale (even one that differs between two
  // directions) within kScaleSlack of the recorded one, replays the recorded geometry through
  // the change (within a hundredth of a pixel of a fresh draw). Geometry is recorded on the second
  // frame in a row with the same key, so drawables that keep growing pay only the key comparison.
  template <class DrawFn>
  void Draw(DrawContext& ctx, const DrawCacheKey& key, bool sameParams, DrawFn&& draw) {
    const Vec2 at{key.transform.tx, key.transform.ty};
    Affine2 change;  // recorded linear part -> this one
    bool same = sameParams && _hasKey && key.SameLook(_key) && Near(key.transform, change);
    if (same && _valid) {
      Replay(*ctx.list, ctx, change, at);
      return;
    }
    Marker m = Mark(*ctx.list);
    Affine2 linear = key.transform;
    linear.tx = linear.ty = 0;
    draw(static_cast<const Affine2&>(linear));
    if (same) {
      Record(*ctx.list, m);
    } else {
      _valid = false;
      _vertices.clear();
      _indices.clear();
    }
    MoveBy(*ctx.list, m, at);
    _key = key;
    _hasKey = true;
  }
  void Invalidate() {
    _hasKey = false;
    _valid = false;
  }

 private:
  struct Marker {
    size_t vertices, indices, commands;
  };
  static Marker Mark(const DrawList& list) {
    return {list.vertices.size(), list.indices.size(), list.commands.size()};
  }
  void Record(const DrawList& list, const Marker& m);
  void Replay(DrawList& list, DrawContext& ctx, const Affine2& change, Vec2 at) const;
  // True when `transform`'s linear part is the recorded one turned and stretched within the
  // slack; `change` maps the one to the other (exactly the identity when they are equal).
  bool Near(const Affine2& transform, Affine2& change) const;
  static void MoveBy(DrawList& list, const Marker& m, Vec2 at);

  DrawCacheKey _key;
  bool _hasKey = false;
  bool _valid = false;
  std::vector<DrawVertex> _vertices;
  std::vector<uint32_t> _indices;  // relative to the first recorded vertex
};

}  // namespace zk
