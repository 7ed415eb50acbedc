// Autoplay: a bot that plays levels through the same touches a player makes: it drags each
// solution piece from its tray slot to its hinted cell (an extra piece stays in the tray),
// logs a line per solved level and ends the run after the last one.
#pragma once

#include <cstdint>

#include <string>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/node_handle.h"
#include "platform/scene/routine.h"

namespace zk {

class GameplayController;

class Autoplay : public Node {
 public:
  static constexpr float kStepWait = 0.25f;         // after each drop (the strike's shake)
  static constexpr int kDragSteps = 6;              // pointer moves from the slot to the cell
  static constexpr float kGiveUpSeconds = 20;       // with no level in play
  static constexpr float kRecordTimeout = 5;        // waiting for the last result to be saved
  static constexpr float kLevelGiveUpSeconds = 60;  // one level in play without a solve

  // Set when a bot gave up before playing all its levels; the run's exit status says so.
  static inline bool gaveUp = false;

  explicit Autoplay(std::string name = "Autoplay");

  int levelsToPlay = 1;
  // Game seconds one level may stay in play unsolved before the bot gives up.
  float levelGiveUpSeconds = kLevelGiveUpSeconds;
  // Ask the game to quit when done (tests may leave the host running).
  bool quitWhenDone = true;

  int SolvedLevels() const { return _solved; }
  bool IsDone() const { return _done; }

  // Window positions of a drag that puts piece `k` of the current level with its origin on
  // its solution cell: from the slot centre to where the finger must end.
  static bool DragFor(const GameplayController& c, int k, Vec2& from, Vec2& to);

  void Start() override;
  void OnDestroy() override;

 private:
  Routine Play();
  Routine Drag(Vec2 from, Vec2 to);
  void Watch(GameplayController* c);
  void Finish(const std::string& why, bool failed = false);

  NodeHandle<GameplayController> _watched;  // the play screen whose solves are counted
  Subscription _solvedSub;
  int _solved = 0;
  int _lastWorld = -1, _lastLevel = -1;
  bool _done = false;
};

}  // namespace zk
