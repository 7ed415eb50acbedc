// The layout every screen that plays a level shares (the play screen and the tutorial): the
// scenery, the board with its frame, the completion effects, the tray, the top bar's back
// button and title, the tall-screen margins and the key cursor.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class BattleGrid;
class Button;
class CanvasScreenHelper;
class CheckIcon;
class CrackLine;
class Grass;
class InfiniteBkg;
class Label;
class LevelController;
class LevelCursor;
class PlayerAttackController;
class Shape;
class SwordFX;
class Weather;
struct ScreenServices;

struct LevelScreen {
  // Interface layout (reference pixels of the 1080 x 1920 canvas, origin at its centre).
  static constexpr Vec2 kBackPosition{-430, 850};
  static constexpr Vec2 kTitlePosition{0, 860};
  static constexpr Vec2 kTrayCenter{0, -690};
  static constexpr float kTitleSize = 84;
  static constexpr float kBackSize = 128;

  // Parts drawn in the palette of `services`, which the controller is handed by Wire.
  explicit LevelScreen(const ScreenServices& services) : services(services) {}
  const ScreenServices& services;

  InfiniteBkg* bkg = nullptr;
  Weather* weather = nullptr;
  Grass* grass = nullptr;
  Shape* bkgRender = nullptr;
  Shape* borderGrid = nullptr;
  Shape* bkgGrid = nullptr;
  BattleGrid* battleGrid = nullptr;
  CrackLine* crack = nullptr;
  CheckIcon* check = nullptr;
  SwordFX* sword = nullptr;
  PlayerAttackController* attack = nullptr;
  Button* back = nullptr;
  Label* title = nullptr;
  LevelCursor* cursor = nullptr;

  // The scrolling background, the clouds and the grass at `grassY` (world units).
  void AddScenery(Node& root, float grassY);
  // The board's backdrop, frame and face, and the board, centred at `boardY`.
  void AddBoard(Node& root, float boardY);
  void AddEffects(Node& root, float boardY);
  void AddTray(Node& root);
  // The back button (the screen's own: Backspace presses it) and the level's title.
  void AddTopBar(Node& canvas);
  // The tall-screen margins on `canvas`: the caller lists the parts that move; the tray moves
  // down with the bottom margin.
  CanvasScreenHelper* AddMargins(Node& canvas);
  // The key cursor over the tray, the board and `topButtons`.
  void AddCursor(Node& root, std::vector<Button*> topButtons);
  // Hands the shared parts to the screen's controller.
  void Wire(LevelController& c) const;
};

}  // namespace zk
