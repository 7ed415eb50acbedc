// One cell of the battle grid: its square, frames, drag collider and cover counter.
#pragma once

#include <string>

#include "level/board_pos.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Shape;
class TriggerArea;

class GridCell : public Node {
 public:
  // Drawing sizes, world units.
  static constexpr float kSize = 0.5f;
  static constexpr float kCornerRadius = 0.07f;
  static constexpr float kBorderThickness = 0.025f;
  // Place animation: the highlight frame grows to this scale while fading out (seconds).
  static constexpr float kPlaceScale = 1.195f;
  static constexpr float kPlaceSeconds = 0.5f;
  static constexpr float kPlaceAlpha = 0.75f;

  explicit GridCell(std::string name = "GridCell");

  Shape* bkgImage = nullptr;          // filled square in the board colour
  Shape* borderImage = nullptr;       // frame
  Shape* borderColorImage = nullptr;  // highlight frame of the place animation
  TriggerArea* collider = nullptr;    // on only while a piece is dragged
  bool isAvailable = false;           // belongs to the current board
  BoardPos matPos;
  Vec3 orgBorderScale{1, 1, 1};
  int counter = 0;  // pieces covering the cell now

  // Square in `color`, position (x, y); `isActive` sets availability and visibility.
  void Setup(Color color, int x, int y, bool isActive);
  bool IsAvailable() const { return isAvailable; }
  // Puts the highlight frame back to its first scale and switches the collider.
  void EnableCollider(bool enable);
  // Highlight frame black, then grows and fades over 0.5 s.
  void ShowAnim();
  void AddPiece() { ++counter; }
  void RemovePiece() { --counter; }
  bool HasPiece() const { return counter > 0; }
  int GetPieceCount() const { return counter; }
  // Counter 0 and hidden.
  void Reset();
};

}  // namespace zk
