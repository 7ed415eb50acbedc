// The level screens' shared controller steps.
#include "play/level_controller.h"

#include "app/game_controller.h"
#include "board/battle_grid.h"
#include "board/level_cursor.h"
#include "board/piece_block.h"
#include "board/player_attack_controller.h"
#include "characters/character.h"
#include "characters/check_icon.h"
#include "characters/crack_line.h"
#include "characters/sword_fx.h"
#include "localization/localization_manager.h"
#include "platform/draw/camera.h"
#include "platform/draw/shape.h"

namespace zk {

LevelController::LevelController(std::string name) : Node(std::move(name)) {}

void LevelController::ListenToBoard(BoardListeners l) {
  // Dropping the old subscriptions first keeps a repeated call from handling each event twice.
  _boardListeners.clear();
  if (attackController) {
    _boardListeners.push_back(attackController->OnDropPiece.SubscribeScoped(std::move(l.drop)));
    _boardListeners.push_back(attackController->OnDragPiece.SubscribeScoped(std::move(l.drag)));
    _boardListeners.push_back(attackController->OnTapAttackBox.SubscribeScoped(std::move(l.tap)));
    _boardListeners.push_back(
        attackController->OnDropOutPiece.SubscribeScoped(std::move(l.dropOut)));
  }
  if (completeIcon) {
    _boardListeners.push_back(
        completeIcon->WillFinish.SubscribeScoped(std::move(l.checkWillFinish)));
  }
}

bool LevelController::SolveIfComplete(const std::function<void()>& beforeReport) {
  // The solved flag is tested first, so the tray's warning cannot come up again after the win. The
  // tray is tested before the board, so on a tricky level the warning appears for an empty tray
  // even when the board is not yet full.
  if (_solved || !TrayAllowsCompletion()) return false;
  if (!battleGrid || !battleGrid->IsComplete()) return false;
  // Set before the effects and callbacks run, so a nested call returns false and the completion
  // plays once.
  _solved = true;
  PlayCompletion();
  if (beforeReport) beforeReport();
  // Without a game controller there are no indices to report: the event is skipped, but the result
  // is still true.
  if (GameController* gc = GameController::Controller)
    OnLevelSolved.Raise(gc->worldIndex, gc->levelIndex);
  return true;
}

void LevelController::StrikeEffects() {
  ShakeCamera();
  if (crackLine && GameController::Controller)
    crackLine->Show(GameController::Controller->darkSoftColor);
}

void LevelController::Start() {
  // The cursor asks through the virtual IsPlaying, so a derived controller's own rule applies to
  // keys as well.
  if (cursor) cursor->isPlaying = [this] { return IsPlaying(); };
}

Camera* LevelController::MainCamera() const {
  if (camera) return camera;
  if (GameController::Controller && GameController::Controller->mainCamera)
    return GameController::Controller->mainCamera;
  return Camera::Main();
}

void LevelController::ShakeCamera() {
  Camera* cam = MainCamera();
  if (!cam) return;
  // A new shake starts from rest: the one still running puts the camera back first.
  if (_shake && _shake->IsActive()) _shake->Kill();
  _shake = tween::ShakePosition(cam, kShakeTime, kShakeStrength, kShakeVibrato, kShakeRandomness,
                                false, true);
}

void LevelController::SetupBoardColors() {
  GameController* gc = GameController::Controller;
  if (!gc) return;
  // The board's face keeps its own alpha.
  if (bkgRender) bkgRender->color = gc->darkColor.WithAlpha(kBackdropAlpha);
  // demonColor must be set for the level before this runs, as it must before SetupCursor.
  if (bkgGrid) bkgGrid->color = demonColor.WithAlpha(bkgGrid->color.a);
  if (borderGrid) borderGrid->color = gc->darkSoftColor;
}

void LevelController::SetupBoard(const Level& level, Color second) {
  if (battleGrid) {
    battleGrid->Setup(level.GetRows(), level.GetColumns(),
                      Color(second.r, second.g, second.b, kBoardAlpha));
  }
  // GetSize takes columns first, while Setup above takes rows first. Swapping them would turn the
  // frame of a board that is not square on its side.
  Vec2 size = BattleGrid::GetSize(level.GetColumns(), level.GetRows());
  // The three shapes grow outward from the same size: for a 4 x 4 board the face is 4.12, the
  // border 4.26 and the backdrop 4.7 wide. The border shows as a rim of 0.07 on each side of the
  // face.
  if (bkgGrid) bkgGrid->SetSize(size + Vec2(0.12f, 0.12f));
  if (borderGrid) borderGrid->SetSize(size + Vec2(0.26f, 0.26f));
  if (bkgRender) bkgRender->SetSize(size + Vec2(0.7f, 0.7f));
}

void LevelController::ReleaseDemon(Character* demon) {
  if (!demon || !attackController) return;
  // The first covering piece without a demon takes this one; pieces that already hold one are
  // passed over. Only when none is free does the demon get its life back and RevivedDemon run.
  for (PieceBlock* other : attackController->GetPieceBlocksForPosition(demon->matrixPos)) {
    if (!other->HasDemon()) {
      other->AddDemon(demon);
      return;
    }
  }
  if (battleGrid) battleGrid->AddLife(demon);
  RevivedDemon(demon);
}

void LevelController::Handle_OnDragPiece(const Positions& matrix, PieceBlock* piece) {
  if (piece && piece->HasDemon()) {
    // The pointer is taken before RemoveDemon parts the piece from its demon, because ReleaseDemon
    // still needs it.
    Character* demon = piece->demon;
    piece->RemoveDemon();
    ReleaseDemon(demon);
  }
  if (battleGrid) battleGrid->ManageDrag(matrix);
}

bool LevelController::TrayAllowsCompletion() const {
  GameController* gc = GameController::Controller;
  // Levels that are not tricky pass at once and leave any notification as it is.
  if (!isTrickyLevel || !attackController) return true;
  if (attackController->CountAttackPieces() == 0) {
    if (gc) gc->ShowNotification(Localize("remove_block_message"));
    return false;
  }
  if (gc) gc->HideNotification();
  return true;
}

void LevelController::PlayCompletion() {
  if (attackController) {
    // Turning touches off also makes IsPlaying false, which stops the key cursor.
    attackController->EnableTouch(false);
    attackController->Complete(demonColor, kPiecesCompleteTime);
  }
  if (swordFX) swordFX->Show();
  if (battleGrid) {
    battleGrid->ShowAngels();
    battleGrid->ShowSkullSmoke();
    battleGrid->HideObstacles();
  }
}

void LevelController::SetupCursor() {
  if (!cursor) return;
  cursor->SetColor(demonColor);
  cursor->ResetPosition();
}

bool LevelController::IsPlaying() const {
  // A controller without a tray counts as not playing. _finishing covers a level being left
  // unsolved.
  return attackController && attackController->IsTouchEnabled() && !_solved && !_finishing;
}

}  // namespace zk
