// World indices and counts: the six sin worlds of the map (0..5), then the daily world (6).
#pragma once

namespace zk {

// The map's worlds, one per deadly sin: "lust", "gluttony", "greed", "envy", "sloth", "wrath"
// (world_0.json .. world_5.json).
inline constexpr int kSinWorldCount = 6;
// The world of the daily challenges ("pride"): the index after the sin worlds.
inline constexpr int kDailyWorldIndex = kSinWorldCount;
// The sin worlds and the daily world: the length of every table kept by world index (colours,
// names, boss heads). A challenge reads these tables by its day index instead.
inline constexpr int kWorldCountWithDaily = kSinWorldCount + 1;
// The daily world's challenge files, one per weekday (pride_0.json .. pride_6.json, Monday
// first).
inline constexpr int kDailyChallengeDays = 7;

// A world of the map (0..5).
constexpr bool IsSinWorld(int world) {
  return world >= 0 && world < kSinWorldCount;
}
// An index into the tables kept by world index (0..6).
constexpr bool IsWorldWithDaily(int world) {
  return world >= 0 && world < kWorldCountWithDaily;
}

}  // namespace zk
