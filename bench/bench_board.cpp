// Cost of one drag move of a piece over a full 8 x 8 board with 8 pieces: touch point,
// widened-area test, nearest cell, placement test, markers and highlight.
#include <benchmark/benchmark.h>

#include <memory>

#include "board/attack_box_ui.h"
#include "board/battle_grid.h"
#include "board/piece_block.h"
#include "board/player_attack_controller.h"
#include "platform/draw/camera.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"

namespace zk {
namespace {

// Builds a headless board scene, fills it with figures and dropped pieces, then times
// HandleDragMove alone. Everything before the state loop is untimed set-up whose order matters:
// the controller gets its grid and camera before Setup, and the drag starts only after touch is
// enabled. The loop relies on that drag staying active, which the check after it confirms.
void BM_DragMoveOverBoard(benchmark::State& state) {
  Host host(std::make_unique<HeadlessBackend>(540, 960));
  Node& root = host.Tree().Root();
  auto* camera = root.AddChild<Camera>();
  camera->orthographicSize = 4.9f;
  camera->localPosition = {0, 0, -10};
  auto* grid = root.AddChild<BattleGrid>();
  grid->localPosition = {-BattleGrid::kCenter, 0.3f - BattleGrid::kCenter, 0};
  auto* input = root.AddChild<PlayerAttackController>();
  input->battleGrid = grid;
  input->camera = camera;

  grid->Setup(8, 8, Color(0.5f, 0.3f, 0.7f, 0.2f));
  std::vector<CharacterInfo> figures;
  // Stepping the second coordinate by 3 modulo 8 gives 0, 3, 6, 1, 4, 7, 2, 5, so no two of these
  // figures share a row or column, and the corner cells (0, 7) and (7, 0) stay free for the two
  // added below.
  for (int i = 0; i < 8; ++i)
    figures.emplace_back(i, (i * 3) % 8, static_cast<CharacterType>(3 + i % 4));
  figures.emplace_back(0, 7, CharacterType::Human);
  figures.emplace_back(7, 0, CharacterType::Obstacle);
  grid->CreateCharacters(figures, Color::White(), 8);
  const PieceMatrix shape{{1, 1, 1}, {1, 0, 0}, {1, 0, 0}};
  input->Setup(std::vector<PieceMatrix>(8, shape), 0, Color(1, 0, 0, 1));
  host.StepFrames(1);
  // Only pieces 0 to 6 are dropped; piece 7 stays in its slot to be dragged. With k % 5 the origin
  // is at most 4, so the 3 x 3 shape ends at cell 6, inside the board.
  for (int k = 0; k < 7; ++k) {
    BoardPos origin{k % 5, k % 5};
    input->FastDrop(grid->ClosestToPosition(origin), origin, k);
  }
  input->ShowPieces();
  host.StepFrames(90);
  input->EnableTouch(true);

  const Viewport vp = host.GetViewport();
  const AttackBoxUI* slot = input->AttackBoxes()[7];
  Vec2 slotScreen = vp.CanvasToScreen(slot->localPosition.xy());
  input->HandleDragStart(slotScreen, slotScreen + Vec2(0, -20));
  // Two finger spots over the board that snap to different cells, so every move re-snaps.
  auto finger = [&](BoardPos cell) {
    Vec3 w = grid->ClosestToPosition(cell);
    return camera->WorldToScreen({w.x + 0.54f, w.y - 1.f, 0}, vp);
  };
  const Vec2 a = finger({1, 1}), b = finger({3, 2});
  bool flip = false;
  for (auto _ : state) {
    input->HandleDragMove(flip ? a : b);
    flip = !flip;
  }
  // Without a held piece on the grid the moves would have timed less work, so the run is reported
  // as an error, not as a fast result.
  if (!input->currentPieceBlock || !input->currentPieceBlock->IsInsideGrid()) {
    state.SkipWithError("the dragged piece did not snap onto the board");
  }
}
BENCHMARK(BM_DragMoveOverBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
