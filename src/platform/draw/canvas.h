// Interface canvases (reference pixels of the 1080-wide portrait canvas, origin at the centre,
// y up), group tint/alpha, rectangular clipping, and canvas-to-window rectangles for hit tests.
#pragma once

#include <string>

#include "platform/core/viewport.h"
#include "platform/scene/node.h"

namespace zk {

struct DrawContext;

// Root of an interface layer. Its own transform is ignored: its origin is the canvas centre.
// Canvases draw over the world in increasing sortOrder, then creation order.
class Canvas : public Node {
 public:
  explicit Canvas(std::string name = "Canvas", int sortOrder = 0)
      : Node(std::move(name)), sortOrder(sortOrder) {
    space = Space::Canvas;
  }
  int sortOrder = 0;
  const Canvas* AsCanvas() const final { return this; }
};

// A node that changes how its subtree draws (tint, clip). The render pass calls Apply before
// drawing the node's subtree; the changes end with the subtree.
class DrawScope : public Node {
 public:
  using Node::Node;
  // `localToTarget` is this node's transform to target pixels.
  virtual void Apply(DrawContext& ctx, const Affine2& localToTarget) const = 0;
  const DrawScope* AsDrawScope() const final { return this; }
};

// Multiplies the colour of everything below it (fades of whole panels).
class CanvasGroup : public DrawScope {
 public:
  explicit CanvasGroup(std::string name = "CanvasGroup") : DrawScope(std::move(name)) {}
  float alpha = 1;
  Color tint = Color::White();
  void Apply(DrawContext& ctx, const Affine2& localToTarget) const override;
};

// Clips everything below it to its rectangle (`size` centred on its origin, local units).
// Under rotation the clip is the rectangle's axis-aligned bounds on screen.
class RectMask : public DrawScope {
 public:
  explicit RectMask(std::string name = "RectMask", Vec2 size = {100, 100})
      : DrawScope(std::move(name)), size(size) {}
  Vec2 size;
  void Apply(DrawContext& ctx, const Affine2& localToTarget) const override;
};

// The node's local units -> window pixels, for a node in canvas space (walks up to the canvas
// root, whose own transform is ignored).
Affine2 CanvasLocalToScreen(const Node& node, const Viewport& viewport);
// A local rectangle of a canvas-space node as a window-pixel rectangle (x, y = top-left corner,
// y down; the axis-aligned bounds under rotation).
Rect CanvasRectToScreen(const Node& node, Rect local, const Viewport& viewport);
// The node's local units -> coordinates of its space: world units for world nodes (the whole
// parent chain), reference pixels from the canvas centre for canvas nodes.
Affine2 SpaceMatrix(const Node& node);
// Axis-aligned bounds of a transformed rectangle.
Rect TransformRectBounds(const Affine2& m, Rect r);

}  // namespace zk
