// The play screen ("GameplayScene") built in code: scenery, board, boss, effects, tray, title,
// back and hint buttons, the challenge bar and the key cursor, wired into a GameplayController.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "play/level_screen.h"

namespace zk {

class GameplayController;
class ScreenManager;
struct ScreenServices;

struct GameplayScreen {
  // World layout (units; the camera shows about 9.8 units of height).
  static constexpr float kBoardY = -0.1f;  // centre of the board
  static constexpr Vec3 kBossPosition{0, 3.15f, 0};
  static constexpr float kGrassY = -2.56f;  // ground line under the board
  // The tallest boards (8 rows) stand a little higher under a smaller boss, so that the
  // boss's symbol circle stays above the board's frame and the two-row tray below it.
  static constexpr int kTallBoardRows = 8;
  static constexpr float kTallBoardY = 0.07f;
  static constexpr Vec3 kTallBossPosition{0, 3.39f, 0};
  static constexpr float kTallBossScale = 0.8f;
  // Interface layout (reference pixels of the 1080 x 1920 canvas, origin at its centre).
  static constexpr Vec2 kHintPosition{430, 850};
  static constexpr Vec2 kEditorEntryPosition{430, 655};
  static constexpr Vec2 kTrayCenter = LevelScreen::kTrayCenter;

  // Where the board's centre and the boss stand, and the boss's scale, for a board of `rows`.
  struct Placement {
    float boardY;
    Vec3 bossPosition;
    float bossScale;
  };
  static Placement PlacementFor(int rows);

  // Adds a button to the screen's canvas at `position` (reference pixels) and returns it: the
  // way to a screen the play screen does not know itself (the level editor's entry).
  using AddButton = std::function<Node*(Node& canvas, Vec2 position)>;

  // The screen's tree, handed `services`; its controller is the child "GameplayController".
  // `editorEntry` (if given) puts the way to the level editor under the hint button.
  static std::unique_ptr<Node> Build(const ScreenServices& services,
                                     const AddButton& editorEntry = {});
  static GameplayController* ControllerOf(Node& screenRoot);
  // The controller of the play screen loaded in `screens` (the oldest copy); nullptr when none.
  static GameplayController* Find(const ScreenManager& screens);
};

}  // namespace zk
