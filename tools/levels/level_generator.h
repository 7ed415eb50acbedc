// Level generator: the six worlds, the test world, the challenge files and the tutorial.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "level/level.h"
#include "level/world_index.h"

namespace zk {

inline constexpr uint64_t kCommittedSeed = 20260523;
inline constexpr int kLevelsPerWorld = 200;
// Entries per challenge file: index = week number 1..54, entry 0 is never played.
inline constexpr int kChallengeEntries = 55;

struct GeneratorOptions {
  uint64_t seed = kCommittedSeed;
  int threads = 1;
  int levelsPerWorld = kLevelsPerWorld;  // fewer for quick runs: the first N of each world
  // Advanced by one per finished level slot (read by the progress bar).
  std::atomic<int>* progress = nullptr;
};

struct GeneratedLevels {
  std::array<std::vector<Level>, kSinWorldCount> worlds;
  std::vector<Level> test;
  std::array<std::vector<Level>, kDailyChallengeDays> challenges;  // empty unless full worlds
  std::vector<Level> tutorial;
};

// One accepted puzzle with its measured effort and its puzzle key.
struct Candidate {
  Level level;
  uint64_t nodes = 0;
  std::string key;
};

// Up to `wanted` distinct one-solution puzzles for a world's level slot, easiest first.
std::vector<Candidate> SlotCandidates(uint64_t seed, int world, int index, int wanted);

// Random well-formed levels of the worlds' kinds, not filtered: they may have no solution,
// one or many. `plain` levels hold only Pawns, Humans and Obstacles.
std::vector<Level> RandomLevels(uint64_t seed, int count, bool plain);

// Number of progress steps GenerateLevels reports for these options.
int GeneratorSteps(const GeneratorOptions& options);

// Deterministic for a seed: the same levels whatever the thread count.
GeneratedLevels GenerateLevels(const GeneratorOptions& options);

// The six tutorial levels (level 0 of each world), made by hand.
std::vector<Level> TutorialLevels();

// Challenge files from full worlds: weekdays 0..4 from world d's levels 100 on, the
// weekend from the last levels of world 5; each level transposed with hints -1.
std::array<std::vector<Level>, kDailyChallengeDays> ChallengeLevels(
    const std::array<std::vector<Level>, kSinWorldCount>& worlds, int entries = kChallengeEntries);

// The same puzzle has the same key, also when transposed; hints do not count.
std::string PuzzleKey(const Level& level);

// Writes world_*.json, world_test.json, pride_*.json and tutorial.json into `dir`.
bool WriteGeneratedLevels(const GeneratedLevels& levels, const std::string& dir,
                          std::string* error);

}  // namespace zk
