// BlockUI: one square of a tray preview, shown filled or as an outline.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Shape;

class BlockUI : public Node {
 public:
  static constexpr float kSize = 30;  // reference pixels
  static constexpr float kCornerRadius = 6;

  explicit BlockUI(std::string name = "BlockUI");

  Shape* border = nullptr;   // outline
  Shape* block = nullptr;    // filled square
  Node* borderGO = nullptr;  // carries the outline

  // Outline in the colour at alpha 0.5, square in the colour.
  void Setup(Color color);
  void ShowBlock();  // filled square, no outline
  void HideBlock();  // outline only
  void Show() { SetActive(true); }
  void Hide() { SetActive(false); }
  bool IsVisible() const { return ActiveSelf(); }
  bool IsBlockShown() const;
};

}  // namespace zk
