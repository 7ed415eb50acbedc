// Autoplay: a bot that plays levels through the same touches a player makes: it drags each
// solution piece from its tray slot to its hinted cell (an extra piece stays in the tray), or,
// playing by keys, walks the level cursor there and presses Enter; it logs a line per solved
// level and ends the run after the last one.
#pragma once

#include <cstdint>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/board_pos.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/node_handle.h"
#include "platform/scene/routine.h"
#include "services/screen_services.h"

namespace zk {

class Autoplay;
class BattleGrid;
class LevelCursor;
class GameplayController;
class PlayerAttackController;
class Level;

// A screen besides the play screen that the bot plays through (the tutorial, the level
// complete screen). Asked once per frame while no level of the play screen is in play.
class AutoplayScreen {
 public:
  virtual ~AutoplayScreen() = default;
  // The screen is up: the bot waits for it instead of giving up.
  virtual bool IsActive() const = 0;
  // This frame's move (a routine the bot runs to its end before it looks again), or an empty
  // routine when there is nothing to do yet.
  virtual Routine Act(Autoplay& bot) = 0;
};

// Its services give the session it follows and the overlays (set before it starts).
class Autoplay : public Node, public ScreenPart {
 public:
  static constexpr float kStepWait = 0.25f;         // after each drop (the strike's shake)
  static constexpr int kDragSteps = 6;              // pointer moves from the slot to the cell
  static constexpr float kGiveUpSeconds = 20;       // with no level in play
  static constexpr float kRecordTimeout = 5;        // waiting for the last result to be saved
  static constexpr float kLevelGiveUpSeconds = 60;  // one level in play without a solve

  // Set when a bot gave up on a level it could not finish; the run's exit status says so.
  static inline bool gaveUp = false;

  explicit Autoplay(std::string name = "Autoplay");

  int levelsToPlay = 1;
  // Game seconds one level may stay in play unsolved before the bot gives up.
  float levelGiveUpSeconds = kLevelGiveUpSeconds;
  // Ask the game to quit when done (tests may leave the host running).
  bool quitWhenDone = true;
  // Play the pieces by keys (the level cursor and Enter) instead of touches.
  bool byKeys = false;
  static constexpr int kMaxKeysPerPiece = 60;

  // Screens between levels (a world's end, the menu): while no level is in play the bot asks
  // each guide in turn where to tap; a guide answers with a window position, or nothing when
  // its screen is not showing or has nothing to tap. The menu screens add their guides.
  using ScreenGuide = std::function<std::optional<Vec2>(const Autoplay&)>;
  std::vector<ScreenGuide> screenGuides;
  static constexpr float kScreenTapWait = 1.5f;  // after a tap on a screen (its transition)
  // On the screens where the mascot talks: the bot lets a message sink in before it taps on,
  // and waits this long after a tap.
  static constexpr float kReadMessage = 1.0f;
  static constexpr float kAfterTap = 0.3f;
  // The window's centre (where the bot taps a backdrop).
  static Vec2 ScreenCenter();

  int SolvedLevels() const { return _solved; }
  int LastWorld() const { return _lastWorld; }
  int LastLevel() const { return _lastLevel; }
  bool IsDone() const { return _done; }

  // Window positions of a drag that puts piece `k` of the current level with its origin on
  // its solution cell: from the slot centre to where the finger must end.
  static bool DragFor(const GameplayController& c, int k, Vec2& from, Vec2& to);
  // The same for any board and tray showing `level`.
  static bool DragFor(const PlayerAttackController* input, const BattleGrid* grid,
                      const Level& level, int k, Vec2& from, Vec2& to);

  // The next key that walks `cursor` to piece `k`, carries it to `origin` and lays it there;
  // nothing when the cursor takes no keys now.
  static std::optional<int32_t> NextKey(const LevelCursor& cursor,
                                        const PlayerAttackController& input, int k,
                                        BoardPos origin);
  // Lays piece `k` on its solution cell by keys, one key a frame.
  Routine PlayByKeys(NodeHandle<LevelCursor> cursor, NodeHandle<PlayerAttackController> input,
                     int k, BoardPos origin);

  // --- for the other screens' moves
  void AddScreen(std::unique_ptr<AutoplayScreen> screen);
  // Counts a level solved on another screen (logs it like the play screen's).
  void CountSolved(int world, int level);
  // A drag through injected touches: down, past the threshold, a few moves, up.
  Routine Drag(Vec2 from, Vec2 to);
  // A tap through injected touches: down in one frame, up in the next.
  Routine Tap(Vec2 at);

  void Start() override;
  void OnDestroy() override;

 private:
  Routine Play();
  // The first active other screen's move; false when no other screen is up.
  bool OtherScreenMove(Routine& move);
  // The first guide's tap while input is on, if any.
  std::optional<Vec2> NextScreenTap() const;
  void Watch(GameplayController* c);
  void Finish(const std::string& why, bool failed = false);

  NodeHandle<GameplayController> _watched;  // the play screen whose solves are counted
  Subscription _solvedSub;
  int _solved = 0;
  int _lastWorld = -1, _lastLevel = -1;
  bool _done = false;
  std::vector<std::unique_ptr<AutoplayScreen>> _screens;
};

}  // namespace zk
