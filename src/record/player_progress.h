// Progress rules on the player record: world progress, unlocking, level states, hints,
// daily results and the rate counter. Pure functions; storing the change is the caller's.
#pragma once

#include <string>

#include "level/level.h"
#include "record/player_data.h"

namespace zk {

struct PlayerProgress {
  static constexpr int NumMapWorlds = 6;    // worlds 0..5; world 6 is the daily world
  static constexpr int NumStartWorlds = 5;  // worlds 0..4 are open from the start
  static constexpr int RateMeLevelCount = 40;

  // Key of a world in worldStates: the index as decimal text.
  static std::string WorldKey(int world);

  // worldStates has at least one entry.
  static bool HasSaveData(const PlayerData& data);
  // Adds "0".."5" at 0; an entry already there keeps its value.
  static void InitSaveData(PlayerData& data);

  // The world's progress value: levels solved in order, which is also the index of the next
  // level to play. A missing entry (or a negative stored one) reads 0.
  static int GetWorldProgress(const PlayerData& data, int world);

  // Worlds 0..4 always; any other only when each of worlds 0..4 has a solved level.
  static bool IsUnlockWorld(const PlayerData& data, int world);
  // Day index 0..4 opens with the first solved level of world dayIndex; 5 and 6 open with
  // world 5.
  static bool IsUnlockChallenge(const PlayerData& data, int dayIndex);
  // 0 while the world is locked, else its progress value.
  static int GetLevel(const PlayerData& data, int world);
  // Sets the world's progress value to level + 1 (adding the entry). Only map worlds 0..5
  // are recorded; returns false (and changes nothing) for any other world.
  static bool SaveLevel(PlayerData& data, int world, int level);
  // The level flow's record of a solved map level: SaveLevel only when the level is not
  // below GetLevel(world), so replaying an earlier level never lowers the value. True when
  // the record changed.
  static bool RecordSolvedLevel(PlayerData& data, int world, int level);

  // State the world map shows for level `levelIndex` of a world with this progress value.
  static Level::State GetLevelState(int progressValue, int levelIndex);
  // The whole world has been solved.
  static bool IsWorldComplete(int progressValue, int totalLevels);
  // progressValue ÷ totalLevels × 100 in single precision; 0 for a world without levels.
  static float GetProgressPercentage(int progressValue, int totalLevels);
  // The percentage as the menu shows it, "{0:0.#}%": "40%", "33.3%".
  static std::string GetProgressText(int progressValue, int totalLevels);

  // Hints never drop below zero and never overflow.
  static void AddHints(PlayerData& data, int count);
  // Takes one hint; false (and no change) when the player holds none.
  static bool RemoveHint(PlayerData& data);
  // The same, counted for `device` in hintCounts as earned or spent (see Merge).
  static void AddHints(PlayerData& data, int count, const std::string& device);
  static bool RemoveHint(PlayerData& data, const std::string& device);

  // The week's results, added to weekScores when the key is new.
  static WeekScore& GetWeekScore(PlayerData& data, const std::string& weekKey);
  // Slot dayIndex of the week; an empty result for a day index outside 0..6.
  static ScoreData GetDailyScore(PlayerData& data, const std::string& weekKey, int dayIndex);
  // Replaces slot dayIndex of the week whole (no best-of rule). False for a day outside 0..6.
  static bool SaveDailyScore(PlayerData& data, const std::string& weekKey, int dayIndex,
                             ScoreData score);

  // Rate prompt counter: 40 or more map level loads since the last reset.
  static bool ShouldShowRateMe(const PlayerData& data);
  static void IncreaseRateCount(PlayerData& data);
  static void ResetRateCount(PlayerData& data);
  // The player answered the prompt for good, with the app's version text.
  static void UserRatedGame(PlayerData& data, const std::string& appVersion);

  // One more second of play time.
  static void UpdateTime(PlayerData& data);

  // --- merging two copies of the record (cloud sync)
  // The other copy is better only with strictly more counted play time (a tie keeps `mine`).
  static bool IsBetter(const PlayerData& other, const PlayerData& mine);
  // The two copies as one, losing nothing either side has: the better copy (IsBetter) with
  // each world's larger progress value; per day, a finished result over an unfinished one, the
  // better time of two finished ones, the longer of two unfinished; the tutorial finished and
  // the privacy and rate answers given when either side has them; the larger play time; and
  // the hints of both: each device's earned and spent counts are the larger of the two sides'
  // (they only grow), on top of the larger count that neither side's devices account for (a
  // record from before the counts, or a fresh record's first hints). Name, switches and the
  // rate counter are the better copy's.
  static PlayerData Merge(const PlayerData& mine, const PlayerData& other);
};

}  // namespace zk
