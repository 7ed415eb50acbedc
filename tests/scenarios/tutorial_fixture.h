// Test helper: the whole game booted headless into the tutorial (or the level complete
// screen), driven through injected pointer events: taps on the backdrop, drags of the
// tutorial's pieces, the privacy prompt's buttons.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "app/game_boot.h"
#include "app/scene_controller.h"
#include "board/attack_box_ui.h"
#include "board/battle_grid.h"
#include "board/piece_block.h"
#include "board/player_attack_controller.h"
#include "editor/editor_entry.h"
#include "flow/scene_info.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/input/gestures.h"
#include "play/autoplay.h"
#include "play/gameplay_screen.h"
#include "play/register_gameplay.h"
#include "progress/player_info_controller.h"
#include "screens/level_complete_screen.h"
#include "services/alert_canvas.h"
#include "support/shown_screen.h"
#include "tutorial/register_tutorial.h"
#include "tutorial/tutorial_gameplay_controller.h"
#include "tutorial/tutorial_panel.h"
#include "tutorial/tutorial_screen.h"

namespace zk::testing {

// A data folder of a player who has been here before: first start done, privacy accepted,
// and `solved` levels solved in the worlds named.
inline void PrepareReturningPlayer(const std::filesystem::path& dir,
                                   const std::map<int, int>& solved = {}) {
  GameBoot boot(dir);
  for (int i = 0;
       i < 600 && !(PlayerInfoController::Controller && PlayerInfoController::Controller->isReady);
       ++i)
    boot.Step(1);
  PlayerInfoController& p = *PlayerInfoController::Controller;
  p.RemoveFirstTime();
  p.AcceptPrivacyPolicy();
  for (auto [world, count] : solved) {
    for (int level = 0; level < count; ++level) p.SaveLevel(world, level);
  }
  boot.host->RequestQuit();
  boot.Step(1);
}

class TutorialRun {
 public:
  // With `scene` < 0 the game picks its first screen itself (the tutorial on a first start).
  explicit TutorialRun(int scene = -1, int world = -1, int level = -1,
                       std::filesystem::path dataDir = {}) {
    Session::OpenRequest open;
    if (scene >= 0) open = {scene, world, level};
    dataPath = dataDir.empty() ? data.path : dataDir;
    boot = std::make_unique<GameBoot>(dataPath, 540, 960, std::filesystem::path{}, open);
    RegisterGameplayScreen(boot->host->Screens(), boot->services,
                           PlayScreenEditorEntry(boot->services));
    RegisterTutorialScreen(boot->host->Screens(), boot->services);
    RegisterLevelCompleteScreen(boot->host->Screens(), boot->services);
  }
  ~TutorialRun() { boot.reset(); }

  Host& host() { return *boot->host; }
  TutorialGameplayController* C() const { return testing::Shown<TutorialScreen>(); }
  TutorialPanel& Panel() const { return *C()->tutorialPanel; }
  PlayerInfoController& Player() const { return *PlayerInfoController::Controller; }
  Session& Game() const { return boot->session; }
  Overlays& overlays() const { return boot->overlays(); }
  ScreenServices& services() const { return boot->services; }
  void Step(int frames) { boot->Step(frames); }
  void Seconds(float s) { Step(static_cast<int>(s * 60 + 0.5f)); }

  // Steps until `done` holds (false after `maxSeconds`).
  bool Until(const std::function<bool()>& done, float maxSeconds = 30) {
    for (int i = 0; i < maxSeconds * 60; ++i) {
      if (done()) return true;
      Step(1);
    }
    return done();
  }
  bool UntilLineStarts(int step) {
    return Until([&] { return C() && Panel().isPlayingDialogue && Panel().step == step; });
  }
  // The line on show has been said and the continue hint is up.
  bool UntilLineSaid() {
    return Until([&] { return C() && !Panel().isPlayingDialogue && Panel().IsContinueShown(); });
  }
  // Lines until the one that hands the board over has started.
  bool UntilPlaying() {
    return Until([&] {
      if (!C()) return false;
      if (C()->IsPlaying()) return true;
      if (!Panel().isPlayingDialogue && Panel().IsContinueShown()) TapBackdrop();
      return false;
    });
  }

  Viewport View() { return host().GetViewport(); }
  Vec2 Center() { return {View().windowWidth * 0.5f, View().windowHeight * 0.5f}; }
  void Tap(Vec2 p) {
    host().InjectPointerDown(p);
    Step(1);
    host().InjectPointerUp(p);
    Step(1);
  }
  void TapBackdrop() { Tap(Center()); }
  void TapCanvas(Node& node) { Tap(CanvasLocalToScreen(node, View()).Apply({0, 0})); }

  AlertCanvas* Alert() {
    std::function<AlertCanvas*(Node&)> find = [&](Node& n) -> AlertCanvas* {
      if (auto* a = dynamic_cast<AlertCanvas*>(&n); a && a->ActiveInHierarchy()) return a;
      for (const auto& child : n.Children())
        if (AlertCanvas* f = find(*child)) return f;
      return nullptr;
    };
    return find(host().Tree().Root());
  }

  Vec2 SlotScreen(int k) {
    return CanvasLocalToScreen(*C()->attackController->AttackBoxes()[static_cast<size_t>(k)],
                               View())
        .Apply({0, 0});
  }
  Camera& Cam() const { return *C()->camera; }
  Vec2 CellScreen(BoardPos p) {
    return Cam().WorldToScreen(C()->battleGrid->ClosestToPosition(p), View());
  }
  // Where the finger ends for piece k's origin box to sit on `origin`.
  Vec2 FingerFor(int k, BoardPos origin) {
    const PieceMatrix& m = C()->_level.pieces[static_cast<size_t>(k)];
    int width = m.empty() ? 1 : static_cast<int>(m[0].size());
    Vec3 o = C()->battleGrid->ClosestToPosition(origin);
    Vec3 finger{o.x + (width - 1) * 0.5f * PieceBlock::SpaceBetweenBox,
                o.y - PieceBlock::kHangHeight, 0};
    return Cam().WorldToScreen(finger, View());
  }
  void Drag(Vec2 from, Vec2 to) {
    host().InjectPointerDown(from);
    Step(1);
    Vec2 start = from + Vec2(0, -GestureRecognizer::kDragThreshold * 3);
    host().InjectPointerMove(start);
    Step(1);
    for (int i = 1; i <= 5; ++i) {
      host().InjectPointerMove(start + (to - start) * (i / 5.f));
      Step(1);
    }
    host().InjectPointerUp(to);
    Step(1);
  }
  // Piece k dragged from its slot onto `origin`, then the strike's settle.
  void PlaceAt(int k, BoardPos origin) {
    Drag(SlotScreen(k), FingerFor(k, origin));
    Step(15);
  }
  void PlaceOnHint(int k) {
    PlaceAt(k, C()->_level.GetOrigin(C()->_level.hints[static_cast<size_t>(k)]));
  }
  // The piece lying on `cell` lifted and let go over the tray's empty middle.
  void LiftToTray(BoardPos cell) {
    Drag(CellScreen(cell), View().CanvasToScreen({0, -940}));
    Step(30);
  }
  // Every piece of the solution onto the board.
  void Solve() {
    for (size_t k = 0; k < C()->_level.hints.size(); ++k) {
      if (C()->_level.hints[k] >= 0) PlaceOnHint(static_cast<int>(k));
    }
  }
  const std::string& CurrentScene() const { return SceneController::Controller->lastScene(); }

  TempDir data;
  std::filesystem::path dataPath;
  std::unique_ptr<GameBoot> boot;
};

}  // namespace zk::testing
