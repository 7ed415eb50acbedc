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
  // Set when created: the window is wider than 3:2 portrait (width / height above
  // Default_3_2_Ratio), so the canvas matches the screen height: it stays 1920 reference
  // pixels tall and the window's height sets its scale. The viewport does this by showing
  // the game in a centred 9:16 column on every window wider than 9:16 (see viewport.h).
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
