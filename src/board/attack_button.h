// AttackButton: a round interface button of three images that fades in and out.
#pragma once

#include <string>

#include "platform/scene/node.h"

namespace zk {

class Button;
class Shape;

class AttackButton : public Node {
 public:
  static constexpr float kFadeSeconds = 0.25f;
  static constexpr float kDiameter = 160;  // reference pixels

  explicit AttackButton(std::string name = "AttackButton");

  Shape* borderImage = nullptr;
  Shape* circleImage = nullptr;
  Shape* iconImage = nullptr;
  Button* button = nullptr;

  void Show();  // all three images to alpha 1 over 0.25 s
  void Hide();  // to alpha 0 over 0.25 s

 private:
  void FadeAll(float alpha);
};

}  // namespace zk
