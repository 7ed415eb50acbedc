// The map pages' level icons.
#include "screens/level_icon.h"

#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"
#include "platform/ui/button.h"
#include "screens/screen_art.h"
#include "screens/screen_helpers.h"
#include "text/text_format.h"

namespace zk {

namespace {
// Shows one level as a rounded square whose size and visible children tell its state. Setup gives
// the icon its colours and number and leaves it locked, so Unlock, Complete or Highlight must come
// after it. The state methods change the background and its marks, while Show and Hide drive an
// animator that scales the whole visual, so the two can be used independently. A tap goes from the
// inner button to Select, which ignores locked icons and otherwise raises the icon's own OnClick
// with its index.
constexpr float kCornerShare = 0.3f;  // corner radius per side length
constexpr float kGrowSeconds = 0.15f;
}  // namespace

LevelIcon::LevelIcon(std::string name) : Node(std::move(name)) {
  visual = AddChild<Node>("Visual");
  // Starts at zero scale, so the icon cannot be seen until Show plays its state.
  visual->localScale = {0, 0, 1};
  // The button keeps the 110 size in each state; a locked icon's 45 dot is a change to the
  // background alone, and Select turns its taps away.
  button = visual->AddChild<Button>("Button", Vec2{SizeDefault, SizeDefault});
  button->OnClick.Subscribe([this] { Select(); });
  bkgImage = button->AddChild<Shape>(
      "Bkg", ShapeDesc::RoundedRect({SizeSmall, SizeSmall}, SizeSmall * kCornerShare),
      Color::White());
  crackLine = button->AddChild<Shape>(
      "Crack", ShapeDesc::Segment({-30, 34}, {26, -36}, 7, LineCap::Round), Color::White());
  checkIcon = button->AddChild<Sprite>("Check", screen_art::Check());
  numberLabel = button->AddChild<Label>("Number", "", 48);
  numberLabel->bold = true;

  animator = AddChild<Animator>("Animator");
  Node* v = visual;
  animator->AddState("LevelIcon_Show", 0.3f,
                     [v] { tween::ScaleTo(v, 1.f, 0.3f)->SetEase(Ease::OutBack); });
  animator->AddState("LevelIcon_Hide", 0.15f, [v] { tween::ScaleTo(v, 0.f, 0.15f); });
  // Both transitions start from any state, so a Hide can cut into a Show that is still growing,
  // and the reverse.
  animator->AddTransition(Animator::kAnyState, ShowTrigger, "LevelIcon_Show");
  animator->AddTransition(Animator::kAnyState, HideTrigger, "LevelIcon_Hide");
}

void LevelIcon::SetBkgSize(float size) {
  bkgImage->desc.size = {size, size};
  // The radius follows the side so that the shape keeps its look: 45 gives 13.5, 110 gives 33 and
  // 150 gives 45.
  bkgImage->desc.cornerRadius = size * kCornerShare;
}

float LevelIcon::BkgSize() const {
  // SetBkgSize keeps both sides equal, so x alone is enough.
  return bkgImage->desc.size.x;
}

void LevelIcon::Setup(Color pColor, Color sColor, Color tColor, int idx) {
  _index = idx;
  // Resets whatever state the icon had, which makes it fit for reuse with another level.
  Lock();
  bkgImage->color = pColor;
  checkIcon->color = sColor;
  crackLine->color = tColor;
  numberLabel->color = sColor;
  // The index counts from 0 and the label from 1: idx 0 reads "1".
  numberLabel->text = Format("{0}", idx + 1);
}

void LevelIcon::Lock() {
  isUnlock = false;
  SetBkgSize(SizeSmall);
  numberLabel->SetActive(false);
  checkIcon->SetActive(false);
  crackLine->SetActive(false);
}

void LevelIcon::Unlock() {
  isUnlock = true;
  SetBkgSize(SizeDefault);
  numberLabel->SetActive(true);
  checkIcon->SetActive(false);
  crackLine->SetActive(false);
}

void LevelIcon::Complete() {
  isUnlock = true;
  SetBkgSize(SizeDefault);
  numberLabel->SetActive(false);
  checkIcon->SetActive(true);
  crackLine->SetActive(true);
}

void LevelIcon::Highlight() {
  // Changes the size alone, so the lock flag and the marks stay as they were; a later Lock, Unlock
  // or Complete sets the size back.
  SetBkgSize(SizeBig);
}

void LevelIcon::Select() {
  if (!isUnlock) return;
  // Grows from the present size, so a highlighted icon at 150 stays put while an open one goes
  // from 110 to 150.
  tween::To<float>(
      this, [this] { return BkgSize(); }, [this](float s) { SetBkgSize(s); }, SizeBig,
      kGrowSeconds);
  // Number and check are both scaled, as either may be the visible one; 1.35 is close to the
  // background's own 150 / 110.
  tween::ScaleTo(numberLabel, 1.35f, kGrowSeconds);
  tween::ScaleTo(checkIcon, 1.35f, kGrowSeconds);
  PlayClickSFX();
  OnClick.Raise(this, _index);
}

void LevelIcon::PlayClickSFX() {
  screens::PlayClick(audioSource);
}

void LevelIcon::Show() {
  if (_isShow) return;
  _isShow = true;
  // Clears a Hide still waiting in the animator, which could otherwise fire after this Show and
  // leave the icon hidden while _isShow is true. Hide does the same the other way round.
  animator->ResetTrigger(HideTrigger);
  animator->SetTrigger(ShowTrigger);
}

void LevelIcon::Hide() {
  if (!_isShow) return;
  _isShow = false;
  animator->ResetTrigger(ShowTrigger);
  animator->SetTrigger(HideTrigger);
}

}  // namespace zk
