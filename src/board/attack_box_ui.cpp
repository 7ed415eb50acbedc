// Tray slot drawing, animations and preview looks.
#include "board/attack_box_ui.h"

#include "board/board_feedback.h"
#include "board/piece_block_ui.h"
#include "board/slot_frame.h"
#include "platform/core/random.h"
#include "platform/draw/shape.h"
#include "platform/scene/animator.h"
#include "platform/scene/physics.h"
#include "platform/scene/tween.h"

namespace zk {

namespace {
// Builds a tray slot from a frame, a piece preview and a hit area under one body node, and shows
// or hides it by scaling that body. The constructor makes the nodes and the animator states and
// leaves the body at scale zero. Setup then supplies piece and colours without starting an
// animation; the show and hide methods drive the animator. Holding a piece and being visible are
// separate: removing the piece leaves the frame where it is.
constexpr SlotFrameLook kLook{
    AttackBoxUI::kSize, AttackBoxUI::kCornerRadius, 10, 30, 12, 5, 0.38f, 9};
}  // namespace

AttackBoxUI::AttackBoxUI(std::string name) : Node(std::move(name)) {
  body = AddChild<Node>("Body");
  body->localScale = {0, 0, 1};  // hidden until the tray shows it
  const float s = kSize;
  SlotFrame frame = BuildSlotFrame(body, kLook);
  borderBackImage = frame.back;
  boxFrontOutside = frame.outside;
  boxFrontInside = frame.inside;
  linesImage = frame.lines;
  _lines = std::move(frame.lineShapes);
  // Added after the frame and before the border, so it lies between them in child order.
  pieceBlock = body->AddChild<PieceBlockUI>("Preview");
  pieceBlock->localPosition = {-PieceBlockUI::FixCenter, -PieceBlockUI::FixCenter, 0};
  AddSlotBorder(body, kLook, frame);
  borderFrontImage = frame.border;
  iconImage = body->AddChild<Shape>("Icon", ShapeDesc::Circle(22), Color::White());
  // With a size of 200 the centre is at 76 on both axes; the dot of radius 11 ends 13 pixels short
  // of the slot's edges.
  iconImage->localPosition = {s * 0.5f - 24, s * 0.5f - 24, 0};
  boxCollider = body->AddChild<TriggerArea>("Hit");
  boxCollider->SetBox({s, s});

  animator = AddChild<Animator>("Animator");
  Node* b = body;
  AddSlotPopStates(animator, body, ShowState, HideState, ShowTrigger, HideTrigger, kShowSeconds,
                   kHideSeconds);
  // Zero seconds long: the body takes full size at once, without the pop.
  animator->AddState(StaticState, 0, [b] { b->localScale = {1, 1, 1}; });

  audioSource = std::make_unique<AudioSource>();
  showClips = GetPieceClips().slotShow;
}

AttackBoxUI::~AttackBoxUI() = default;

// Must run before the slot is highlighted or refilled, since both read mainColor. The dark and
// empty colours are only stored; every tint set here except the black inside comes from the main
// colour.
void AttackBoxUI::Setup(const PieceMatrix& matrixBlock, Color color, Color drkColor,
                        Color clearColor, int idx) {
  index = idx;
  matrix = matrixBlock;
  mainColor = color;
  darkColor = drkColor;
  emptyColor = clearColor;
  pieceBlock->Setup(matrixBlock, color);
  hasPiece = true;
  borderFrontImage->color = mainColor;
  boxFrontOutside->color = mainColor;
  // The back rim is the same colour, darker by its shadow offset against the dark tray.
  borderBackImage->color = SlotShadowColor(mainColor);
  iconImage->color = mainColor;
  boxFrontInside->color = Color(0, 0, 0, 0.85f);
  for (Shape* line : _lines) line->color = mainColor.WithAlpha(0.1f);
}

// Matrix and colours are kept, so AddPieceBlock can bring the same piece back without a new Setup.
void AttackBoxUI::RemovePieceBlock() {
  hasPiece = false;
  pieceBlock->Hide();
}

void AttackBoxUI::AddPieceBlock() {
  hasPiece = true;
  // Also ends a highlight that was still on when the piece left.
  borderFrontImage->color = mainColor;
  pieceBlock->Show();
}

void AttackBoxUI::Highlight(bool highlight) {
  borderFrontImage->color = highlight ? Color::White() : mainColor;
}

void AttackBoxUI::Show() {
  if (!showClips.empty()) {
    // Relies on Range leaving out its upper bound: three clips give an index of 0 to 2. The check
    // for an empty list keeps it from being asked for an empty range.
    _lastShowClip = showClips[static_cast<size_t>(
        Random::Shared().Range(0, static_cast<int>(showClips.size())))];
    audioSource->PlayOneShot(_lastShowClip);
  }
  animator->SetTrigger(ShowTrigger);
}

// The same animation as Show but silent, and LastShowClip keeps its earlier value.
void AttackBoxUI::ForceShow() {
  animator->SetTrigger(ShowTrigger);
}

void AttackBoxUI::Hide() {
  animator->SetTrigger(HideTrigger);
}

void AttackBoxUI::ShowStatic() {
  // Enters the state directly instead of through a trigger, so neither the show animation nor a
  // sound plays.
  animator->Play(StaticState);
}

}  // namespace zk
