// TutorialGameplayController: plays a world's first level while the mascot talks the player
// through it. The dialogue sets the pace: the board stays covered until the line that hands
// it over; once it is solved the closing line follows, and a tap then records the level and
// moves on (to the menu on the game's first start, else to the world's level 1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/level.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "platform/scene/tween.h"

namespace zk {

class BattleGrid;
class Camera;
class CheckIcon;
class CrackLine;
class InfiniteBkg;
class Label;
class PieceBlock;
class PlayerAttackController;
class Shape;
class Sprite;
class SwordFX;
class TutorialPanel;
class Weather;
enum class SceneType : int;

class TutorialGameplayController : public Node {
 public:
  using Positions = std::vector<BoardPos>;

  static constexpr const char* SceneName = "TutorialScene";
  // The tutorial screen now running (the last one started); nullptr when none.
  static inline TutorialGameplayController* Current = nullptr;

  static constexpr float kShakeTime = 0.2f, kShakeStrength = 0.1f, kShakeRandomness = 90;
  static constexpr int kShakeVibrato = 3;
  static constexpr float kBackdropAlpha = 0.5f;
  static constexpr Color kWeatherColor{0, 0, 0, 0.03f};
  static constexpr float kBoardAlpha = 0.1f;
  static constexpr float kPiecesCompleteTime = 0.5f;
  static constexpr float kOpenDelay = 0.5f;  // the circle opens on the speech panel after this

  explicit TutorialGameplayController(std::string name = "TutorialGameplayController");
  ~TutorialGameplayController() override;

  // --- layout (set by the screen)
  PlayerAttackController* attackController = nullptr;
  BattleGrid* battleGrid = nullptr;
  SwordFX* swordFX = nullptr;
  CheckIcon* completeIcon = nullptr;
  CrackLine* crackLine = nullptr;
  TutorialPanel* tutorialPanel = nullptr;
  Node* backButton = nullptr;
  Label* titleLabel = nullptr;
  Shape* bkgGrid = nullptr;
  Shape* borderGrid = nullptr;
  Shape* bkgRender = nullptr;
  InfiniteBkg* infiniteBkg = nullptr;
  Weather* weather = nullptr;
  std::vector<Sprite*> grass;
  Camera* camera = nullptr;  // nullptr = the game controller's main camera

  // --- state
  Level _level;
  Color demonColor = Color::White();
  bool isTrickyLevel = false;

  // Raised when the board is solved (world, level index).
  Event<int, int> OnLevelSolved;

  void StartLevel();
  void Handle_OnDropPiece(const Positions& matrix, PieceBlock* piece);
  void Handle_OnDragPiece(const Positions& matrix, PieceBlock* piece);
  void Handle_OnTapAttackBox();
  void Handle_OnDropOutPiece();
  void CheckTrickyLevelComplete();
  bool CheckForComplete();
  void ManageTutorialDropPiece(bool complete);
  void ManageLevelState();
  void SetupDemonTheme(int index, Color color);
  void ShowTutorial();
  void DidStartDialogue();
  void DidFinishDialogue();
  void DidTapScreen();
  void DidStickSword();
  void Handle_CompleteIconWillFinish() {}
  void FinishTutorial();
  void SelectBack();
  void Shake();

  // --- queries for tests and the bot
  bool IsPlaying() const;  // touches on, board not solved
  bool IsSolved() const { return _solved; }
  bool IsFinishing() const { return _finishing; }
  // Where the speech panel's box is, in window pixels (the circle opens there).
  Vec2 PanelScreenPosition() const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine StartSetup(float delay);
  Routine ReplaceScene(SceneType sceneType, float delay);
  void ReleaseDemon(class Character* demon);
  Camera* MainCamera() const;

  bool _solved = false;
  bool _finishing = false;
  // The board was solved while the line that handed it over was still being revealed: the
  // closing line starts as soon as that one has been shown whole.
  bool _closingLinePending = false;
  bool _swordSubscribed = false;
  TweenPtr _shake;
  Subscription _dropSub, _dragSub, _tapSub, _dropOutSub, _checkSub;
  Subscription _swordSub, _startSub, _finishSub, _tapScreenSub;
};

}  // namespace zk
