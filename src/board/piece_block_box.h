// PieceBlockBox: one square box of a piece, with its looks, marker and completion tweens.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "level/board_pos.h"
#include "level/character_type.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class AttackBlock;
class Sequence;
class Shape;
class TriggerArea;

class PieceBlockBox : public Node {
 public:
  static constexpr float FullSize = 0.54f;   // side of a completed box
  static constexpr float MainAlpha = 0.75f;  // alpha of a filled box
  // Box drawing before completion, world units.
  static constexpr float kSize = 0.46f;
  static constexpr float kCornerRadius = 0.1f;
  static constexpr float kFrameThickness = 0.035f;
  // Highlight fade: wait, then fade the white frame back (seconds).
  static constexpr float kFadeWait = 0.5f;
  static constexpr float kFadeSeconds = 0.5f;

  explicit PieceBlockBox(std::string name = "PieceBlockBox");

  Shape* block = nullptr;       // fill
  std::vector<Shape*> blocks;   // further fill shapes, coloured like `block`
  Shape* border = nullptr;      // frame
  TriggerArea* area = nullptr;  // the box's own hit area
  AttackBlock* attackBlock = nullptr;
  bool isInside = false;
  BoardPos matPos;  // offset (c, r) in the piece
  std::shared_ptr<Sequence> fadeSequence;

  void Setup(Color color, Color borderColor, Color demonColor, int index, BoardPos mPos);

  // Looks (set at once).
  void Highlight();
  void HighlightBorder();
  void Empty();
  void FullColor();
  void Hide();

  // Fill and extra shapes on `layer` at `order`, the frame at order + 1.
  void ChangeSortingOrder(const std::string& sortingLayerName, int sortingOrder);
  bool ContainsPoint(Vec3 point) const;
  void SetupAttackBlock(Color color, CharacterType type, bool hasObstacle, bool hasMultiDemon);
  void HideAttackBlock();
  bool IsAttackBlockShown() const;
  // Grows into a touching square cell of `color` over `duration` seconds.
  void Complete(Color color, float duration);
  void ForceComplete(Color color);
  // Frame white at once, back to the piece colour after 0.5 s over 0.5 s.
  void FadeHighlight();
  void ManageInside(bool inside) { isInside = inside; }

  Color MainColor() const { return _mainColor; }

 private:
  void SetFill(Color c);
  void SetFillAlpha(float a);

  Color _mainColor = Color::White();
  Color _demonColor = Color::White();
};

}  // namespace zk
