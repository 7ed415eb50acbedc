// The level cursor: key moves over tray, board and top bar, and its frames.
#include "board/level_cursor.h"

#include <algorithm>
#include <cmath>

#include "board/attack_box_ui.h"
#include "board/battle_grid.h"
#include "board/piece_block.h"
#include "board/player_attack_controller.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/shape.h"
#include "platform/host/host.h"
#include "platform/input/key_takers.h"
#include "platform/input/keys.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus_frame.h"

namespace zk {

// --- cursor

LevelCursor::LevelCursor(std::string name) : Node(std::move(name)) {
  // One frame works in world space for cells and held pieces, the other on a canvas for slots and
  // buttons. Place shows at most one of them.
  worldFrame = AddChild<FocusFrame>("WorldFrame");
  _canvas = AddChild<Canvas>("CursorCanvas", kCanvasOrder);
  canvasFrame = _canvas->AddChild<FocusFrame>("CanvasFrame");
  worldFrame->SetActive(false);
  canvasFrame->SetActive(false);
}

bool LevelCursor::IsShown() const {
  return FocusFrame::KeysInUse();
}

void LevelCursor::SetColor(Color color) {
  worldFrame->SetColor(color);
  canvasFrame->SetColor(color);
}

void LevelCursor::OnEnable() {
  // The callback holds `this`, so OnDisable has to release it.
  _taker = KeyTakers::Add([this](int32_t key) { return TakeKey(key); });
}

void LevelCursor::OnDisable() {
  _taker.Reset();
}

// The start cell is the middle, rounded up on even sizes: 5 columns give column 2, 8 give column
// 4.
void LevelCursor::ResetPosition() {
  _area = Area::Tray;
  _slot = 0;
  _top = 0;
  // A piece taken from the tray first stands in the middle of the board.
  _cell = grid ? BoardPos{grid->GetColumns() / 2, grid->GetRows() / 2} : BoardPos{0, 0};
}

// Gates both the keys and the frames. It also guarantees at least one slot, which the clamps to n
// - 1 further down depend on.
bool LevelCursor::IsActive() const {
  if (!input || !grid || !isPlaying || !isPlaying()) return false;
  if (input->AttackBoxes().empty()) return false;
  EventSystem* events = EventSystem::Current();
  if (!events) return true;
  if (!events->IsEnabled()) return false;  // a screen change is under way
  // A panel on top: its backdrop would take a tap on the board.
  return events->ButtonAt(input->CellWindowPosition(
             ClampCell({grid->GetColumns() / 2, grid->GetRows() / 2}))) == nullptr;
}

// Returns true when the key was used here and false to leave it to others. The order of the tests
// matters: a finger's piece blocks everything, and the back key is taken only while the keys hold
// a piece.
bool LevelCursor::TakeKey(int32_t key) {
  if (!IsActive()) return false;
  // A piece in a finger belongs to the finger; Escape still reaches its own taker.
  if (input->currentPieceBlock && !input->IsKeyHold()) return false;
  if (key == Key::Back || key == Key::PadBack) {
    if (!input->IsKeyHold()) return false;  // the back key does what it always does
    input->PutBackHeldPiece();
    return true;
  }
  // Tested before the shown check below, so the hint key works at once and does not bring up the
  // cursor.
  if (key == Key::Char('h')) return hintButton && PressButton(hintButton);
  int dx = 0, dy = 0;
  if (key == Key::Left) dx = -1;
  if (key == Key::Right) dx = 1;
  // Up is +1 because board rows count from the bottom. Tray rows count from the top, so MoveInTray
  // turns the sign round.
  if (key == Key::Up) dy = 1;
  if (key == Key::Down) dy = -1;
  const bool press = key == Key::Return || key == Key::Space;
  if (dx == 0 && dy == 0 && !press) return false;
  if (!IsShown()) {
    // The first key shows where the cursor is; the next ones move it.
    FocusFrame::SetKeysInUse(true);
    Place();
    return true;
  }
  if (press) {
    Press();
  } else {
    Move(dx, dy);
  }
  // Moves the frame right away instead of at the next Update.
  Place();
  return true;
}

// A held piece takes the arrows whatever _area says.
void LevelCursor::Move(int dx, int dy) {
  if (input->IsKeyHold()) {
    MoveHeld(dx, dy);
    return;
  }
  switch (_area) {
    case Area::Tray:
      MoveInTray(dx, dy);
      break;
    case Area::Board:
      MoveOnBoard(dx, dy);
      break;
    case Area::TopBar:
      MoveInTopBar(dx, dy);
      break;
  }
}

// Left and right step through the slot index, so they run on from the end of one row into the next
// and stop at the first and last slot. Up and down look for the slot nearest in screen x.
void LevelCursor::MoveInTray(int dx, int dy) {
  const auto& slots = input->AttackBoxes();
  const int n = static_cast<int>(slots.size());
  const int perRow = PlayerAttackController::kSlotsPerRow;
  _slot = std::clamp(_slot, 0, n - 1);
  const int row = _slot / perRow;
  // Rounds up so that a partly filled row counts: with 3 slots per row, 5 slots make (5 + 2) / 3 =
  // 2 rows.
  const int rows = (n + perRow - 1) / perRow;
  const Viewport vp = Host::CurrentViewport();
  const float x = CanvasLocalToScreen(*slots[static_cast<size_t>(_slot)], vp).Apply({0, 0}).x;
  if (dx != 0) {
    _slot = std::clamp(_slot + dx, 0, n - 1);
  } else if (dy > 0 && row == 0) {
    // Up from the tray: the board's bottom row.
    _area = Area::Board;
    _cell = {ColumnNearest(x), 0};
  } else if (dy > 0 || (dy < 0 && row < rows - 1)) {
    const int target = row + (dy > 0 ? -1 : 1);
    int best = _slot;
    float bestDist = 1e9f;
    // The last row can be short, hence the limit n: with 5 slots, 3 per row, row 1 covers just 3
    // and 4.
    for (int k = target * perRow; k < std::min(n, (target + 1) * perRow); ++k) {
      float d =
          std::abs(CanvasLocalToScreen(*slots[static_cast<size_t>(k)], vp).Apply({0, 0}).x - x);
      if (d < bestDist) {
        bestDist = d;
        best = k;
      }
    }
    _slot = best;
  }
}

void LevelCursor::MoveOnBoard(int dx, int dy) {
  _cell = ClampCell(_cell);
  // Taken before the move, so that leaving the board leads to the slot or button closest to the
  // current column.
  const float x = input->CellWindowPosition(_cell).x;
  BoardPos next{_cell.x + dx, _cell.y + dy};
  if (next.y >= grid->GetRows()) {
    // Up from the top row: the top bar's buttons, when there are any.
    if (LiveTopButtons().empty()) return;
    _area = Area::TopBar;
    _top = TopNearest(x);
    return;
  }
  if (next.y < 0) {
    _area = Area::Tray;
    // Coming from above, only the first tray row is searched.
    _slot = SlotNearest(x, true);
    return;
  }
  // The row is known to be on the board here, so this clamp only stops moves past the left and
  // right edges.
  _cell = ClampCell(next);
}

// If the buttons have gone in the meantime, the key just returns the cursor to the board. Up does
// nothing here.
void LevelCursor::MoveInTopBar(int dx, int dy) {
  std::vector<Button*> buttons = LiveTopButtons();
  if (buttons.empty()) {
    _area = Area::Board;
    return;
  }
  _top = std::clamp(_top, 0, static_cast<int>(buttons.size()) - 1);
  if (dx != 0) {
    _top = std::clamp(_top + dx, 0, static_cast<int>(buttons.size()) - 1);
  } else if (dy < 0) {
    const Viewport vp = Host::CurrentViewport();
    float x = CanvasLocalToScreen(*buttons[static_cast<size_t>(_top)], vp).Apply({0, 0}).x;
    _area = Area::Board;
    _cell = {ColumnNearest(x), grid->GetRows() - 1};
  }
}

void LevelCursor::MoveHeld(int dx, int dy) {
  PieceBlock* piece = input->currentPieceBlock;
  if (!piece) return;
  const BoardPos origin = piece->GetOriginGridPosition();
  const BoardPos target = ClampOrigin({origin.x + dx, origin.y + dy});
  // The clamped target equals the origin when the piece cannot go further, and no move is sent.
  if (target == origin) return;  // at the board's edge
  input->KeyMoveHeld(target);
  // Read back from the piece, so _cell matches where it really stands.
  _cell = piece->GetOriginGridPosition();
}

// One key does what fits the area: in the tray it takes a piece out or calls one back, on the
// board it picks up or drops, in the top bar it clicks.
void LevelCursor::Press() {
  switch (_area) {
    case Area::Tray: {
      const auto& slots = input->AttackBoxes();
      _slot = std::clamp(_slot, 0, static_cast<int>(slots.size()) - 1);
      AttackBoxUI* slot = slots[static_cast<size_t>(_slot)];
      if (slot->IsEmpty()) {
        input->KeyTakeBack(_slot);  // as a tap on the empty slot
        return;
      }
      const int w = slot->matrix.empty() ? 1 : static_cast<int>(slot->matrix[0].size());
      const int h = static_cast<int>(slot->matrix.size());
      // Keeps the whole shape on the board: 3 wide on 6 columns, the origin column is at most 3.
      // The inner max keeps the clamp range valid for a shape larger than the board.
      BoardPos origin{std::clamp(_cell.x, 0, std::max(0, grid->GetColumns() - w)),
                      std::clamp(_cell.y, 0, std::max(0, grid->GetRows() - h))};
      // The cursor leaves the tray only if the pick-up worked; otherwise it stays on the slot.
      if (input->KeyPickUpFromSlot(_slot, origin)) {
        _area = Area::Board;
        _cell = input->currentPieceBlock->GetOriginGridPosition();
      }
      return;
    }
    case Area::Board:
      if (input->IsKeyHold()) {
        input->KeyDrop();
      } else if (input->KeyPickUpFromBoard(ClampCell(_cell))) {
        _cell = input->currentPieceBlock->GetOriginGridPosition();
      }
      return;
    case Area::TopBar: {
      std::vector<Button*> buttons = LiveTopButtons();
      if (buttons.empty()) return;
      _top = std::clamp(_top, 0, static_cast<int>(buttons.size()) - 1);
      PressButton(buttons[static_cast<size_t>(_top)]);
      return;
    }
  }
}

bool LevelCursor::PressButton(Button* button) const {
  // Through the same path as a tap: only a button a tap would reach, with its cool-down.
  EventSystem* events = EventSystem::Current();
  if (!button || !button->IsLive() || !button->interactable || !events || !events->IsEnabled())
    return false;
  const Vec2 at = CanvasNodeToWindowMatrix(*button, Host::CurrentViewport()).Apply({0, 0});
  // Something lying over the button's centre makes this differ, and the press is refused.
  if (events->ButtonAt(at) != button) return false;
  button->Click(events->Time());
  return true;
}

// Limits the lower-left cell of the held piece so that all of it fits: 2 wide on 6 columns allows
// columns 0 to 4. Without a piece it counts as one cell.
BoardPos LevelCursor::ClampOrigin(BoardPos origin) const {
  PieceBlock* piece = input->currentPieceBlock;
  const int w = piece ? std::max(1, piece->MatrixWidth()) : 1;
  const int h = piece ? std::max(1, piece->MatrixHeight()) : 1;
  return {std::clamp(origin.x, 0, std::max(0, grid->GetColumns() - w)),
          std::clamp(origin.y, 0, std::max(0, grid->GetRows() - h))};
}

BoardPos LevelCursor::ClampCell(BoardPos cell) const {
  return {std::clamp(cell.x, 0, std::max(0, grid->GetColumns() - 1)),
          std::clamp(cell.y, 0, std::max(0, grid->GetRows() - 1))};
}

// The comparison is strict, so on equal distance the lower index wins; ColumnNearest and
// TopNearest do the same.
int LevelCursor::SlotNearest(float windowX, bool topRow) const {
  const auto& slots = input->AttackBoxes();
  const int n = static_cast<int>(slots.size());
  const int last = topRow ? std::min(n, PlayerAttackController::kSlotsPerRow) : n;
  const Viewport vp = Host::CurrentViewport();
  int best = 0;
  float bestDist = 1e9f;
  for (int k = 0; k < last; ++k) {
    float d =
        std::abs(CanvasLocalToScreen(*slots[static_cast<size_t>(k)], vp).Apply({0, 0}).x - windowX);
    if (d < bestDist) {
      bestDist = d;
      best = k;
    }
  }
  return best;
}

int LevelCursor::ColumnNearest(float windowX) const {
  int best = 0;
  float bestDist = 1e9f;
  for (int x = 0; x < grid->GetColumns(); ++x) {
    // Row 0 stands for the whole column, as its cells share one x in the frame.
    float d = std::abs(input->CellWindowPosition({x, 0}).x - windowX);
    if (d < bestDist) {
      bestDist = d;
      best = x;
    }
  }
  return best;
}

// The result indexes the LiveTopButtons list, not topButtons. If the first of three buttons is not
// live, 0 means the second.
int LevelCursor::TopNearest(float windowX) const {
  std::vector<Button*> buttons = LiveTopButtons();
  const Viewport vp = Host::CurrentViewport();
  int best = 0;
  float bestDist = 1e9f;
  for (size_t i = 0; i < buttons.size(); ++i) {
    float d = std::abs(CanvasLocalToScreen(*buttons[i], vp).Apply({0, 0}).x - windowX);
    if (d < bestDist) {
      bestDist = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

std::vector<Button*> LevelCursor::LiveTopButtons() const {
  std::vector<Button*> live;
  for (Button* b : topButtons) {
    if (b && b->IsLive() && b->interactable) live.push_back(b);
  }
  return live;
}

// Runs every frame and after each key. Besides placing a frame it corrects _slot, _top and _area
// when slots or buttons have changed.
void LevelCursor::Place() {
  const bool active = IsShown() && IsActive();
  if (!active) {
    worldFrame->SetActive(false);
    canvasFrame->SetActive(false);
    return;
  }
  const Viewport vp = Host::CurrentViewport();
  if (input->IsKeyHold() || _area == Area::Board) {
    int w = 1, h = 1;
    BoardPos at = ClampCell(_cell);
    if (PieceBlock* piece = input->currentPieceBlock; piece && input->IsKeyHold()) {
      w = std::max(1, piece->MatrixWidth());
      h = std::max(1, piece->MatrixHeight());
      at = piece->GetOriginGridPosition();
    }
    const float step = BattleGrid::SpaceFullBetween;
    Vec3 corner = grid->ClosestToPosition(at);
    // ClosestToPosition gives the middle of the lower-left cell. A 3 x 2 piece has its centre 1
    // step to the right and half a step up from there, (0.54, 0.27).
    Vec3 centre{corner.x + (w - 1) * 0.5f * step, corner.y + (h - 1) * 0.5f * step, 0};
    worldFrame->SetWorldPosition(centre);
    // The frame's margins and lines are reference pixels: their size in the world.
    const Vec2 here = input->CellWindowPosition(at);
    const Vec3 a = input->camera ? input->camera->ScreenToWorld(here, vp)
                                 : Camera::Main()->ScreenToWorld(here, vp);
    const Vec3 b = input->camera ? input->camera->ScreenToWorld(here + Vec2(vp.Scale(), 0), vp)
                                 : Camera::Main()->ScreenToWorld(here + Vec2(vp.Scale(), 0), vp);
    // a and b are the world points of two window points one reference pixel apart, so their
    // distance is that pixel's world length.
    worldFrame->unit = std::abs(b.x - a.x);
    // The gap after the last cell is left out: 2 cells wide gives 1.08 - 0.04 = 1.04.
    worldFrame->FitRect({w * step - BattleGrid::SpaceBetween, h * step - BattleGrid::SpaceBetween},
                        0.08f);
    // Over the pieces and the figures, under the clouds.
    for (const auto& child : worldFrame->Children()) {
      child->sortingLayer = SortingLayer("Effects");
      child->sortingOrder = kWorldOrder;
    }
    worldFrame->SetActive(true);
    canvasFrame->SetActive(false);
    return;
  }
  Node* target = nullptr;
  if (_area == Area::Tray) {
    const auto& slots = input->AttackBoxes();
    _slot = std::clamp(_slot, 0, static_cast<int>(slots.size()) - 1);
    target = slots[static_cast<size_t>(_slot)];
    canvasFrame->FitRect({AttackBoxUI::kSize, AttackBoxUI::kSize}, AttackBoxUI::kCornerRadius);
  } else {
    std::vector<Button*> buttons = LiveTopButtons();
    if (buttons.empty()) {
      // The nested call ends at once, because the board branch above returns before it gets here.
      _area = Area::Board;
      Place();
      return;
    }
    _top = std::clamp(_top, 0, static_cast<int>(buttons.size()) - 1);
    Button* b = buttons[static_cast<size_t>(_top)];
    target = b;
    if (b->shape == Button::Shape::Circle) {
      canvasFrame->FitCircle(b->radius + kButtonPad);
    } else {
      canvasFrame->FitRect(b->size);
    }
  }
  // The target need not belong to the cursor's canvas, so its centre goes through screen
  // coordinates into this one.
  const Vec2 window = CanvasLocalToScreen(*target, vp).Apply({0, 0});
  const Vec2 c = vp.ScreenToCanvas(window);
  canvasFrame->localPosition = {c.x, c.y, 0};
  canvasFrame->SetActive(true);
  worldFrame->SetActive(false);
}

void LevelCursor::Update(float) {
  // Repeated each frame so that the frame follows moving targets and vanishes as soon as IsActive
  // turns false.
  Place();
}

}  // namespace zk
