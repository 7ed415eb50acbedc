// The menu's daily challenge button.
#include "screens/event_button.h"

#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/ui/button.h"
#include "screens/screen_art.h"
#include "screens/screen_helpers.h"
#include "text/text_format.h"

namespace zk {

namespace {
// Builds a wide menu row with an icon, two lines of text and a time at the right, and passes a
// press on its inner button on as OnClick. The constructor creates all child nodes, so Setup,
// SetIconColor and Fill can write to them without null checks. Colours and texts are independent,
// so these calls may come in any order.
constexpr float kCorner = 52;
constexpr float kBorder = 10;
constexpr float kIconX = -352;
constexpr float kTextX = -262;
}  // namespace

EventButton::EventButton(std::string name) : Node(std::move(name)) {
  screens::RowButton face =
      screens::MakeRowButton(*this, kSize, kCorner, kBorder, [this] { OnClick.Raise(); });
  button = face.button;
  bkgImage = face.bkg;
  borderImage = face.border;
  iconImage = button->AddChild<Sprite>("Icon", screen_art::Calendar());
  iconImage->localPosition = {kIconX, 0, 0};
  iconImage->localScale = {1.35f, 1.35f, 1};
  screens::RowTexts texts = screens::AddRowTexts(*button, {kTextX, 30}, 64, {kTextX, -36}, 42);
  titleLabel = texts.title;
  subtitleLabel = texts.subtitle;
  completeLabel = button->AddChild<Label>("Complete", "", 52);
  completeLabel->bold = true;
  completeLabel->align = TextAlign::Right;
  // The row is 900 wide, so its right edge is at 450 and this anchor lies 58 inside it. The label
  // stays hidden until Fill gets a time above 0.
  completeLabel->localPosition = {392, 0, 0};
  completeLabel->SetActive(false);
}

// The icon keeps its colour here; SetIconColor sets that separately.
void EventButton::Setup(Color mainColor, Color textColor, Color bkgColor, Color borderColor) {
  bkgImage->color = bkgColor;
  borderImage->color = borderColor;
  titleLabel->color = mainColor;
  subtitleLabel->color = textColor.WithAlpha(0.85f);
  button->focusColor = mainColor;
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
