// Progress rules on the player record.
#include "record/player_progress.h"

#include <algorithm>
#include <limits>

#include "text/text_format.h"

namespace zk {

namespace {

// a + b within the int32 range (counters read from a save may already be near the edge).
int32_t SaturatingAdd(int32_t a, int64_t b) {
  // The addition runs in 64 bits, so it cannot wrap before the clamp: 2147483647 + 1 comes back as
  // 2147483647 instead of turning negative.
  int64_t sum = static_cast<int64_t>(a) + b;
  sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(sum);
}

}  // namespace

std::string PlayerProgress::WorldKey(int world) {
  return std::to_string(world);
}

bool PlayerProgress::HasSaveData(const PlayerData& data) {
  return !data.info.worldStates.empty();
}

void PlayerProgress::InitSaveData(PlayerData& data) {
  for (int w = 0; w < NumMapWorlds; ++w) data.info.worldStates.emplace(WorldKey(w), 0);
}

int PlayerProgress::GetWorldProgress(const PlayerData& data, int world) {
  // A lookup with find leaves the record untouched. A missing world must not gain an entry by
  // being read, since HasSaveData takes any entry as a sign of a save.
  auto it = data.info.worldStates.find(WorldKey(world));
  if (it == data.info.worldStates.end()) return 0;
  return std::max(0, it->second);
}

bool PlayerProgress::IsUnlockWorld(const PlayerData& data, int world) {
  // Negative indexes pass this test too and count as open.
  if (world < NumStartWorlds) return true;
  for (int w = 0; w < NumStartWorlds; ++w) {
    if (GetWorldProgress(data, w) < 1) return false;
  }
  return true;
}

bool PlayerProgress::IsUnlockChallenge(const PlayerData& data, int dayIndex) {
  // Day 2, for example, asks whether world 2 has progress of at least 1. Days 5 and 6 both fall
  // through to the test for world 5, which needs progress in all five start worlds.
  if (dayIndex < NumStartWorlds) return GetWorldProgress(data, dayIndex) >= 1;
  return IsUnlockWorld(data, NumStartWorlds);
}

int PlayerProgress::GetLevel(const PlayerData& data, int world) {
  // A value stored for a locked world is hidden, not erased: with 3 stored for world 5 and nothing
  // solved in world 2, this gives 0.
  if (!IsUnlockWorld(data, world)) return 0;
  return GetWorldProgress(data, world);
}

bool PlayerProgress::SaveLevel(PlayerData& data, int world, int level) {
  if (world < 0 || world >= NumMapWorlds || level < 0) return false;
  // The value is overwritten even when it was higher; the guard against lowering it is in
  // RecordSolvedLevel.
  data.info.worldStates[WorldKey(world)] = SaturatingAdd(level, 1);
  return true;
}

bool PlayerProgress::RecordSolvedLevel(PlayerData& data, int world, int level) {
  // With a progress value of 4, solving level 2 again changes nothing, while solving level 4
  // stores 5.
  if (level < GetLevel(data, world)) return false;
  return SaveLevel(data, world, level);
}

Level::State PlayerProgress::GetLevelState(int progressValue, int levelIndex) {
  // With a progress value of 3, levels 0 to 2 are complete, level 3 is open and level 4 is locked.
  // Once the value reaches the number of levels, every level is complete and none is merely open.
  if (levelIndex < progressValue) return Level::State::Complete;
  if (levelIndex == progressValue) return Level::State::Unlock;
  return Level::State::Lock;
}

bool PlayerProgress::IsWorldComplete(int progressValue, int totalLevels) {
  // Without the first test an empty world would count as solved, because 0 >= 0.
  return totalLevels > 0 && progressValue >= totalLevels;
}

float PlayerProgress::GetProgressPercentage(int progressValue, int totalLevels) {
  // A world with no levels would divide by zero and show "NaN%"; it reads 0 instead.
  if (totalLevels <= 0) return 0.f;
  // Both casts come before the division, as integer division would give 0 for any unfinished
  // world. The result is not capped at 100.
  return static_cast<float>(progressValue) / static_cast<float>(totalLevels) * 100.f;
}

std::string PlayerProgress::GetProgressText(int progressValue, int totalLevels) {
  return Format("{0:0.#}%", GetProgressPercentage(progressValue, totalLevels));
}

void PlayerProgress::AddHints(PlayerData& data, int count) {
  // A negative count takes hints away and stops at zero: 2 held and a count of -5 leaves 0.
  data.info.hints = std::max(0, SaturatingAdd(data.info.hints, count));
}

bool PlayerProgress::RemoveHint(PlayerData& data) {
  if (data.info.hints <= 0) return false;
  data.info.hints -= 1;
  return true;
}

WeekScore& PlayerProgress::GetWeekScore(PlayerData& data, const std::string& weekKey) {
  // The reference points into the record itself, so writes through it change the stored week. It
  // stays valid while other weeks are added, until this week's entry is removed.
  return data.info.weekScores[weekKey];  // a new key starts with seven empty results
}

ScoreData PlayerProgress::GetDailyScore(PlayerData& data, const std::string& weekKey,
                                        int dayIndex) {
  // The day is checked before GetWeekScore runs, so a bad index does not add an empty week to the
  // record.
  if (dayIndex < 0 || dayIndex >= WeekScore::NumWeekDays) return {};
  return GetWeekScore(data, weekKey).dayScores[static_cast<size_t>(dayIndex)];
}

bool PlayerProgress::SaveDailyScore(PlayerData& data, const std::string& weekKey, int dayIndex,
                                    ScoreData score) {
  if (dayIndex < 0 || dayIndex >= WeekScore::NumWeekDays) return false;
  GetWeekScore(data, weekKey).dayScores[static_cast<size_t>(dayIndex)] = score;
  return true;
}

bool PlayerProgress::ShouldShowRateMe(const PlayerData& data) {
  return data.info.rateCount >= RateMeLevelCount;
}

void PlayerProgress::IncreaseRateCount(PlayerData& data) {
  data.info.rateCount = SaturatingAdd(data.info.rateCount, 1);
}

void PlayerProgress::ResetRateCount(PlayerData& data) {
  data.info.rateCount = 0;
}

void PlayerProgress::UserRatedGame(PlayerData& data, const std::string& appVersion) {
  data.info.ratedVersion = appVersion;
  data.info.isRateDone = true;
}

void PlayerProgress::UpdateTime(PlayerData& data) {
  data.info.totalPlayTime = SaturatingAdd(data.info.totalPlayTime, 1);
}

bool PlayerProgress::IsBetter(const PlayerData& other, const PlayerData& mine) {
  return other.info.totalPlayTime > mine.info.totalPlayTime;
}

namespace {

// The member pointer picks which count is added up. The total is 64-bit because several devices'
// counts together can exceed int32.
int64_t Sum(const std::map<std::string, HintCount>& counts, int32_t HintCount::*member) {
  int64_t sum = 0;
  for (const auto& [device, count] : counts) sum += count.*member;
  return sum;
}

// The hints a record holds apart from what its devices counted: the count of a record made
// before the counts were kept, or a fresh record's first hints.
int64_t HintBase(const PlayerData::Info& info) {
  // Undoes the counted changes: 5 hints held with 4 earned and 2 spent give 5 - 4 + 2 = 3.
  return info.hints - Sum(info.hintCounts, &HintCount::earned) +
         Sum(info.hintCounts, &HintCount::spent);
}

// Per day: a finished result beats an unfinished one; of two finished, the better (shorter)
// time; of two unfinished, the one further on.
ScoreData BetterDay(const ScoreData& a, const ScoreData& b) {
  if (a.isFinish != b.isFinish) return a.isFinish ? a : b;
  // On equal scores both this line and the next keep `a`, which Merge passes as the better copy's
  // day.
  if (a.isFinish) return b.score < a.score ? b : a;
  return b.score > a.score ? b : a;
}

}  // namespace

void PlayerProgress::AddHints(PlayerData& data, int count, const std::string& device) {
  const int32_t before = data.info.hints;
  AddHints(data, count);
  // Without a device id the hints still change, but the change stays uncounted and becomes part of
  // what HintBase returns.
  if (device.empty()) return;
  HintCount& mine = data.info.hintCounts[device];
  // Counts what really changed, not what was asked for: removing 5 from 2 held records 2 spent.
  // Counting 5 would make HintBase come out 3 too high.
  const int64_t change = static_cast<int64_t>(data.info.hints) - before;
  if (change > 0) mine.earned = SaturatingAdd(mine.earned, change);
  if (change < 0) mine.spent = SaturatingAdd(mine.spent, -change);
}

bool PlayerProgress::RemoveHint(PlayerData& data, const std::string& device) {
  // A refused removal must leave before the count, or a hint never taken would be recorded as
  // spent.
  if (!RemoveHint(data)) return false;
  if (!device.empty()) {
    HintCount& mine = data.info.hintCounts[device];
    mine.spent = SaturatingAdd(mine.spent, 1);
  }
  return true;
}

PlayerData PlayerProgress::Merge(const PlayerData& mine, const PlayerData& other) {
  const bool otherWins = IsBetter(other, mine);
  const PlayerData& loser = otherWins ? mine : other;
  PlayerData out = otherWins ? other : mine;
  PlayerData::Info& info = out.info;
  if (info.savedGameName.empty()) info.savedGameName = loser.info.savedGameName;

  for (const auto& [world, value] : loser.info.worldStates) {
    // emplace leaves an existing entry alone and returns it, so one lookup serves both adding a
    // world and comparing its values.
    auto [it, added] = info.worldStates.emplace(world, value);
    if (!added && it->second < value) it->second = value;
  }
  for (const auto& [week, scores] : loser.info.weekScores) {
    auto [it, added] = info.weekScores.emplace(week, scores);
    if (added) continue;
    for (size_t day = 0; day < WeekScore::NumWeekDays; ++day)
      it->second.dayScores[day] = BetterDay(it->second.dayScores[day], scores.dayScores[day]);
  }
  // Answers given on either device stay given.
  if (!loser.info.firstTime) info.firstTime = false;
  if (loser.info.privacyPolicy) info.privacyPolicy = true;
  // The flag and its version move together, and only when the better copy has no answer; otherwise
  // its own rated version stays.
  if (loser.info.isRateDone && !info.isRateDone) {
    info.isRateDone = true;
    info.ratedVersion = loser.info.ratedVersion;
  }

  // Hints: the larger of the two uncounted bases, then every device's larger counts.
  const int64_t base = std::max(HintBase(mine.info), HintBase(other.info));
  for (const auto& [device, count] : loser.info.hintCounts) {
    auto [it, added] = info.hintCounts.emplace(device, count);
    if (added) continue;
    // Both sides may hold different stages of the same device's counts, so adding them would count
    // its hints twice.
    it->second.earned = std::max(it->second.earned, count.earned);
    it->second.spent = std::max(it->second.spent, count.spent);
  }
  const int64_t held =
      base + Sum(info.hintCounts, &HintCount::earned) - Sum(info.hintCounts, &HintCount::spent);
  // The total can fall below zero when both devices spent the same hints: a base of 3 with 3 spent
  // on each gives -3, stored as 0.
  info.hints =
      static_cast<int32_t>(std::clamp<int64_t>(held, 0, std::numeric_limits<int32_t>::max()));

  info.totalPlayTime = std::max(mine.info.totalPlayTime, other.info.totalPlayTime);
  return out;
}

}  // namespace zk
