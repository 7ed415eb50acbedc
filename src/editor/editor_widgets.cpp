// The editor's buttons and badges.
#include "editor/editor_widgets.h"

#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"

namespace zk {

namespace {
// Builds the editor's button from child nodes and takes its colours from the palette. The
// constructor creates every part once and hides the icon, caption and key badge; the setters then
// fill a part and show it only when it has content. Icon and caption are independent, so setting
// one does not hide the other.
constexpr float kRim = 8;
constexpr float kBadgeSize = 40;
constexpr float kBadgeFont = 26;
}  // namespace

EditorStyle EditorStyle::From(const Palette& palette) {
  // The text colour is not read from the palette and keeps its default white.
  EditorStyle s;
  s.dark = palette.dark.As<Color>();
  s.soft = palette.darkSoft.As<Color>();
  s.accent = palette.worldColors[2].As<Color>();
  return s;
}

EditorButton::EditorButton(std::string name, Vec2 buttonSize, const EditorStyle& style)
    : Button(std::move(name), buttonSize) {
  // The shorter side sets the rounding: a 96 x 96 button gets radius 26.88, and its 80 x 80 face
  // 18.88, which keeps the rim evenly wide around the corners. The floor of 4 keeps the faces of
  // small buttons rounded.
  const float radius = std::min(buttonSize.x, buttonSize.y) * 0.28f;
  rim = AddChild<zk::Shape>("Rim", ShapeDesc::RoundedRect(buttonSize, radius), style.soft);
  face = AddChild<zk::Shape>(
      "Face",
      ShapeDesc::RoundedRect(buttonSize - Vec2(kRim * 2, kRim * 2), std::max(4.f, radius - kRim)),
      style.dark);
  icon = AddChild<Sprite>("Icon");
  icon->SetActive(false);
  caption = AddChild<Label>("Caption", "", 40);
  caption->bold = true;
  caption->SetActive(false);
  keyBadge = AddChild<zk::Shape>("KeyBadge", ShapeDesc::RoundedRect({kBadgeSize, kBadgeSize}, 10),
                                 style.soft);
  // The badge centre lies 14 inside the corner on both axes, so the 40-wide badge sticks out 6
  // past the button's edges.
  keyBadge->localPosition = {buttonSize.x * 0.5f - kBadgeSize * 0.35f,
                             buttonSize.y * 0.5f - kBadgeSize * 0.35f, 0};
  keyLabel = keyBadge->AddChild<Label>("Key", "", kBadgeFont);
  keyLabel->bold = true;
  keyLabel->color = Color::White().WithAlpha(0.85f);
  keyBadge->SetActive(false);
}

void EditorButton::SetIcon(std::shared_ptr<const Picture> picture, float scale, Vec2 offset) {
  icon->picture = std::move(picture);
  icon->localScale = {scale, scale, 1};
  icon->localPosition = {offset.x, offset.y, 0};
  // Tests the stored picture because the parameter has been moved from; a null picture hides the
  // icon.
  icon->SetActive(icon->picture != nullptr);
}

void EditorButton::SetCaption(const std::string& text, float fontSize, Vec2 offset) {
  caption->text = text;
  caption->fontSize = fontSize;
  caption->localPosition = {offset.x, offset.y, 0};
  caption->SetActive(!text.empty());
}

void EditorButton::SetKey(const std::string& keyName) {
  keyLabel->text = keyName;
  keyBadge->SetActive(!keyName.empty());
}

void EditorButton::SetFaceColor(Color color) {
  face->color = color;
}

}  // namespace zk
