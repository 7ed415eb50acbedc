// Recording and replaying a drawable's triangles.
#include "platform/draw/draw_cache.h"

#include <algorithm>
#include <cmath>

namespace zk {

// Captures triangles that were just tessellated and appends them again later under a new
// placement. Draw tessellates without the translation, Record copies that result, and only then
// does MoveBy shift the live list, so the stored vertices stay free of any position and Replay
// adds the current one. A replay leaves _key alone, so Near measures drift from the recorded
// transform and small changes cannot add up from frame to frame.
bool DrawCacheKey::SameLook(const DrawCacheKey& o) const {
  return source == o.source && tint == o.tint && flash == o.flash &&
         clip.clipped == o.clip.clipped && clip.x == o.clip.x && clip.y == o.clip.y &&
         clip.w == o.clip.w && clip.h == o.clip.h;
}

void DrawCache::Record(const DrawList& list, const Marker& m) {
  // Only geometry that went into one plain-colour command can be replayed as a block.
  size_t newCommands = list.commands.size() - m.commands;
  // With no new command the geometry joined the one already open. With one, it must begin at the
  // marked index, or some triangles went into the command before it.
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
  // Indices are made relative to the block: with 100 vertices at the mark, 103 is stored as 3, and
  // Replay adds its own base.
  for (size_t i = m.indices; i < list.indices.size(); ++i)
    _indices.push_back(list.indices[i] - static_cast<uint32_t>(m.vertices));
  _valid = true;
}

bool DrawCache::Near(const Affine2& transform, Affine2& change) const {
  const Affine2& r = _key.transform;
  if (transform.a == r.a && transform.b == r.b && transform.c == r.c && transform.d == r.d) {
    change = Affine2();
    return true;
  }
  Affine2 linear = transform, recorded = r;
  linear.tx = linear.ty = recorded.tx = recorded.ty = 0;
  const float det = recorded.a * recorded.d - recorded.b * recorded.c;
  // Written as a negation so that a NaN determinant is refused along with a singular matrix, which
  // has no inverse.
  if (!(std::fabs(det) > 1e-12f)) return false;
  change = linear * recorded.Inverse();
  // A turn with a stretch or squeeze of at most kScaleSlack in any direction (the breathing
  // of a character scales its height and width apart): both singular values of the change
  // lie within the slack of 1, and it does not mirror.
  const float changeDet = change.a * change.d - change.b * change.c;
  if (!(changeDet > 0)) return false;
  // Half the sum of the squared singular values, while changeDet is their product. A stretch of
  // 1.008 by 0.995 gives e = 1.00304 and root = 0.01302, hence 1.008 and 0.995 again, both within
  // the slack.
  const float e =
      (change.a * change.a + change.b * change.b + change.c * change.c + change.d * change.d) / 2;
  const float root = std::sqrt(std::max(0.f, e * e - changeDet * changeDet));
  const float largest = std::sqrt(e + root), smallest = std::sqrt(std::max(0.f, e - root));
  return largest - 1 <= kScaleSlack && 1 - smallest <= kScaleSlack;
}

void DrawCache::MoveBy(DrawList& list, const Marker& m, Vec2 at) {
  for (size_t i = m.vertices; i < list.vertices.size(); ++i) {
    list.vertices[i].x += at.x;
    list.vertices[i].y += at.y;
  }
}

void DrawCache::Replay(DrawList& list, DrawContext& ctx, const Affine2& change, Vec2 at) const {
  if (_indices.empty()) return;
  uint32_t base = ctx.Begin(0);
  const size_t first = list.vertices.size();
  list.vertices.insert(list.vertices.end(), _vertices.begin(), _vertices.end());
  const bool turned = change.a != 1 || change.b != 0 || change.c != 0 || change.d != 1;
  for (size_t i = first; i < list.vertices.size(); ++i) {
    DrawVertex& v = list.vertices[i];
    if (turned) {
      const float x = v.x, y = v.y;
      v.x = change.a * x + change.c * y;
      v.y = change.b * x + change.d * y;
    }
    v.x += at.x;
    v.y += at.y;
  }
  const size_t firstIndex = list.indices.size();
  list.indices.resize(firstIndex + _indices.size());
  for (size_t i = 0; i < _indices.size(); ++i) list.indices[firstIndex + i] = _indices[i] + base;
  // The indices bypass AddTriangle, so the command's count has to be raised here or they would not
  // be drawn.
  list.commands.back().indexCount += static_cast<uint32_t>(_indices.size());
}

}  // namespace zk
