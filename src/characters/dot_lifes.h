// The row of life dots under a figure: one outlined disc per life, filled while it lasts.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Shape;

// One dot: a black outline disc and the coloured filling on top of it.
struct DotLife {
  Node* node = nullptr;
  Shape* border = nullptr;
  Shape* circle = nullptr;
};

class DotLifes : public Node {
 public:
  // Distance between dot centres, world units.
  static constexpr float SpaceBetween = 0.1f;
  static constexpr float kBorderDiameter = 0.075f;
  static constexpr float kFillDiameter = 0.047f;

  explicit DotLifes(std::string name = "DotLifes");

  Node* content = nullptr;  // holds the dots
  // The node's sortingOrder is the drawing order of the outlines (fillings draw one above).

  // Builds `lifes` dots in a centred row (x = i * 0.1 - (lifes - 1) * 0.05), all filled,
  // outlines black and fillings `color`. Replaces any dots built before.
  void Setup(int lifes, Color color);
  // Dot i shows its filling when i < lifes, else only its outline.
  void SetLifes(int lifes);

  int Lifes() const { return _lifes; }
  int DotCount() const { return static_cast<int>(_dotLifes.size()); }
  // Dots whose filling shows.
  int FilledCount() const;
  const std::vector<DotLife>& Dots() const { return _dotLifes; }
  // Moves every dot shape to `order` (outline) and order + 1 (filling).
  void SetSortingOrder(int order);

 private:
  std::vector<DotLife> _dotLifes;
  int _lifes = 0;
};

}  // namespace zk
