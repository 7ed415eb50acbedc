// The settings switch: its drawing, slide and colour tweens, and its tap.
#include "screens/settings_switch.h"

#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/scene/tween.h"
#include "platform/ui/button.h"
#include "services/game_sounds.h"
#include "services/vibration_manager.h"

namespace zk {

namespace {

// Draws a switch and keeps its picture in step with one stored state. Awake builds the parts,
// Setup stores and applies the colours, and SetOn moves handle, track and icons to a given state.
// A tap goes through OnClick, which calls SetOn and then tells the listeners.
std::shared_ptr<Picture> CheckIcon() {
  auto p = std::make_shared<Picture>();
  p->AddPolyline({{-13, 0}, {-4, -10}, {14, 10}}, 8, Color::White());
  return p;
}

std::shared_ptr<Picture> CrossIcon() {
  auto p = std::make_shared<Picture>();
  p->AddLine({-10, -10}, {10, 10}, 8, Color::White());
  p->AddLine({-10, 10}, {10, -10}, 8, Color::White());
  return p;
}

}  // namespace

SwitchSetting::SwitchSetting(std::string name) : Node(std::move(name)) {}

void SwitchSetting::Awake() {
  if (button) return;
  // The touch area reaches 15 past the track on each side, 190 by 116 in all.
  button = AddChild<Button>("Button", TrackSize + Vec2{30, 30});
  button->pressedScale = 0.96f;
  const float radius = TrackSize.y * 0.5f;
  // The border is 6 larger on each side and its radius grows by the same 6, so its corners stay
  // parallel to the track's.
  border = button->AddChild<Shape>(
      "Border", ShapeDesc::RoundedRect(TrackSize + Vec2{12, 12}, radius + 6), Color::White());
  background =
      button->AddChild<Shape>("Background", ShapeDesc::RoundedRect(TrackSize, radius), _offColor);
  // Each icon sits on the side the handle leaves free: the check at the left when on, the cross at
  // the right when off.
  onImage = button->AddChild<Sprite>("OnImage", CheckIcon());
  onImage->localPosition = {-SpaceHandle, 0, 0};
  offImage = button->AddChild<Sprite>("OffImage", CrossIcon());
  offImage->localPosition = {SpaceHandle, 0, 0};
  handle = button->AddChild<Shape>("Handle", ShapeDesc::Circle(HandleSize), Color::White());
  handle->localPosition = {-SpaceHandle, 0, 0};
  // A clip assigned before Awake is kept.
  if (!clickClip) clickClip = GameSounds::ButtonClick();
  _clickToken = button->OnClick.Subscribe([this] { OnClick(); });
  // Brings the new parts in line with a state that SetOn may have stored before they existed.
  SetOn(_isOn);
}

void SwitchSetting::Setup(Color color, Color iconColor, Color onColor, Color offColor) {
  Awake();
  _onColor = onColor;
  _offColor = offColor;
  handle->color = iconColor;
  onImage->color = iconColor;
  offImage->color = iconColor.WithAlpha(0.5f);
  border->color = color;
  background->color = _isOn ? _onColor : _offColor;
}

// Before Awake there is nothing to move, so only the state is kept.
void SwitchSetting::SetOn(bool on) {
  _isOn = on;
  if (!background) return;
  // A quick second tap would otherwise leave two tweens pulling the same colour and position
  // towards different ends.
  tween::KillTweensOf(background);
  tween::KillTweensOf(handle);
  tween::To(background, &Shape::color, on ? _onColor : _offColor, AnimDuration);
  tween::MoveXTo(handle, on ? SpaceHandle : -SpaceHandle, AnimDuration);
  onImage->SetActive(on);
  offImage->SetActive(!on);
}

void SwitchSetting::OnClick() {
  // The state flips before the event, so a listener that asks IsOn() gets the same value it was
  // sent.
  SetOn(!_isOn);
  OnChangeValue.Raise(_isOn);
  if (VibrationManager* vib = VibrationManager::Manager) vib->Haptic(HapticKind::Selection, false);
  if (clickClip) audioSource.PlayOneShot(clickClip);
}

}  // namespace zk
