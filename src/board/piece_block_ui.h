// PieceBlockUI: the 5 x 5 preview of a piece in its tray slot.
#pragma once

#include <array>
#include <string>

#include "level/level.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class BlockUI;

class PieceBlockUI : public Node {
 public:
  static constexpr int RowSize = 5;
  static constexpr float SpaceBetweenBox = 34;  // reference pixels
  static constexpr float FixCenter = 68;        // centre of the 5 x 5 square

  explicit PieceBlockUI(std::string name = "PieceBlockUI");

  // Block k at column k mod 5, row k div 5 (row 0 at the bottom).
  std::array<BlockUI*, RowSize * RowSize> blocks{};
  Node* content = nullptr;

  // Shows a filled square for every non-zero entry and centres the piece's bounding box.
  // Entries beyond the 5 x 5 square are not shown.
  void Setup(const PieceMatrix& matrix, Color color);
  void Fill(const PieceMatrix& matrix, Color color);
  void Show();   // visible blocks filled
  void Hide();   // visible blocks as outlines
  void Clear();  // every block hidden

 private:
  PieceMatrix _matrix;
  Color _blockColor = Color::White();
};

}  // namespace zk
