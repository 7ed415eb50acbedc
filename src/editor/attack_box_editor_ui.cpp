// Editor slot: looks, opening, painted cells and the shape they make.
#include "editor/attack_box_editor_ui.h"

#include <algorithm>

#include "board/board_feedback.h"
#include "board/piece_block_ui.h"
#include "board/slot_frame.h"
#include "level/editor_puzzle.h"
#include "platform/core/random.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/scene/animator.h"
#include "platform/scene/physics.h"
#include "platform/scene/tween.h"

namespace zk {

namespace {
// Draws and runs one piece slot of the editor. Its look follows from hasPiece, isTricky and
// mainColor, which ShowLooks turns into colours, so a change to either flag is followed by a call
// to it. Painted cells arrive through AddPiece and RemovePiece and end in ManagePiece, which
// rebuilds both the preview and the origin index. Being visible is a separate state from being
// open: Show and Hide track it and drive the animator. Setup has to supply the index and colours
// before the slot is used.
constexpr SlotFrameLook kLook{AttackBoxEditorUI::kSize, 24, 7, 18, 7, 4, 0.36f, 6};
constexpr float kPreviewScale = 0.56f;
constexpr float kLinesAlpha = 0.1f;
}  // namespace

AttackBoxEditorUI::AttackBoxEditorUI(std::string name) : Node(std::move(name)) {
  body = AddChild<Node>("Body");
  // Zero scale keeps a new slot out of sight until the show animation runs, matching _isVisible
  // starting as false.
  body->localScale = {0, 0, 1};
  const float s = kSize;
  SlotFrame frame = BuildSlotFrame(body, kLook);
  borderBackImage = frame.back;
  boxFrontOutside = frame.outside;
  boxFrontInside = frame.inside;
  linesImage = frame.lines;
  _lines = std::move(frame.lineShapes);
  pieceBlock = body->AddChild<PieceBlockUI>("Preview");
  pieceBlock->localScale = {kPreviewScale, kPreviewScale, 1};
  // The offset carries the same scale as the preview, so the preview's point (FixCenter,
  // FixCenter) lands on the middle of the slot.
  pieceBlock->localPosition = {-PieceBlockUI::FixCenter * kPreviewScale,
                               -PieceBlockUI::FixCenter * kPreviewScale, 0};
  pieceBlock->Clear();
  AddSlotBorder(body, kLook, frame);
  borderFrontImage = frame.border;
  // The "+" of a slot that is not open yet.
  ShapeDesc plus = ShapeDesc::RoundedRect({34, 8}, 4);
  iconImage = body->AddChild<Shape>("Icon", plus, Color::White());
  iconImage->AddChild<Shape>("Bar", ShapeDesc::RoundedRect({8, 34}, 4), Color::White());
  numberLabel = body->AddChild<Label>("Number", "", 24);
  numberLabel->bold = true;
  numberLabel->localPosition = {-s * 0.5f + 24, s * 0.5f - 24, 0};
  extraLabel = body->AddChild<Label>("Extra", "extra", 22);
  extraLabel->bold = true;
  extraLabel->localPosition = {0, -s * 0.5f + 15, 0};
  extraLabel->SetActive(false);
  boxCollider = body->AddChild<TriggerArea>("Hit");
  boxCollider->SetBox({s, s});

  animator = AddChild<Animator>("Animator");
  AddSlotPopStates(animator, body, ShowState, HideState, ShowTrigger, HideTrigger, kShowSeconds,
                   kHideSeconds);

  audioSource = std::make_unique<AudioSource>();
  showClips = GetPieceClips().slotShow;
}

AttackBoxEditorUI::~AttackBoxEditorUI() = default;

void AttackBoxEditorUI::Setup(Color color, Color drkColor, Color clearColor, int idx) {
  index = idx;
  mainColor = color;
  darkColor = drkColor;
  emptyColor = clearColor;
  numberLabel->text = std::to_string(idx + 1);
  ShowLooks();
}

// Open slots are drawn in their colour; a closed one is a dim outline with a "+".
void AttackBoxEditorUI::ShowLooks() {
  const Color rim = hasPiece ? mainColor : mainColor.WithAlpha(0.45f);
  borderFrontImage->color = rim;
  boxFrontOutside->color = rim;
  borderBackImage->color = SlotShadowColor(mainColor, hasPiece ? 1.f : 0.45f);
  boxFrontInside->color = Color(0, 0, 0, 0.85f);
  iconImage->SetActive(!hasPiece);
  // The upright bar has to stay the icon's first child and a Shape, because the cast below relies
  // on both.
  for (Node* c : {static_cast<Node*>(iconImage), iconImage->Children().front().get()}) {
    static_cast<Shape*>(c)->color = mainColor.WithAlpha(0.8f);
  }
  numberLabel->color = hasPiece ? mainColor : mainColor.WithAlpha(0.6f);
  for (Shape* line : _lines) {
    line->color = isTricky ? Color::White().WithAlpha(0.55f) : mainColor.WithAlpha(kLinesAlpha);
  }
  extraLabel->SetActive(isTricky);
}

bool AttackBoxEditorUI::OnClick() {
  if (hasPiece) {
    OnSelect.Raise(index);
    return false;
  }
  hasPiece = true;
  ShowLooks();
  // Does nothing when the slot is already on screen, so opening a visible slot plays neither the
  // sound nor the animation.
  Show();
  return true;
}

bool AttackBoxEditorUI::Highlight() {
  borderFrontImage->color = Color::White();
  bool opened = OnClick();
  // Opening a closed slot runs ShowLooks, which puts the slot colour back on the border, so white
  // has to be set once more.
  borderFrontImage->color = Color::White();
  return opened;
}

void AttackBoxEditorUI::Disguised() {
  // This must stay the same choice as the rim colour in ShowLooks, or a slot would change its look
  // after being chosen and dropped.
  borderFrontImage->color = hasPiece ? mainColor : mainColor.WithAlpha(0.45f);
}

void AttackBoxEditorUI::Show() {
  // The guard keeps repeated calls, as when the controller refreshes every slot, from replaying
  // the sound and animation.
  if (_isVisible) return;
  _isVisible = true;
  PlayShowSFX();
  animator->SetTrigger(ShowTrigger);
}

void AttackBoxEditorUI::Hide() {
  if (!_isVisible) return;
  _isVisible = false;
  animator->SetTrigger(HideTrigger);
}

void AttackBoxEditorUI::PlayShowSFX() {
  if (showClips.empty()) return;
  audioSource->PlayOneShot(showClips[static_cast<size_t>(
      Random::Shared().Range(0, static_cast<int>(showClips.size())))]);
}

void AttackBoxEditorUI::AddPiece(BoardPos matPos, int width, int height) {
  // The pair holds the row first, the reverse of BoardPos: a cell at x 2, y 5 is stored as (5, 2).
  // A cell already in the list is not added twice.
  std::pair<int, int> rc{matPos.y, matPos.x};
  if (std::find(matrixPositions.begin(), matrixPositions.end(), rc) == matrixPositions.end()) {
    matrixPositions.push_back(rc);
  }
  ManagePiece(width, height);
}

void AttackBoxEditorUI::RemovePiece(BoardPos matPos, int width, int height) {
  std::erase(matrixPositions, std::pair<int, int>{matPos.y, matPos.x});
  ManagePiece(width, height);
}

void AttackBoxEditorUI::ManagePiece(int gridWidth, int gridHeight) {
  // Called for its side effect too: it refreshes originIndex for the given width. That is why a
  // change of board size must run ManagePiece on the slots even though their cells stay the same.
  std::optional<PieceMatrix> m = GetMatrix(gridWidth, gridHeight);
  if (!m) {
    pieceBlock->Clear();
    return;
  }
  pieceBlock->Fill(*m, mainColor);
}

std::vector<BoardPos> AttackBoxEditorUI::Cells() const {
  std::vector<BoardPos> cells;
  cells.reserve(matrixPositions.size());
  for (auto [row, column] : matrixPositions) cells.push_back({column, row});
  return cells;
}

std::optional<PieceMatrix> AttackBoxEditorUI::GetMatrix(int gridWidth, int /*gridHeight*/) {
  // originIndex keeps its former value here, so it describes the shape only while there are
  // painted cells.
  if (matrixPositions.empty()) return std::nullopt;
  PaintedShape s = ShapeFromCells(Cells(), gridWidth);
  originIndex = s.originIndex;
  // A member of a local is not moved implicitly on return, so without std::move the matrix would
  // be copied.
  return std::move(s.matrix);
}

void AttackBoxEditorUI::SetTrickyPiece() {
  isTricky = !isTricky;
  ShowLooks();
  // ShowLooks has just put the slot colour on the border; a visible slot gets the white of a
  // chosen one back, while one still hidden keeps its colour.
  if (_isVisible) borderFrontImage->color = Color::White();
}

void AttackBoxEditorUI::Clear() {
  matrixPositions.clear();
  pieceBlock->Clear();
  // The flags must drop before ShowLooks reads them. The index and colours stay, so the slot can
  // be used again without another Setup.
  hasPiece = false;
  isTricky = false;
  originIndex = 0;
  ShowLooks();
  Disguised();
  Hide();
}

void AttackBoxEditorUI::AddPieceBlock() {
  // Opens the slot without raising OnSelect or starting the show animation, which suits rebuilding
  // a saved state.
  hasPiece = true;
  ShowLooks();
  pieceBlock->Show();
}

void AttackBoxEditorUI::RemovePieceBlock() {
  // Unlike Clear, this keeps the painted cells and the extra mark.
  hasPiece = false;
  ShowLooks();
  pieceBlock->Hide();
}

}  // namespace zk
