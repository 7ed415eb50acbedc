// Test helper: the whole game booted headless straight into the play screen on a level, with
// pointer drags, lifts and taps made through injected events.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/game_boot.h"
#include "board/attack_box_ui.h"
#include "board/battle_grid.h"
#include "board/piece_block.h"
#include "board/player_attack_controller.h"
#include "editor/editor_entry.h"
#include "flow/scene_info.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/raster.h"
#include "platform/input/gestures.h"
#include "platform/services/device.h"
#include "play/gameplay_controller.h"
#include "play/gameplay_screen.h"
#include "play/register_gameplay.h"
#include "progress/player_info_controller.h"
#include "support/shown_screen.h"

namespace zk::testing {

class GameplayRun {
 public:
  // Boots on level `level` of world `world` (6 = the challenge of day `level`); `date` sets
  // the device's local date ("2024-05-15T10:00") for challenges; `dataDir` reuses the data
  // folder of an earlier run (default: a fresh one).
  explicit GameplayRun(int world, int level, const std::string& date = {}, int width = 540,
                       int height = 960, std::filesystem::path dataDir = {}) {
    if (!date.empty()) Device::Shared().SetDateOverride(date);
    dataPath = dataDir.empty() ? data.path : dataDir;
    boot = std::make_unique<GameBoot>(
        dataPath, width, height, std::filesystem::path{},
        Session::OpenRequest{static_cast<int>(SceneType::Gameplay), world, level});
    RegisterGameplayScreen(boot->host->Screens(), boot->services,
                           PlayScreenEditorEntry(boot->services));
  }
  ~GameplayRun() { boot.reset(); }

  Host& host() { return *boot->host; }
  Session& session() { return boot->session; }
  Overlays& overlays() { return boot->overlays(); }
  ScreenServices& services() { return boot->services; }
  GameplayController* C() const { return testing::Shown<GameplayScreen>(); }
  PlayerAttackController& Input() const { return *C()->attackController; }
  BattleGrid& Grid() const { return *C()->battleGrid; }
  PlayerInfoController& Player() const { return *PlayerInfoController::Controller; }
  void Step(int frames) { boot->Step(frames); }
  // A key pressed as the player does, and the frame that handles it.
  void Press(int32_t key) {
    host().InjectKey(key);
    Step(1);
  }
  uint64_t Frame() { return host().Tree().FrameCount(); }
  void Seconds(float s) { Step(static_cast<int>(s * 60 + 0.5f)); }

  // Steps until the level takes touches and the tray has shown every slot (false after
  // `maxFrames`).
  bool WaitPlaying(int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      if (C() && C()->IsPlaying()) {
        Seconds(kTraySettle);
        return true;
      }
      Step(1);
    }
    return false;
  }
  static constexpr float kTraySettle = 1.0f;

  Viewport View() { return host().GetViewport(); }
  Camera& Cam() const { return *C()->camera; }

  Vec2 SlotScreen(int k) {
    return CanvasLocalToScreen(*Input().AttackBoxes()[static_cast<size_t>(k)], View())
        .Apply({0, 0});
  }
  Vec2 CellScreen(BoardPos p) { return Cam().WorldToScreen(Grid().ClosestToPosition(p), View()); }
  // Where the finger ends for piece k's origin box to sit on `origin`.
  Vec2 FingerFor(int k, BoardPos origin) {
    const PieceMatrix& m = C()->level.pieces[static_cast<size_t>(k)];
    int width = m.empty() ? 1 : static_cast<int>(m[0].size());
    Vec3 o = Grid().ClosestToPosition(origin);
    Vec3 finger{o.x + (width - 1) * 0.5f * PieceBlock::SpaceBetweenBox,
                o.y - PieceBlock::kHangHeight, 0};
    return Cam().WorldToScreen(finger, View());
  }
  BoardPos HintOrigin(int k) const {
    return C()->level.GetOrigin(C()->level.hints[static_cast<size_t>(k)]);
  }

  void Down(Vec2 p) {
    host().InjectPointerDown(p);
    Step(1);
  }
  void Move(Vec2 p) {
    host().InjectPointerMove(p);
    Step(1);
  }
  void Up(Vec2 p) {
    host().InjectPointerUp(p);
    Step(1);
  }
  // Down at `from`, past the drag threshold, a few moves to `to`; no release.
  void DragHold(Vec2 from, Vec2 to) {
    Down(from);
    Vec2 start = from + Vec2(0, -GestureRecognizer::kDragThreshold * 3);
    Move(start);
    for (int i = 1; i <= 5; ++i) Move(start + (to - start) * (i / 5.f));
  }
  void Drag(Vec2 from, Vec2 to) {
    DragHold(from, to);
    Up(to);
  }
  // Piece k from its slot to `origin`, then a short settle (the strike's shake).
  void Place(int k, BoardPos origin) {
    Drag(SlotScreen(k), FingerFor(k, origin));
    Step(15);
  }
  void PlaceOnHint(int k) { Place(k, HintOrigin(k)); }
  // Piece k laid on `origin` at once through the hint's drop path (no touches).
  void PlaceDirect(int k, BoardPos origin) {
    PieceBlock* b = Input().ManageHintDrop(Grid().ClosestToPosition(origin), origin, k);
    C()->Handle_OnDropPiece(b->GetGridPositions(), b);
  }
  // Lifts the piece lying on `cell` and lets it go over the tray's empty middle.
  void LiftToTray(BoardPos cell) {
    Drag(CellScreen(cell), View().CanvasToScreen({0, -940}));
    Step(30);
  }
  void Tap(Vec2 p) {
    Down(p);
    Up(p);
  }
  void TapCanvas(Node& node) { Tap(CanvasLocalToScreen(node, View()).Apply({0, 0})); }

  // The last presented frame as a PNG file.
  bool Screenshot(const std::string& path) { return boot->backend->SaveScreenshot(path); }

  TempDir data;
  std::filesystem::path dataPath;
  std::unique_ptr<GameBoot> boot;
};

}  // namespace zk::testing
