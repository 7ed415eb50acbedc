// The player's name pill of the daily screen.
#include "screens/score_cell.h"

#include <algorithm>

#include "platform/draw/shape.h"
#include "platform/draw/text.h"

namespace zk {

namespace {
// Draws a pill with a small figure and a bold name, all as children of the cell. The constructor
// only creates them; SetUsername sizes the pill and puts every part in its place, so it must run
// before the cell is shown, while SetColors changes only tints and may come before or after.
constexpr float kHeight = 92;
constexpr float kMinWidth = 300;
}  // namespace

ScoreCell::ScoreCell(std::string name) : Node(std::move(name)) {
  bkgImage = AddChild<Shape>("Bkg", ShapeDesc::RoundedRect({kMinWidth, kHeight}, kHeight / 2),
                             Color::Black());
  _avatar = AddChild<Shape>("Avatar", ShapeDesc::Circle(68), Color::White());
  _avatarHead = AddChild<Shape>("AvatarHead", ShapeDesc::Circle(24), Color::Black());
  _avatarBody = AddChild<Shape>("AvatarBody", ShapeDesc::RoundedRect({40, 18}, 9), Color::Black());
  usernameLabel = AddChild<Label>("Username", "", 44);
  usernameLabel->bold = true;
  usernameLabel->align = TextAlign::Left;
}

// Head and body take the pill's own colour, so they look cut out of the avatar disc.
void ScoreCell::SetColors(Color bkgColor, Color mainColor) {
  bkgImage->color = bkgColor;
  _avatar->color = mainColor;
  _avatarHead->color = bkgColor;
  _avatarBody->color = bkgColor;
}

void ScoreCell::SetUsername(const std::string& text) {
  usernameLabel->text = text;
  // The pill fits the name: avatar on the left, text after it.
  float textWidth = usernameLabel->Size().x;
  // Text starts 104 from the left edge, so 150 leaves 46 on the right. A 200 wide name gives 350;
  // a 100 wide one stays at 300.
  float width = std::max(kMinWidth, textWidth + 150);
  bkgImage->SetSize({width, kHeight});
  float left = -width * 0.5f;
  _avatar->localPosition = {left + 52, 0, 0};
  _avatarHead->localPosition = {left + 52, 8, 0};
  _avatarBody->localPosition = {left + 52, -16, 0};
  usernameLabel->localPosition = {left + 104, 0, 0};
}

const std::string& ScoreCell::Username() const {
  return usernameLabel->text;
}

}  // namespace zk
