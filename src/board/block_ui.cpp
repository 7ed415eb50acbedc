// Tray preview square.
#include "board/block_ui.h"

#include "platform/draw/shape.h"

namespace zk {

// Builds a filled square and an outline of the same size; ShowBlock and HideBlock turn one on and
// the other off. The node starts hidden, so a caller also needs Show.
BlockUI::BlockUI(std::string name) : Node(std::move(name)) {
  borderGO = AddChild<Node>("BorderGO");
  ShapeDesc frame = ShapeDesc::RoundedRect({kSize, kSize}, kCornerRadius);
  frame.stroke = true;
  frame.thickness = 4;
  border = borderGO->AddChild<Shape>("Border", frame, Color::White());
  block = AddChild<Shape>("Block", ShapeDesc::RoundedRect({kSize, kSize}, kCornerRadius),
                          Color::White());
  SetActive(false);
}

void BlockUI::Setup(Color color) {
  border->color = color.WithAlpha(0.5f);
  block->color = color;
}

void BlockUI::ShowBlock() {
  borderGO->SetActive(false);
  block->SetActive(true);
}

void BlockUI::HideBlock() {
  borderGO->SetActive(true);
  block->SetActive(false);
}

// The square's active flag is the only record of the state, so nothing else has to be kept in
// step.
bool BlockUI::IsBlockShown() const {
  return block->ActiveSelf();
}

}  // namespace zk
