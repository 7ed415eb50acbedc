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

#include "app/game_controller.h"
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
#include "services/ads_manager.h"
#include "services/localization_manager.h"

namespace zk {

void GameplayController::SetHintButtonDefault() {
  if (_highlightRoutine) StopRoutine(_highlightRoutine);
  float wait = GameController::Controller ? GameController::Controller->hintTime : 60.f;
  _highlightRoutine = StartRoutine(HighlightLater(wait));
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
  GameController* gc = GameController::Controller;
  if (!gc) return;
  if (hintsAlert && !hintsAlert->IsDestroyed() && !hintsAlert->IsHiding()) return;
  DetachHintsAlert();
  Node& parent = gc->Parent() ? *gc->Parent() : *gc;
  hintsAlert = HintsAlert::Open(parent, gc->videoHints, [this] { ShowVideoHints(); });
  // The panel outlives its fade: forget it once it is removed.
  HintsAlert* opened = hintsAlert;
  opened->onRemoved = [this, opened] {
    if (hintsAlert == opened) hintsAlert = nullptr;
  };
}

void GameplayController::DetachHintsAlert() {
  if (!hintsAlert) return;
  hintsAlert->onRemoved = nullptr;
  hintsAlert->onOffer = nullptr;
  hintsAlert = nullptr;
}

void GameplayController::CloseHintsAlert() {
  // The panel lives under the game controller's parent, longer than this screen: it must not
  // call back into a screen that is gone.
  HintsAlert* alert = hintsAlert;
  DetachHintsAlert();
  if (alert && !alert->IsDestroyed() && alert->ActiveInHierarchy()) alert->Hide();
}

void GameplayController::ShowVideoHints() {
  AdsManager* ads = AdsManager::Manager;
  if (!ads) {
    if (GameController::Controller) GameController::Controller->ShowAlertDefaultError();
    return;
  }
  StopListeningVideo();
  _listeningVideo = true;
  _videoFail = ads->OnVideoRewardedFail.SubscribeScoped([this] { HandleVideoFail(); });
  _videoFinish = ads->OnVideoRewardedFinish.SubscribeScoped(
      [this](bool reward) { HandleVideoFinish(reward); });
  ads->ShowRewardedVideo();
}

void GameplayController::StopListeningVideo() {
  if (!_listeningVideo) return;
  _listeningVideo = false;
  _videoFail.Reset();
  _videoFinish.Reset();
}

void GameplayController::HandleVideoFinish(bool hasReward) {
  StopListeningVideo();
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  if (hasReward) {
    if (player && gc) player->AddHints(gc->videoHints);
    if (player && hintButton) hintButton->SetHints(player->GetHints());
  } else if (gc) {
    gc->ShowAlert(Localize("ads_message_skipped"), Localize("default_ok"));
  }
}

void GameplayController::HandleVideoFail() {
  StopListeningVideo();
  if (GameController::Controller) GameController::Controller->ShowAlertDefaultError();
}

}  // namespace zk
