// GameplayController: runs the play screen: sets a level up (board, figures, tray, boss),
// answers the piece moves, decides when the level is solved, plays the completion, records
// the result and goes on to the next level in place or to another screen; keeps the running
// time of a daily challenge and runs the hint flow.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/level.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "platform/scene/tween.h"
#include "play/hints_offer.h"
#include "play/level_controller.h"

namespace zk {

class Animator;
class BattleGrid;
class Camera;
class ChallengeCompletePanel;
class Character;
class CheckIcon;
class CrackLine;
class DemonBoss;
class HintButton;
class HintsAlert;
class InfiniteBkg;
class Label;
class PieceBlock;
class PlayerAttackController;
class ShareController;
class Shape;
class Sprite;
class SwordFX;
class Weather;
enum class SceneType : int;

class GameplayController : public LevelController {
 public:
  // The screen's name for the screen manager and the scene controller.
  static constexpr const char* SceneName = "GameplayScene";
  // The play screen now running (the last one started); nullptr when none.
  static inline GameplayController* Current = nullptr;

  static constexpr float kStickFinishDelay = 0.5f;  // from the sword's impact to the record
  static constexpr float kCheckFinishDelay = 0.65f;

  explicit GameplayController(std::string name = "GameplayController");
  ~GameplayController() override;

  // --- layout (set by the screen; the shared parts are LevelController's)
  DemonBoss* demonBoss = nullptr;
  HintButton* hintButton = nullptr;
  Animator* hintAnimator = nullptr;
  ChallengeCompletePanel* completePanel = nullptr;
  ShareController* shareController = nullptr;

  // --- state
  Level level;
  float gameTime = 0;
  bool isCompletePanelVisible = false;
  bool isChallenge = false;

  // A level handed in from outside the catalogue (the editor's try-it): the next play screen
  // plays it once in the colours of `colorIndex`, records no progress and shows no hints; its
  // back button and its completion lead to `returnTo`.
  struct HandedLevel {
    Level level;
    SceneType returnTo;
    std::string title;
    int colorIndex = 0;
  };
  static inline std::optional<HandedLevel> handedLevel;
  bool IsHandedLevel() const { return _handed.has_value(); }

  // --- buttons
  void SelectBack();
  void SelectHint();
  void SelectShare();

  // --- level flow
  // Colour index: the day for a challenge, else the world.
  int ColorIndex() const;
  void StartLevel();
  bool CheckForComplete();
  void CheckTrickyLevelComplete();
  void Handle_OnDropPiece(const Positions& matrix, PieceBlock* piece);
  void DidStickSword();
  bool IsLastLevel() const;
  void Reset();
  bool ShouldShowZirkaNotification() const;
  static bool ShouldShowZirkaComplete(int index);
  // The world key of this level's mascot remark ("zirka_message_{0}_{1}").
  std::string ZirkaMessageKey() const;

  // --- hints
  void SetHintButtonDefault();
  // Places the next solution piece; true when one was placed.
  bool DropHintPiece();
  void ShowVideoHints();
  void ShowHintsAlert();
  HintsOffer hintsOffer{[this](int hints) { UpdateHintButton(hints); }};
  HintsAlert*& hintsAlert = hintsOffer.alert;  // the offer's open panel

  // --- queries for tests and the bot
  bool IsTimerRunning() const;
  bool IsHighlightRunning() const;
  // The challenge's title and its stored time text.
  std::string ChallengeTitle() const;
  std::string StoredTimeText() const;
  // Window position of the boss (where the circle opens).
  Vec2 BossScreenPosition() const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine StartSetup(float delay);
  Routine StartSetupComplete(float delay);
  Routine StartGameTime();
  Routine FinishLevel(float delay);
  Routine StartLoadLevel(float delay);
  Routine ChangeScreen(SceneType type, float delay);
  // A screen change was refused: the player goes on here (the next level after a solved one).
  void StayAfterRefusal();
  Routine HighlightLater(float seconds);
  Routine BackLater(float delay);
  void SetupLevelType();
  void SaveChallengeScore();
  void ShowCompletePanel();
  void HideCompletePanel();
  // The world's progress takes the solved level (when it is the next one to solve).
  void RecordSolvedLevel();
  void ManageLevelState(bool& worldDone);
  void ManageZirkaNotification();
  void StartFinish(float delay);
  void AfterCompleteDrop();
  // A demon got its life back: its boss symbol shows again.
  void RevivedDemon(Character* demon) override;
  void ReturnHeldPiece();
  void UpdateHintButton(int hints);
  std::string ScoreKey() const;

  RoutineHandle _timerRoutine = 0;
  RoutineHandle _highlightRoutine = 0;
  RoutineHandle _setupRoutine = 0;
  bool _swordSubscribed = false;
  Subscription _sword;
  std::optional<HandedLevel> _handed;
};

}  // namespace zk
