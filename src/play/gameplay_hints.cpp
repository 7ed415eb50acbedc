// The play screen's hint flow: the idle highlight, the hint tap, placing the next solution
// piece, and the rewarded video for more hints.
//
// Two choices of ours:
// - A hint that moves a placed piece whose former demon still lies under the piece's new
//   place keeps that link: the new piece takes over the old strike, so the demon stays as it
//   is (no revive and death again, no weapon lost twice) and every demon's missing lives
//   still equal the placed pieces linked to it.
// - Hints are served from the level's first frame, also while the board is still being
//   shown; only a solved board takes none.
// - A hint tapped while a piece is held (lifted and not yet dropped) first sends the held
//   piece back to its slot, so the loop finds every piece either in its slot or on the board.
#include <algorithm>

#include "board/battle_grid.h"
#include "board/grid_cell.h"
#include "board/piece_block.h"
#include "board/player_attack_controller.h"
#include "characters/character.h"
#include "characters/demon_boss.h"
#include "platform/core/log.h"
#include "platform/scene/animator.h"
#include "platform/scene/scene_tree.h"
#include "play/gameplay_controller.h"
#include "play/hint_button.h"
#include "play/hints_alert.h"
#include "progress/player_info_controller.h"
#include "services/screen_services.h"

namespace zk {

void GameplayController::SetHintButtonDefault() {
  if (_highlightRoutine) StopRoutine(_highlightRoutine);
  _highlightRoutine = StartRoutine(HighlightLater(Services().values.hintTime));
  if (hintAnimator) hintAnimator->Play(HintButton::OrgState);
}

Routine GameplayController::HighlightLater(float seconds) {
  co_await WaitForSeconds(seconds);
  if (hintAnimator) hintAnimator->Play(HintButton::HighlightState);
  _highlightRoutine = 0;
}

bool GameplayController::IsHighlightRunning() const {
  return _highlightRoutine != 0 && SceneTree::Current() &&
         SceneTree::Current()->Routines().IsRunning(_highlightRoutine);
}

void GameplayController::SelectHint() {
  PlayerInfoController* player = PlayerInfoController::Controller;
  SetHintButtonDefault();
  if (!player) return;
  if (player->GetHints() <= 0) {
    ShowHintsAlert();
    return;
  }
  // A solved board (completion, finishing) takes no more pieces.
  if (_solved) {
    Log("Hint ignored: the level is solved");
    return;
  }
  if (DropHintPiece()) {
    player->RemoveHint();
    if (hintButton) hintButton->SetHints(player->GetHints());
  }
}

void GameplayController::ReturnHeldPiece() {
  if (attackController) attackController->PutBackHeldPiece();
}

bool GameplayController::DropHintPiece() {
  if (!attackController || !battleGrid) return false;
  ReturnHeldPiece();
  for (size_t k = 0; k < level.hints.size(); ++k) {
    const int hint = level.hints[k];
    if (hint < 0) continue;
    const int index = static_cast<int>(k);
    const BoardPos origin = level.GetOrigin(hint);
    Character* demon = nullptr;
    if (!attackController->IsAttackBoxFull(index)) {
      PieceBlock* placed = attackController->GetPieceBlock(index);
      if (!placed) continue;  // neither in its slot nor on the board
      if (placed->IsOrigin(origin)) continue;
      demon = placed->demon;
      placed->RemoveDemon();
      Positions old = placed->GetGridPositions();
      attackController->DestroyPiece(placed);
      battleGrid->ManageDrag(old);
    }
    GridCell* cell = battleGrid->GetCell(origin);
    if (!cell) continue;
    PieceBlock* b =
        attackController->ManageHintDrop(battleGrid->ClosestToPosition(origin), origin, index);
    if (!b) continue;
    const bool keepLink = demon && b->ContainsMatrixPos(demon->matrixPos);
    if (demon && !keepLink) ReleaseDemon(demon);
    Character* struck = keepLink ? battleGrid->ManageDropKeeping(b->GetGridPositions(), demon)
                                 : battleGrid->ManageDrop(b->GetGridPositions());
    b->demon = struck;
    // Taking over the old strike is no new hit: nothing to shake or darken.
    const bool newStrike = struck && !(keepLink && struck == demon);
    if (keepLink && struck != demon && demonBoss) demonBoss->ShowSymbol(demon->type);
    if (newStrike) {
      ShakeCamera();
      if (demonBoss) demonBoss->HideSymbol(struck->type);
    }
    if (CheckForComplete()) {
      AfterCompleteDrop();
    } else {
      if (newStrike && demonBoss) demonBoss->Damage();
      if (PieceBlock* last = attackController->GetLastPieceBlock()) last->FadeHighlight();
    }
    return true;
  }
  return false;
}

void GameplayController::ShowHintsAlert() {
  hintsOffer.Open();
}

void GameplayController::ShowVideoHints() {
  hintsOffer.ShowVideo();
}

void GameplayController::UpdateHintButton(int hints) {
  if (hintButton) hintButton->SetHints(hints);
}

}  // namespace zk
