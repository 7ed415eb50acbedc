// MapController: the map ("MapScene"): a paged view with a leading page, a settings page and
// one page per world, page dots, and the worlds' demons fading with their pages.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "services/screen_services.h"

namespace zk {

class AnimatedScrollContent;
class BkgContent;
class Button;
class DemonBig;
class DotPagination;
class Label;
class LevelIcon;
class FocusGroup;
class PagedView;
class Shape;
class Sprite;
class WorldMapcontroller;

// A curve through (time, value) keys, linear between them with eased ends, flat outside.
struct OpacityCurve {
  std::vector<std::pair<float, float>> keys;
  float Evaluate(float time) const;
};

class MapController : public Node, public ScreenPart {
 public:
  static constexpr const char* SceneName = "MapScene";
  static constexpr int WorldStartIndex = 2;
  static constexpr int kWorlds = 6;
  static constexpr float kRevealWait = 0.5f;
  static constexpr float kColorSeconds = 0.25f;

  explicit MapController(std::string name = "MapController");

  Label* worldLabel = nullptr;
  Label* titleImage = nullptr;
  Sprite* heartImage = nullptr;
  Shape* bkgImage = nullptr;
  BkgContent* bkgContent = nullptr;
  PagedView* scrollSnap = nullptr;
  std::vector<WorldMapcontroller*> worlds;
  std::vector<DemonBig*> demons;
  AnimatedScrollContent* settingsContent = nullptr;
  DotPagination* pagination = nullptr;
  Button* backButton = nullptr;
  FocusGroup* focus = nullptr;  // keys start on the level to play next
  OpacityCurve function{{{0.f, 1.f}, {0.054f, 0.f}}};
  OpacityCurve functionLocks{{{0.f, 1.f}, {0.108f, 0.f}}};

  std::array<Color, 7> _colors{};
  std::array<std::string, 7> _demonNames;

  // The world shown when the map opened (the game controller's world index, 0..5).
  int StartWorld() const { return _startWorld; }
  void SetStartWorld(int world) { _startWorld = world; }
  bool IsRevealing() const { return _reveal != 0; }

  void Handle_OnClickLevel(LevelIcon* levelIcon, int index);
  void Handle_OnPageChanged(int index);
  void StartShowWorld(WorldMapcontroller* page);
  void ManageAnimationCurves();
  void ManageDemonAlpha();
  void SelectBack();

  // A way out was taken: the screen waits for its replacement.
  bool IsLeaving() const { return _leaving; }

  void Start() override;
  void Update(float dt) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine ShowWorld(WorldMapcontroller* page);
  void ShowWorldLabel(int world);
  void ReplaceScene(int sceneType, float delay);

  int _startWorld = 0;
  RoutineHandle _reveal = 0;
  bool _quietPages = false;
  bool _leaving = false;
  Subscription _pagerSub, _dotsSub;
  std::vector<Subscription> _levelSubs;
};

struct MapScreen {
  static constexpr float kHeaderY = 850;
  static constexpr float kDemonY = 560;
  static constexpr float kDemonHeight = 340;
  static constexpr float kLabelY = 318;
  static constexpr float kListTop = 250;
  static constexpr float kListBottom = -800;
  static constexpr float kDotsY = -880;
  static std::unique_ptr<Node> Build(const ScreenServices& services);
  static MapController* ControllerOf(Node& screenRoot);
};

}  // namespace zk
