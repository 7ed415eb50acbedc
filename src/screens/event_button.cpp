// The menu's daily challenge button.
#include "screens/event_button.h"

#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/ui/button.h"
#include "screens/screen_art.h"
#include "services/text_format.h"

namespace zk {

namespace {
constexpr float kCorner = 52;
constexpr float kBorder = 10;
constexpr float kIconX = -352;
constexpr float kTextX = -262;
}  // namespace

EventButton::EventButton(std::string name) : Node(std::move(name)) {
  button = AddChild<Button>("Button", kSize);
  button->cooldownSeconds = 0.5f;
  button->OnClick.Subscribe([this] { OnClick.Raise(); });
  bkgImage = button->AddChild<Shape>("Bkg", ShapeDesc::RoundedRect(kSize, kCorner), Color::Black());
  ShapeDesc border = ShapeDesc::RoundedRect(kSize, kCorner);
  border.stroke = true;
  border.thickness = kBorder;
  borderImage = button->AddChild<Shape>("Border", border, Color::White());
  iconImage = button->AddChild<Sprite>("Icon", screen_art::Calendar());
  iconImage->localPosition = {kIconX, 0, 0};
  iconImage->localScale = {1.35f, 1.35f, 1};
  titleLabel = button->AddChild<Label>("Title", "", 64);
  titleLabel->bold = true;
  titleLabel->align = TextAlign::Left;
  titleLabel->localPosition = {kTextX, 30, 0};
  subtitleLabel = button->AddChild<Label>("Subtitle", "", 42);
  subtitleLabel->align = TextAlign::Left;
  subtitleLabel->localPosition = {kTextX, -36, 0};
  completeLabel = button->AddChild<Label>("Complete", "", 52);
  completeLabel->bold = true;
  completeLabel->align = TextAlign::Right;
  completeLabel->localPosition = {392, 0, 0};
  completeLabel->SetActive(false);
}

void EventButton::Setup(Color mainColor, Color textColor, Color bkgColor, Color borderColor) {
  bkgImage->color = bkgColor;
  borderImage->color = borderColor;
  titleLabel->color = mainColor;
  subtitleLabel->color = textColor.WithAlpha(0.85f);
  completeLabel->color = textColor;
}

void EventButton::SetIconColor(Color color) {
  iconImage->color = color;
}

void EventButton::Fill(const std::string& name, const std::string& subtitle, float time) {
  titleLabel->text = name;
  subtitleLabel->text = subtitle;
  completeLabel->text = TimeText(time);
  completeLabel->SetActive(time > 0);
}

}  // namespace zk
