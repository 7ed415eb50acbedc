// SwitchSetting: one animated on/off switch of the settings screen.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Button;
class Shape;
class Sprite;

// A rounded track with a round handle that slides right when on, an on-icon (a check) and an
// off-icon (a cross). A tap flips it, raises OnChangeValue with the new state, then plays the
// selection haptic and the click (in that order, so a switch that turns haptics or sounds off
// is already obeyed by its own feedback).
class SwitchSetting : public Node {
 public:
  static constexpr float SpaceHandle = 35;      // handle x: +35 on, -35 off (reference pixels)
  static constexpr float AnimDuration = 0.15f;  // seconds
  static constexpr Vec2 TrackSize{160, 86};
  static constexpr float HandleSize = 66;

  explicit SwitchSetting(std::string name = "SwitchSetting");

  Event<bool> OnChangeValue;

  Sprite* onImage = nullptr;
  Sprite* offImage = nullptr;
  Shape* handle = nullptr;
  Shape* background = nullptr;
  Shape* border = nullptr;
  Button* button = nullptr;
  AudioSource audioSource;  // the click
  AudioClipRef clickClip;

  // Border colour, icon and handle colour, and the track's on and off colours.
  void Setup(Color color, Color iconColor, Color onColor, Color offColor);
  // Sets the state without a tap (no event, no haptic, no click).
  void SetOn(bool on);
  bool IsOn() const { return _isOn; }
  // A tap.
  void OnClick();

 protected:
  void Awake() override;

 private:
  bool _isOn = false;
  Color _onColor = Color::White();
  Color _offColor = Color::Black();
  EventToken _clickToken = 0;
};

}  // namespace zk
