// The level complete screen ("LevelCompleteScene") built in code: the world's background,
// the progress line, the big demon with its cracked twin, the sword, the kill burst and the
// mascot's speech panel, wired into a LevelCompleteController.
#pragma once

#include <memory>

#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class LevelCompleteController;
class ScreenManager;
struct ScreenServices;

struct LevelCompleteScreen {
  // Canvas layout (reference pixels, origin at the canvas centre).
  static constexpr float kDemonY = 170;
  static constexpr float kDemonHeight = 760;
  static constexpr float kSwordEntryY = kDemonY + 170;  // the blade enters the demon's head
  static constexpr float kProgressBelowTop = 150;
  static constexpr float kProgressSize = 64;
  static constexpr float kPanelAboveBottom = 350;
  static constexpr float kKillLength = 1.0f;  // the demon's shake and pop

  // Built for the session's world, handed `services`.
  static std::unique_ptr<Node> Build(const ScreenServices& services);
  static LevelCompleteController* ControllerOf(Node& screenRoot);
  // The controller of the level complete screen loaded in `screens` (the oldest copy); nullptr when
  // none.
  static LevelCompleteController* Find(const ScreenManager& screens);
};

// Registers "LevelCompleteScene" with the screen manager; each is handed `services`.
void RegisterLevelCompleteScreen(ScreenManager& screens, const ScreenServices& services);

}  // namespace zk
