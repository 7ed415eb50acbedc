// Piece building, placement, drawing order, markers, sounds and completion.
#include "board/piece_block.h"

#include "board/board_feedback.h"
#include "board/piece_block_box.h"
#include "level/board_rules.h"
#include "platform/core/random.h"

namespace zk {

namespace {
BoardPos Plus(BoardPos a, BoardPos b) {
  return {a.x + b.x, a.y + b.y};
}
BoardPos Minus(BoardPos a, BoardPos b) {
  return {a.x - b.x, a.y - b.y};
}

// Returns null for an empty list, which the callers treat as silence. The index is used unchecked,
// so it relies on Range leaving out its upper bound.
AudioClipRef Pick(const std::vector<AudioClipRef>& clips) {
  if (clips.empty()) return nullptr;
  return clips[static_cast<size_t>(Random::Shared().Range(0, static_cast<int>(clips.size())))];
}
}  // namespace

PieceBlock::PieceBlock(std::string name) : Node(std::move(name)) {
  content = AddChild<Node>("Content");
  audioSource = std::make_unique<AudioSource>();
}

PieceBlock::~PieceBlock() = default;

// Turns each matrix entry equal to 1 into a box and an offset, with the column as x and the row as
// y, so row 0 is the bottom row. For example, matrix[1][2] gives offset (2, 1) and a box at (1.08,
// 0.54). Offsets and boxes are appended without clearing, so call it once per piece.
void PieceBlock::Setup(const PieceMatrix& matrixPiece, Color bColor, Color sColor, Color demonColor,
                       AttackBoxUI* aBox, int index) {
  _mainColor = bColor;
  _demonColor = demonColor;
  _index = index;
  attackBox = aBox;
  matrix = matrixPiece;
  for (size_t r = 0; r < matrix.size(); ++r) {
    for (size_t c = 0; c < matrix[r].size(); ++c) {
      if (matrix[r][c] != 1) continue;
      BoardPos offset{static_cast<int>(c), static_cast<int>(r)};
      _matrixPositions.push_back(offset);
      auto* box =
          content->AddChild<PieceBlockBox>("Box_" + std::to_string(c) + "_" + std::to_string(r));
      box->localPosition = {offset.x * SpaceBetweenBox, offset.y * SpaceBetweenBox, 0};
      box->Setup(bColor, sColor, demonColor, index, offset);
      boxes.push_back(box);
    }
  }
  CenterPiece();
}

void PieceBlock::CenterPiece() {
  // Boxes are placed by their centres, the first column at 0, so the shift is half the distance
  // between the first and last column: a width of 3 gives -(3 - 1) * 0.5 * 0.54 = -0.54.
  content->localPosition = {-(MatrixWidth() - 1) * 0.5f * SpaceBetweenBox, SpaceBetweenBox, 0};
}

void PieceBlock::FixPosition(Vec3 inputPos, float hang) {
  localPosition = {inputPos.x, inputPos.y, 0};
  content->localPosition = {-(MatrixWidth() - 1) * 0.5f * SpaceBetweenBox, hang, 0};
}

// Removes the centring and hanging shift from the content, so that `pos` becomes the place of
// matrix offset (0, 0) and the other boxes fall on the cells beside it.
void PieceBlock::SetPlacePosition(Vec3 pos) {
  content->localPosition = {0, 0, 0};
  localPosition = pos;
}

void PieceBlock::MoveToFront(int index) {
  _sortIndex = index;
  _front = true;
  // Multiplying by 25 lifts the piece above those at the back, which use their plain index in the
  // same layer: index 2 gives 50 here but 2 in MoveToBack.
  for (PieceBlockBox* box : boxes)
    box->ChangeSortingOrder(DefaultBoxSortLayer, index * HighlightBoxSort);
}

// Besides lowering the drawing order, this hides the attack markers, so FillBlock has to run after
// it if they should show.
void PieceBlock::MoveToBack(int index) {
  _sortIndex = index;
  _front = false;
  for (PieceBlockBox* box : boxes) {
    box->ChangeSortingOrder(DefaultBoxSortLayer, index);
    box->Highlight();
    box->HideAttackBlock();
  }
}

void PieceBlock::Drag(int index) {
  PlayDragSFX();
  MoveToFront(index);
}

void PieceBlock::Drop(int index) {
  PlayDropSFX();
  MoveToBack(index);
}

// The piece owns its audio source, so it stays for kDropOutLinger to let the sound play. Clearing
// the list keeps later loops from touching destroyed boxes.
void PieceBlock::DropOut() {
  PlayDropOutSFX();
  for (PieceBlockBox* box : boxes) box->Destroy();
  boxes.clear();
  Destroy(kDropOutLinger);
}

void PieceBlock::Highlight() {
  for (PieceBlockBox* box : boxes) box->HighlightBorder();
}

// Forgets the board origin as well, so HasOriginGridPosition is false until a new one is set.
void PieceBlock::Disguised() {
  _orgGridPosition = kNoOrigin;
  for (PieceBlockBox* box : boxes) box->Empty();
}

// Relies on each box's isInside being up to date, since it decides box by box between full colour
// and hidden.
void PieceBlock::Place() {
  for (PieceBlockBox* box : boxes) {
    if (box->isInside) {
      box->FullColor();
    } else {
      box->Hide();
    }
  }
}

void PieceBlock::FillBlock(const std::vector<CharacterAt>& matrixInfo) {
  // Markers from the previous candidate place would otherwise stay on boxes that the new list does
  // not mention.
  ClearAttackBlocks();
  // The whole list is read before any marker is set, because one obstacle or a second demon
  // affects how every marker is shown.
  const BoardRules::UnderPiece under = BoardRules::UnderPiece::Read(matrixInfo);
  hasObstacle = under.hasObstacle;
  hasMultiDemon = under.hasMultiDemon;
  for (const auto& [pos, type] : matrixInfo) {
    // Board cell back to piece offset: with the origin at (3, 2), a figure on (4, 2) belongs to
    // the box at offset (1, 0).
    BoardPos offset = Minus(pos, _orgGridPosition);
    for (PieceBlockBox* box : boxes) {
      if (box->matPos == offset) {
        box->SetupAttackBlock(_mainColor, type, hasObstacle, hasMultiDemon);
        break;
      }
    }
  }
}

void PieceBlock::ClearAttackBlocks() {
  for (PieceBlockBox* box : boxes) box->HideAttackBlock();
}

void PieceBlock::Complete(Color color, float duration) {
  for (PieceBlockBox* box : boxes) box->Complete(color, duration);
}

void PieceBlock::ForceComplete(Color color) {
  for (PieceBlockBox* box : boxes) box->ForceComplete(color);
}

void PieceBlock::FadeHighlight() {
  for (PieceBlockBox* box : boxes) box->FadeHighlight();
}

// Asks the boxes directly, unlike IsInsideGrid, which returns the flag last stored by
// SetIsInsideGrid. With no boxes, as after DropOut, the answer is true.
bool PieceBlock::IsAllBoxesInside() const {
  for (PieceBlockBox* box : boxes) {
    if (!box->isInside) return false;
  }
  return true;
}

bool PieceBlock::IsSomeBoxInside() const {
  for (PieceBlockBox* box : boxes) {
    if (box->isInside) return true;
  }
  return false;
}

bool PieceBlock::ContainsPoint(Vec3 point) const {
  for (PieceBlockBox* box : boxes) {
    if (box->ContainsPoint(point)) return true;
  }
  return false;
}

// Shifts every offset by `orgPos`, in the order Setup found them. Nothing is checked against the
// board, so the result can hold cells outside it.
PieceBlock::Positions PieceBlock::GetGridPositions(BoardPos orgPos) const {
  Positions out;
  out.reserve(_matrixPositions.size());
  for (BoardPos p : _matrixPositions) out.push_back(Plus(p, orgPos));
  return out;
}

bool PieceBlock::ContainsMatrixPos(BoardPos matPos) const {
  for (BoardPos p : _matrixPositions) {
    if (Plus(p, _orgGridPosition) == matPos) return true;
  }
  return false;
}

void PieceBlock::PlayDragSFX() {
  if (AudioClipRef clip = Pick(GetPieceClips().drag)) {
    audioSource->SetClip(clip);
    audioSource->Play();
  }
}

void PieceBlock::PlayDropSFX() {
  if (AudioClipRef clip = Pick(GetPieceClips().drop)) {
    audioSource->SetClip(clip);
    audioSource->Play();
  }
}

void PieceBlock::PlayDropOutSFX() {
  if (const AudioClipRef& clip = GetPieceClips().dropOut) audioSource->PlayOneShot(clip);
}

}  // namespace zk
