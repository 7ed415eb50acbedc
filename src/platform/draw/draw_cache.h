// Replays a drawable's triangles while nothing it depends on has changed: static pictures and
// shapes (most of a board during a drag) cost a copy per frame instead of a tessellation.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/draw_context.h"

namespace zk {

// What a drawable's geometry depends on, besides its own parameters (which the owner compares).
struct DrawCacheKey {
  const void* source = nullptr;  // the picture or shape description drawn
  Affine2 transform;
  Color tint;
  float flash = 0;
  ClipRect clip;
  bool operator==(const DrawCacheKey& o) const;
};

class DrawCache {
 public:
  // Draws through `draw` (a callable that appends plain-colour geometry under ctx's clip), or
  // replays what it appended last time when `key` and `sameParams` are unchanged since then.
  // Geometry is recorded on the second frame in a row with the same key, so moving drawables
  // pay only the key comparison.
  template <class DrawFn>
  void Draw(DrawContext& ctx, const DrawCacheKey& key, bool sameParams, DrawFn&& draw) {
    bool same = sameParams && _hasKey && key == _key;
    if (same && _valid) {
      Replay(*ctx.list, ctx);
      return;
    }
    Marker m = Mark(*ctx.list);
    draw();
    if (same) {
      Record(*ctx.list, m);
    } else {
      _valid = false;
      _vertices.clear();
      _indices.clear();
    }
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
  void Replay(DrawList& list, DrawContext& ctx) const;

  DrawCacheKey _key;
  bool _hasKey = false;
  bool _valid = false;
  std::vector<DrawVertex> _vertices;
  std::vector<uint32_t> _indices;  // relative to the first recorded vertex
};

}  // namespace zk
