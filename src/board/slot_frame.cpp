// Piece slot frame and pop animations.
#include "board/slot_frame.h"

#include "platform/draw/shape.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"

namespace zk {

// Builds the layered shapes of a slot under a body node and gives that body its pop animations.
// Children draw in the order they are added, so the frame comes first, then the caller's own
// content, then the border, which is stored in the same SlotFrame. The pop states scale the body,
// so everything parented to it grows and shrinks together.
SlotFrame BuildSlotFrame(Node* body, const SlotFrameLook& look) {
  SlotFrame f;
  const float s = look.size, r = look.radius, in = look.size - look.insideMargin;
  f.back = body->AddChild<Shape>("BorderBack", ShapeDesc::RoundedRect({s, s}, r), Color::White());
  f.back->localPosition = {0, -look.shadowDrop, 0};
  f.outside =
      body->AddChild<Shape>("BoxOutside", ShapeDesc::RoundedRect({s, s}, r), Color::White());
  f.inside = body->AddChild<Shape>(
      "BoxInside", ShapeDesc::RoundedRect({in, in}, r - look.insideRadiusCut), Color::Black());
  f.lines = body->AddChild<Node>("Lines");
  const float half = in * look.lineHalfWidth;
  for (int i = 0; i < look.lineCount; ++i) {
    // Centres the stripes on y = 0. With the default look the inside is 170 and the step 170 / 5 =
    // 34, giving -68, -34, 0, 34, 68.
    const float y = (i - (look.lineCount - 1) * 0.5f) * (in / look.lineCount);
    f.lineShapes.push_back(f.lines->AddChild<Shape>(
        "Line", ShapeDesc::Segment({-half, y}, {half, y}, 3), Color::White()));
  }
  return f;
}

void AddSlotBorder(Node* body, const SlotFrameLook& look, SlotFrame& frame) {
  ShapeDesc border = ShapeDesc::RoundedRect({look.size, look.size}, look.radius);
  // Stroked rather than filled, or it would cover the content beneath it.
  border.stroke = true;
  border.thickness = look.borderThickness;
  frame.border = body->AddChild<Shape>("BorderFront", border, Color::White());
}

Color SlotShadowColor(Color main, float alpha) {
  return Color(main.r * 0.6f, main.g * 0.6f, main.b * 0.6f, alpha);
}

void AddSlotPopStates(Animator* animator, Node* body, const char* showState, const char* hideState,
                      const char* showTrigger, const char* hideTrigger, float showSeconds,
                      float hideSeconds) {
  animator->AddState(showState, showSeconds, [body, showSeconds] {
    // Restarts from zero so that a show replays the whole pop even when the body is already
    // visible.
    body->localScale = {0, 0, 1};
    tween::ScaleTo(body, 1.f, showSeconds)->SetEase(Ease::OutBack);
  });
  animator->AddState(hideState, hideSeconds, [body, hideSeconds] {
    tween::ScaleTo(body, Vec3(0, 0, 1), hideSeconds)->SetEase(Ease::InQuad);
  });
  animator->AddTransition(Animator::kAnyState, showTrigger, showState);
  animator->AddTransition(Animator::kAnyState, hideTrigger, hideState);
}

}  // namespace zk
