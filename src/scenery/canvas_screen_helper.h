// CanvasScreenHelper: moves a screen's interface parts by set margins on tall (large) screens.
#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/viewport.h"
#include "platform/scene/node.h"

namespace zk {

class Shape;

// Put on a screen's canvas. When it starts on a large screen (width / height below the 16:9
// ratio) the listed parts move: top parts by marginTop, bottom parts by marginBottom (local
// y; z becomes 0); padded rectangles get their upper edge moved by marginTop and/or their
// lower edge by marginBottom (positive = up), in reference pixels.
// When the window changes size the margins follow at once: they become `marginShare` of the
// new canvas's extra height above 1920 on each side (none on a screen that is not large),
// the parts move by the difference, `fillObjects` take the canvas's new height, and
// OnMarginsMoved tells the screen (for parts it lays out itself, like the tray).
class CanvasScreenHelper : public Node {
 public:
  explicit CanvasScreenHelper(std::string name = "CanvasScreenHelper");

  // Set when created from the game screen's size.
  bool isLargeScreen = false;
  // Set when created: the window is wider than 3:2 portrait (width / height above
  // ScreenShape::Default_3_2_Ratio), so the canvas matches the screen height: it stays 1920
  // reference pixels tall and the window's height sets its scale. The viewport does this by showing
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
  // Backgrounds as tall as the canvas (their height keeps its difference to the canvas's).
  std::vector<Shape*> fillObjects;
  // How much of the extra height on each side the margins take after a resize.
  float marginShare = 1;
  // Raised after a resize moved the parts: (change of marginTop, change of marginBottom).
  Event<float, float> OnMarginsMoved;

  // The margins for a viewport: (top, bottom) = ±marginShare × the extra half height on a
  // large screen, 0 otherwise.
  Vec2 MarginsFor(const Viewport& viewport) const;
  // Moves the parts to the margins of `viewport`.
  void Relayout(const Viewport& viewport);

  // Applies the margins (Start calls it on a large screen only).
  void ApplyMargins();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void MoveEdges(Shape* shape, float top, float bottom);
  void Move(float top, float bottom);
  float _appliedTop = 0, _appliedBottom = 0;
  float _canvasHeight = 1920;
  std::vector<float> _fillPads;
  bool _started = false;
  Subscription _viewport;
};

}  // namespace zk
