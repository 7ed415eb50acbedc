// Round button that fades its images.
#include "board/attack_button.h"

#include "platform/draw/shape.h"
#include "platform/scene/tween.h"
#include "platform/ui/button.h"

namespace zk {

// Stacks a border disc, a smaller dark disc and an icon dot with a round button, and fades the
// three images together. At diameter 160 the dark disc is 144, which leaves a rim of 8; the
// button's radius of 80 matches the border.
AttackButton::AttackButton(std::string name) : Node(std::move(name)) {
  borderImage = AddChild<Shape>("Border", ShapeDesc::Circle(kDiameter), Color::White());
  circleImage = AddChild<Shape>("Circle", ShapeDesc::Circle(kDiameter - 16), Color::Black());
  iconImage = AddChild<Shape>("Icon", ShapeDesc::Circle(kDiameter * 0.35f), Color::White());
  button = AddChild<Button>("Button");
  button->SetCircle(kDiameter * 0.5f);
}

void AttackButton::FadeAll(float alpha) {
  for (Shape* s : {borderImage, circleImage, iconImage}) {
    // A fade still running would go on writing the same colour: a Show during a Hide has to stop
    // it first, then continues from the alpha reached.
    tween::KillTweensOf(s);
    tween::FadeTo(s, &Shape::color, alpha, kFadeSeconds);
  }
}

void AttackButton::Show() {
  FadeAll(1);
}
void AttackButton::Hide() {
  FadeAll(0);
}

}  // namespace zk
