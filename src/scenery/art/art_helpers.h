// Small helpers shared by the vector-art files: building a picture, and outline point lists
// (mirrored, moved, scaled, turned, grown, ellipses, drops and horns).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "level/character_type.h"
#include "platform/core/math.h"

namespace zk {

class Picture;

namespace art {

inline constexpr float kPi = 3.14159265f;

// The one of four drawings that belongs to a figure kind (kinds without their own give the
// pawn's).
template <class T>
const T& ByKind(CharacterType kind, const T& pawn, const T& bishop, const T& knight,
                const T& king) {
  switch (kind) {
    case CharacterType::Bishop:
      return bishop;
    case CharacterType::Knight:
      return knight;
    case CharacterType::King:
      return king;
    default:
      return pawn;
  }
}

// A new picture filled by `build`.
std::shared_ptr<const Picture> Make(const std::function<void(Picture&)>& build);

// `pts` mirrored across x = 0, in reverse order so the winding stays the same.
std::vector<Vec2> Mirror(const std::vector<Vec2>& pts);
// `pts` moved by `by`.
std::vector<Vec2> Offset(std::vector<Vec2> pts, Vec2 by);
// `pts` scaled by `s` about `c`.
std::vector<Vec2> Scaled(std::vector<Vec2> pts, Vec2 c, float s);
// `pts` turned by `deg` degrees counter-clockwise about the origin.
std::vector<Vec2> Rotated(std::vector<Vec2> pts, float deg);
// Grows an outline away from `c` by `by` (for rims behind a shape).
std::vector<Vec2> Grow(std::vector<Vec2> pts, Vec2 c, float by);

// An ellipse of `size` (full width and height) centred on `c`, in `n` points.
std::vector<Vec2> EllipsePts(Vec2 c, Vec2 size, int n = 40);
// A drop that narrows to a point at the top; `sharp` 0 = egg, 1 = pointed.
std::vector<Vec2> TeardropPts(Vec2 c, Vec2 size, float sharp, int n = 48);
// A curved horn from its base (two points) to a tip, bending by `bend`; `steps` points per
// side.
std::vector<Vec2> Horn(Vec2 baseA, Vec2 baseB, Vec2 tip, Vec2 bend, int steps);

}  // namespace art
}  // namespace zk
