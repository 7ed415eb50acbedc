// The map's page dots: DotPag (one dot, a toggle), DotPagination (the row, one dot on at a
// time) and DotSpacing (spreads the dots over their strip).
#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Button;
class Shape;

class DotPag : public Node {
 public:
  static constexpr float kSize = 30;

  explicit DotPag(std::string name = "DotPag");

  // Raised with the dot's index when it turns on.
  Event<int> OnValueChanged;

  Button* button = nullptr;
  Shape* bkgImage = nullptr;
  Shape* selectedImage = nullptr;
  Shape* borderImage = nullptr;

  void Setup(Color bkgColor, Color selectColor, int index);
  // The toggle changed: the border shows exactly while it is on; turning on raises.
  void Handle_OnValueChanged(bool isOn);
  bool IsOn() const { return _isOn; }
  int Index() const { return _index; }

 private:
  int _index = 0;
  bool _isOn = false;
};

// Lays dots out so that they fill a strip: spacing = (strip - dotWidth * n) / (n - 1).
struct DotSpacing {
  float dotWidth = 30;
  float stripWidth = 600;
  float Spacing(int count) const;
  // Places the dots' centres along x, the strip centred on 0.
  void Apply(const std::vector<DotPag*>& dots) const;
};

class DotPagination : public Node {
 public:
  explicit DotPagination(int count, float stripWidth, std::string name = "DotPagination");

  // Raised with the page index of the dot that turned on.
  Event<int> OnValueChanged;

  std::vector<DotPag*> dotPags;
  DotSpacing spacing;

  void Setup(const std::vector<Color>& dotColors);
  // Turns dot `index` on (and the others off); raises when it was off.
  void SetPage(int index);
  void Handle_OnValueChanged(int index);
  int Current() const { return _current; }

 private:
  int _current = -1;
};

}  // namespace zk
