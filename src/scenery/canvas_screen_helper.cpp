// Interface margins for tall screens.
#include "scenery/canvas_screen_helper.h"

#include <algorithm>

#include "platform/core/viewport.h"
#include "platform/draw/shape.h"
#include "platform/host/host.h"
#include "scenery/screen_shape.h"

namespace zk {

// Keeps a running total of the margins already given to the parts, so each resize moves them only
// by the difference. The constructor reads the screen's shape, and Start measures the fill
// rectangles and applies the preset margins on a large screen. After that, viewport events lead to
// Relayout, which computes new margins, resizes the fills and shifts the listed parts.
CanvasScreenHelper::CanvasScreenHelper(std::string name) : Node(std::move(name)) {
  Vec2 size = ScreenShape::ScreenSize();
  isLargeScreen = ScreenShape::IsLargeScreen(size.x, size.y);
  // The window's own shape decides: the game screen inside it is never wider than 9:16.
  Viewport vp;
  if (Host* host = Host::Current()) vp = host->GetViewport();
  matchHeight = vp.windowHeight > 0 && static_cast<float>(vp.windowWidth) / vp.windowHeight >
                                           ScreenShape::Default_3_2_Ratio;
}

void CanvasScreenHelper::Start() {
  if (Host* host = Host::Current()) _canvasHeight = host->GetViewport().CanvasHeight();
  // Each pad is the rectangle's height minus the canvas height: 2000 on a 1920 canvas gives 80, so
  // a 2160 canvas later makes it 2240. A null entry still adds a 0, which keeps the pads in step
  // with fillObjects.
  for (Shape* s : fillObjects)
    _fillPads.push_back(s ? s->desc.size.y - std::max(1920.f, _canvasHeight) : 0);
  if (isLargeScreen) ApplyMargins();
  _started = true;
}

void CanvasScreenHelper::OnEnable() {
  if (Host* host = Host::Current()) {
    _viewport = host->OnViewportChanged.SubscribeScoped([this](const Viewport& vp) {
      // Before Start there are no pads and no applied margins to compare with, so earlier events
      // are ignored.
      if (_started) Relayout(vp);
    });
  }
}

void CanvasScreenHelper::OnDisable() {
  _viewport.Reset();
}

Vec2 CanvasScreenHelper::MarginsFor(const Viewport& vp) const {
  if (!ScreenShape::IsLargeScreen(vp.ScreenWidth(), vp.ScreenHeight())) return {0, 0};
  // A canvas 2320 high has 400 extra, 200 on each side; with a share of 1 the result is (200,
  // -200), top parts up and bottom parts down.
  const float extra = std::max(0.f, (vp.CanvasHeight() - kReferenceHeight) * 0.5f);
  return {extra * marginShare, -extra * marginShare};
}

void CanvasScreenHelper::Relayout(const Viewport& vp) {
  const Vec2 m = MarginsFor(vp);
  isLargeScreen = ScreenShape::IsLargeScreen(vp.ScreenWidth(), vp.ScreenHeight());
  const float dTop = m.x - _appliedTop, dBottom = m.y - _appliedBottom;
  _canvasHeight = vp.CanvasHeight();
  // Rectangles added to the list after Start have no pad and keep their height.
  for (size_t i = 0; i < fillObjects.size() && i < _fillPads.size(); ++i) {
    if (fillObjects[i])
      fillObjects[i]->desc.size.y = std::max(1920.f, _canvasHeight) + _fillPads[i];
  }
  // The fills are already updated here, since the canvas height can change while the margins stay
  // the same.
  if (dTop == 0 && dBottom == 0) return;
  Move(dTop, dBottom);
  marginTop = m.x;
  marginBottom = m.y;
  OnMarginsMoved.Raise(dTop, dBottom);
}

void CanvasScreenHelper::MoveEdges(Shape* shape, float top, float bottom) {
  if (!shape) return;
  // The rectangle keeps its other edge: its height and centre follow the moved edges.
  shape->desc.size.y += top - bottom;
  // With top 100 and bottom 0 the height grows by 100 and the centre rises by 50, so the lower
  // edge stays put.
  shape->localPosition.y += (top + bottom) * 0.5f;
}

void CanvasScreenHelper::ApplyMargins() {
  Move(marginTop, marginBottom);
}

void CanvasScreenHelper::Move(float marginTop, float marginBottom) {
  // The arguments are distances to move and hide the members of the same name. A part that stands
  // in two lists moves twice.
  _appliedTop += marginTop;
  _appliedBottom += marginBottom;
  auto move = [](const std::vector<Node*>& nodes, float dy) {
    for (Node* n : nodes) {
      if (!n) continue;
      n->localPosition.y += dy;
      n->localPosition.z = 0;
    }
  };
  move(topObjects, marginTop);
  move(extraTopObjects, marginTop);
  move(bottomObjects, marginBottom);
  for (Shape* s : paddingObjects) MoveEdges(s, marginTop, marginBottom);
  for (Shape* s : paddingTopObjects) MoveEdges(s, marginTop, 0);
  for (Shape* s : paddingBottomObjects) MoveEdges(s, 0, marginBottom);
}

}  // namespace zk
