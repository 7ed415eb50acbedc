// The framed box of a piece slot, shared by the tray and the editor: shadow rim, box, inside,
// stripes, front border, and the pop-in / pop-out of its body.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace zk {

class Animator;
class Node;
class Shape;

// Sizes in reference pixels.
struct SlotFrameLook {
  float size = 200;
  float radius = 38;
  float shadowDrop = 10;    // the back rim shows below the box
  float insideMargin = 30;  // box size minus inside size
  float insideRadiusCut = 12;
  int lineCount = 5;
  float lineHalfWidth = 0.38f;  // of the inside size
  float borderThickness = 9;
};

struct SlotFrame {
  Shape* back = nullptr;
  Shape* outside = nullptr;
  Shape* inside = nullptr;
  Node* lines = nullptr;
  std::vector<Shape*> lineShapes;
  Shape* border = nullptr;  // AddSlotBorder fills it in
};

// Back rim, box, inside and stripes, in drawing order, as children of `body`.
SlotFrame BuildSlotFrame(Node* body, const SlotFrameLook& look);
// The front border, drawn over whatever the caller put inside the box.
void AddSlotBorder(Node* body, const SlotFrameLook& look, SlotFrame& frame);
// The back rim's colour: the slot's colour in its own shadow.
Color SlotShadowColor(Color main, float alpha = 1);
// Show pops the body in (0 → 1, overshooting), hide shrinks it away.
void AddSlotPopStates(Animator* animator, Node* body, const char* showState, const char* hideState,
                      const char* showTrigger, const char* hideTrigger, float showSeconds,
                      float hideSeconds);

}  // namespace zk
