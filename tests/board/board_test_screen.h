// A board test screen: headless host, camera, battle grid and piece input wired the way the
// play screen wires them, with a minimal stand-in for the play controller's drop rules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/battle_grid.h"
#include "board/player_attack_controller.h"
#include "level/level.h"
#include "platform/draw/camera.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"

namespace zk {

class BoardScreen {
 public:
  static constexpr float kCameraSize = 4.9f;
  static constexpr float kBoardY = 0.3f;  // world y of the board centre

  explicit BoardScreen(int width = 540, int height = 960);
  ~BoardScreen();

  // Sets the board, figures and tray up for `level`, shows everything and enables touches.
  void Load(const Level& level, Color boardColor = Color(0.55f, 0.3f, 0.75f, 0.18f));

  // Window pixel of a board cell centre / of tray slot k's centre.
  Vec2 CellScreen(BoardPos p) const;
  Vec2 SlotScreen(int k) const;
  // Window pixel where the finger puts the origin box of a dragged piece `width` x `height`
  // on the world point `originWorld`.
  Vec2 FingerForOrigin(Vec3 originWorld, int width) const;
  Vec2 FingerForCell(BoardPos p, int width) const {
    return FingerForOrigin(grid->ClosestToPosition(p), width);
  }

  // Pointer steps, one frame each.
  void Down(Vec2 p, int pointer = 0);
  void Move(Vec2 p, int pointer = 0);
  void Up(Vec2 p, int pointer = 0);
  // Down at `from`, a move past the drag threshold, then moves through `path`; no release.
  void DragFrom(Vec2 from, const std::vector<Vec2>& path);
  // A whole drag from `from` to `to` with release.
  void DragTo(Vec2 from, Vec2 to);
  void Tap(Vec2 p);
  void Frames(int n) { host.StepFrames(n); }

  std::vector<std::string> journal;  // events of the piece input, in order
  HeadlessBackend* backend = nullptr;
  Host host;
  Camera* camera = nullptr;
  BattleGrid* grid = nullptr;
  PlayerAttackController* input = nullptr;
};

}  // namespace zk
