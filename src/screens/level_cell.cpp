// The World screen's level cells.
#include "screens/level_cell.h"

#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/ui/button.h"
#include "screens/screen_art.h"
#include "screens/screen_helpers.h"
#include "text/text_format.h"

namespace zk {

namespace {
// Draws one level tile and keeps its state in two flags, isUnlock and _complete. Setup stores the
// colours and starts the cell as locked; Lock, Unlock or Complete then sets the flags and repaints
// through ManageLock. A press goes to Select, which raises OnClick only for an unlocked cell.
constexpr float kCorner = 46;
constexpr float kBorder = 10;
constexpr float kNumberSize = 70;
}  // namespace

LevelCell::LevelCell(std::string name) : Node(std::move(name)) {
  button = AddChild<Button>("Button", Vec2{kSize, kSize});
  button->OnClick.Subscribe([this] { Select(); });
  bkgImage = button->AddChild<Shape>("Bkg", ShapeDesc::RoundedRect({kSize, kSize}, kCorner),
                                     Color::Black());
  ShapeDesc border = ShapeDesc::RoundedRect({kSize, kSize}, kCorner);
  border.stroke = true;
  border.thickness = kBorder;
  borderImage = button->AddChild<Shape>("Border", border, Color::White());
  numberLabel = button->AddChild<Label>("Number", "", kNumberSize);
  numberLabel->bold = true;
  lockImage = button->AddChild<Sprite>("Lock", screen_art::Padlock());
  lockImage->localScale = {1.1f, 1.1f, 1};
}

// Must come before Unlock or Complete, because they paint with the colours stored here. Calling it
// again puts the cell back to locked.
void LevelCell::Setup(Color bkgColor, Color mainColor, Color secColor, Color currentColor,
                      Color /*textColor*/, Color lockColor, int idx) {
  _index = idx;
  _bkgColor = bkgColor;
  _mainColor = mainColor;
  _secColor = secColor;
  _currentColor = currentColor;
  isUnlock = false;
  _complete = false;
  ManageLock();
  bkgImage->color = bkgColor;
  borderImage->color = mainColor;
  lockImage->color = lockColor;
  numberLabel->color = bkgColor;
  // The index counts from 0 and the label from 1, so index 0 shows "1".
  numberLabel->text = Format("{0}", idx + 1);
}

// Swaps the number and the padlock, so exactly one of them is active. It looks only at isUnlock
// and not at _complete.
void LevelCell::ManageLock() {
  bkgImage->color = isUnlock ? _secColor : _bkgColor;
  borderImage->color = isUnlock ? Color::White() : _mainColor;
  numberLabel->SetActive(isUnlock);
  lockImage->SetActive(!isUnlock);
}

void LevelCell::Lock() {
  isUnlock = false;
  _complete = false;
  ManageLock();
}

void LevelCell::Unlock() {
  isUnlock = true;
  _complete = false;
  ManageLock();
}

void LevelCell::Complete() {
  isUnlock = true;
  _complete = true;
  ManageLock();
  // These colours must follow ManageLock, which has just painted the tile as open with a white
  // border.
  bkgImage->color = _mainColor;
  borderImage->color = _bkgColor;
  numberLabel->color = _bkgColor;
}

void LevelCell::Select() {
  if (!isUnlock) return;
  PlayClickSFX();
  OnClick.Raise(this, _index);
}

void LevelCell::PlayClickSFX() {
  screens::PlayClick(audioSource);
}

}  // namespace zk
