// Board test screen wiring.
#include "board_test_screen.h"
#include "board/attack_box_ui.h"

#include "board/piece_block.h"
#include "characters/character.h"
#include "platform/input/gestures.h"

namespace zk {

// The host owns the backend through the unique_ptr, and the raw member only reaches it for
// screenshots. backend is declared before host in the class, so the pointer is set before the host
// takes it over; swapping the two members would break this.
BoardScreen::BoardScreen(int width, int height)
    : backend(new HeadlessBackend(width, height)), host(std::unique_ptr<Backend>(backend)) {
  Node& root = host.Tree().Root();
  camera = root.AddChild<Camera>();
  camera->orthographicSize = kCameraSize;
  camera->localPosition = {0, 0, -10};
  camera->backgroundColor = Color::FromHex(0x1B1030);
  grid = root.AddChild<BattleGrid>();
  // Shifts the grid so that its local point (kCenter, kCenter) falls at x 0 and y kBoardY.
  grid->localPosition = {-BattleGrid::kCenter, kBoardY - BattleGrid::kCenter, 0};
  input = root.AddChild<PlayerAttackController>();
  input->battleGrid = grid;
  input->camera = camera;

  // What the play controller does with the drops, reduced to the rules.
  input->OnDropPiece.Subscribe([this](const std::vector<BoardPos>& pos, PieceBlock* piece) {
    journal.push_back("drop " + std::to_string(piece->GetIndex()));
    // The struck figure is tied to the piece, so that a later pick-up knows whom to give the life
    // back to.
    if (Character* struck = grid->ManageDrop(pos)) input->AddDemonToPiece(struck);
  });
  input->OnDragPiece.Subscribe([this](const std::vector<BoardPos>& pos, PieceBlock* piece) {
    journal.push_back("drag " + std::to_string(piece->GetIndex()));
    // The life goes back while the piece still holds its demon, so this must come before
    // RemoveDemon.
    if (piece->HasDemon()) grid->AddLife(piece->demon);
    piece->RemoveDemon();
    grid->ManageDrag(pos);
  });
  input->OnDropOutPiece.Subscribe([this] { journal.push_back("dropout"); });
  input->OnTapAttackBox.Subscribe([this] { journal.push_back("tap"); });
  host.StepFrames(1);
}

BoardScreen::~BoardScreen() = default;

void BoardScreen::Load(const Level& level, Color boardColor) {
  grid->Setup(level.GetRows(), level.GetColumns(), boardColor);
  grid->CreateCharacters(level.GetCharacters(), Color(0.85f, 0.35f, 0.55f, 1), level.GetRows());
  grid->ShowHumans();
  grid->ShowEnemies();
  input->Setup(level.pieces, 0, Color::FromHex(0xFF3B5C));
  input->ShowPieces();
  // Every slot shown and every demon appeared.
  host.StepFrames(60);
  input->EnableTouch(true);
}

Vec2 BoardScreen::CellScreen(BoardPos p) const {
  return camera->WorldToScreen(grid->ClosestToPosition(p), host.GetViewport());
}

Vec2 BoardScreen::SlotScreen(int k) const {
  const auto& slots = input->AttackBoxes();
  // Slots are placed on the canvas, not in the world, so the camera plays no part here. k must be
  // the index of a slot that Load has made.
  return host.GetViewport().CanvasToScreen(slots[static_cast<size_t>(k)]->localPosition.xy());
}

// Undoes the offset between finger and piece. For a width of 3 and a box spacing of 0.54 the
// finger goes 2 * 0.5 * 0.54 = 0.54 right of the origin box and one hang height below it.
Vec2 BoardScreen::FingerForOrigin(Vec3 originWorld, int width) const {
  // The circle of the touch point sits at finger + ((w - 1) * -0.27, 1).
  Vec3 finger{originWorld.x + (width - 1) * 0.5f * PieceBlock::SpaceBetweenBox,
              originWorld.y - PieceBlock::kHangHeight, 0};
  return camera->WorldToScreen(finger, host.GetViewport());
}

void BoardScreen::Down(Vec2 p, int pointer) {
  host.InjectPointerDown(p, pointer);
  host.StepFrames(1);
}

void BoardScreen::Move(Vec2 p, int pointer) {
  host.InjectPointerMove(p, pointer);
  host.StepFrames(1);
}

void BoardScreen::Up(Vec2 p, int pointer) {
  host.InjectPointerUp(p, pointer);
  host.StepFrames(1);
}

// The first move only has to pass the drag threshold, and the path then places the piece. An empty
// path leaves the drag started and still held.
void BoardScreen::DragFrom(Vec2 from, const std::vector<Vec2>& path) {
  Down(from);
  Move(from + Vec2(0, -GestureRecognizer::kDragThreshold * 3));  // starts the drag
  for (Vec2 p : path) Move(p);
}

// The release comes at the point of the last move, so the piece has already had a frame to snap
// there.
void BoardScreen::DragTo(Vec2 from, Vec2 to) {
  DragFrom(from, {to});
  Up(to);
}

void BoardScreen::Tap(Vec2 p) {
  Down(p);
  Up(p);
}

}  // namespace zk
