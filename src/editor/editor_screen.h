// The level editor screen ("EditorScene") built in code: board, size pickers, character tools,
// piece slots, the live check panel and the save, new-file, try-it and back buttons.
#pragma once

#include <memory>

#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class EditorController;
class ScreenManager;
struct ScreenServices;

struct EditorScreen {
  // Interface layout, reference pixels of the 1080 x 1920 canvas (origin at its centre).
  static constexpr Vec2 kBackPosition{-430, 850};
  static constexpr Vec2 kTitlePosition{0, 858};
  static constexpr Vec2 kTryPosition{385, 850};
  static constexpr float kPickersY = 705;
  static constexpr float kPickerX = 265;
  static constexpr float kToolsY = 560;
  static constexpr float kToolSize = 136;
  static constexpr float kToolStep = 156;
  static constexpr float kBoardCanvasY = 62;   // centre of the board
  static constexpr float kBoardScale = 0.85f;  // the 8 x 8 board fits between tools and slots
  static constexpr float kSlotsY = -445;
  static constexpr float kSlotStep = 127;
  static constexpr float kPanelY = -675;
  static constexpr float kButtonsY = -893;

  static std::unique_ptr<Node> Build(const ScreenServices& services);
  static EditorController* ControllerOf(Node& screenRoot);
  // The controller of the editor loaded in `screens` (the oldest copy); nullptr when none.
  static EditorController* Find(const ScreenManager& screens);
};

// Registers "EditorScene" with the screen manager; each editor is handed `services`.
void RegisterEditorScreen(ScreenManager& screens, const ScreenServices& services);

}  // namespace zk
