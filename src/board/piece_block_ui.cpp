// Tray preview of a piece.
#include "board/piece_block_ui.h"

#include "board/block_ui.h"

namespace zk {

// All 25 squares are made once and reused for each piece. Block 7 is at column 2, row 1, so its
// position is (68, 34).
PieceBlockUI::PieceBlockUI(std::string name) : Node(std::move(name)) {
  content = AddChild<Node>("Content");
  for (int k = 0; k < RowSize * RowSize; ++k) {
    auto* b = content->AddChild<BlockUI>("Block_" + std::to_string(k));
    b->localPosition = {(k % RowSize) * SpaceBetweenBox, (k / RowSize) * SpaceBetweenBox, 0};
    blocks[static_cast<size_t>(k)] = b;
  }
}

// This only turns squares on, so a slot that showed another piece needs Fill, which clears first.
void PieceBlockUI::Setup(const PieceMatrix& matrix, Color color) {
  _matrix = matrix;
  _blockColor = color;
  for (size_t r = 0; r < matrix.size() && r < RowSize; ++r) {
    for (size_t c = 0; c < matrix[r].size() && c < RowSize; ++c) {
      if (matrix[r][c] == 0) continue;
      BlockUI* b = blocks[c + RowSize * r];
      b->Show();
      b->ShowBlock();
      b->Setup(color);
    }
  }
  // An empty matrix counts as 1 x 1, which keeps the centring defined. For width 3 the content
  // moves to 68 - 34 = 34, so the columns fall at 34, 68 and 102, around the centre 68.
  const float w = matrix.empty() ? 1.f : static_cast<float>(matrix[0].size());
  const float h = matrix.empty() ? 1.f : static_cast<float>(matrix.size());
  content->localPosition = {FixCenter - (w - 1) * 0.5f * SpaceBetweenBox,
                            FixCenter - (h - 1) * 0.5f * SpaceBetweenBox, 0};
}

void PieceBlockUI::Fill(const PieceMatrix& matrix, Color color) {
  Clear();
  Setup(matrix, color);
}

// The visibility test keeps squares outside the piece's shape hidden; Hide uses the same test.
void PieceBlockUI::Show() {
  for (BlockUI* b : blocks) {
    if (b->IsVisible()) b->ShowBlock();
  }
}

void PieceBlockUI::Hide() {
  for (BlockUI* b : blocks) {
    if (b->IsVisible()) b->HideBlock();
  }
}

void PieceBlockUI::Clear() {
  for (BlockUI* b : blocks) b->Hide();
}

}  // namespace zk
