// Piece input: tray set-up, taps, drags with snapping, releases, hint placement, queries.
#include "board/player_attack_controller.h"

#include <algorithm>

#include "board/attack_box_ui.h"
#include "board/battle_grid.h"
#include "board/board_feedback.h"
#include "board/grid_cell.h"
#include "board/piece_block.h"
#include "board/touch_point.h"
#include "level/world_index.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/shape.h"
#include "platform/host/host.h"
#include "platform/input/back_key.h"
#include "platform/input/gestures.h"
#include "platform/scene/physics.h"

namespace zk {

namespace {
// Piece colours when no world colours are configured (a board test without the game).
const std::vector<Color>& FallbackPieceColors() {
  // Built on the first call and kept for the program's life, so Setup can hold a pointer to the
  // list instead of copying it.
  static const std::vector<Color> colors{Color::FromHex(0xFF5E7E), Color::FromHex(0xFFB13B),
                                         Color::FromHex(0x4FD1C5), Color::FromHex(0x8C7CFF),
                                         Color::FromHex(0x6BD66B), Color::FromHex(0xFF7BD5),
                                         Color::FromHex(0x5AB0FF), Color::FromHex(0xF2E35C)};
  return colors;
}

}  // namespace

// Pieces and slots hang under different parents: pieces lie in blocksContainer, in world space,
// while slots sit on the tray canvas in interface space. A position meant for a piece therefore
// goes through WorldToBlocks first.
PlayerAttackController::PlayerAttackController(std::string name) : Node(std::move(name)) {
  blocksContainer = AddChild<Node>("Blocks");
  touchPoint = AddChild<TouchPoint>("TouchPoint");
  trayCanvas = AddChild<Canvas>("TrayCanvas", 5);
  boxImage = trayCanvas->AddChild<Shape>(
      "TrayBkg", ShapeDesc::RoundedRect({kTrayWidth, kTrayHeight}, 48), trayColor);
  boxesContainer = trayCanvas->AddChild<Node>("Slots");
}

PlayerAttackController::~PlayerAttackController() = default;

// The back key is registered before the recognizer is looked up, so putting a held piece back
// works even where there are no gestures. The callbacks capture `this`; the stored subscriptions
// keep them bound until OnDisable resets them.
void PlayerAttackController::OnEnable() {
  _backKey = BackKeyTakers::Add([this] { return PutBackHeldPiece(); });
  _gestures = GestureRecognizer::Current();
  if (!_gestures) return;
  _tap = _gestures->OnTap.SubscribeScoped([this](Vec2 p) { HandleTap(p); });
  _dragStart =
      _gestures->OnDragStart.SubscribeScoped([this](Vec2 s, Vec2 c) { HandleDragStart(s, c); });
  _dragMove = _gestures->OnDragMove.SubscribeScoped([this](Vec2 p) { HandleDragMove(p); });
  _release = _gestures->OnRelease.SubscribeScoped([this](Vec2 p) { HandleRelease(p); });
}

void PlayerAttackController::OnDisable() {
  _backKey.Reset();
  _tap.Reset();
  _dragStart.Reset();
  _dragMove.Reset();
  _release.Reset();
  _gestures = nullptr;
}

// Works by making the piece fail Release's test: with the inside flag cleared, Release takes the
// SendBack path. It does not look at _isTouchesEnabled, so a held piece can be put back while
// touches are off.
bool PlayerAttackController::PutBackHeldPiece() {
  PieceBlock* held = currentPieceBlock;
  if (!held || held->IsDestroyed()) return false;
  // With no board place the release sends it back to its slot.
  held->SetOriginGridPosition(PieceBlock::kNoOrigin);
  held->SetIsInsideGrid(false);
  // Left set, this flag marks a piece just lifted from the board, which Release would try to lay
  // on its old place again.
  _liftedWithoutMove = false;
  Release();
  return true;
}

// --- tray

void PlayerAttackController::Setup(const std::vector<PieceMatrix>& matrixBlocks, int index,
                                   Color dColor, const Palette* palette) {
  // Slots are appended to _attackBoxes, so Reset has to run before a second Setup. A slot's
  // position in the list is also its index, which its piece carries and by which the key, hint and
  // query methods find it.
  demonColor = dColor;
  const std::vector<Color>* colors = &FallbackPieceColors();
  std::vector<Color> worldColors;
  // The world check comes before the lookup because `index` is used directly as a subscript into
  // pieceColors.
  if (palette && IsWorldWithDaily(index)) {
    for (const RgbaColor& c : palette->pieceColors[static_cast<size_t>(index)])
      worldColors.push_back(c.As<Color>());
    // `colors` may point at the local worldColors, which is sound because the pointer is not kept
    // beyond this function. A world with an empty list keeps the fallback colours.
    if (!worldColors.empty()) colors = &worldColors;
  }
  for (size_t k = 0; k < matrixBlocks.size(); ++k) {
    auto* slot = boxesContainer->AddChild<AttackBoxUI>("AttackBox_" + std::to_string(k));
    _attackBoxes.push_back(slot);
    // A level with more pieces than colours reuses them rather than reading past the list.
    Color color = (*colors)[k % colors->size()];
    slot->Setup(matrixBlocks[k], color, Color::Black(), Color::Black(), static_cast<int>(k));
  }
  LayoutTray();
}

// Slots fill rows from the left, top row first, and each row is centred by its own count. With 6
// slots there are (6 + 3) / 4 = 2 rows: the first has x = -360, -120, 120, 360 at y = +115, the
// second x = -120, 120 at y = -115, all relative to trayCenter. The tray is then 290 + 200 = 490
// high.
void PlayerAttackController::LayoutTray() {
  const int n = static_cast<int>(_attackBoxes.size());
  const int rows = std::max(1, (n + kSlotsPerRow - 1) / kSlotsPerRow);
  float height = kTrayHeight + (n > kSlotsPerRow ? kTrayExtraHeight : 0);
  boxImage->color = trayColor;
  boxImage->SetSize({kTrayWidth, height});
  boxImage->localPosition = {trayCenter.x, trayCenter.y, 0};
  for (int k = 0; k < n; ++k) {
    int row = k / kSlotsPerRow, col = k % kSlotsPerRow;
    // The last row may be short, and centring it needs its real count: for 6 slots, row 1 has
    // min(4, 6 - 4) = 2.
    int inRow = std::min(kSlotsPerRow, n - row * kSlotsPerRow);
    float x = (col - (inRow - 1) * 0.5f) * kSlotStep;
    float y = ((rows - 1) * 0.5f - row) * kRowStep;
    _attackBoxes[static_cast<size_t>(k)]->localPosition = {trayCenter.x + x, trayCenter.y + y, 0};
  }
}

void PlayerAttackController::ShowPieces() {
  StartRoutine(SlotSequence(true));
}
void PlayerAttackController::HidePieces() {
  StartRoutine(SlotSequence(false));
}

// Runs as a routine over the live slot list, which is why Reset stops all routines before
// destroying slots. The first slot starts without a wait; with 5 slots shown, they start at about
// 0, 0.12, 0.24, 0.36 and 0.48 s.
Routine PlayerAttackController::SlotSequence(bool show) {
  for (size_t k = 0; k < _attackBoxes.size(); ++k) {
    if (show) {
      _attackBoxes[k]->Show();
    } else {
      _attackBoxes[k]->Hide();
    }
    co_await WaitForSeconds(show ? kShowStep : kHideStep);
  }
}

void PlayerAttackController::ShowPiecesEmpty() {
  for (AttackBoxUI* slot : _attackBoxes) {
    slot->RemovePieceBlock();
    slot->ShowStatic();
  }
}

// Reaches the pieces lying on the board; a piece still held is not in _pieceBlocks and is left as
// it is.
void PlayerAttackController::Complete(Color color, float duration) {
  for (PieceBlock* p : _pieceBlocks) p->Complete(color, duration);
}

void PlayerAttackController::ForceComplete(Color color) {
  for (PieceBlock* p : _pieceBlocks) p->ForceComplete(color);
}

// The order matters: routines stop first because SlotSequence uses the slots, and the pieces go
// before the slots they point back to through attackBox. The touch switch keeps its value, so
// callers set it separately with EnableTouch.
void PlayerAttackController::Reset() {
  StopAllRoutines();
  for (PieceBlock* p : _pieceBlocks) p->Destroy();
  _pieceBlocks.clear();
  // A piece still in the finger belongs to this level too.
  if (currentPieceBlock && !currentPieceBlock->IsDestroyed()) currentPieceBlock->Destroy();
  currentPieceBlock = nullptr;
  currentAttackBox = nullptr;
  closestCell = nullptr;
  _liftedWithoutMove = false;
  _keyHold = false;
  for (AttackBoxUI* slot : _attackBoxes) slot->Destroy();
  _attackBoxes.clear();
  touchPoint->EnableCollider(false);
}

// --- conversions and helpers

Vec3 PlayerAttackController::ScreenToWorld(Vec2 windowPos) const {
  // Without any camera the window position is passed through unchanged. Otherwise z is set to 0,
  // so all results lie in one plane.
  const Camera* cam = camera ? camera : Camera::Main();
  if (!cam) return {windowPos.x, windowPos.y, 0};
  Vec3 w = cam->ScreenToWorld(windowPos, Host::CurrentViewport());
  return {w.x, w.y, 0};
}

// Uses the inverse of the container's full matrix, so pieces land correctly even when the
// container is moved or scaled.
Vec3 PlayerAttackController::WorldToBlocks(Vec3 world) const {
  Vec2 local = blocksContainer->WorldMatrix().Inverse().Apply(world.xy());
  return {local.x, local.y, 0};
}

// Has three outcomes: a slot; nullptr with *hitOther false, meaning nothing was hit and the board
// may be tried; nullptr with *hitOther true, meaning something else has the point and a drag must
// not start there.
AttackBoxUI* PlayerAttackController::SlotAt(Vec2 windowPos, bool* hitOther) const {
  *hitOther = false;
  std::vector<TriggerArea*> hits =
      PhysicsWorld::OverlapWindowPoint(windowPos, Host::CurrentViewport());
  if (hits.empty()) return nullptr;
  // Just the last hit counts, so another area that comes after a slot in the list blocks that
  // slot.
  TriggerArea* top = hits.back();
  for (AttackBoxUI* slot : _attackBoxes) {
    if (slot->boxCollider == top) return slot;
  }
  *hitOther = true;
  return nullptr;
}

// The new piece is not yet in _pieceBlocks. The caller either holds it as currentPieceBlock or
// adds it to the list when it is laid; Reset finds pieces through these two places.
PieceBlock* PlayerAttackController::CreatePiece(AttackBoxUI* slot, Vec3 worldPos) {
  auto* piece = blocksContainer->AddChild<PieceBlock>("PieceBlock_" + std::to_string(slot->index));
  piece->SetPosition(WorldToBlocks(worldPos));
  piece->Setup(slot->matrix, slot->mainColor, slot->darkColor, demonColor, slot, slot->index);
  return piece;
}

// The order of _pieceBlocks is the stacking order, bottom first. Renumbering closes the gap left
// by a removed piece, so that the list's size is again the next free place on top.
void PlayerAttackController::RestackBoard() {
  for (size_t i = 0; i < _pieceBlocks.size(); ++i) _pieceBlocks[i]->MoveToBack(static_cast<int>(i));
}

// Erasing a pointer that is not in the list does nothing, so SendBack may call this for a held
// piece and DestroyPiece for a null one.
void PlayerAttackController::RemoveFromBoard(PieceBlock* piece) {
  std::erase(_pieceBlocks, piece);
}

// The covered cells come from the piece's origin, so the origin must be set before this call. Drop
// gets the list size before the push, which is the piece's own index: with three pieces at 0 to 2,
// it becomes 3.
void PlayerAttackController::LayOnBoard(PieceBlock* piece, Vec3 target) {
  PieceHaptic(HapticKind::Success);
  Positions positions = piece->GetGridPositions();
  piece->SetPlacePosition(WorldToBlocks(target));
  if (battleGrid) battleGrid->ShowPlaceAnim(positions);
  piece->Drop(static_cast<int>(_pieceBlocks.size()));
  _pieceBlocks.push_back(piece);
}

// The slot is refilled first, while currentAttackBox still names it. The event comes last, so
// listeners find no held piece and a board already restacked.
void PlayerAttackController::SendBack(PieceBlock* piece) {
  if (currentAttackBox) currentAttackBox->AddPieceBlock();
  RemoveFromBoard(piece);
  piece->DropOut();
  currentPieceBlock = nullptr;
  currentAttackBox = nullptr;
  RestackBoard();
  OnDropOutPiece.Raise();
}

// --- gestures

void PlayerAttackController::HandleTap(Vec2 position) {
  if (!_isTouchesEnabled) return;
  bool other = false;
  AttackBoxUI* slot = SlotAt(position, &other);
  if (slot) TakeBack(slot);
}

// Refuses a slot that still has its piece, since nothing of it can be on the board. The piece is
// found by its attackBox pointer.
bool PlayerAttackController::TakeBack(AttackBoxUI* slot) {
  if (!slot || slot->HasPiece()) return false;
  auto it = std::find_if(_pieceBlocks.begin(), _pieceBlocks.end(),
                         [slot](PieceBlock* p) { return p->attackBox == slot; });
  if (it == _pieceBlocks.end()) return false;
  PieceHaptic(HapticKind::LightImpact);
  PieceBlock* piece = *it;
  // The cells are copied before DropOut and the removal, because the event below reports where the
  // piece lay.
  Positions positions = piece->GetGridPositions();
  piece->DropOut();
  RemoveFromBoard(piece);
  slot->AddPieceBlock();
  OnDragPiece.Raise(positions, piece);
  OnTapAttackBox.Raise();
  currentPieceBlock = nullptr;
  currentAttackBox = nullptr;
  return true;
}

// Returns the vertical offset from the pointer to the piece. For a mouse it is half the span
// between the first and last row, downwards: height 3 gives -1 × SpaceBetweenBox and height 1
// gives 0.
float PlayerAttackController::HangFor(int height) const {
  // A finger would hide the piece: it hangs above it. A mouse pointer holds it at its centre.
  if (_mouseHold) return -(height - 1) * 0.5f * PieceBlock::SpaceBetweenBox;
  return PieceBlock::kHangHeight;
}

// The piece is dragged at the index one past the board list, above every laid piece, but does not
// join the list until LayOnBoard.
PieceBlock* PlayerAttackController::LiftFromSlot(AttackBoxUI* slot, Vec3 world) {
  PieceHaptic(HapticKind::RigidImpact);
  PieceBlock* piece = CreatePiece(slot, world);
  currentPieceBlock = piece;
  currentAttackBox = slot;
  piece->Drag(static_cast<int>(_pieceBlocks.size()));
  slot->RemovePieceBlock();
  if (battleGrid) battleGrid->EnableCollider();
  return piece;
}

// The piece leaves the list before restacking, so the others take 0 to n - 1 and the drag index n
// is above them. It keeps its origin, which Release and KeyPickUpFromBoard use to find its old
// place, and its slot is noted so that SendBack can refill it.
void PlayerAttackController::LiftFromBoard(PieceBlock* piece) {
  RemoveFromBoard(piece);
  RestackBoard();
  PieceHaptic(HapticKind::RigidImpact);
  currentPieceBlock = piece;
  currentAttackBox = piece->attackBox;
  piece->Drag(static_cast<int>(_pieceBlocks.size()));
}

void PlayerAttackController::HandleDragStart(Vec2 start, Vec2 current) {
  if (!_isTouchesEnabled) return;
  // One piece at a time: a second drag cannot begin while one is in the finger.
  if (currentPieceBlock) return;
  closestCell = nullptr;
  _liftedWithoutMove = false;
  // Must be known before the HangFor calls below, which choose the offset by it.
  _mouseHold = _gestures && _gestures->IsMousePress();
  bool hitOther = false;
  AttackBoxUI* slot = SlotAt(start, &hitOther);
  if (hitOther) return;
  if (slot) {
    if (slot->IsEmpty()) {
      currentAttackBox = nullptr;
      return;
    }
    // The slot was looked up at the point where the press began, but the piece appears where the
    // pointer is now.
    Vec3 world = ScreenToWorld(current);
    const int height = static_cast<int>(slot->matrix.size());
    touchPoint->SetWorldPosition(world);
    touchPoint->Setup(static_cast<int>(slot->matrix.empty() ? 0 : slot->matrix[0].size()), height,
                      HangFor(height));
    PieceBlock* piece = LiftFromSlot(slot, world);
    if (_mouseHold) piece->FixPosition(WorldToBlocks(world), HangFor(height));
  } else {
    Vec3 point = ScreenToWorld(start);
    PieceBlock* piece = nullptr;
    // Searched from the end of the list, so where pieces overlap the top one is taken.
    for (auto it = _pieceBlocks.rbegin(); it != _pieceBlocks.rend(); ++it) {
      if ((*it)->ContainsPoint(point)) {
        piece = *it;
        break;
      }
    }
    if (!piece) return;
    LiftFromBoard(piece);
    piece->CenterPiece();
    _liftedWithoutMove = true;
    touchPoint->SetWorldPosition(ScreenToWorld(current));
    touchPoint->Setup(piece->MatrixWidth(), piece->MatrixHeight(), HangFor(piece->MatrixHeight()));
    // Raised for pieces from the board but not for those from a slot, which covered no cells
    // before.
    OnDragPiece.Raise(piece->GetGridPositions(), piece);
  }
  OnStartDrag.Raise(start);
}

void PlayerAttackController::HandleDragMove(Vec2 position) {
  // While keys hold the piece, pointer moves must not pull it away from its cell.
  if (!_isTouchesEnabled || !currentPieceBlock || _keyHold) return;
  _liftedWithoutMove = false;
  Vec3 world = ScreenToWorld(position);
  // Moved before the test below, because both the bounds and the circle position that pick the
  // cell are read from touchPoint.
  touchPoint->SetWorldPosition(world);
  PieceBlock* piece = currentPieceBlock;
  if (battleGrid && battleGrid->ExtGridContainsBounds(touchPoint->GetBoxBounds())) {
    GridCell* cell = battleGrid->ClosestGridCell(Vec3(touchPoint->GetCirclePosition(), 0));
    if (cell) OverBoard(piece, cell);
  } else {
    // Off the board the piece follows the pointer freely. Clearing the inside flag is what makes a
    // release here send it back, since closestCell may still hold the last cell visited.
    piece->FixPosition(WorldToBlocks(world), HangFor(piece->MatrixHeight()));
    piece->Disguised();
    piece->ClearAttackBlocks();
    piece->SetIsInsideGrid(false);
  }
  OnDrag.Raise(position);
}

// Tries the piece with its origin on `cell`. Callers must have checked battleGrid, which is used
// here without a test. The piece's origin moves only on a fit, so whenever the inside flag is set
// here, origin and closestCell agree, and Release relies on that.
void PlayerAttackController::OverBoard(PieceBlock* piece, GridCell* cell) {
  closestCell = cell;
  // Skips repeated work while the pointer stays over one cell. After a trip off the board the flag
  // is false, so the same cell is checked afresh.
  if (closestCell->matPos == piece->GetOriginGridPosition() && piece->IsInsideGrid()) return;
  Positions candidates = piece->GetGridPositions(closestCell->matPos);
  if (battleGrid->IsAllowedPositions(candidates)) {
    piece->SetOriginGridPosition(closestCell->matPos);
    piece->SetPlacePosition(WorldToBlocks(battleGrid->ClosestToPosition(closestCell->matPos)));
    piece->FillBlock(battleGrid->GetCharactersForPositions(candidates));
    piece->Highlight();
    piece->SetIsInsideGrid(true);
  } else {
    // The piece keeps its last fitting origin and place; with the flag cleared, letting go now
    // sends it back.
    piece->SetIsInsideGrid(false);
  }
}

void PlayerAttackController::HandleRelease(Vec2 /*position*/) {
  if (!_isTouchesEnabled || _keyHold) return;
  Release();
}

// Shared end of finger, key and back-key holds. Even with nothing held it disables the colliders
// and raises OnEndDrag, so listeners must accept an end without a piece.
void PlayerAttackController::Release() {
  touchPoint->EnableCollider(false);
  _keyHold = false;
  if (PieceBlock* piece = currentPieceBlock) {
    if (_liftedWithoutMove && battleGrid && piece->HasOriginGridPosition()) {
      // Lifted from the board and let go before any move: back onto its old place, after
      // the same checks a drag move would have made there.
      _liftedWithoutMove = false;
      Positions old = piece->GetGridPositions();
      // The lift cleared closestCell, and without it the test below would refuse the piece.
      closestCell = battleGrid->GetCell(piece->GetOriginGridPosition());
      bool allowed = battleGrid->IsAllowedPositions(old);
      if (allowed) piece->FillBlock(battleGrid->GetCharactersForPositions(old));
      piece->SetIsInsideGrid(allowed);
    }
    // Snapped on the board is not enough: the board's rules decide what may be laid.
    bool refused = !piece->IsInsideGrid() || !closestCell || !battleGrid ||
                   !battleGrid->CanRelease(piece->GetGridPositions());
    if (refused) {
      SendBack(piece);
    } else {
      LayOnBoard(piece, battleGrid->ClosestToPosition(closestCell->matPos));
      // Raised while currentPieceBlock is still set, so a listener that calls AddDemonToPiece
      // reaches the piece just laid.
      OnDropPiece.Raise(piece->GetGridPositions(), piece);
      currentPieceBlock = nullptr;
    }
  }
  if (battleGrid) battleGrid->DisableCollider();
  OnEndDrag.Raise();
}

// --- keys: the same steps as a finger's, on cells instead of positions

bool PlayerAttackController::KeyPickUpFromSlot(int index, BoardPos origin) {
  if (!_isTouchesEnabled || currentPieceBlock || !battleGrid) return false;
  if (index < 0 || index >= static_cast<int>(_attackBoxes.size())) return false;
  AttackBoxUI* slot = _attackBoxes[static_cast<size_t>(index)];
  if (slot->IsEmpty()) return false;
  closestCell = nullptr;
  _liftedWithoutMove = false;
  _mouseHold = false;
  // Set before KeyMoveHeld, which refuses to move a piece that keys do not hold.
  _keyHold = true;
  PieceBlock* piece = LiftFromSlot(slot, battleGrid->ClosestToPosition(origin));
  // The result is ignored on purpose of the hold: a piece that does not fit on `origin` is still
  // held and can be moved on.
  KeyMoveHeld(origin);
  OnStartDrag.Raise(CellWindowPosition(origin));
  return piece != nullptr;
}

bool PlayerAttackController::KeyPickUpFromBoard(BoardPos cell) {
  if (!_isTouchesEnabled || currentPieceBlock || !battleGrid) return false;
  std::vector<PieceBlock*> covering = GetPieceBlocksForPosition(cell);
  if (covering.empty()) return false;
  PieceBlock* piece = covering.back();  // the top one, as a finger would take
  closestCell = nullptr;
  _liftedWithoutMove = false;
  _mouseHold = false;
  _keyHold = true;
  LiftFromBoard(piece);
  if (battleGrid) battleGrid->EnableCollider();
  OnDragPiece.Raise(piece->GetGridPositions(), piece);
  // It stays where it lay, now held: its markers show what it covers there.
  const BoardPos origin = piece->GetOriginGridPosition();
  // Without this OverBoard would return early, as the piece already stands on its origin, and the
  // markers would not be filled.
  piece->SetIsInsideGrid(false);
  KeyMoveHeld(origin);
  OnStartDrag.Raise(CellWindowPosition(origin));
  return true;
}

// Success is read from the origin, which OverBoard changes on a fit. A piece at (2, 3) tried on
// (3, 3) without fitting keeps (2, 3), so the result is false, and a KeyDrop at that moment sends
// it back to its slot.
bool PlayerAttackController::KeyMoveHeld(BoardPos origin) {
  if (!_keyHold || !currentPieceBlock || !battleGrid) return false;
  GridCell* cell = battleGrid->GetCell(origin);
  if (!cell || !cell->IsAvailable()) return false;
  OverBoard(currentPieceBlock, cell);
  OnDrag.Raise(CellWindowPosition(origin));
  return currentPieceBlock->GetOriginGridPosition() == origin;
}

bool PlayerAttackController::KeyDrop() {
  if (!_isTouchesEnabled || !_keyHold || !currentPieceBlock) return false;
  Release();
  return true;
}

bool PlayerAttackController::KeyTakeBack(int index) {
  if (!_isTouchesEnabled || currentPieceBlock) return false;
  if (index < 0 || index >= static_cast<int>(_attackBoxes.size())) return false;
  return TakeBack(_attackBoxes[static_cast<size_t>(index)]);
}

// The reverse of ScreenToWorld, for a cell. Gives (0, 0) without a camera or board, which callers
// can't tell from a real corner position.
Vec2 PlayerAttackController::CellWindowPosition(BoardPos cell) const {
  const Camera* cam = camera ? camera : Camera::Main();
  if (!cam || !battleGrid) return {0, 0};
  return cam->WorldToScreen(battleGrid->ClosestToPosition(cell), Host::CurrentViewport());
}

// --- hints

PieceBlock* PlayerAttackController::ManageHintDrop(Vec3 dropPosition, BoardPos matPos,
                                                   int pieceIndex) {
  if (pieceIndex < 0 || pieceIndex >= static_cast<int>(_attackBoxes.size())) return nullptr;
  AttackBoxUI* slot = _attackBoxes[static_cast<size_t>(pieceIndex)];
  PieceBlock* piece = CreatePiece(slot, {0, 0, 0});
  piece->Drag(static_cast<int>(_pieceBlocks.size()));
  // LayOnBoard reads the covered cells from this origin, so it has to be set first. Neither the
  // board's rules nor the slot's content is checked here, and OnDropPiece is not raised; the
  // caller answers for both.
  piece->SetOriginGridPosition(matPos);
  slot->RemovePieceBlock();
  slot->Highlight(true);
  LayOnBoard(piece, dropPosition);
  // The list now includes this piece, so the index is one higher than in Drop: with two pieces
  // laid before, Drop gets 2 and MoveToFront gets 3.
  piece->MoveToFront(static_cast<int>(_pieceBlocks.size()));
  return piece;
}

void PlayerAttackController::FastDrop(Vec3 dropPosition, BoardPos matPos, int pieceIndex) {
  if (pieceIndex < 0 || pieceIndex >= static_cast<int>(_attackBoxes.size())) return;
  AttackBoxUI* slot = _attackBoxes[static_cast<size_t>(pieceIndex)];
  PieceBlock* piece = CreatePiece(slot, {0, 0, 0});
  // The position given to CreatePiece is just a placeholder; SetPlacePosition below supplies the
  // real one. As with a hint, the fit is not checked and no event is raised.
  piece->SetOriginGridPosition(matPos);
  slot->RemovePieceBlock();
  slot->Highlight(true);
  piece->SetPlacePosition(WorldToBlocks(dropPosition));
  piece->Drop(static_cast<int>(_pieceBlocks.size()));
  _pieceBlocks.push_back(piece);
  piece->MoveToFront(static_cast<int>(_pieceBlocks.size()));
}

// --- queries

PieceBlock* PlayerAttackController::GetLastPieceBlock() const {
  return _pieceBlocks.empty() ? nullptr : _pieceBlocks.back();
}

bool PlayerAttackController::IsAttackBoxFull(int index) const {
  if (index < 0 || index >= static_cast<int>(_attackBoxes.size())) return false;
  return _attackBoxes[static_cast<size_t>(index)]->HasPiece();
}

// Searches laid pieces by slot index, so a piece in its slot or in the hand gives nullptr.
PieceBlock* PlayerAttackController::GetPieceBlock(int index) const {
  for (PieceBlock* p : _pieceBlocks) {
    if (p->GetIndex() == index) return p;
  }
  return nullptr;
}

// Keeps the list order, bottom piece first; KeyPickUpFromBoard takes the last entry as the top
// one.
std::vector<PieceBlock*> PlayerAttackController::GetPieceBlocksForPosition(BoardPos pos) const {
  std::vector<PieceBlock*> out;
  for (PieceBlock* p : _pieceBlocks) {
    if (p->ContainsMatrixPos(pos)) out.push_back(p);
  }
  return out;
}

// Leaves the slot empty and raises no event, unlike TakeBack. The piece leaves the list first, so
// no destroyed pointer remains there.
void PlayerAttackController::DestroyPiece(PieceBlock* pieceBlock) {
  RemoveFromBoard(pieceBlock);
  if (pieceBlock) pieceBlock->Destroy();
}

// Counts pieces still waiting in the tray, neither laid nor held.
int PlayerAttackController::CountAttackPieces() const {
  return static_cast<int>(std::count_if(_attackBoxes.begin(), _attackBoxes.end(),
                                        [](AttackBoxUI* s) { return s->HasPiece(); }));
}

void PlayerAttackController::AddDemonToPiece(Character* demon) {
  if (currentPieceBlock) currentPieceBlock->AddDemon(demon);
}

}  // namespace zk
