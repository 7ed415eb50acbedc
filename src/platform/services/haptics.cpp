// Rumble patterns per haptic kind, played on the game controller the backend opened.
#include "platform/services/haptics.h"

#include <SDL.h>

#include <string>

#include "platform/core/log.h"

namespace zk {

// Plays short rumble patterns on one game controller. Play looks up the fixed pattern of a kind,
// starts its first pulse and sets a countdown; Update, called every frame, starts the later pulses
// as that countdown runs out. The two share the pattern pointer, where null means there is nothing
// to step. With no controller set, or with controllers disallowed, Play logs the kind's name
// instead.
std::string_view HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection:
      return "Selection";
    case HapticKind::Success:
      return "Success";
    case HapticKind::LightImpact:
      return "LightImpact";
    case HapticKind::RigidImpact:
      return "RigidImpact";
    case HapticKind::HeavyImpact:
      return "HeavyImpact";
  }
  return "Unknown";
}

// The patterns are function statics, so the pointer that Play keeps in _pattern stays valid from
// frame to frame.
const Haptics::Pattern& Haptics::PatternOf(HapticKind kind) {
  // Selection is a faint tick, Success a double tap, the impacts grow in weight; rigid is
  // short and sharp (high motor), heavy long and deep (low motor).
  static const Pattern kSelection{{{{0.0f, 0.25f, 25, 0}}}, 1};
  static const Pattern kSuccess{{{{0.2f, 0.5f, 60, 80}, {0.3f, 0.7f, 90, 0}}}, 2};
  static const Pattern kLight{{{{0.25f, 0.35f, 40, 0}}}, 1};
  static const Pattern kRigid{{{{0.1f, 0.9f, 35, 0}}}, 1};
  static const Pattern kHeavy{{{{1.0f, 0.5f, 140, 0}}}, 1};
  switch (kind) {
    case HapticKind::Selection:
      return kSelection;
    case HapticKind::Success:
      return kSuccess;
    case HapticKind::LightImpact:
      return kLight;
    case HapticKind::RigidImpact:
      return kRigid;
    case HapticKind::HeavyImpact:
      return kHeavy;
  }
  return kSelection;
}

Haptics& Haptics::Shared() {
  static Haptics shared;
  return shared;
}

Haptics::~Haptics() = default;

void Haptics::UseController(_SDL_GameController* controller) {
  if (controller == _controller) return;
  // The stop goes out through the old pointer, so during a pattern the old controller must still
  // be open when this is called.
  if (_controller && _pattern) SDL_GameControllerRumble(_controller, 0, 0, 0);
  _controller = controller;
  _pattern = nullptr;
}

void Haptics::StartPulse(const Pulse& pulse) {
  auto motor = [](float v) {
    // Clamping first keeps the cast within Uint16's range; a strength of 0.25 becomes 16383.
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<Uint16>(v * 65535.0f);
  };
  SDL_GameControllerRumble(_controller, motor(pulse.low), motor(pulse.high), pulse.milliseconds);
}

void Haptics::Play(HapticKind kind) {
  if (!_controllerAllowed || !_controller) {
    _pattern = nullptr;
    LogDebug("Haptic: " + std::string(HapticKindName(kind)));
    return;
  }
  _pattern = &PatternOf(kind);
  const Pulse& first = _pattern->pulses[0];
  StartPulse(first);
  _nextPulse = 1;
  // The wait covers the pulse and its gap: for Success, 60 + 80 ms gives 0.14 s until the second
  // tap.
  _untilNext = static_cast<float>(first.milliseconds + first.gapMilliseconds) / 1000.0f;
}

void Haptics::Update(float dt) {
  if (!_pattern || !_controller) return;
  // For Success this holds on the first call after the second pulse started; SDL ends that pulse
  // by the length it was given.
  if (_nextPulse >= _pattern->count) {
    _pattern = nullptr;
    return;
  }
  _untilNext -= dt;
  if (_untilNext > 0) return;
  const Pulse& pulse = _pattern->pulses[static_cast<std::size_t>(_nextPulse++)];
  StartPulse(pulse);
  _untilNext = static_cast<float>(pulse.milliseconds + pulse.gapMilliseconds) / 1000.0f;
}

}  // namespace zk
