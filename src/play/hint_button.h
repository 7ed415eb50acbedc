// HintButton: the round hint button with the hint symbol and the count ("x 3"), or a plus
// when no hints are left; its animator has the plain look "HintButton_Org" and the idle
// call "HintButton_Highlight".
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Animator;
class Button;
class Label;
class Shape;
class Sprite;

// A canvas node (reference pixels).
class HintButton : public Node {
 public:
  static constexpr const char* OrgState = "HintButton_Org";
  static constexpr const char* HighlightState = "HintButton_Highlight";
  static constexpr float kSize = 150;              // face diameter
  static constexpr float kHighlightLength = 1.2f;  // one pulse, seconds (looped)

  explicit HintButton(std::string name = "HintButton");

  Button* button = nullptr;
  Shape* border = nullptr;
  Shape* bkgImage = nullptr;
  Node* addIcon = nullptr;
  Sprite* hintIcon = nullptr;
  Label* textLabel = nullptr;
  Node* visual = nullptr;  // what the states scale
  Animator* animator = nullptr;

  // Frame = borderColor, face = bkgColor, count text and plus = textColor.
  void Setup(Color bkgColor, Color borderColor, Color textColor);
  // "x {0}" when hints != 0, the plus icon when hints == 0.
  void SetHints(int hints);
  bool ShowsPlus() const;
  const std::string& CountText() const;

  void Awake() override;

 private:
  Color _borderColor = Color::White();
  Shape* _plusH = nullptr;
  Shape* _plusV = nullptr;
};

}  // namespace zk
