// Grass: a row of tufts along the ground, tinted with the world's second colour.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Picture;
class Sprite;

// A tuft of blades standing on y = 0, about 0.5 wide and 0.35 tall (world units), drawn in
// greys for the tint. `kind` 0..2 picks one of three shapes.
std::shared_ptr<const Picture> GrassTuftPicture(int kind);

class Grass : public Node {
 public:
  explicit Grass(std::string name = "Grass");

  std::vector<Sprite*> tufts;

  // Tufts spread over `width` (centred on this node) at a spacing near `spacing`; the same
  // seed gives the same row. Replaces tufts built before.
  void Build(float width, float spacing, uint64_t seed, float scale = 1);
  void SetColor(Color color);
};

}  // namespace zk
