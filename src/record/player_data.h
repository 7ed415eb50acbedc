// The player record kept between runs: progress, hints, daily times, counters and switches.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calendar/date_time_extensions.h"

namespace zk {

// The result of one daily challenge.
struct ScoreData {
  float score = 0;        // seconds spent so far (whole seconds)
  bool isFinish = false;  // solved; score is then the final time

  ScoreData() = default;
  ScoreData(float score_, bool isFinish_) : score(score_), isFinish(isFinish_) {}
  bool operator==(const ScoreData&) const = default;
};

// The seven day results of one week, Monday first.
struct WeekScore {
  static constexpr int NumWeekDays = 7;
  std::array<ScoreData, NumWeekDays> dayScores{};

  bool operator==(const WeekScore&) const = default;
};

// Hints one device (one data folder) has earned and spent, counted up only. With every device's
// counts in the record, two copies merge without losing a hint earned on either side or
// giving back one spent on either.
struct HintCount {
  int32_t earned = 0;
  int32_t spent = 0;

  bool operator==(const HintCount&) const = default;
};

// One cloud copy as listed on the settings screen.
struct SavedGameItem {
  CivilDateTime dateTime;  // last change of the copy
  std::string deviceName;
  std::string title;

  SavedGameItem() = default;
  SavedGameItem(CivilDateTime dateTime_, std::string deviceName_, std::string title_)
      : dateTime(dateTime_), deviceName(std::move(deviceName_)), title(std::move(title_)) {}
};

struct PlayerData {
  // The key under which the whole record is stored.
  static constexpr const char* StoreKey = "PlayerData";

  struct Info {
    std::string name = "Player";
    bool firstTime = true;  // the tutorial has not been finished
    int32_t hints = 3;
    bool privacyPolicy = false;
    bool isRateDone = false;
    std::string ratedVersion = "0.0";
    int32_t rateCount = 0;  // map levels loaded since the last reset
    // World index as decimal text ("0".."5") → the world's progress value.
    std::map<std::string, int32_t> worldStates;
    // Week key ("2024-20") → that week's results.
    std::map<std::string, WeekScore> weekScores;
    int32_t totalPlayTime = 0;  // seconds
    std::string savedGameName;  // empty until the first cloud sync names it
    // Device id → the hints it earned and spent (see HintCount). `hints` is the count held.
    std::map<std::string, HintCount> hintCounts;

    bool operator==(const Info&) const = default;
  };

  struct Settings {
    bool sfx = true;
    bool music = true;
    bool vibration = true;

    bool operator==(const Settings&) const = default;
  };

  // Single-value keys: each change is also written alone under its key.
  struct Keys {
    struct Info {
      static constexpr const char* name = "name";
      static constexpr const char* firstTime = "firstTime";
      static constexpr const char* hints = "hints";
      static constexpr const char* privacyPolicy = "privacyPolicy";
      static constexpr const char* isRateDone = "isRateDone";
      static constexpr const char* ratedVersion = "ratedVersion";
      static constexpr const char* rateCount = "rateCount";
      static constexpr const char* worldStates = "worldStates";
      static constexpr const char* weekScores = "weekScores";
      static constexpr const char* totalPlayTime = "totalPlayTime";
      // The member is savedGameName; its key has no "d".
      static constexpr const char* saveGameName = "saveGameName";
      static constexpr const char* hintCounts = "hintCounts";
    };
    struct Settings {
      static constexpr const char* sfx = "sfx";
      static constexpr const char* music = "music";
      static constexpr const char* vibration = "vibration";
    };
  };

  Info info;
  Settings settings;

  bool operator==(const PlayerData&) const = default;
};

// Stored form: every member under its member name; maps as objects; a WeekScore as
// {"dayScores": [7 × {"score", "isFinish"}]}; a HintCount as {"earned", "spent"}.
void to_json(nlohmann::json& j, const ScoreData& value);
void to_json(nlohmann::json& j, const HintCount& value);
void to_json(nlohmann::json& j, const WeekScore& value);
void to_json(nlohmann::json& j, const PlayerData::Info& value);
void to_json(nlohmann::json& j, const PlayerData::Settings& value);
void to_json(nlohmann::json& j, const PlayerData& value);

// Reading fills the record in place and never throws: a member the stored tree lacks, or
// holds with the wrong type or out of range, keeps the value it had; hints below 0 read 0.
// Each such fault is added to `faults` (when given) as "member: what was wrong", for the
// caller's log.
void LoadScoreData(const nlohmann::json& j, ScoreData& value,
                   std::vector<std::string>* faults = nullptr,
                   const std::string& path = "ScoreData");
void LoadWeekScore(const nlohmann::json& j, WeekScore& value,
                   std::vector<std::string>* faults = nullptr,
                   const std::string& path = "WeekScore");
void LoadPlayerData(const nlohmann::json& j, PlayerData& value,
                    std::vector<std::string>* faults = nullptr);

// How much of the stored tree under "PlayerData" can be read (`record` null when the store
// has no such key): Whole; Partial when some members had to be left at their values or
// changed (`faults` lists them); Unreadable when there is no record object with an "info"
// object in it.
enum class StoredRecord { Whole, Partial, Unreadable };
StoredRecord CheckStoredPlayerData(const nlohmann::json* record,
                                   std::vector<std::string>* faults = nullptr);

// nlohmann's reading hooks: the same tolerant reading, faults dropped.
void from_json(const nlohmann::json& j, ScoreData& value);
void from_json(const nlohmann::json& j, WeekScore& value);
void from_json(const nlohmann::json& j, PlayerData::Info& value);
void from_json(const nlohmann::json& j, PlayerData::Settings& value);
void from_json(const nlohmann::json& j, PlayerData& value);

}  // namespace zk
