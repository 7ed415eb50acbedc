// LevelCursor: plays a level by keys. The arrows move a cursor across the tray's slots, the
// board's cells and the top bar's buttons; Enter or Space picks up the piece under it and lays
// it, the held piece following the cursor cell by cell; Escape puts a held piece back; H asks
// for a hint. Every move goes through the piece input's own steps, as a finger's would. It
// shows with the menus' focus frame, in the world's colour, once keys are in use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "level/board_pos.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class BattleGrid;
class Button;
class Canvas;
class FocusFrame;
class PlayerAttackController;

class LevelCursor : public Node {
 public:
  enum class Area : uint8_t { Tray, Board, TopBar };
  // Above the tray (5), the play screen's bar (10) and the tutorial's bar (30).
  static constexpr int kCanvasOrder = 35;
  static constexpr int kWorldOrder = 400;  // on the "Effects" layer, under the clouds
  static constexpr float kButtonPad = 6;   // reference pixels around a round button

  explicit LevelCursor(std::string name = "LevelCursor");

  // --- wiring (set by the screen)
  PlayerAttackController* input = nullptr;
  BattleGrid* grid = nullptr;
  std::vector<Button*> topButtons;  // the top bar, left to right
  Button* hintButton = nullptr;     // H presses it; nullptr = no hints here
  // The level takes moves now (set up, not solved, not being left).
  std::function<bool()> isPlaying;

  // --- state
  // Keys are in use (the first key shows the cursor, a tap or a click hides it).
  bool IsShown() const;
  Area GetArea() const { return _area; }
  int Slot() const { return _slot; }
  BoardPos Cell() const { return _cell; }
  int TopIndex() const { return _top; }
  // The cursor would take keys now: the level is in play and nothing covers it.
  bool IsActive() const;

  void SetColor(Color color);
  // Handles one key; true when the cursor used it.
  bool TakeKey(int32_t key);
  // Back to the first slot of the tray, the board's middle for a piece taken (a new level).
  void ResetPosition();

  FocusFrame* worldFrame = nullptr;   // around board cells and the held piece
  FocusFrame* canvasFrame = nullptr;  // around tray slots and top bar buttons

  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;

 private:
  void Move(int dx, int dy);
  void MoveInTray(int dx, int dy);
  void MoveOnBoard(int dx, int dy);
  void MoveInTopBar(int dx, int dy);
  void MoveHeld(int dx, int dy);
  void Press();
  bool PressButton(Button* button) const;
  // The board origin nearest `origin` at which the held piece lies wholly on the board.
  BoardPos ClampOrigin(BoardPos origin) const;
  BoardPos ClampCell(BoardPos cell) const;
  int SlotNearest(float windowX, bool topRow) const;
  int ColumnNearest(float windowX) const;
  int TopNearest(float windowX) const;
  std::vector<Button*> LiveTopButtons() const;
  void Place();

  Area _area = Area::Tray;
  int _slot = 0;
  BoardPos _cell{0, 0};
  int _top = 0;
  Canvas* _canvas = nullptr;
  Subscription _taker;
};

}  // namespace zk
