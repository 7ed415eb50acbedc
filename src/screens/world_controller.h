// WorldController: the level selection of one world ("WorldScene"): the world's demon and
// name, the share solved, and a scrolling path of rows of eight level cells.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "services/screen_services.h"

namespace zk {

class Button;
class FocusGroup;
class DemonBig;
class InfiniteBkg;
class Label;
class LevelCell;
class LevelsRow;
class ScrollList;

class WorldController : public Node, public ScreenPart {
 public:
  static constexpr const char* SceneName = "WorldScene";
  // The circle opens this far below the title.
  static constexpr float kOpenBelowTitle = 400;
  // A snapped row rests this far below the list's top, so half a row of what came before
  // stays in sight above the first unsolved level.
  static constexpr float kSnapMargin = 240;

  explicit WorldController(std::string name = "WorldController");
  ~WorldController() override;

  // Layout (set by the screen's builder).
  ScrollList* scrollRect = nullptr;
  Node* contentPanel = nullptr;  // the scrolled content
  Node* content = nullptr;       // where rows are made
  std::vector<DemonBig*> demons;
  Button* backButton = nullptr;
  FocusGroup* focus = nullptr;  // keys start on the level to play next
  Label* titleLabel = nullptr;
  Label* progressLabel = nullptr;
  InfiniteBkg* infiniteBkg = nullptr;
  std::unique_ptr<AudioSource> audioSource;  // the cells' click

  std::vector<LevelsRow*> _levelsRows;

  // The world shown (the game controller's world index when the screen started).
  int World() const { return _world; }
  void CreateLevelsRow(int startIndex, int worldIndex, bool isLastRow, int lastLevel);
  void SetupDemon(int worldIndex);
  void Handle_OnClickLevel(LevelCell* cell, int index);
  void SelectBack();
  // Scrolls so that `target` (a row) rests kSnapMargin below the top of the list, 240
  // further on when the first unsolved level lies in the row's second half
  // (decimalPart >= 0.5).
  void SnapTo(LevelsRow* target, float decimalPart);
  // The scroll offset the snap picked (for tests and the bench).
  float SnapOffset() const { return _snapOffset; }

  // A way out was taken: the screen waits for its replacement.
  bool IsLeaving() const { return _leaving; }

  void Start() override;

 private:
  void ReplaceScene(int sceneType, float delay);

  int _world = 0;
  float _snapOffset = 0;
  bool _leaving = false;
};

struct WorldScreen {
  static constexpr float kHeaderY = 850;
  static constexpr float kDemonY = 572;
  static constexpr float kDemonHeight = 420;
  static constexpr float kListTop = 336;  // the list's upper edge (reference pixels)
  static constexpr float kListPadding = 56;
  static std::unique_ptr<Node> Build(const ScreenServices& services);
  static WorldController* ControllerOf(Node& screenRoot);
};

}  // namespace zk
