// AttackBlock: the marker on a dragged piece's box telling what that box would land on.
#pragma once

#include <string>

#include "level/character_type.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Shape;
class Sprite;

class AttackBlock : public Node {
 public:
  static constexpr float kSize = 0.44f;  // world units
  static constexpr float kCornerRadius = 0.09f;
  static constexpr float kIconSize = 0.3f;

  explicit AttackBlock(std::string name = "AttackBlock");

  Sprite* demonIcon = nullptr;
  Sprite* humanIcon = nullptr;
  Sprite* crossIcon = nullptr;
  Shape* box = nullptr;     // filled square
  Shape* border = nullptr;  // frame
  Color mainColor = Color::White();

  // Square in the piece colour (alpha 0.85), faint black frame, icons off, demon icon tinted.
  void Setup(Color color, Color dColor);
  // Square, icon and frame for what lies on the cell.
  void Setup(CharacterType type);
  // Puts the marker's drawings on a layer and order (icons above the square).
  void ChangeSortingOrder(int layer, int order);
};

}  // namespace zk
