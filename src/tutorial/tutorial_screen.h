// The tutorial screen ("TutorialScene") built in code: scenery, board, completion effects,
// tray, the speech panel with its backdrop, the title, the back button and the key cursor,
// wired into a TutorialGameplayController.
#pragma once

#include <memory>

#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class TutorialGameplayController;
class ScreenManager;
struct ScreenServices;

struct TutorialScreen {
  // World layout (units): the board a little lower than on the play screen, under the panel.
  static constexpr float kBoardY = -0.45f;
  static constexpr float kGrassY = -2.6f;
  // Interface layout (reference pixels of the 1080 x 1920 canvas, origin at its centre).
  // The top bar and the tray stand where the play screen has them (LevelScreen).
  // Canvas orders: the tray (5) and the board under the backdrop; the top bar above it.
  static constexpr int kPanelCanvasOrder = 20;
  static constexpr int kTopCanvasOrder = 30;

  static std::unique_ptr<Node> Build(const ScreenServices& services);
  static TutorialGameplayController* ControllerOf(Node& screenRoot);
  // The controller of the tutorial screen loaded in `screens` (the oldest copy); nullptr when none.
  static TutorialGameplayController* Find(const ScreenManager& screens);
};

}  // namespace zk
