// CanvasScreenHelper: moves a screen's interface parts by set margins on tall (large) screens.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/node.h"

namespace zk {

class Shape;

// Put on a screen's canvas. When it starts on a large screen (width / height below the 16:9
// ratio) the listed parts move: top parts by marginTop, bottom parts by marginBottom (local
// y; z becomes 0); padded rectangles get their upper edge moved by marginTop and/or their
// lower edge by marginBottom (positive = up), in reference pixels.
class CanvasScreenHelper : public Node {
 public:
  explicit CanvasScreenHelper(std::string name = "CanvasScreenHelper");

  // Set when created from the game screen's size.
  bool isLargeScreen = false;
  // Wider than 3:2: the canvas follows the screen height (the viewport's pillarbox does).
  bool matchHeight = false;

  float marginTop = 0;
  float marginBottom = 0;
  std::vector<Node*> topObjects;
  std::vector<Node*> extraTopObjects;
  std::vector<Node*> bottomObjects;
  std::vector<Shape*> paddingObjects;
  std::vector<Shape*> paddingTopObjects;
  std::vector<Shape*> paddingBottomObjects;

  // Applies the margins (Start calls it on a large screen only).
  void ApplyMargins();

  void Start() override;

 private:
  static void MoveEdges(Shape* shape, float top, float bottom);
};

}  // namespace zk
