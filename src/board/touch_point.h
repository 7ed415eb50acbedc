// TouchPoint: the invisible hit shapes that travel with the finger during a drag: the
// dragged piece's footprint and the spot of its origin box.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/physics.h"

namespace zk {

class TriggerHelper;

class TouchPoint : public Node {
 public:
  static constexpr float SpaceBetweenBox = 0.54f;
  static constexpr float ColliderBetween = 0.52f;
  static constexpr float kCircleRadius = 0.1f;  // world units
  // Height of the dragged piece's bottom row above the finger (world units).
  static constexpr float kHangHeight = 1.f;

  explicit TouchPoint(std::string name = "TouchPoint");

  TriggerArea* boxArea = nullptr;
  TriggerArea* circleArea = nullptr;
  TriggerHelper* boxHelper = nullptr;

  // Raised when the box area starts / stops touching another area.
  Event<TriggerArea*> OnTouchPieceEnterGrid;
  Event<TriggerArea*> OnTouchPieceExitGrid;

  // Shapes for a piece `width` boxes wide and `height` high whose bottom row hangs `hang`
  // above the finger; both areas switched on.
  void Setup(int width, int height, float hang = kHangHeight);
  void EnableCollider(bool enable);
  // World x, y of the circle area.
  Vec2 GetCirclePosition() const;
  Bounds GetBoxBounds() const;
};

}  // namespace zk
