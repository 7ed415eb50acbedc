// Finger hit shapes.
#include "board/touch_point.h"

#include "board/trigger_helper.h"

namespace zk {

// Keeps two trigger areas for a dragged piece, a box for its footprint and a circle for its
// origin, and passes on only the box's contacts. Both stay off until Setup has sized and placed
// them.
TouchPoint::TouchPoint(std::string name) : Node(std::move(name)) {
  boxArea = AddChild<TriggerArea>("Box");
  circleArea = AddChild<TriggerArea>("Circle");
  circleArea->SetCircle(kCircleRadius);
  boxHelper = AddChild<TriggerHelper>(boxArea);
  boxHelper->OnEnter.Subscribe([this](TriggerArea* o) { OnTouchPieceEnterGrid.Raise(o); });
  boxHelper->OnExit.Subscribe([this](TriggerArea* o) { OnTouchPieceExitGrid.Raise(o); });
  EnableCollider(false);
}

void TouchPoint::Setup(int width, int height, float hang) {
  // For a 3 by 2 piece with hang 1 the box is 1.56 by 1.04, centred at y = 0.27 + 1 = 1.27, and
  // the circle sits at x = -0.54.
  boxArea->SetBox({width * ColliderBetween, height * ColliderBetween},
                  {0, (height - 1) * 0.5f * SpaceBetweenBox + hang});
  circleArea->SetCircle(kCircleRadius, {(width - 1) * 0.5f * -SpaceBetweenBox, hang});
  EnableCollider(true);
}

void TouchPoint::EnableCollider(bool enable) {
  boxArea->SetEnabled(enable);
  circleArea->SetEnabled(enable);
}

Vec2 TouchPoint::GetCirclePosition() const {
  return circleArea->WorldCenter();
}

Bounds TouchPoint::GetBoxBounds() const {
  return boxArea->GetBounds();
}

}  // namespace zk
