// Recording and replaying a drawable's triangles.
#include "platform/draw/draw_cache.h"

namespace zk {

bool DrawCacheKey::operator==(const DrawCacheKey& o) const {
  const Affine2& a = transform;
  const Affine2& b = o.transform;
  return source == o.source && a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d &&
         a.tx == b.tx && a.ty == b.ty && tint == o.tint && flash == o.flash &&
         clip.clipped == o.clip.clipped && clip.x == o.clip.x && clip.y == o.clip.y &&
         clip.w == o.clip.w && clip.h == o.clip.h;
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

void DrawCache::Replay(DrawList& list, DrawContext& ctx) const {
  if (_indices.empty()) return;
  uint32_t base = ctx.Begin(0);
  list.vertices.insert(list.vertices.end(), _vertices.begin(), _vertices.end());
  size_t first = list.indices.size();
  list.indices.resize(first + _indices.size());
  for (size_t i = 0; i < _indices.size(); ++i) list.indices[first + i] = _indices[i] + base;
  list.commands.back().indexCount += static_cast<uint32_t>(_indices.size());
}

}  // namespace zk
