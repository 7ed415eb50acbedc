// AttackBoxEditorUI: one piece slot of the editor. It opens when first chosen, remembers the
// cells painted for its piece, shows the piece's shape and may be marked as the extra piece.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "level/level.h"
#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Animator;
class Label;
class PieceBlockUI;
class Shape;
class TriggerArea;

class AttackBoxEditorUI : public Node {
 public:
  static constexpr const char* ShowTrigger = "Show";
  static constexpr const char* HideTrigger = "Hide";
  static constexpr const char* ShowState = "AttackBoxEditorUI_Show";
  static constexpr const char* HideState = "AttackBoxEditorUI_Hide";
  // Reference pixels; seconds.
  static constexpr float kSize = 112;
  static constexpr float kShowSeconds = 0.3f;
  static constexpr float kHideSeconds = 0.2f;

  explicit AttackBoxEditorUI(std::string name = "AttackBoxEditorUI");
  ~AttackBoxEditorUI() override;

  // Raised with the index when an open slot is chosen again.
  Event<int> OnSelect;

  Node* body = nullptr;  // what the show and hide animations scale
  TriggerArea* boxCollider = nullptr;
  Shape* borderBackImage = nullptr;
  Shape* borderFrontImage = nullptr;
  Shape* boxFrontInside = nullptr;
  Shape* boxFrontOutside = nullptr;
  Shape* iconImage = nullptr;  // the "+" of a closed slot
  Node* linesImage = nullptr;  // stripes: white on the extra piece
  Label* numberLabel = nullptr;
  Label* extraLabel = nullptr;
  Animator* animator = nullptr;
  std::unique_ptr<AudioSource> audioSource;
  std::vector<AudioClipRef> showClips;
  PieceBlockUI* pieceBlock = nullptr;

  Color mainColor = Color::White();
  Color darkColor = Color::Black();
  Color emptyColor = Color::Black();
  bool hasPiece = false;
  bool isTricky = false;
  int index = 0;
  int originIndex = 0;
  // Painted cells as (row, column), in painting order.
  std::vector<std::pair<int, int>> matrixPositions;

  void Setup(Color color, Color drkColor, Color clearColor, int idx);
  // An open slot raises OnSelect and answers false; a closed one opens, shows and answers true.
  bool OnClick();
  // Front border white, then OnClick().
  bool Highlight();
  // Front border back to the slot colour.
  void Disguised();
  void Show();
  void Hide();
  bool IsVisible() const { return _isVisible; }
  void PlayShowSFX();
  // Adds or removes painted cell (matPos.y, matPos.x), then redraws the shape.
  void AddPiece(BoardPos matPos, int width, int height);
  void RemovePiece(BoardPos matPos, int width, int height);
  // Redraws the shape from the painted cells (clears it when none).
  void ManagePiece(int gridWidth, int gridHeight);
  // The shape of the painted cells, bottom row first; none when nothing is painted. Sets
  // originIndex to the lower-left corner's origin index on a board `gridWidth` cells wide.
  std::optional<PieceMatrix> GetMatrix(int gridWidth, int gridHeight);
  void SetTrickyPiece();
  // -1 for the extra piece, else originIndex.
  int GetOriginHint() const { return isTricky ? -1 : originIndex; }
  // Forgets the cells, closes the slot (not extra) and hides it.
  void Clear();
  bool HasPiece() const { return hasPiece; }
  bool IsEmpty() const { return matrixPositions.empty(); }
  void AddPieceBlock();
  void RemovePieceBlock();
  // The painted cells as board positions (x = column, y = row).
  std::vector<BoardPos> Cells() const;

 private:
  void ShowLooks();
  std::vector<Shape*> _lines;
  bool _isVisible = false;
};

}  // namespace zk
