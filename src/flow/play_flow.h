// Play-flow rules: which solved levels bring the mascot's remark or the level complete
// screen, and when a world is finished.
#pragma once

namespace zk {

// Level indexes count from 0 within a world; the daily challenges have none of these.
struct PlayFlow {
  // After solving level index 19, 59, 99, 139 or 179 the mascot has a remark.
  static bool HasRemarkAfter(int levelIndex);
  // The level complete screen comes instead of the next level when the next index is 40, 80,
  // 120, 160 or 200 (after level numbers 40, 80, ...).
  static bool ShowsLevelCompleteAt(int nextLevelIndex);
  // The world is finished once the next index reaches its number of levels.
  static bool IsWorldFinished(int nextLevelIndex, int levelsPerWorld);
  // `levelIndex` is the last level of a world of `levelsPerWorld` levels.
  static bool IsLastLevel(int levelIndex, int levelsPerWorld);

  // Where the game goes after a level of a world is solved.
  enum class Next { Level, LevelComplete, World };
  static Next AfterSolving(int levelIndex, int levelsPerWorld);
};

}  // namespace zk
