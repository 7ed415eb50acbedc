// One cell of the editor's board: its figure (pawn, bishop, knight, human or obstacle) and the
// blocks of the slots whose piece covers it in the painted solution.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "level/board_pos.h"
#include "level/character_type.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Label;
class Shape;
class TriggerArea;

// A painted block: one slot's mark on a cell.
class EditorBlock : public Node {
 public:
  explicit EditorBlock(std::string name = "EditorBlock");

  int index = 0;  // the slot
  Shape* block = nullptr;
  Color mainColor = Color::White();

  // Full colour, slot `idx`.
  void Setup(Color color, int idx);
  // Full colour above the cell's other blocks.
  void Highlight();
  // Half alpha below the highlighted block.
  void Disguised();
  // Full colour at its ordinary order (no slot chosen).
  void Plain();
};

class EditorGridCell : public Node {
 public:
  // World units: the cell square and its blocks.
  static constexpr float kSize = 0.5f;
  static constexpr float kBlockSize = 0.42f;
  static constexpr float kCornerRadius = 0.07f;
  // Figures and blocks take these tints.
  static constexpr Color kFigureTint{0.9f, 0.87f, 1.f, 1.f};

  explicit EditorGridCell(std::string name = "EditorGridCell");

  TriggerArea* collider = nullptr;
  BoardPos matPos;  // x = column, y = row
  bool isAvailable = false;
  std::vector<EditorBlock*> blocks;  // at most one per slot, in painting order
  Node* content = nullptr;           // the blocks' parent
  Label* countLabel = nullptr;
  Shape* bkgImage = nullptr;
  Shape* borderImage = nullptr;
  std::array<Node*, 3> demons{};  // pawn, bishop, knight
  Node* human = nullptr;
  Node* tree = nullptr;

  // Position (x, y) in the matrix; `isActive` makes the cell available and shown.
  void Setup(int x, int y, bool isActive);
  bool IsAvailable() const { return isAvailable; }
  // Adds slot `index`'s block, or removes it when the cell has one. True when added.
  bool ManageBlock(int index, Color color);
  EditorBlock* GetBlock(int index) const;
  EditorBlock* CreateBlock(int index, Color color);
  // Slot `index`'s block above at full colour, the others at half alpha below.
  void ColorizeBlock(int index);
  // Every block at full colour (no slot chosen).
  void PlainBlocks();
  bool HasBlock(int index) const { return GetBlock(index) != nullptr; }
  // Places `type`, or clears the cell when it already holds `type`.
  void ManageCharacter(CharacterType type);
  // Places `type` (Empty clears) whatever the cell held.
  void SetCharacter(CharacterType type);
  void HideCharacters();
  // The cell's character code.
  int GetCharacterIndex() const { return static_cast<int>(_character); }
  CharacterType GetCharacter() const { return _character; }
  // Character Empty, blocks gone, count hidden, not available, deactivated.
  void Clear();

 private:
  void LayoutBlocks();
  CharacterType _character = CharacterType::Empty;
};

}  // namespace zk
