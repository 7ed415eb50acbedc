// Interface margins for tall screens.
#include "app/canvas_screen_helper.h"

#include "app/game_controller.h"
#include "platform/core/viewport.h"
#include "platform/draw/shape.h"
#include "platform/host/host.h"

namespace zk {

CanvasScreenHelper::CanvasScreenHelper(std::string name) : Node(std::move(name)) {
  Vec2 size = GameController::ScreenSize();
  isLargeScreen = GameController::IsLargeScreen(size.x, size.y);
  // The window's own shape decides: the game screen inside it is never wider than 9:16.
  Viewport vp;
  if (Host* host = Host::Current()) vp = host->GetViewport();
  // Testing the height first avoids dividing by zero, and the cast keeps the ratio from being cut
  // to a whole number.
  matchHeight = vp.windowHeight > 0 && static_cast<float>(vp.windowWidth) / vp.windowHeight >
                                           GameController::Default_3_2_Ratio;
}

void CanvasScreenHelper::Start() {
  if (isLargeScreen) ApplyMargins();
}

void CanvasScreenHelper::MoveEdges(Shape* shape, float top, float bottom) {
  if (!shape) return;
  // The rectangle keeps its other edge: its height and centre follow the moved edges.
  shape->desc.size.y += top - bottom;
  // Moving the top by 50 alone adds 50 to the height and raises the centre by 25.
  shape->localPosition.y += (top + bottom) * 0.5f;
}

void CanvasScreenHelper::ApplyMargins() {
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
