// PlayerAttackController: turns touches into piece moves. Fills the tray, starts drags on
// full slots and on pieces lying on the board, snaps the dragged piece to the board, lays it
// or sends it back, takes pieces back on a tap, and places hint pieces. What a piece does to
// the figures is reported through events for the play controller to apply.
#pragma once

#include <string>
#include <vector>

#include "level/board_pos.h"
#include "level/level.h"
#include "level/palette.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"

namespace zk {

class AttackBoxUI;
class BattleGrid;
class Camera;
class Canvas;
class Character;
class GestureRecognizer;
class GridCell;
class PieceBlock;
class Shape;
class TouchPoint;

class PlayerAttackController : public Node {
 public:
  using Positions = std::vector<BoardPos>;

  // Tray layout, reference pixels of the interface canvas.
  static constexpr int kSlotsPerRow = 4;
  static constexpr float kSlotStep = 240;
  static constexpr float kRowStep = 230;
  static constexpr float kTrayWidth = 1020;
  static constexpr float kTrayHeight = 290;
  static constexpr float kTrayExtraHeight = 200;  // more than kSlotsPerRow pieces
  // Show / hide sequences: time between two slots (seconds).
  static constexpr float kShowStep = 0.12f;
  static constexpr float kHideStep = 0.1f;

  explicit PlayerAttackController(std::string name = "PlayerAttackController");
  ~PlayerAttackController() override;

  // --- events
  Event<Vec2> OnStartDrag;  // window position of the drag start
  Event<Vec2> OnDrag;       // window position of a drag move
  Event<> OnEndDrag;
  Event<> OnTapAttackBox;
  Event<> OnDropOutPiece;
  Event<const Positions&, PieceBlock*> OnDragPiece;  // a piece left the board
  Event<const Positions&, PieceBlock*> OnDropPiece;  // a piece was laid on the board

  // --- wiring (set by the screen before Setup)
  BattleGrid* battleGrid = nullptr;
  Camera* camera = nullptr;  // nullptr = the main camera
  Color demonColor = Color::White();
  // Centre of the tray on the interface canvas (reference pixels, origin at the centre).
  Vec2 trayCenter{0, -690};
  Color trayColor{0, 0, 0, 0.35f};

  // --- layout (children)
  Canvas* trayCanvas = nullptr;
  Shape* boxImage = nullptr;        // tray background
  Node* boxesContainer = nullptr;   // slots (interface)
  Node* blocksContainer = nullptr;  // pieces (world)
  TouchPoint* touchPoint = nullptr;

  // --- state
  GridCell* closestCell = nullptr;
  PieceBlock* currentPieceBlock = nullptr;
  AttackBoxUI* currentAttackBox = nullptr;

  // One slot per piece, coloured from the palette's piece colours of world `index` (the
  // fallback colours without a palette or without colours for that world).
  void Setup(const std::vector<PieceMatrix>& matrixBlocks, int index, Color dColor,
             const Palette* palette = nullptr);
  void ShowPieces();
  void HidePieces();
  void ShowPiecesEmpty();
  void EnableTouch(bool enable) { _isTouchesEnabled = enable; }
  bool IsTouchEnabled() const { return _isTouchesEnabled; }
  void Complete(Color color, float duration);
  void ForceComplete(Color color);
  void Reset();

  // Places piece `pieceIndex` with its origin on board cell `matPos`, whose world position
  // is `dropPosition`; it draws above every other piece. nullptr for an unknown index.
  PieceBlock* ManageHintDrop(Vec3 dropPosition, BoardPos matPos, int pieceIndex);
  // The same without feedback (no haptic, place animation or drag sound).
  void FastDrop(Vec3 dropPosition, BoardPos matPos, int pieceIndex);

  // The top piece of the board list; nullptr when the list is empty.
  PieceBlock* GetLastPieceBlock() const;
  bool IsAttackBoxFull(int index) const;
  PieceBlock* GetPieceBlock(int index) const;
  std::vector<PieceBlock*> GetPieceBlocksForPosition(BoardPos pos) const;
  void DestroyPiece(PieceBlock* pieceBlock);
  int CountAttackPieces() const;
  void AddDemonToPiece(Character* demon);

  const std::vector<AttackBoxUI*>& AttackBoxes() const { return _attackBoxes; }
  // Places the tray and its slots around trayCenter (again after the screen moved it).
  void LayoutTray();
  const std::vector<PieceBlock*>& PieceBlocks() const { return _pieceBlocks; }

  // --- gesture handlers (window pixels); the recognizer calls them while this is enabled.
  void HandleTap(Vec2 position);
  void HandleDragStart(Vec2 start, Vec2 current);
  void HandleDragMove(Vec2 position);
  void HandleRelease(Vec2 position);
  // A piece in the finger goes back to its slot as a release off the board would send it
  // (the finger's later release then finds nothing). False when no piece is held.
  bool PutBackHeldPiece();

  // --- keys: the finger's steps on board cells. False when the move is not possible now.
  // Lifts piece `index` from its slot and holds it with its origin on `origin`.
  bool KeyPickUpFromSlot(int index, BoardPos origin);
  // Lifts the top piece covering `cell` and holds it where it lay.
  bool KeyPickUpFromBoard(BoardPos cell);
  // The held piece tries `origin` as a drag over that cell would (markers, fit look); true
  // when it stands there.
  bool KeyMoveHeld(BoardPos origin);
  // Lets the held piece go: laid where it stands, or back to its slot, as a release.
  bool KeyDrop();
  // A tap on slot `index`: its piece comes back from the board.
  bool KeyTakeBack(int index);
  // The current piece is held by keys (not by a finger).
  bool IsKeyHold() const { return _keyHold && currentPieceBlock; }
  // The last hold was made with a mouse (the piece sits under the pointer).
  bool IsMouseHold() const { return _mouseHold; }
  Vec2 CellWindowPosition(BoardPos cell) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine SlotSequence(bool show);
  AttackBoxUI* SlotAt(Vec2 windowPos, bool* hitOther) const;
  Vec3 ScreenToWorld(Vec2 windowPos) const;
  Vec3 WorldToBlocks(Vec3 world) const;
  PieceBlock* CreatePiece(AttackBoxUI* slot, Vec3 worldPos);
  void LayOnBoard(PieceBlock* piece, Vec3 target);
  void OverBoard(PieceBlock* piece, GridCell* cell);
  bool TakeBack(AttackBoxUI* slot);
  PieceBlock* LiftFromSlot(AttackBoxUI* slot, Vec3 world);
  void LiftFromBoard(PieceBlock* piece);
  void Release();
  float HangFor(int height) const;
  void SendBack(PieceBlock* piece);
  void RestackBoard();
  void RemoveFromBoard(PieceBlock* piece);

  std::vector<AttackBoxUI*> _attackBoxes;
  std::vector<PieceBlock*> _pieceBlocks;
  bool _isTouchesEnabled = false;
  Subscription _backKey;  // Escape puts a held piece back
  // The current piece was lifted from the board and has not moved since.
  bool _liftedWithoutMove = false;
  bool _keyHold = false;    // the current piece follows the level cursor
  bool _mouseHold = false;  // the current drag is a mouse's
  GestureRecognizer* _gestures = nullptr;
  Subscription _tap, _dragStart, _dragMove, _release;
};

}  // namespace zk
