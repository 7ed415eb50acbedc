// LevelController: what the play screen's and the tutorial's controllers share: the board, the
// tray, the effects and the scenery they drive, the board's look for a level, the lift of a
// piece that struck a demon, the tricky-level check, the completion effects, the camera shake
// and the key cursor.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "level/board_pos.h"
#include "level/level.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/tween.h"
#include "services/screen_services.h"

namespace zk {

class BattleGrid;
class Camera;
class Character;
class CheckIcon;
class CrackLine;
class InfiniteBkg;
class Label;
class LevelCursor;
class PieceBlock;
class PlayerAttackController;
class Shape;
class Sprite;
class SwordFX;
class Weather;

class LevelController : public Node, public ScreenPart {
 public:
  using Positions = std::vector<BoardPos>;

  // Camera shake on every strike.
  static constexpr float kShakeTime = 0.2f, kShakeStrength = 0.1f, kShakeRandomness = 90;
  static constexpr int kShakeVibrato = 3;
  static constexpr float kBackdropAlpha = 0.5f;
  static constexpr Color kWeatherColor{0, 0, 0, 0.03f};
  static constexpr float kBoardAlpha = 0.1f;  // the cells: second colour at this alpha
  static constexpr float kPiecesCompleteTime = 0.5f;
  static constexpr float kOpenDelay = 0.5f;  // the circle opens after this

  explicit LevelController(std::string name);

  // --- layout (set by the screen)
  PlayerAttackController* attackController = nullptr;
  BattleGrid* battleGrid = nullptr;
  SwordFX* swordFX = nullptr;
  CheckIcon* completeIcon = nullptr;
  CrackLine* crackLine = nullptr;
  Node* backButton = nullptr;
  Label* titleLabel = nullptr;
  Shape* bkgGrid = nullptr;
  Shape* borderGrid = nullptr;
  Shape* bkgRender = nullptr;
  InfiniteBkg* infiniteBkg = nullptr;
  Weather* weather = nullptr;
  std::vector<Sprite*> grass;
  LevelCursor* cursor = nullptr;
  Camera* camera = nullptr;  // nullptr = the main camera

  // --- state
  Color demonColor = Color::White();
  bool isTrickyLevel = false;

  // Raised when the board is solved (world, level index).
  Event<int, int> OnLevelSolved;

  // A piece left the board: a demon it struck passes to another piece covering it, or gets
  // its life back; then the board counts the piece out.
  void Handle_OnDragPiece(const Positions& matrix, PieceBlock* piece);

  // Touches on and the level not solved (nor being left).
  virtual bool IsPlaying() const;
  bool IsSolved() const { return _solved; }
  bool IsFinishing() const { return _finishing; }

  void Start() override;

 protected:
  Session& GetSession() const;
  Camera* MainCamera() const;
  void ShakeCamera();
  // The backdrop, the board's face and frame take the world's colours.
  void SetupBoardColors();
  // The board for `level`, its cells in `second` at kBoardAlpha; its frame follows its size.
  void SetupBoard(const Level& level, Color second);
  // Hands `demon` to another piece covering it, or gives its life back (RevivedDemon then).
  void ReleaseDemon(Character* demon);
  virtual void RevivedDemon(Character* /*demon*/) {}
  // On a tricky level the tray must keep a piece: the warning shows while it is empty.
  // False when the board may not count as solved for that reason.
  bool TrayAllowsCompletion() const;
  // Touches off, the pieces take the level's colour, the sword falls, angels and smoke.
  void PlayCompletion();
  // Once, when the tray allows it and the board is full: solved, the completion plays,
  // `beforeReport` runs (a score to keep), then OnLevelSolved. True when it was solved now.
  bool SolveIfComplete(const std::function<void()>& beforeReport = {});
  // A sword stuck in a demon: the camera shakes and the board cracks.
  void StrikeEffects();
  // The key cursor: the world's colour, back to the tray.
  void SetupCursor();

  // What the tray and the check tell a level screen while it is enabled.
  struct BoardListeners {
    std::function<void(const Positions&, PieceBlock*)> drop, drag;
    std::function<void()> tap, dropOut, checkWillFinish;
  };
  // Subscribes them in place of any earlier ones; StopListeningToBoard drops them.
  void ListenToBoard(BoardListeners listeners);
  void StopListeningToBoard() { _boardListeners.clear(); }

  bool _solved = false;
  bool _finishing = false;
  TweenPtr _shake;
  std::vector<Subscription> _boardListeners;
};

}  // namespace zk
