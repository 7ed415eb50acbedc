// Piece box looks, drawing order, marker and completion.
#include "board/piece_block_box.h"

#include "board/attack_block.h"
#include "platform/draw/shape.h"
#include "platform/scene/physics.h"
#include "platform/scene/tween.h"

namespace zk {

// The shapes start without their final colours and the marker starts hidden; Setup brings the
// colours. Later looks only recolour these same shapes, and completion resizes the fill and the
// frame.
PieceBlockBox::PieceBlockBox(std::string name) : Node(std::move(name)) {
  block = AddChild<Shape>("Block", ShapeDesc::RoundedRect({kSize, kSize}, kCornerRadius),
                          Color::Clear());
  // A soft shine on the upper half of the box, part of the fill.
  ShapeDesc shine = ShapeDesc::RoundedRect({kSize - 0.12f, 0.09f}, 0.045f);
  auto* top = AddChild<Shape>("Shine", shine, Color::Clear());
  top->localPosition = {0, kSize * 0.5f - 0.1f, 0};
  blocks.push_back(top);
  ShapeDesc frame = ShapeDesc::RoundedRect({kSize, kSize}, kCornerRadius);
  frame.stroke = true;
  frame.thickness = kFrameThickness;
  border = AddChild<Shape>("Border", frame, Color::White());
  area = AddChild<TriggerArea>("Area");
  // The hit area is 0.54 wide, as far as the boxes stand apart, while the drawn box is 0.46.
  // Neighbouring hit areas therefore touch, and a finger between two boxes still finds the piece.
  area->SetBox({FullSize, FullSize});
  attackBlock = AddChild<AttackBlock>("AttackBlock");
  attackBlock->SetActive(false);
}

void PieceBlockBox::Setup(Color color, Color /*borderColor*/, Color demonColor, int /*index*/,
                          BoardPos mPos) {
  _mainColor = color;
  _demonColor = demonColor;
  matPos = mPos;
  // The fill starts fully transparent, so a new box shows just its frame until a look such as
  // Highlight fills it.
  SetFill(color.WithAlpha(0));
  border->color = color;
}

// Sets the fill and its shine together so they can't drift apart. The shine goes 35 % of the way
// to white at 0.6 of the alpha: a channel of 0.2 becomes 0.48, and alpha 0.75 becomes 0.45.
void PieceBlockBox::SetFill(Color c) {
  block->color = c;
  // The shine is a lighter stroke of the same fill.
  for (Shape* s : blocks)
    s->color = Color(Lerp(c.r, 1, 0.35f), Lerp(c.g, 1, 0.35f), Lerp(c.b, 1, 0.35f), c.a * 0.6f);
}

// A fill that is already transparent is left alone, so this can clear a fill but not bring one
// back; that takes SetFill.
void PieceBlockBox::SetFillAlpha(float a) {
  if (block->color.a > 0) SetFill(block->color.WithAlpha(a));
}

void PieceBlockBox::Highlight() {
  SetFill(_mainColor.WithAlpha(MainAlpha));
  border->color = _mainColor.WithAlpha(1);
}

void PieceBlockBox::HighlightBorder() {
  SetFillAlpha(0);
  border->color = Color(0, 0, 0, 0.5f);
}

void PieceBlockBox::Empty() {
  SetFillAlpha(0);
  border->color = _mainColor.WithAlpha(1);
}

void PieceBlockBox::FullColor() {
  SetFill(_mainColor.WithAlpha(MainAlpha));
  border->color = _mainColor.WithAlpha(0);
}

void PieceBlockBox::Hide() {
  SetFill(_mainColor.WithAlpha(0));
  border->color = _mainColor.WithAlpha(0);
}

// The marker ignores the layer passed in and keeps to "AttackBlocks", taking just the order. At
// order 50 the fill and shine are at 50, the frame at 51 and the marker at 50 on its own layer.
void PieceBlockBox::ChangeSortingOrder(const std::string& sortingLayerName, int sortingOrder) {
  const int layer = SortingLayer(sortingLayerName);
  block->sortingLayer = layer;
  block->sortingOrder = sortingOrder;
  for (Shape* s : blocks) {
    s->sortingLayer = layer;
    s->sortingOrder = sortingOrder;
  }
  border->sortingLayer = layer;
  border->sortingOrder = sortingOrder + 1;
  // Markers draw above the figures, in the piece's order among the pieces.
  attackBlock->ChangeSortingOrder(SortingLayer("AttackBlocks"), sortingOrder);
}

bool PieceBlockBox::ContainsPoint(Vec3 point) const {
  return area->ContainsPoint({point.x, point.y});
}

// When an obstacle lies under the piece, only blocking cells are marked; with several demons,
// empty cells are left out. An early return leaves the marker as it was, so the caller must hide
// old markers first, as FillBlock does.
void PieceBlockBox::SetupAttackBlock(Color color, CharacterType type, bool hasObstacle,
                                     bool hasMultiDemon) {
  if (hasObstacle && !IsBlocking(type)) return;
  if (type == CharacterType::Empty && hasMultiDemon) return;
  attackBlock->SetActive(true);
  attackBlock->Setup(color, _demonColor);
  attackBlock->Setup(type);
}

void PieceBlockBox::HideAttackBlock() {
  attackBlock->SetActive(false);
}

bool PieceBlockBox::IsAttackBlockShown() const {
  return attackBlock->ActiveSelf();
}

// A highlight fade still running would go on writing the frame's colour, so it is stopped before
// the new tweens start. The side grows from 0.46 to 0.54, the distance between boxes, and the
// corners go square, so neighbours close up without gaps.
void PieceBlockBox::Complete(Color color, float duration) {
  if (fadeSequence) fadeSequence->Kill();
  fadeSequence.reset();
  for (Shape* s : {block, border}) {
    tween::To<Vec2>(
        s, [s] { return s->desc.size; }, [s](Vec2 v) { s->desc.size = v; },
        Vec2(FullSize, FullSize), duration);
    tween::To<float>(
        s, [s] { return s->desc.cornerRadius; }, [s](float r) { s->desc.cornerRadius = r; }, 0.f,
        duration);
    tween::To(s, &Shape::color, color, duration);
  }
  // The shine is part of the fill: it takes the same colour, so the block reads as one.
  for (Shape* s : blocks) tween::To(s, &Shape::color, color, duration);
}

// Reaches the end state of Complete at once. Tweens on each shape are killed before the values are
// set, or one still running would overwrite them on its next step.
void PieceBlockBox::ForceComplete(Color color) {
  if (fadeSequence) fadeSequence->Kill();
  fadeSequence.reset();
  for (Shape* s : {block, border}) {
    tween::KillTweensOf(s);
    s->desc.size = {FullSize, FullSize};
    s->desc.cornerRadius = 0;
    s->color = color;
  }
  for (Shape* s : blocks) {
    tween::KillTweensOf(s);
    s->color = color;
  }
}

// A repeated call kills the earlier fade and starts again from white. The whole run takes 1
// second: 0.5 waiting, then 0.5 fading to the piece colour at alpha 0.75.
void PieceBlockBox::FadeHighlight() {
  if (fadeSequence) fadeSequence->Kill();
  border->color = Color::White();
  fadeSequence = tween::NewSequence(this);
  fadeSequence->AppendInterval(kFadeWait).Append(
      tween::To(border, &Shape::color, _mainColor.WithAlpha(MainAlpha), kFadeSeconds));
}

}  // namespace zk
