// Life dots: building the row and showing how many lives are left.
#include "characters/dot_lifes.h"

#include "platform/draw/shape.h"

namespace zk {

// Draws lives as a centred row of two-disc dots, where Setup builds the row and SetLifes switches
// the coloured discs while the black ones stay.
DotLifes::DotLifes(std::string name) : Node(std::move(name)) {
  content = AddChild<Node>("content");
}

void DotLifes::Setup(int lifes, Color color) {
  for (DotLife& d : _dotLifes) d.node->Destroy();
  _dotLifes.clear();
  _lifes = lifes;
  // Three lives start at -0.1 and give -0.1, 0 and 0.1; one life sits at 0.
  const float start = -(lifes - 1) * SpaceBetween * 0.5f;
  for (int i = 0; i < lifes; ++i) {
    DotLife d;
    d.node = content->AddChild<Node>("DotLife");
    d.node->localPosition = {start + i * SpaceBetween, 0, 0};
    d.border =
        d.node->AddChild<Shape>("border", ShapeDesc::Circle(kBorderDiameter), Color::Black());
    d.circle = d.node->AddChild<Shape>("circle", ShapeDesc::Circle(kFillDiameter), color);
    _dotLifes.push_back(d);
  }
  // Must follow the loop, so that the new shapes get the node's order.
  SetSortingOrder(sortingOrder);
}

void DotLifes::SetLifes(int lifes) {
  _lifes = lifes;
  for (size_t i = 0; i < _dotLifes.size(); ++i) {
    // A count above the row's length fills all dots without adding more; zero or less empties
    // them.
    _dotLifes[i].circle->SetActive(static_cast<int>(i) < lifes);
  }
}

int DotLifes::FilledCount() const {
  int n = 0;
  for (const DotLife& d : _dotLifes) n += d.circle->ActiveSelf() ? 1 : 0;
  return n;
}

void DotLifes::SetSortingOrder(int order) {
  sortingOrder = order;
  for (DotLife& d : _dotLifes) {
    d.border->sortingOrder = order;
    d.circle->sortingOrder = order + 1;
  }
}

}  // namespace zk
