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
#include "play/level_controller.h"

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

class TutorialGameplayController : public LevelController {
 public:
  static constexpr const char* SceneName = "TutorialScene";
  explicit TutorialGameplayController(std::string name = "TutorialGameplayController");

  // --- layout (set by the screen; the shared parts are LevelController's; the circle opens on
  // the speech panel)
  TutorialPanel* tutorialPanel = nullptr;

  // --- state
  Level _level;

  void StartLevel();
  void Handle_OnDropPiece(const Positions& matrix, PieceBlock* piece);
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
  // Where the speech panel's box is, in window pixels (the circle opens there).
  Vec2 PanelScreenPosition() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine StartSetup(float delay);
  Routine ReplaceScene(SceneType sceneType, float delay);
  // The board was solved while the line that handed it over was still being revealed: the
  // closing line starts as soon as that one has been shown whole.
  bool _closingLinePending = false;
  bool _swordSubscribed = false;
  Subscription _swordSub, _startSub, _finishSub, _tapScreenSub;
};

}  // namespace zk
