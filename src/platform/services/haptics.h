// Haptic feedback: the game controller's rumble, else a debug log line.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct _SDL_GameController;

namespace zk {

enum class HapticKind { Selection, Success, LightImpact, RigidImpact, HeavyImpact };
std::string_view HapticKindName(HapticKind kind);  // "Selection", "Success", ...

class Haptics {
 public:
  // One rumble step: motor strengths 0..1, how long it runs, then a pause before the next.
  struct Pulse {
    float low = 0, high = 0;
    uint32_t milliseconds = 0;
    uint32_t gapMilliseconds = 0;
  };
  static constexpr int kMaxPulses = 3;
  struct Pattern {
    std::array<Pulse, kMaxPulses> pulses{};
    int count = 0;
  };
  static const Pattern& PatternOf(HapticKind kind);

  static Haptics& Shared();
  ~Haptics();

  // Plays the kind's pattern on the game controller the player used last. Without one it
  // logs the debug line "Haptic: <Kind>".
  void Play(HapticKind kind);
  // The controller that rumbles: the window backend's, the one used last (nullptr: none).
  // The backend opens and closes it; a rumble in progress stops when it changes.
  void UseController(_SDL_GameController* controller);
  // Steps a multi-pulse pattern on; the host calls it every frame with its dt in seconds.
  void Update(float dt);
  // False keeps SDL's controller subsystem closed (tests, --no-controller): log lines only.
  void SetControllerAllowed(bool allowed) { _controllerAllowed = allowed; }

 private:
  void StartPulse(const Pulse& pulse);

  bool _controllerAllowed = true;
  _SDL_GameController* _controller = nullptr;
  const Pattern* _pattern = nullptr;
  int _nextPulse = 0;
  float _untilNext = 0;
};

}  // namespace zk
