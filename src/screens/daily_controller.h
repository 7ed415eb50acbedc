// DailyController: the daily challenge screen ("DailyScene"): the seven challenges of the
// week, which of them can be played, and the way into one or back to the menu.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "services/screen_services.h"

namespace zk {

class Button;
class DailyChallengeButton;
class DemonBig;
class InfiniteBkg;
class Label;
class ScoreCell;

class DailyController : public Node, public ScreenPart {
 public:
  static constexpr const char* SceneName = "DailyScene";

  explicit DailyController(std::string name = "DailyController");

  DemonBig* demon = nullptr;
  Label* titleLabel = nullptr;
  InfiniteBkg* infiniteBkg = nullptr;
  Button* backButton = nullptr;
  Node* transitionZone = nullptr;
  std::array<DailyChallengeButton*, 7> dailyButtons{};
  ScoreCell* playerScoreCell = nullptr;

  const std::string& WeekKey() const { return _weekKey; }
  // Day index of the date the screen was entered with.
  int Today() const { return _today; }

  void Handle_OnClick(int dayIndex);
  void StartDayChallenge(int dayIndex);
  void SelectBack();

  // A way out was taken: the screen waits for its replacement.
  bool IsLeaving() const { return _leaving; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetupButtons();
  void ReplaceScene(int sceneType, float delay);

  std::string _weekKey;
  int _today = 0;
  bool _leaving = false;
  Subscription _loginSub;
  std::array<Subscription, 7> _daySubs;
};

struct DailyScreen {
  static constexpr float kHeaderY = 850;
  static constexpr float kDemonY = 604;
  static constexpr float kDemonHeight = 300;
  static constexpr float kScoreY = 410;
  static constexpr float kFirstDayY = 276;
  static constexpr float kDayStep = 170;
  static std::unique_ptr<Node> Build(const ScreenServices& services);
  static DailyController* ControllerOf(Node& screenRoot);
};

}  // namespace zk
