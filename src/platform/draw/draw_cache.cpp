// Recording and replaying a drawable's triangles.
#include "platform/draw/draw_cache.h"

namespace zk {

bool DrawCacheKey::operator==(const DrawCacheKey& o) const {
  const Affine2& a = transform;
  const Affine2& b = o.transform;
  return source == o.source && a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d &&
         tint == o.tint && flash == o.flash && clip.clipped == o.clip.clipped &&
         clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w && clip.h == o.clip.h;
}

void DrawCache::Record(const DrawList& list, const Marker& m) {
  // Only geometry that went into one plain-colour command can be replayed as a block.
  size_t newCommands = list.commands.size() - m.commands;
  bool oneCommand =
      !list.commands.empty() && list.commands.back().texture == 0 &&
      (newCommands == 0 || (newCommands == 1 && list.commands.back().firstIndex == m.indices));
  _vertices.clear();
  _indices.clear();
  _valid = false;
  if (!oneCommand) return;
  _vertices.assign(list.vertices.begin() + static_cast<std::ptrdiff_t>(m.vertices),
                   list.vertices.end());
  _indices.reserve(list.indices.size() - m.indices);
  for (size_t i = m.indices; i < list.indices.size(); ++i)
    _indices.push_back(list.indices[i] - static_cast<uint32_t>(m.vertices));
  _valid = true;
}

void DrawCache::MoveBy(DrawList& list, const Marker& m, Vec2 at) {
  for (size_t i = m.vertices; i < list.vertices.size(); ++i) {
    list.vertices[i].x += at.x;
    list.vertices[i].y += at.y;
  }
}

void DrawCache::Replay(DrawList& list, DrawContext& ctx, Vec2 at) const {
  if (_indices.empty()) return;
  uint32_t base = ctx.Begin(0);
  const size_t first = list.vertices.size();
  list.vertices.insert(list.vertices.end(), _vertices.begin(), _vertices.end());
  for (size_t i = first; i < list.vertices.size(); ++i) {
    list.vertices[i].x += at.x;
    list.vertices[i].y += at.y;
  }
  const size_t firstIndex = list.indices.size();
  list.indices.resize(firstIndex + _indices.size());
  for (size_t i = 0; i < _indices.size(); ++i) list.indices[firstIndex + i] = _indices[i] + base;
  list.commands.back().indexCount += static_cast<uint32_t>(_indices.size());
}

}  // namespace zk
