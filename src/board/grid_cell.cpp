// Board cell drawing, place animation and cover counter.
#include "board/grid_cell.h"

#include "platform/draw/shape.h"
#include "platform/scene/physics.h"
#include "platform/scene/tween.h"

namespace zk {

namespace {
// Draws one board square from three stacked shapes and counts the pieces lying on it. The
// constructor builds the shapes once, Setup recolours and switches the cell, ShowAnim plays the
// highlight, and Reset hides the cell again.
ShapeDesc Frame(float size, float radius, float thickness) {
  ShapeDesc d = ShapeDesc::RoundedRect({size, size}, radius);
  d.stroke = true;
  d.thickness = thickness;
  return d;
}
}  // namespace

GridCell::GridCell(std::string name) : Node(std::move(name)) {
  const int board = SortingLayer("Board");
  bkgImage =
      AddChild<Shape>("Bkg", ShapeDesc::RoundedRect({kSize, kSize}, kCornerRadius), Color::White());
  borderImage = AddChild<Shape>("Border", Frame(kSize, kCornerRadius, kBorderThickness),
                                Color::White().WithAlpha(0.25f));
  borderColorImage = AddChild<Shape>("BorderColor", Frame(kSize, kCornerRadius, 0.035f),
                                     Color::Black().WithAlpha(0));
  bkgImage->sortingLayer = borderImage->sortingLayer = borderColorImage->sortingLayer = board;
  bkgImage->sortingOrder = 0;
  borderImage->sortingOrder = 1;
  borderColorImage->sortingOrder = 2;
  orgBorderScale = borderImage->localScale;
  collider = AddChild<TriggerArea>("Collider");
  collider->SetBox({kSize, kSize});
  collider->SetEnabled(false);
}

// The frame's alpha follows the colour's: 0.2 gives 0.2 * 2.5 + 0.1 = 0.6, and from 0.36 on it is
// opaque. The counter is left alone; Reset clears it.
void GridCell::Setup(Color color, int x, int y, bool isActive) {
  bkgImage->color = color;
  // The frame reads as a lighter rim of the same colour.
  borderImage->color = Color(color.r, color.g, color.b, std::min(1.f, color.a * 2.5f + 0.1f));
  matPos = {x, y};
  isAvailable = isActive;
  SetActive(isActive);
}

void GridCell::EnableCollider(bool enable) {
  borderColorImage->localScale = {orgBorderScale.x, orgBorderScale.y, 0};
  collider->SetEnabled(enable);
}

void GridCell::ShowAnim() {
  // A running animation is stopped first, or its tweens would go on changing the same scale and
  // colour beside the new ones.
  tween::KillTweensOf(borderColorImage);
  borderColorImage->color = Color::Black().WithAlpha(kPlaceAlpha);
  borderColorImage->localScale = orgBorderScale;
  tween::ScaleTo(borderColorImage, kPlaceScale, kPlaceSeconds);
  tween::FadeTo(borderColorImage, &Shape::color, 0.f, kPlaceSeconds);
}

// isAvailable stays as it was until the next Setup.
void GridCell::Reset() {
  counter = 0;
  SetActive(false);
}

}  // namespace zk
