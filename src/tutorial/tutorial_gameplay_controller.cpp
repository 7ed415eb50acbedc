// The tutorial screen's flow: set-up, dialogue steps, piece events, completion and the end.
#include "tutorial/tutorial_gameplay_controller.h"

#include <algorithm>

#include "app/game_controller.h"
#include "app/scene_controller.h"
#include "board/battle_grid.h"
#include "board/piece_block.h"
#include "board/player_attack_controller.h"
#include "catalogue/level_manager.h"
#include "characters/character.h"
#include "characters/check_icon.h"
#include "characters/crack_line.h"
#include "characters/sword_fx.h"
#include "flow/scene_info.h"
#include "level/world_index.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "progress/player_info_controller.h"
#include "scenery/infinite_bkg.h"
#include "scenery/weather.h"
#include "text/text_format.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_panel.h"

namespace zk {

namespace {

// Runs the tutorial from level set-up to the change of scene by passing control between the
// dialogue panel and the board. StartLevel fills the board and the panel, then StartSetup waits
// for the opening transition before it brings in the pieces, the enemies and the mascot. A line
// without hasSkip uncovers the board; solving the board asks the panel for the next line and
// covers the board again. A tap on the backdrop moves the dialogue on, or on the last step records
// the level and leaves. _finishing is shared by both ways out, so the first one taken blocks the
// other.
Viewport CurrentViewport() {
  if (Host* host = Host::Current()) return host->GetViewport();
  return {};
}

}  // namespace

TutorialGameplayController::TutorialGameplayController(std::string name)
    : LevelController(std::move(name)) {}

// Clears Current for a controller destroyed without OnDestroy. The comparison keeps a newer
// controller that has already taken Current in place.
TutorialGameplayController::~TutorialGameplayController() {
  if (Current == this) Current = nullptr;
}

void TutorialGameplayController::Awake() {
  Current = this;
}

void TutorialGameplayController::OnDestroy() {
  if (GameController::Controller) GameController::Controller->HideNotification();
  if (Current == this) Current = nullptr;
}

// Board listeners are added on each enable and dropped in OnDisable. The sword and panel parts
// must be wired before the first enable: _swordSubscribed is set even when a part is null, so one
// wired later is not picked up.
void TutorialGameplayController::OnEnable() {
  ListenToBoard({[this](const Positions& m, PieceBlock* p) { Handle_OnDropPiece(m, p); },
                 [this](const Positions& m, PieceBlock* p) { Handle_OnDragPiece(m, p); },
                 [this] { Handle_OnTapAttackBox(); }, [this] { Handle_OnDropOutPiece(); },
                 [this] { Handle_CompleteIconWillFinish(); }});
  // The sword and panel listeners stay for the screen's life.
  if (!_swordSubscribed) {
    // Without this flag a second enable would subscribe again, and one tap would then be handled
    // twice.
    _swordSubscribed = true;
    if (swordFX) _swordSub = swordFX->onStickSword.SubscribeScoped([this] { DidStickSword(); });
    if (tutorialPanel) {
      _finishSub = tutorialPanel->onFinishDialogue.SubscribeScoped([this] { DidFinishDialogue(); });
      _startSub = tutorialPanel->onStartDialogue.SubscribeScoped([this] { DidStartDialogue(); });
      _tapScreenSub = tutorialPanel->onTapScreen.SubscribeScoped([this] { DidTapScreen(); });
    }
  }
}

void TutorialGameplayController::OnDisable() {
  StopListeningToBoard();
}

void TutorialGameplayController::Start() {
  LevelController::Start();
  PlayerInfoController* player = PlayerInfoController::Controller;
  GameController* gc = GameController::Controller;
  const bool firstTime = player && player->IsFirstTime();
  // On the game's first start the tutorial cannot be left.
  if (backButton) backButton->SetActive(!firstTime);
  // StartLevel still runs below, so the level is set up while the privacy prompt is up. firstTime
  // is true only with a player, which makes the dereference here valid.
  if (firstTime && !player->IsPrivacyPolicyAccepted() && gc) gc->ShowPrivacyPolicy();
  StartLevel();
}

// Sets up the level in a fixed order: world and level indexes are brought into range first because
// the colour arrays, the panel and the board lookup depend on them. Without a GameController
// nothing is set up.
void TutorialGameplayController::StartLevel() {
  GameController* gc = GameController::Controller;
  if (!gc) return;
  // These flags are cleared so that a repeated StartLevel does not inherit a solved board, a
  // blocked exit or a waiting closing line.
  _solved = false;
  _finishing = false;
  _closingLinePending = false;

  // Only the map worlds have tutorials: an index from elsewhere (the command line) is brought
  // back into them rather than read out of range.
  int world = gc->worldIndex;
  if (!IsSinWorld(world)) {
    int fixed = std::clamp(world, 0, kSinWorldCount - 1);
    Log("World " + std::to_string(world) + " has no tutorial; playing the tutorial of world " +
        std::to_string(fixed));
    // The corrected world is written back because ManageLevelState later saves progress under
    // gc->worldIndex. World -1, for example, becomes 0.
    world = fixed;
    gc->worldIndex = world;
  }
  if (gc->levelIndex < 0) gc->levelIndex = 0;
  const size_t w = static_cast<size_t>(world);

  // 1-2. Colours and backgrounds.
  demonColor = gc->demonColors[w];
  SetupBoardColors();
  if (infiniteBkg) infiniteBkg->Setup(world);
  // 3. The dialogue.
  if (tutorialPanel) tutorialPanel->Setup(gc->levelIndex, world);
  // 4. Title, weather and grass.
  SetupDemonTheme(world, demonColor);

  // 5. The board: the world's tutorial board, or the catalogue's level when the tutorial list
  // lacks it (or a later level was asked for).
  TutorialManager* tutorials = TutorialManager::Manager;
  // The tutorial list has one board per world, so it is indexed by world and serves level 0 alone;
  // a later level goes to the catalogue.
  if (gc->levelIndex == 0 && tutorials && world < tutorials->GetTotalLevels()) {
    _level = tutorials->GetLevel(world);
  } else if (LevelManager* levels = LevelManager::Manager;
             levels && world < levels->LoadedWorlds()) {
    int count = levels->GetLevelsPerWorld(world);
    // With 20 levels, a request for index 25 gives 19. With none, max(0, -1) keeps the upper bound
    // at 0, so clamp gets a valid range, and the count check below skips the lookup.
    int index = std::clamp(gc->levelIndex, 0, std::max(0, count - 1));
    if (index != gc->levelIndex) {
      Log("Level " + std::to_string(gc->levelIndex) + " of world " + std::to_string(world) +
          " is not in the catalogue; playing level " + std::to_string(index));
      gc->levelIndex = index;
    }
    if (count > 0) _level = levels->GetLevel(world, index);
  }
  Log(Format("IS TRICKY LEVEL => {0}", _level.HasExtraBlock()));

  // 6. The board's cells in the second colour, faint; its frame follows its size.
  SetupBoard(_level, gc->demonSecColors[w]);
  // 7. The tray.
  if (attackController) {
    attackController->demonColor = demonColor;
    attackController->Setup(_level.pieces, world, demonColor);
    // Touch stays off until DidStartDialogue reaches the line that hands the board over.
    attackController->EnableTouch(false);
  }
  // 8.
  isTrickyLevel = _level.HasExtraBlock();
  SetupCursor();
  // 9. The circle opens on the speech panel.
  float delay = gc->TransitionCanvasFadeOut(PanelScreenPosition(), kOpenDelay, 0);
  // A zero or negative length from the transition is replaced, so the pieces and the mascot still
  // come in after a pause.
  if (delay <= 0) delay = 0.85f;
  StartRoutine(StartSetup(delay));
}

void TutorialGameplayController::SetupDemonTheme(int index, Color color) {
  GameController* gc = GameController::Controller;
  if (titleLabel) {
    titleLabel->color = color;
    titleLabel->text = Format("{0}", gc ? gc->levelIndex + 1 : 1);
  }
  if (weather) weather->color = kWeatherColor;
  if (gc) {
    for (Sprite* s : grass) s->color = gc->demonSecColors[static_cast<size_t>(index)];
  }
}

// The characters are created and the humans shown before the wait, while the circle is still
// opening; pieces, enemies and the speech panel follow once it has passed. The first line is
// spoken later still, after the panel's own show animation.
Routine TutorialGameplayController::StartSetup(float delay) {
  if (battleGrid) {
    battleGrid->CreateCharacters(_level.GetCharacters(), demonColor, _level.GetRows());
    battleGrid->ShowHumans();
  }
  co_await WaitForSeconds(delay);
  if (attackController) attackController->ShowPieces();
  if (battleGrid) battleGrid->ShowEnemies();
  ShowTutorial();
}

void TutorialGameplayController::ShowTutorial() {
  if (!tutorialPanel) return;
  tutorialPanel->Show();
  tutorialPanel->ShowBackground();
}

// Called as a line begins, so the player can already move pieces while the hand-over line is being
// revealed. That is why the board may be solved before the line ends.
void TutorialGameplayController::DidStartDialogue() {
  if (!tutorialPanel) return;
  const auto& lines = tutorialPanel->dialogue.conversationBlock;
  const int step = tutorialPanel->step;
  // An empty dialogue or a step outside it has no hasSkip to read.
  if (step < 0 || step >= static_cast<int>(lines.size())) return;
  if (!lines[static_cast<size_t>(step)].hasSkip) {
    tutorialPanel->HideBackground();
    // Once the board is solved, a later line without hasSkip must not give the pieces back to the
    // player.
    if (attackController && !_solved) attackController->EnableTouch(true);
  }
}

// The panel has already advanced its step when this event arrives, so Continue asks for the
// closing line and not for the one just ended. The flag is cleared first, which makes the request
// happen once.
void TutorialGameplayController::DidFinishDialogue() {
  if (_closingLinePending && tutorialPanel) {
    _closingLinePending = false;
    tutorialPanel->Continue();
  }
}

// A tap during a line that is not the last shows it whole; a tap after it has ended starts the
// next one. On the last step the tap leaves at once, even if that line is still being revealed.
void TutorialGameplayController::DidTapScreen() {
  if (!tutorialPanel || _finishing) return;
  if (tutorialPanel->IsLastStep()) {
    FinishTutorial();
  } else {
    tutorialPanel->Continue();
  }
}

// The drop is applied to the grid before completion is checked, so the check sees the new
// position. A drop that hits no demon also clears the piece's earlier demon.
void TutorialGameplayController::Handle_OnDropPiece(const Positions& matrix, PieceBlock* piece) {
  Character* demon = battleGrid ? battleGrid->ManageDrop(matrix) : nullptr;
  if (piece) piece->demon = demon;
  if (demon) Shake();
  ManageTutorialDropPiece(CheckForComplete());
}

void TutorialGameplayController::Handle_OnTapAttackBox() {
  CheckTrickyLevelComplete();
}

void TutorialGameplayController::Handle_OnDropOutPiece() {
  CheckTrickyLevelComplete();
}

// In a level without an extra block a drop is the one event that checks for completion. With an
// extra block, tapping the attack box or dropping a piece out checks as well.
void TutorialGameplayController::CheckTrickyLevelComplete() {
  if (!isTrickyLevel) return;
  ManageTutorialDropPiece(CheckForComplete());
}

// Continue only files a request, which the panel serves in its next update. The backdrop returns
// at once so that the next tap reaches DidTapScreen.
void TutorialGameplayController::ManageTutorialDropPiece(bool complete) {
  if (!complete || !tutorialPanel) return;
  // Solved while the playing line is still being revealed: this request shows it whole, and
  // the closing line follows once it has ended.
  if (tutorialPanel->isPlayingDialogue) _closingLinePending = true;
  tutorialPanel->Continue();
  tutorialPanel->ShowBackground();
}

bool TutorialGameplayController::CheckForComplete() {
  return SolveIfComplete();
}

void TutorialGameplayController::DidStickSword() {
  StrikeEffects();
}

void TutorialGameplayController::Shake() {
  ShakeCamera();
}

void TutorialGameplayController::ManageLevelState() {
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  if (!gc) return;
  // Replaying an early level does not lower the record: with a stored level of 5, finishing level
  // 0 saves nothing. The index still moves on to 1 for the next scene.
  if (player && gc->levelIndex >= player->GetLevel(gc->worldIndex))
    player->SaveLevel(gc->worldIndex, gc->levelIndex);
  gc->levelIndex += 1;
}

// Records the level, closes the circle on the window's centre and changes scene when the
// transition has run.
void TutorialGameplayController::FinishTutorial() {
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  // One ending only: a second tap during the transition would record and advance again.
  if (_finishing || !gc) return;
  _finishing = true;
  if (attackController) attackController->EnableTouch(false);
  ManageLevelState();
  const Viewport vp = CurrentViewport();
  const float delay = gc->TransitionCanvasFadeIn(
      Color::Black(), {vp.windowWidth * 0.5f, vp.windowHeight * 0.5f}, 0);
  // Must be read before RemoveFirstTime below, since it decides between the menu and the play
  // screen.
  const bool firstTime = player && player->IsFirstTime();
  Log(std::string("Tutorial finished; next: ") + (firstTime ? "Menu" : "Gameplay"));
  StartRoutine(ReplaceScene(firstTime ? SceneType::Menu : SceneType::Gameplay, delay));
  if (player) player->RemoveFirstTime();
}

// Leaves without recording the level or advancing the index. The circle closes on the back button,
// or on the window's origin when there is none.
void TutorialGameplayController::SelectBack() {
  GameController* gc = GameController::Controller;
  if (_finishing || !gc) return;
  _finishing = true;
  if (attackController) attackController->EnableTouch(false);
  Vec2 pos =
      backButton ? CanvasLocalToScreen(*backButton, CurrentViewport()).Apply({0, 0}) : Vec2{0, 0};
  const float delay = gc->TransitionCanvasFadeIn(Color::Black(), pos, 0);
  StartRoutine(ReplaceScene(SceneType::Menu, delay));
}

// Notifications are hidden before the wait, so none stays up during the transition.
// SceneController is looked up after the wait, when it is needed.
Routine TutorialGameplayController::ReplaceScene(SceneType sceneType, float delay) {
  if (GameController::Controller) GameController::Controller->HideNotification();
  co_await WaitForSeconds(delay);
  if (SceneController::Controller)
    SceneController::Controller->ReplaceScene(sceneType, SceneName, 0);
}

// Maps the content box's own origin through the canvas to window pixels; without a panel or its
// content the result is {0, 0}.
Vec2 TutorialGameplayController::PanelScreenPosition() const {
  if (!tutorialPanel || !tutorialPanel->content) return {0, 0};
  return CanvasLocalToScreen(*tutorialPanel->content, CurrentViewport()).Apply({0, 0});
}

}  // namespace zk
