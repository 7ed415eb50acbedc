// Tray slot drawing, animations and preview looks.
#include "board/attack_box_ui.h"

#include "board/board_feedback.h"
#include "board/piece_block_ui.h"
#include "platform/core/random.h"
#include "platform/draw/shape.h"
#include "platform/scene/animator.h"
#include "platform/scene/physics.h"
#include "platform/scene/tween.h"

namespace zk {

namespace {
constexpr float kInsideSize = AttackBoxUI::kSize - 30;
constexpr int kLineCount = 5;
}  // namespace

AttackBoxUI::AttackBoxUI(std::string name) : Node(std::move(name)) {
  body = AddChild<Node>("Body");
  body->localScale = {0, 0, 1};  // hidden until the tray shows it
  const float s = kSize, r = kCornerRadius;
  borderBackImage =
      body->AddChild<Shape>("BorderBack", ShapeDesc::RoundedRect({s, s}, r), Color::White());
  borderBackImage->localPosition = {0, -10, 0};
  boxFrontOutside =
      body->AddChild<Shape>("BoxOutside", ShapeDesc::RoundedRect({s, s}, r), Color::White());
  boxFrontInside = body->AddChild<Shape>(
      "BoxInside", ShapeDesc::RoundedRect({kInsideSize, kInsideSize}, r - 12), Color::Black());
  linesImage = body->AddChild<Node>("Lines");
  for (int i = 0; i < kLineCount; ++i) {
    float y = (i - (kLineCount - 1) * 0.5f) * (kInsideSize / kLineCount);
    auto* line = linesImage->AddChild<Shape>(
        "Line", ShapeDesc::Segment({-kInsideSize * 0.38f, y}, {kInsideSize * 0.38f, y}, 3),
        Color::White());
    _lines.push_back(line);
  }
  pieceBlock = body->AddChild<PieceBlockUI>("Preview");
  pieceBlock->localPosition = {-PieceBlockUI::FixCenter, -PieceBlockUI::FixCenter, 0};
  ShapeDesc frame = ShapeDesc::RoundedRect({s, s}, r);
  frame.stroke = true;
  frame.thickness = 9;
  borderFrontImage = body->AddChild<Shape>("BorderFront", frame, Color::White());
  iconImage = body->AddChild<Shape>("Icon", ShapeDesc::Circle(22), Color::White());
  iconImage->localPosition = {s * 0.5f - 24, s * 0.5f - 24, 0};
  boxCollider = body->AddChild<TriggerArea>("Hit");
  boxCollider->SetBox({s, s});

  animator = AddChild<Animator>("Animator");
  Node* b = body;
  animator->AddState(ShowState, kShowSeconds, [b] {
    b->localScale = {0, 0, 1};
    tween::ScaleTo(b, 1.f, kShowSeconds)->SetEase(Ease::OutBack);
  });
  animator->AddState(HideState, kHideSeconds, [b] {
    tween::ScaleTo(b, Vec3(0, 0, 1), kHideSeconds)->SetEase(Ease::InQuad);
  });
  animator->AddState(StaticState, 0, [b] { b->localScale = {1, 1, 1}; });
  animator->AddTransition(Animator::kAnyState, ShowTrigger, ShowState);
  animator->AddTransition(Animator::kAnyState, HideTrigger, HideState);

  audioSource = std::make_unique<AudioSource>();
  showClips = GetPieceClips().slotShow;
}

AttackBoxUI::~AttackBoxUI() = default;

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
  borderBackImage->color = Color(mainColor.r * 0.6f, mainColor.g * 0.6f, mainColor.b * 0.6f, 1);
  iconImage->color = mainColor;
  boxFrontInside->color = Color(0, 0, 0, 0.85f);
  for (Shape* line : _lines) line->color = mainColor.WithAlpha(0.1f);
}

void AttackBoxUI::RemovePieceBlock() {
  hasPiece = false;
  pieceBlock->Hide();
}

void AttackBoxUI::AddPieceBlock() {
  hasPiece = true;
  borderFrontImage->color = mainColor;
  pieceBlock->Show();
}

void AttackBoxUI::Highlight(bool highlight) {
  borderFrontImage->color = highlight ? Color::White() : mainColor;
}

void AttackBoxUI::Show() {
  if (!showClips.empty()) {
    _lastShowClip = showClips[static_cast<size_t>(
        Random::Shared().Range(0, static_cast<int>(showClips.size())))];
    audioSource->PlayOneShot(_lastShowClip);
  }
  animator->SetTrigger(ShowTrigger);
}

void AttackBoxUI::ForceShow() {
  animator->SetTrigger(ShowTrigger);
}

void AttackBoxUI::Hide() {
  animator->SetTrigger(HideTrigger);
}

void AttackBoxUI::ShowStatic() {
  animator->Play(StaticState);
}

}  // namespace zk
