// MenuController: the main menu ("MenuScene"): one button per world, today's daily challenge,
// hints with the rewarded-video offer, settings and the map, and the entry transition.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "play/hints_offer.h"
#include "services/screen_services.h"

namespace zk {

class Animator;
class BkgContent;
class Button;
class CanvasGroup;
class EventButton;
class HintButton;
class Label;
class Sprite;
class WorldButton;

class MenuController : public Node, public ScreenPart {
 public:
  static constexpr const char* SceneName = "MenuScene";
  static constexpr const char* ShowState = "Menu_Show";
  static constexpr const char* HideState = "Menu_Hide";
  static constexpr const char* StaticState = "Menu_Static";
  static constexpr float kShowSeconds = 0.5f;
  static constexpr float kEntryWait = 0.15f;
  static constexpr float kQuickShowWait = 0.025f;

  explicit MenuController(std::string name = "MenuController");
  ~MenuController() override;

  // Layout (set by the screen's builder).
  Label* titleImage = nullptr;
  Sprite* heartImage = nullptr;
  BkgContent* bkgContent = nullptr;
  std::vector<WorldButton*> worldButtons;
  EventButton* dailyButton = nullptr;
  Animator* animator = nullptr;
  CanvasGroup* content = nullptr;  // what the states fade
  HintButton* hintButton = nullptr;
  Button* settingsButton = nullptr;
  Button* mapButton = nullptr;
  // More hints for a video, behind the hint button.
  HintsOffer hintsOffer{[this](int hints) { UpdateHintButton(hints); }};

  void SetupWorldButtons();
  void SetupDaily();
  void Handle_OnClickWorld(WorldButton* worldButton, int index);
  void SelectDailyButton();
  void SelectSettings();
  // The map of all worlds, opened on the world last played (world 0 for a new player).
  void SelectMap();
  void SelectHints();
  void Handle_OnLoadCloudData();
  void Show(float duration);
  void Hide(float duration);
  void QuickShow();
  // Waits `delay`, then replaces the menu by `sceneType`.
  void ReplaceScene(int sceneType, float delay);
  // The entry transition finished (the menu takes the world index back to -1 then).
  bool HasEntered() const { return _entered; }

  // A way out was taken: the screen waits for its replacement.
  bool IsLeaving() const { return _leaving; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine EntryTransition();
  void UpdateHintButton(int hints);

  std::vector<Subscription> _worldSubs;
  Subscription _cloudSub, _dailySub;
  bool _leaving = false;
  bool _entered = false;
};

// The menu's layout built in code.
struct MenuScreen {
  static constexpr float kTopRowY = 830;
  static constexpr float kFirstWorldY = 360;
  static constexpr float kWorldStep = 176;
  static constexpr float kDailyY = -742;
  static std::unique_ptr<Node> Build(const ScreenServices& services);
  static MenuController* ControllerOf(Node& screenRoot);
};

}  // namespace zk
