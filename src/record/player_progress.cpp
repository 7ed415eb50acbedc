// Progress rules on the player record.
#include "record/player_progress.h"

#include <algorithm>
#include <limits>

#include "text/text_format.h"

namespace zk {

namespace {

// a + b within the int32 range (counters read from a save may already be near the edge).
int32_t SaturatingAdd(int32_t a, int64_t b) {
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
  auto it = data.info.worldStates.find(WorldKey(world));
  if (it == data.info.worldStates.end()) return 0;
  return std::max(0, it->second);
}

bool PlayerProgress::IsUnlockWorld(const PlayerData& data, int world) {
  if (world < NumStartWorlds) return true;
  for (int w = 0; w < NumStartWorlds; ++w) {
    if (GetWorldProgress(data, w) < 1) return false;
  }
  return true;
}

bool PlayerProgress::IsUnlockChallenge(const PlayerData& data, int dayIndex) {
  if (dayIndex < NumStartWorlds) return GetWorldProgress(data, dayIndex) >= 1;
  return IsUnlockWorld(data, NumStartWorlds);
}

int PlayerProgress::GetLevel(const PlayerData& data, int world) {
  if (!IsUnlockWorld(data, world)) return 0;
  return GetWorldProgress(data, world);
}

bool PlayerProgress::SaveLevel(PlayerData& data, int world, int level) {
  if (world < 0 || world >= NumMapWorlds || level < 0) return false;
  data.info.worldStates[WorldKey(world)] = SaturatingAdd(level, 1);
  return true;
}

bool PlayerProgress::RecordSolvedLevel(PlayerData& data, int world, int level) {
  if (level < GetLevel(data, world)) return false;
  return SaveLevel(data, world, level);
}

Level::State PlayerProgress::GetLevelState(int progressValue, int levelIndex) {
  if (levelIndex < progressValue) return Level::State::Complete;
  if (levelIndex == progressValue) return Level::State::Unlock;
  return Level::State::Lock;
}

bool PlayerProgress::IsWorldComplete(int progressValue, int totalLevels) {
  return totalLevels > 0 && progressValue >= totalLevels;
}

float PlayerProgress::GetProgressPercentage(int progressValue, int totalLevels) {
  // A world with no levels would divide by zero and show "NaN%"; it reads 0 instead.
  if (totalLevels <= 0) return 0.f;
  return static_cast<float>(progressValue) / static_cast<float>(totalLevels) * 100.f;
}

std::string PlayerProgress::GetProgressText(int progressValue, int totalLevels) {
  return Format("{0:0.#}%", GetProgressPercentage(progressValue, totalLevels));
}

void PlayerProgress::AddHints(PlayerData& data, int count) {
  data.info.hints = std::max(0, SaturatingAdd(data.info.hints, count));
}

bool PlayerProgress::RemoveHint(PlayerData& data) {
  if (data.info.hints <= 0) return false;
  data.info.hints -= 1;
  return true;
}

WeekScore& PlayerProgress::GetWeekScore(PlayerData& data, const std::string& weekKey) {
  return data.info.weekScores[weekKey];  // a new key starts with seven empty results
}

ScoreData PlayerProgress::GetDailyScore(PlayerData& data, const std::string& weekKey,
                                        int dayIndex) {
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

PlayerData PlayerProgress::KeepProgress(PlayerData winner, const PlayerData& other) {
  for (const auto& [world, value] : other.info.worldStates) {
    auto [it, added] = winner.info.worldStates.emplace(world, value);
    if (!added && it->second < value) it->second = value;
  }
  for (const auto& [week, scores] : other.info.weekScores) {
    auto [it, added] = winner.info.weekScores.emplace(week, scores);
    if (added) continue;
    for (int day = 0; day < WeekScore::NumWeekDays; ++day) {
      ScoreData& mine = it->second.dayScores[static_cast<size_t>(day)];
      const ScoreData& theirs = scores.dayScores[static_cast<size_t>(day)];
      if (!mine.isFinish && theirs.isFinish) mine = theirs;
    }
  }
  if (!other.info.firstTime) winner.info.firstTime = false;
  return winner;
}

}  // namespace zk
