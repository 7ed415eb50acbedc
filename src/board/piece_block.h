// PieceBlock: one piece in the play area, built from a piece matrix: follows the finger,
// snaps to a board cell, shows attack markers, plays its sounds and completion.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "level/board_pos.h"
#include "level/character_type.h"
#include "level/level.h"
#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class AttackBoxUI;
class Character;
class PieceBlockBox;

class PieceBlock : public Node {
 public:
  static constexpr float SpaceBetweenBox = 0.54f;
  static constexpr const char* DefaultBoxSortLayer = "PlaceBlocks";
  static constexpr int DefaultBoxSort = 1;
  static constexpr const char* HighlightBoxSortLayer = "AttackBlocks";
  static constexpr int HighlightBoxSort = 25;
  // The piece object outlives its boxes by this long after DropOut (seconds).
  static constexpr float kDropOutLinger = 0.4f;
  // Height of the piece's bottom row above the finger while it hangs there (world units).
  static constexpr float kHangHeight = 1.f;

  using Positions = std::vector<BoardPos>;
  using CharacterAt = std::pair<BoardPos, CharacterType>;

  explicit PieceBlock(std::string name = "PieceBlock");
  ~PieceBlock() override;

  Node* content = nullptr;
  AttackBoxUI* attackBox = nullptr;  // the tray slot the piece came from
  std::vector<PieceBlockBox*> boxes;
  Character* demon = nullptr;  // struck by the last accepted drop
  // What the board's rules read under the last FillBlock (its markers follow them).
  bool hasObstacle = false;
  bool hasMultiDemon = false;
  PieceMatrix matrix;
  std::unique_ptr<AudioSource> audioSource;

  void Setup(const PieceMatrix& matrixPiece, Color bColor, Color sColor, Color demonColor,
             AttackBoxUI* aBox, int index);

  void CenterPiece();
  // Hangs centred over `inputPos` with the bottom row `hang` above it.
  void FixPosition(Vec3 inputPos, float hang = kHangHeight);
  void SetPosition(Vec3 pos) { localPosition = pos; }
  void SetPlacePosition(Vec3 pos);
  void MoveToFront(int index);
  void MoveToBack(int index);
  void Drag(int index);
  void Drop(int index);
  // Return to the slot: drop-out sound, boxes gone at once, the piece 0.4 s later.
  void DropOut();

  void Highlight();
  void Disguised();
  void Place();
  // Markers from what the board reports under the candidate place (origin already set),
  // read by the board's rules.
  void FillBlock(const std::vector<CharacterAt>& matrixInfo);
  void ClearAttackBlocks();

  void Complete(Color color, float duration);
  void ForceComplete(Color color);
  void FadeHighlight();

  void SetIsInsideGrid(bool isInside) { _isAllBoxesInside = isInside; }
  bool IsInsideGrid() const { return _isAllBoxesInside; }
  bool IsAllBoxesInside() const;
  bool IsSomeBoxInside() const;
  // Some box's hit area contains (point.x, point.y).
  bool ContainsPoint(Vec3 point) const;

  Positions GetGridPositions() const { return GetGridPositions(_orgGridPosition); }
  Positions GetGridPositions(BoardPos orgPos) const;
  void SetOriginGridPosition(BoardPos orgGridPos) { _orgGridPosition = orgGridPos; }
  BoardPos GetOriginGridPosition() const { return _orgGridPosition; }
  bool HasOriginGridPosition() const { return !(_orgGridPosition == kNoOrigin); }
  Positions GetMatrixPositions() const { return _matrixPositions; }
  bool IsOrigin(BoardPos pos) const { return pos == _orgGridPosition; }
  bool ContainsMatrixPos(BoardPos matPos) const;
  int GetIndex() const { return _index; }
  // Width (length of row 0) and height (rows) of the matrix.
  int MatrixWidth() const { return matrix.empty() ? 0 : static_cast<int>(matrix[0].size()); }
  int MatrixHeight() const { return static_cast<int>(matrix.size()); }

  void AddDemon(Character* tDemon) { demon = tDemon; }
  void RemoveDemon() { demon = nullptr; }
  bool HasDemon() const { return demon != nullptr; }

  void PlayDragSFX();
  void PlayDropSFX();
  void PlayDropOutSFX();

  Color MainColor() const { return _mainColor; }
  int SortIndex() const { return _sortIndex; }
  bool IsFront() const { return _front; }

  static constexpr BoardPos kNoOrigin{-1, -1};

 private:
  bool _isAllBoxesInside = false;
  Positions _matrixPositions;
  BoardPos _orgGridPosition = kNoOrigin;
  Color _mainColor = Color::White();
  Color _demonColor = Color::White();
  int _index = 0;
  int _sortIndex = 0;
  bool _front = false;
};

}  // namespace zk
