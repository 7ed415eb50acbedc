// The play screen's level flow: setup, piece events, completion, recording, challenge timer.
// The hint flow is in gameplay_hints.cpp.
#include "play/gameplay_controller.h"

#include <algorithm>
#include <initializer_list>

#include "app/game_controller.h"
#include "app/scene_controller.h"
#include "board/battle_grid.h"
#include "board/piece_block.h"
#include "board/player_attack_controller.h"
#include "catalogue/level_manager.h"
#include "characters/character.h"
#include "characters/check_icon.h"
#include "characters/crack_line.h"
#include "characters/demon_boss.h"
#include "characters/sword_fx.h"
#include "daily/daily_manager.h"
#include "flow/play_flow.h"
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
#include "platform/scene/animator.h"
#include "platform/services/device.h"
#include "play/challenge_complete_panel.h"
#include "play/gameplay_screen.h"
#include "play/hint_button.h"
#include "play/share_controller.h"
#include "progress/player_info_controller.h"
#include "scenery/infinite_bkg.h"
#include "scenery/weather.h"
#include "text/text_format.h"

namespace zk {

GameplayController::GameplayController(std::string name) : LevelController(std::move(name)) {}

// Current is cleared only while it still points here. Awake of another play screen may already
// have taken it over, and clearing it then would leave that screen unreachable through Current.
GameplayController::~GameplayController() {
  if (Current == this) Current = nullptr;
}

void GameplayController::Awake() {
  Current = this;
}

void GameplayController::OnDestroy() {
  hintsOffer.StopListening();
  hintsOffer.Close();
  if (Current == this) Current = nullptr;
}

// Board listeners are added at each enabling and taken off again in OnDisable. The last callback
// ends the level from the board's side, with the longer check delay, while the sword ends it
// through DidStickSword.
void GameplayController::OnEnable() {
  ListenToBoard({[this](const Positions& m, PieceBlock* p) { Handle_OnDropPiece(m, p); },
                 [this](const Positions& m, PieceBlock* p) { Handle_OnDragPiece(m, p); },
                 [this] { CheckTrickyLevelComplete(); }, [this] { CheckTrickyLevelComplete(); },
                 [this] {
                   ShakeCamera();
                   StartFinish(kCheckFinishDelay);
                 }});
  // The sword listener is added once and kept for the screen's life.
  if (swordFX && !_swordSubscribed) {
    _swordSubscribed = true;
    _sword = swordFX->onStickSword.SubscribeScoped([this] { DidStickSword(); });
  }
}

// The sword subscription is left alone here. OnEnable renews only the board listeners, and
// _swordSubscribed keeps it from adding a second sword listener.
void GameplayController::OnDisable() {
  StopListeningToBoard();
  hintsOffer.StopListening();
}

void GameplayController::Start() {
  LevelController::Start();
  GameController* gc = GameController::Controller;
  if (handedLevel) {
    _handed = std::move(handedLevel);
    // A moved-from optional still holds a value, so without the reset the next play screen would
    // take this handed-in level for its own.
    handedLevel.reset();
  }
  // Worked out after _handed is filled, because a handed-in level wins over the daily world index.
  // It also implies that gc exists, which the date line below relies on.
  isChallenge = !_handed && gc && gc->worldIndex == kDailyWorldIndex;
  // A challenge opened without the daily screen (from the command line) plays today's week.
  if (isChallenge && gc->currentDate == DateTime{}) gc->currentDate = Device::Shared().Now();
  // Comes last, since StartLevel and the methods it calls branch on isChallenge and _handed.
  StartLevel();
}

// A handed-in level brings its own index and needs no GameController. In a challenge the level
// index is the day, so day 3 takes colour 3 whatever the world index is. The clamp keeps the
// result usable as an index into the colour tables.
int GameplayController::ColorIndex() const {
  GameController* gc = GameController::Controller;
  if (_handed) return std::clamp(_handed->colorIndex, 0, kWorldCountWithDaily - 1);
  if (!gc) return 0;
  int index = isChallenge ? gc->levelIndex : gc->worldIndex;
  return std::clamp(index, 0, kWorldCountWithDaily - 1);
}

// Names only the week. Callers pair it with gc->levelIndex, the day, so the date and the level
// index must both be settled before a score is read or saved.
std::string GameplayController::ScoreKey() const {
  GameController* gc = GameController::Controller;
  return DailyManager::GetWeekKey(DailyManager::ToCivil(gc ? gc->currentDate : DateTime{}));
}

// Runs from Start for the first level, and again in the same scene from StartLoadLevel and
// StayAfterRefusal, which call Reset first. Without a GameController it returns before anything is
// changed.
void GameplayController::StartLevel() {
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  if (!gc) return;
  // Both flags must fall before a new board is played: a _finishing left true would make
  // StartFinish ignore the next completion, and a _solved left true would refuse hints and keep
  // the tray locked.
  _finishing = false;
  _solved = false;

  // 1. Colours.
  const int colorIndex = ColorIndex();
  demonColor = gc->demonColors[static_cast<size_t>(colorIndex)];
  const Color second = gc->demonSecColors[static_cast<size_t>(colorIndex)];
  // 2. Backdrop, board frame and scrolling background.
  SetupBoardColors();
  const Palette palette = gc->GetPalette();
  if (infiniteBkg) infiniteBkg->Setup(colorIndex, &palette);
  // 3. Hint count and the idle highlight.
  if (hintButton && player) hintButton->SetHints(player->GetHints());
  // The idle highlight is timed only where the hint button shows; SetupLevelType hides the button
  // for challenges and handed-in levels.
  if (!isChallenge && !_handed) SetHintButtonDefault();
  // 4. Scenery.
  if (weather) weather->color = kWeatherColor;
  for (Sprite* s : grass) s->color = second;

  // 5. The level. The indices come from the screen before (or the command line): one
  // outside the catalogue is brought back into it rather than read out of range.
  if (_handed) {
    level = _handed->level;
  } else if (isChallenge) {
    int day = std::clamp(gc->levelIndex, 0, 6);
    if (day != gc->levelIndex) {
      Log("Challenge day " + std::to_string(gc->levelIndex) + " does not exist; playing day " +
          std::to_string(day));
      // The corrected day is written back because the score lookups, the timer and the share text
      // read gc->levelIndex again. Day 9, for example, becomes 6 for them too.
      gc->levelIndex = day;
    }
    if (DailyManager::Manager) {
      int week = DailyManager::GetWeekIndex(DailyManager::ToCivil(gc->currentDate));
      level = DailyManager::Manager->GetLevel(week, day);
    }
  } else if (LevelManager* levels = LevelManager::Manager) {
    int worlds = levels->LoadedWorlds();
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With no world loaded, world, count and index all come out as 0. In a world of 20 levels,
    // index 25 becomes 19.
    int world = std::clamp(gc->worldIndex, 0, std::max(0, worlds - 1));
    int count = worlds > 0 ? levels->GetLevelsPerWorld(world) : 0;
    int index = std::clamp(gc->levelIndex, 0, std::max(0, count - 1));
    if (world != gc->worldIndex || index != gc->levelIndex) {
      Log("Level " + std::to_string(gc->levelIndex) + " of world " +
          std::to_string(gc->worldIndex) + " is not in the catalogue; playing level " +
          std::to_string(index) + " of world " + std::to_string(world));
      // Written back so that the title, the boss and the progress record follow the level really
      // played.
      gc->worldIndex = world;
      gc->levelIndex = index;
    }
    // With no levels in the world, `level` keeps its former content.
    if (count > 0) level = levels->GetLevel(world, index);
  }
  Log(Format("IS TRICKY LEVEL => {0}", level.HasExtraBlock()));

  // 6. Level type.
  SetupLevelType();

  // 7. Boss: one symbol per demon, read row by row.
  std::vector<CharacterType> demonTypes;
  for (const auto& row : level.characters) {
    for (int code : row) {
      // Codes up to 2 are left out even when they are character codes. Repeats are kept, so two
      // demons of one type give the boss two symbols.
      if (code > 2 && IsCharacterCode(code)) demonTypes.push_back(static_cast<CharacterType>(code));
    }
  }
  if (demonBoss) demonBoss->Setup(_handed ? colorIndex : gc->worldIndex, demonColor, demonTypes);
  // 8. Board; its frame follows its size.
  SetupBoard(level, second);
  // The board, its effects and the boss stand where this board's height leaves them room.
  const GameplayScreen::Placement place = GameplayScreen::PlacementFor(level.GetRows());
  if (bkgGrid && bkgGrid->Parent()) bkgGrid->Parent()->localPosition.y = place.boardY;
  if (battleGrid) battleGrid->localPosition.y = place.boardY - BattleGrid::kCenter;
  for (Node* effect : std::initializer_list<Node*>{swordFX, completeIcon, crackLine}) {
    if (effect) effect->localPosition.y = place.boardY;
  }
  if (demonBoss) {
    demonBoss->localPosition = place.bossPosition;
    demonBoss->localScale = {place.bossScale, place.bossScale, 1};
  }
  // 9. Tray.
  if (attackController) {
    attackController->demonColor = demonColor;
    attackController->Setup(level.pieces, colorIndex, demonColor, &palette);
  }
  // 10.
  isTrickyLevel = level.HasExtraBlock();
  SetupCursor();
  // 11. The circle opens around the boss.
  float delay = gc->TransitionCanvasFadeOut(BossScreenPosition(), kOpenDelay, 0);
  if (delay <= 0) delay = 0.85f;
  // 12.
  bool solvedChallenge = false;
  if (isChallenge && PlayerInfoController::Controller) {
    solvedChallenge =
        PlayerInfoController::Controller->GetDailyScore(ScoreKey(), gc->levelIndex).isFinish;
  }
  // A setup still waiting from before would go on to show its pieces and enable touches on the new
  // board, so it is stopped before its handle is replaced.
  if (_setupRoutine) StopRoutine(_setupRoutine);
  // A challenge already finished goes straight to its completed picture. SetupLevelType reads the
  // same stored flag and starts no timer for it.
  _setupRoutine = StartRoutine(solvedChallenge ? StartSetupComplete(delay) : StartSetup(delay));
  // 13.
  if (shareController)
    shareController->Setup(level, colorIndex, _handed ? colorIndex : gc->worldIndex);
}

// Needs demonColor and the corrected level index. A challenge takes up its stored time, so leaving
// and reopening it continues the count. A finished one gets no timer, because StartGameTime would
// save its time with the finished flag false. The challenge title is written by the timer or by
// StartSetupComplete.
void GameplayController::SetupLevelType() {
  GameController* gc = GameController::Controller;
  if (titleLabel) titleLabel->color = demonColor;
  if (_handed) {
    if (hintButton) hintButton->SetActive(false);
    if (titleLabel) titleLabel->text = _handed->title;
  } else if (isChallenge) {
    if (hintButton) hintButton->SetActive(false);
    gameTime = 0;
    bool finished = false;
    if (PlayerInfoController* player = PlayerInfoController::Controller) {
      ScoreData stored = player->GetDailyScore(ScoreKey(), gc->levelIndex);
      gameTime = stored.score;
      finished = stored.isFinish;
    }
    if (_timerRoutine) StopRoutine(_timerRoutine);
    _timerRoutine = 0;
    if (!finished) _timerRoutine = StartRoutine(StartGameTime());
  } else {
    if (hintButton) hintButton->SetActive(true);
    if (titleLabel) titleLabel->text = Format("{0}", gc->levelIndex + 1);
  }
}

// Splits the opening time in two: with a delay of 0.85 s the boss appears after 0.17 s, and the
// pieces and enemies 0.68 s later. Touches come last, so no piece can be dragged by hand before
// the board is complete.
Routine GameplayController::StartSetup(float delay) {
  if (battleGrid) {
    battleGrid->CreateCharacters(level.GetCharacters(), demonColor, level.GetRows());
    battleGrid->ShowHumans();
  }
  co_await WaitForSeconds(delay * 0.2f);
  if (demonBoss) demonBoss->Show();
  co_await WaitForSeconds(delay * 0.8f);
  if (attackController) attackController->ShowPieces();
  if (battleGrid) battleGrid->ShowEnemies();
  // A hint may have been served meanwhile: demons it killed stay dark in the circle, and a
  // board it solved takes no touches.
  if (demonBoss && !_solved) {
    demonBoss->ShowFirstSymbols();
    if (battleGrid) {
      for (Character* d : battleGrid->Enemies())
        if (d->IsDead()) demonBoss->HideSymbol(d->type);
    }
  }
  if (attackController && !_solved) attackController->EnableTouch(true);
  // A zero handle tells StayAfterRefusal that setup is over and that it may enable touches itself.
  _setupRoutine = 0;
}

// Shows a finished challenge without creating characters or enabling touches. The title is set
// here because no timer runs to write it.
Routine GameplayController::StartSetupComplete(float delay) {
  if (titleLabel) titleLabel->text = StoredTimeText();
  ShowCompletePanel();
  if (swordFX) swordFX->ForceShow();
  if (crackLine && GameController::Controller)
    crackLine->ForceShow(GameController::Controller->darkSoftColor);
  if (attackController) attackController->ShowPiecesEmpty();
  co_await WaitForSeconds(delay * 0.2f);
  if (demonBoss) demonBoss->ShowEmpty();
  _setupRoutine = 0;
}

void GameplayController::Handle_OnDropPiece(const Positions& matrix, PieceBlock* piece) {
  Character* demon = battleGrid ? battleGrid->ManageDrop(matrix) : nullptr;
  // The piece remembers the demon it struck, or null. DropHintPiece reads this link when it has to
  // move the piece.
  if (piece) piece->demon = demon;
  if (demon) {
    ShakeCamera();
    if (demonBoss) demonBoss->HideSymbol(demon->type);
  }
  // Completion is tested before the damage reaction, so the winning drop plays the boss's Kill or
  // HideCircle and not Damage as well.
  if (CheckForComplete()) {
    AfterCompleteDrop();
    return;
  }
  if (demon && demonBoss) demonBoss->Damage();
}

// Shared by drops, hints and the tricky-level check. It must run before ManageLevelState raises
// the level index, or IsLastLevel would judge the following level. Challenges and handed-in levels
// are never the last level, so their boss only hides its circle.
void GameplayController::AfterCompleteDrop() {
  if (!demonBoss) return;
  if (IsLastLevel()) {
    demonBoss->Kill();
  } else {
    demonBoss->HideCircle();
  }
}

void GameplayController::RevivedDemon(Character* demon) {
  if (demonBoss) demonBoss->ShowSymbol(demon->type);
}

// The _solved test keeps a later board event from playing the boss's ending a second time on a
// board already won.
void GameplayController::CheckTrickyLevelComplete() {
  if (!isTrickyLevel || _solved) return;
  if (CheckForComplete()) AfterCompleteDrop();
}

// The callback picks the record: a challenge stops its clock and stores the time, a catalogue
// level saves progress, and a handed-in level stores nothing.
bool GameplayController::CheckForComplete() {
  // Kept at the winning drop: the closing effects take a second, and a game closed meanwhile
  // must not lose the level.
  return SolveIfComplete([this] {
    if (isChallenge) {
      SaveChallengeScore();
    } else if (!_handed) {
      RecordSolvedLevel();
    }
  });
}

void GameplayController::DidStickSword() {
  StrikeEffects();
  if (isChallenge) {
    // The winning drop has already stored the final time, so the title and the panel both read it
    // from there.
    if (titleLabel) titleLabel->text = StoredTimeText();
    ShowCompletePanel();
  }
  StartFinish(kStickFinishDelay);
}

// The delay of the first caller counts, and a later call is dropped whole. The flag stays set
// until StartLevel clears it for the next board.
void GameplayController::StartFinish(float delay) {
  // The sword and the check badge may both end a level: only the first finishes it.
  if (_finishing) return;
  _finishing = true;
  StartRoutine(FinishLevel(delay));
}

// Saves every second, so a challenge left midway resumes from its last shown time. The count rises
// before the wait: while the title shows 42, gameTime is already 43, and a win in that second is
// stored as 43. The loop has no end of its own and runs until it is stopped.
Routine GameplayController::StartGameTime() {
  GameController* gc = GameController::Controller;
  while (true) {
    if (titleLabel) titleLabel->text = TimeText(gameTime);
    if (PlayerInfoController* player = PlayerInfoController::Controller; player && gc) {
      player->SaveDailyScore(ScoreKey(), gc->levelIndex, ScoreData(gameTime, false));
    }
    gameTime += 1;
    co_await WaitForSeconds(1);
  }
}

// A nonzero handle alone is not enough, since the handle is cleared only where this class stops
// the timer; the scene's routines are asked as well.
bool GameplayController::IsTimerRunning() const {
  return _timerRoutine != 0 && SceneTree::Current() &&
         SceneTree::Current()->Routines().IsRunning(_timerRoutine);
}

void GameplayController::SaveChallengeScore() {
  GameController* gc = GameController::Controller;
  // The timer is stopped before the save, or its next tick would write the score again with the
  // finished flag false.
  if (_timerRoutine) StopRoutine(_timerRoutine);
  _timerRoutine = 0;
  if (PlayerInfoController* player = PlayerInfoController::Controller; player && gc) {
    player->SaveDailyScore(ScoreKey(), gc->levelIndex, ScoreData(gameTime, true));
  }
}

std::string GameplayController::ChallengeTitle() const {
  GameController* gc = GameController::Controller;
  if (!gc || !DailyManager::Manager) return {};
  int day = std::clamp(gc->levelIndex, 0, 6);
  std::string demonName = Localize(gc->demonNames[static_cast<size_t>(day)] + "_name");
  return DailyManager::Manager->GetDailyChallengeTitle(day, demonName);
}

// Reads the stored score rather than gameTime, so the title, the panel and the shared picture show
// the same time, also for a challenge finished earlier.
std::string GameplayController::StoredTimeText() const {
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  if (!gc || !player) return TimeText(0);
  return TimeText(player->GetDailyScore(ScoreKey(), gc->levelIndex).score);
}

void GameplayController::ShowCompletePanel() {
  GameController* gc = GameController::Controller;
  if (!completePanel || !gc) return;
  int day = std::clamp(gc->levelIndex, 0, 6);
  completePanel->SetActive(true);
  completePanel->ForceShow(gc->demonColors[static_cast<size_t>(day)], ChallengeTitle(),
                           StoredTimeText());
  isCompletePanelVisible = true;
}

// Reset calls this for every level, so it does nothing unless ShowCompletePanel has run since the
// last hiding.
void GameplayController::HideCompletePanel() {
  if (!isCompletePanelVisible || !completePanel) return;
  completePanel->Hide();
  isCompletePanelVisible = false;
}

void GameplayController::SelectShare() {
  GameController* gc = GameController::Controller;
  if (!shareController || !gc || !isChallenge) return;
  int day = std::clamp(gc->levelIndex, 0, 6);
  std::string dateStr = DailyManager::Manager ? DailyManager::Manager->GetDayCount(
                                                    DailyManager::ToCivil(gc->currentDate), day)
                                              : std::string();
  shareController->Share(ChallengeTitle(), dateStr, StoredTimeText());
}

void GameplayController::SelectBack() {
  GameController* gc = GameController::Controller;
  if (!gc) return;
  Vec2 pos = backButton ? CanvasLocalToScreen(*backButton, Host::CurrentViewport()).Apply({0, 0})
                        : Vec2{0, 0};
  // Touches go off while the circle closes on the back button. If the screen change is then
  // refused, StayAfterRefusal turns them on again for an unsolved board.
  if (attackController) attackController->EnableTouch(false);
  float delay = gc->TransitionCanvasFadeIn(Color::Black(), pos, 0);
  StartRoutine(BackLater(delay));
}

Routine GameplayController::BackLater(float delay) {
  SceneType to = _handed ? _handed->returnTo : isChallenge ? SceneType::Daily : SceneType::World;
  co_await ChangeScreen(to, delay);
}

// Waits until the circle has closed before replacing the scene. A false result from ReplaceScene
// means that this screen stays, and the player must be given a playable board again.
Routine GameplayController::ChangeScreen(SceneType type, float delay) {
  if (GameController::Controller) GameController::Controller->HideNotification();
  co_await WaitForSeconds(delay);
  SceneController* sc = SceneController::Controller;
  if (!sc || sc->ReplaceScene(type, SceneName, 0)) co_return;
  StayAfterRefusal();
}

void GameplayController::StayAfterRefusal() {
  GameController* gc = GameController::Controller;
  if (!gc) return;
  if (_solved && !isChallenge) {
    // The solved level was counted: the next one is played here, or the last one again when
    // the world is finished.
    const int perWorld =
        LevelManager::Manager ? LevelManager::Manager->GetLevelsPerWorld(gc->worldIndex) : 0;
    // ManageLevelState has already moved the index on. In a finished world of 20 levels it stands
    // at 20, one past the end, and goes back to 19.
    if (PlayFlow::IsWorldFinished(gc->levelIndex, perWorld)) gc->levelIndex = perWorld - 1;
    Log("Gameplay: level " + std::to_string(gc->levelIndex + 1) + " is played here instead");
    Reset();
    StartLevel();
    return;
  }
  Log("Gameplay: the play screen stays");
  // While StartSetup is still running it enables touches itself at its end; doing it here would
  // open the tray before the pieces are shown.
  if (attackController && !_solved && !_setupRoutine) attackController->EnableTouch(true);
}

bool GameplayController::IsLastLevel() const {
  GameController* gc = GameController::Controller;
  if (!gc || !LevelManager::Manager || isChallenge || _handed) return false;
  return PlayFlow::IsLastLevel(gc->levelIndex,
                               LevelManager::Manager->GetLevelsPerWorld(gc->worldIndex));
}

bool GameplayController::ShouldShowZirkaNotification() const {
  GameController* gc = GameController::Controller;
  if (!gc || isChallenge || _handed) return false;
  return PlayFlow::HasRemarkAfter(gc->levelIndex);
}

bool GameplayController::ShouldShowZirkaComplete(int index) {
  return PlayFlow::ShowsLevelCompleteAt(index);
}

// The world counts from 0 and the level from 1: world 2 with level index 4 gives
// "zirka_message_2_5".
std::string GameplayController::ZirkaMessageKey() const {
  GameController* gc = GameController::Controller;
  if (!gc) return {};
  return Format("zirka_message_{0}_{1}", gc->worldIndex, gc->levelIndex + 1);
}

void GameplayController::ManageZirkaNotification() {
  GameController* gc = GameController::Controller;
  if (!gc) return;
  gc->ShowNotificationLevel(Localize(ZirkaMessageKey()), gc->worldIndex);
}

void GameplayController::RecordSolvedLevel() {
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  // Replaying an older level leaves progress alone: with 7 stored, level index 3 saves nothing.
  // The method is called at the winning drop and again from ManageLevelState.
  if (gc && player && gc->levelIndex >= player->GetLevel(gc->worldIndex)) {
    player->SaveLevel(gc->worldIndex, gc->levelIndex);
  }
}

// Records first, because the index raised afterwards already names the next level. The caller must
// have made sure that the GameController exists.
void GameplayController::ManageLevelState(bool& worldDone) {
  GameController* gc = GameController::Controller;
  RecordSolvedLevel();
  gc->levelIndex += 1;
  int perWorld =
      LevelManager::Manager ? LevelManager::Manager->GetLevelsPerWorld(gc->worldIndex) : 0;
  worldDone = PlayFlow::IsWorldFinished(gc->levelIndex, perWorld);
}

Routine GameplayController::FinishLevel(float delay) {
  GameController* gc = GameController::Controller;
  // Asked before the wait and before ManageLevelState, while the level index still names the
  // solved level that the remark belongs to.
  if (ShouldShowZirkaNotification()) ManageZirkaNotification();
  co_await WaitForSeconds(delay);
  // A challenge ends here, with its completion panel left open until the player shares or goes
  // back.
  if (isChallenge || !gc) co_return;
  if (_handed) {
    // A handed-in level records nothing: the circle closes and its screen comes back.
    float second = gc->TransitionCanvasFadeIn(Color::Black(), BossScreenPosition(), 0);
    co_await ChangeScreen(_handed->returnTo, second);
    co_return;
  }
  // Kept aside because ManageLevelState raises the index, while AfterSolving needs the level just
  // solved.
  const int solved = gc->levelIndex;
  bool worldDone = false;
  ManageLevelState(worldDone);
  Viewport vp = Host::CurrentViewport();
  // The circle closes on the window's middle when the world is done, at (540, 960) in a 1080 by
  // 1920 window, and otherwise on the boss, where the next level's circle opens.
  Vec2 center =
      worldDone ? Vec2(vp.windowWidth * 0.5f, vp.windowHeight * 0.5f) : BossScreenPosition();
  float second = gc->TransitionCanvasFadeIn(Color::Black(), center, 0);
  const int perWorld =
      LevelManager::Manager ? LevelManager::Manager->GetLevelsPerWorld(gc->worldIndex) : 0;
  const PlayFlow::Next next = PlayFlow::AfterSolving(solved, perWorld);
  if (next == PlayFlow::Next::LevelComplete) {
    co_await ChangeScreen(SceneType::LevelComplete, second);
  } else if (next == PlayFlow::Next::World) {
    co_await ChangeScreen(SceneType::World, second);
  } else {
    co_await StartLoadLevel(second);
  }
}

// Goes on to the next level without changing scene. The wait lets the circle close first, so the
// player does not see the old board being cleared.
Routine GameplayController::StartLoadLevel(float delay) {
  co_await WaitForSeconds(delay);
  Reset();
  StartLevel();
  PlayerInfoController* player = PlayerInfoController::Controller;
  if (player && !player->IsRateDone() && !isChallenge) {
    player->IncreaseRateCount();
    if (GameController::Controller) GameController::Controller->ShowRateMe();
  }
}

// Clears only what is shown. The level index, _solved and _finishing are not touched here, so
// StartLevel has to follow before the board can be played again.
void GameplayController::Reset() {
  if (swordFX) swordFX->Hide();
  if (attackController) attackController->Reset();
  if (battleGrid) battleGrid->Reset();
  if (completeIcon) completeIcon->Reset();
  if (crackLine) crackLine->Reset();
  if (demonBoss) demonBoss->Reset();
  HideCompletePanel();
}

// Without a boss the world's origin is projected instead, and without a camera the result is the
// window position (0, 0).
Vec2 GameplayController::BossScreenPosition() const {
  Camera* cam = MainCamera();
  Vec3 pos = demonBoss ? demonBoss->WorldPosition() : Vec3{0, 0, 0};
  if (!cam) return {0, 0};
  return cam->WorldToScreen(pos, Host::CurrentViewport());
}

}  // namespace zk
