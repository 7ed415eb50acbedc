// Number picker buttons and value text.
#include "editor/number_picker.h"

#include <algorithm>

#include "editor/editor_widgets.h"
#include "platform/draw/picture.h"
#include "platform/draw/text.h"
#include "text/text_format.h"

namespace zk {

namespace {

// Shows a bounded whole number between two buttons that step it by one. Presses and Setup both end
// in ShowValue, which redraws the text and both button faces from the current value and range.
// Only a press that changes the value raises the event, so a handler may call Setup without
// triggering itself.
constexpr float kButtonSize = 96;
constexpr float kButtonOffset = 130;  // from the value to each button's centre
constexpr float kValueFont = 64;
constexpr float kCaptionFont = 30;

std::shared_ptr<const Picture> Sign(bool plus) {
  auto p = std::make_shared<Picture>();
  p->AddLine({-18, 0}, {18, 0}, 9, Color::White());
  if (plus) p->AddLine({0, -18}, {0, 18}, 9, Color::White());
  return p;
}

}  // namespace

NumberPicker::NumberPicker(std::string name, const std::string& caption, const EditorStyle& style)
    : Node(std::move(name)), _faceColor(style.dark) {
  // The style's dark colour was copied above so that ShowValue can restore a button's face after
  // greying it.
  captionLabel = AddChild<Label>("Caption", caption, kCaptionFont);
  captionLabel->color = Color::White().WithAlpha(0.6f);
  captionLabel->localPosition = {0, 62, 0};
  valueLabel = AddChild<Label>("Value", "", kValueFont);
  valueLabel->bold = true;
  lessButton = AddChild<EditorButton>("Less", Vec2(kButtonSize, kButtonSize), style);
  lessButton->localPosition = {-kButtonOffset, 0, 0};
  lessButton->SetIcon(Sign(false), 1);
  moreButton = AddChild<EditorButton>("More", Vec2(kButtonSize, kButtonSize), style);
  moreButton->localPosition = {kButtonOffset, 0, 0};
  moreButton->SetIcon(Sign(true), 1);
  // The handlers hold a plain pointer to this picker, so it must stay at its address while the
  // buttons can be pressed.
  lessButton->OnClick.Subscribe([this] { OnClickLess(); });
  moreButton->OnClick.Subscribe([this] { OnClickMore(); });
  // Starts from the default range and format. Code that changes minValue, maxValue or valueFormat
  // later must call Setup to clamp and redraw.
  _value = minValue;
  ShowValue();
}

void NumberPicker::Setup(int value) {
  // std::clamp requires minValue <= maxValue, so set both ends of the range first.
  _value = std::clamp(value, minValue, maxValue);
  ShowValue();
}

void NumberPicker::OnClickLess() {
  if (_value <= minValue) return;
  --_value;
  ShowValue();
  // Raised last, so a handler already sees the new number in GetValue and in the label.
  OnChangeValue.Raise(_value);
}

void NumberPicker::OnClickMore() {
  if (_value >= maxValue) return;
  ++_value;
  ShowValue();
  OnChangeValue.Raise(_value);
}

void NumberPicker::ShowValue() {
  valueLabel->text = Format(valueFormat, _value);
  // Only the colour changes at an end of the range; the button still receives presses, and the
  // click methods ignore them. With 1..8 and value 8, the more button turns translucent black.
  lessButton->SetFaceColor(_value <= minValue ? Color(0, 0, 0, 0.35f) : _faceColor);
  moreButton->SetFaceColor(_value >= maxValue ? Color(0, 0, 0, 0.35f) : _faceColor);
}

}  // namespace zk
