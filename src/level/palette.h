// Palette: the colours and names of the worlds as the start-up configuration gives them,
// handed to the board, the scenery and the panels when they are set up.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "level/world_index.h"

namespace zk {

// A colour as the configuration gives it, RGBA in 0..1.
struct RgbaColor {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const RgbaColor&) const = default;

  // The same colour as another colour type built from (r, g, b, a), such as the engine's.
  template <class C>
  C As() const {
    return C(r, g, b, a);
  }
};

struct Palette {
  // By world index: the sin worlds, then the daily world.
  std::array<RgbaColor, kWorldCountWithDaily> worldColors{};   // each world's main colour
  std::array<RgbaColor, kWorldCountWithDaily> secondColors{};  // its second (darker) colour
  std::array<RgbaColor, kWorldCountWithDaily> middleColors{};  // between the two
  // The piece colours of each world (colour k is piece k's); empty before configuration.
  std::array<std::vector<RgbaColor>, kWorldCountWithDaily> pieceColors{};
  RgbaColor dark{0.f, 0.07f, 0.17f, 1.f};
  RgbaColor darkSoft{0.2f, 0.25f, 0.33f, 1.f};
  std::array<std::string, kWorldCountWithDaily> worldNames{"lust",  "gluttony", "greed", "envy",
                                                           "sloth", "wrath",    "pride"};
};

}  // namespace zk
