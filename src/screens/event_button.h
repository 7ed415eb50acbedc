// EventButton: the menu's button for today's daily challenge.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Button;
class Label;
class Shape;
class Sprite;

// A canvas node, kSize reference pixels, centred on its origin.
class EventButton : public Node {
 public:
  static constexpr Vec2 kSize{900, 196};

  explicit EventButton(std::string name = "EventButton");

  Event<> OnClick;

  Button* button = nullptr;
  Shape* borderImage = nullptr;
  Shape* bkgImage = nullptr;
  Sprite* iconImage = nullptr;
  Label* titleLabel = nullptr;
  Label* subtitleLabel = nullptr;
  Label* completeLabel = nullptr;

  // Background = bkgColor, border = borderColor, title = mainColor, subtitle and complete
  // label = textColor.
  void Setup(Color mainColor, Color textColor, Color bkgColor, Color borderColor);
  void SetIconColor(Color color);
  // The complete label shows the time text only when `time` > 0.
  void Fill(const std::string& name, const std::string& subtitle, float time);
};

}  // namespace zk
