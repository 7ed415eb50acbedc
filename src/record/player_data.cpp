// Stored form of the player record: writing, and tolerant reading that keeps defaults.
#include "record/player_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace zk {

using nlohmann::json;

namespace {

// Where a value sits in the stored tree ("PlayerData.info.weekScores.2026-3.dayScores[2]"),
// spelled out only when a fault is reported: a large record reads without making a text for
// every value in it.
class Where {
 public:
  // Neither the root text nor a parent is copied: a Where keeps a view of the one and a pointer to
  // the other, so both must outlive it. The readers meet this by making each Where on the stack
  // and passing it only down the call.
  explicit Where(std::string_view root) : _name(root) {}
  Where(const Where& parent, std::string_view key) : _parent(&parent), _name(key) {}
  Where(const Where& parent, std::size_t index) : _parent(&parent), _index(index), _isIndex(true) {}
  // Builds the text from the root inwards by recursion: the parent's text comes first, then this
  // step as ".key" or "[index]". A root "PlayerData" with the steps "info" and "hints" gives
  // "PlayerData.info.hints".
  std::string Text() const {
    if (!_parent) return std::string(_name);
    return _parent->Text() +
           (_isIndex ? "[" + std::to_string(_index) + "]" : "." + std::string(_name));
  }

 private:
  const Where* _parent = nullptr;
  std::string_view _name;
  std::size_t _index = 0;
  bool _isIndex = false;
};

// With a null list the fault is dropped and the path is never spelled out. Callers can therefore
// report without testing for a list themselves.
void AddFault(std::vector<std::string>* faults, const Where& path, const std::string& what) {
  if (faults) faults->push_back(path.Text() + ": " + what);
}

std::string TypeName(const json& j) {
  return j.type_name();
}

// Each reader leaves `out` unchanged when the stored value does not fit it.
void ReadBool(const json& j, bool& out, std::vector<std::string>* faults, const Where& path) {
  // Only true and false fit; a stored 0 or 1 is a fault and leaves the switch as it was.
  if (j.is_boolean()) {
    out = j.get<bool>();
  } else {
    AddFault(faults, path, "expected a boolean, found " + TypeName(j));
  }
}

// Returns true only when `out` was set, so callers can tell a stored value from a kept one. The
// fault is already reported when it returns false, and callers must not report it again.
bool ReadInt32(const json& j, int32_t& out, std::vector<std::string>* faults, const Where& path) {
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  // The JSON library counts unsigned numbers as integers too, so they are excluded here and
  // compared in their own branch. Read as int64_t, a huge unsigned value could turn negative and
  // report a wrong range.
  if (j.is_number_integer() && !j.is_number_unsigned()) {
    int64_t v = j.get<int64_t>();
    // The limits are doubles, so `v` is compared as a double. Rounding starts only beyond 2^53,
    // far outside the int32 range, and cannot change the outcome.
    if (v >= kMin && v <= kMax) {
      out = static_cast<int32_t>(v);
      return true;
    }
  } else if (j.is_number_unsigned()) {
    uint64_t v = j.get<uint64_t>();
    if (v <= static_cast<uint64_t>(kMax)) {
      out = static_cast<int32_t>(v);
      return true;
    }
  } else if (j.is_number_float()) {
    // A whole number written with a fraction part (3.0) is still that number.
    double v = j.get<double>();
    // The range is tested before the cast, because casting a double that does not fit an int32_t
    // is undefined. 3.0 passes and becomes 3; 2.5 differs from its floor and is refused.
    if (std::isfinite(v) && v == std::floor(v) && v >= kMin && v <= kMax) {
      out = static_cast<int32_t>(v);
      return true;
    }
  } else {
    AddFault(faults, path, "expected an integer, found " + TypeName(j));
    return false;
  }
  // Reached by a number of any kind that did not fit, which includes one with a real fraction such
  // as 2.5. The message shows the stored number as written.
  AddFault(faults, path, "integer " + j.dump() + " out of range");
  return false;
}

void ReadFloat(const json& j, float& out, std::vector<std::string>* faults, const Where& path) {
  if (j.is_number()) {
    double v = j.get<double>();
    // Tested as a double first, since narrowing a value beyond the float range is undefined. Whole
    // numbers are accepted here as well, so a score stored as 12 reads as 12.0.
    if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) {
      out = static_cast<float>(v);
    } else {
      AddFault(faults, path, "number " + j.dump() + " out of range");
    }
  } else {
    AddFault(faults, path, "expected a number, found " + TypeName(j));
  }
}

// Text; a stored null reads as empty text (the cloud name before the first sync).
void ReadText(const json& j, std::string& out, std::vector<std::string>* faults, const Where& path,
              bool nullIsEmpty) {
  if (j.is_string()) {
    out = j.get<std::string>();
  } else if (j.is_null() && nullIsEmpty) {
    out.clear();
  } else {
    AddFault(faults, path, "expected a text, found " + TypeName(j));
  }
}

// Calls read(value, path) for a member that is present; a missing member is no fault.
template <typename Read>
void Member(const json& object, const char* key, const Where& path, Read read) {
  // A member stored as null counts as present and goes to its reader, which decides whether null
  // fits. The temporary Where lives until `read` returns, so readers may use it as a parent but
  // must not keep it.
  auto it = object.find(key);
  if (it != object.end()) read(*it, Where(path, key));
}

// The two members are read independently: a bad "score" keeps its old value while "isFinish" is
// still taken from the file.
void LoadScore(const json& j, ScoreData& value, std::vector<std::string>* faults,
               const Where& path) {
  if (!j.is_object()) {
    AddFault(faults, path, "expected an object, found " + TypeName(j));
    return;
  }
  Member(j, "score", path,
         [&](const json& v, const Where& p) { ReadFloat(v, value.score, faults, p); });
  Member(j, "isFinish", path,
         [&](const json& v, const Where& p) { ReadBool(v, value.isFinish, faults, p); });
}

void LoadWeek(const json& j, WeekScore& value, std::vector<std::string>* faults,
              const Where& path) {
  if (!j.is_object()) {
    AddFault(faults, path, "expected an object, found " + TypeName(j));
    return;
  }
  auto it = j.find("dayScores");
  if (it == j.end()) return;
  const Where daysPath(path, "dayScores");
  if (!it->is_array()) {
    AddFault(faults, daysPath, "expected an array, found " + TypeName(*it));
    return;
  }
  // Always seven slots: missing days stay empty, extra entries are ignored.
  if (it->size() != WeekScore::NumWeekDays) {
    // A wrong length is reported but does not stop the reading. With 5 stored days, slots 0 to 4
    // are read and 5 and 6 keep their values; with 9, the last two are dropped. The fault alone is
    // enough to make CheckStoredPlayerData answer Partial.
    AddFault(faults, daysPath, "expected 7 days, found " + std::to_string(it->size()));
  }
  for (size_t d = 0; d < WeekScore::NumWeekDays && d < it->size(); ++d) {
    LoadScore((*it)[d], value.dayScores[d], faults, Where(daysPath, d));
  }
}

// Fills `info` in place, member by member, so a fault in one never stops the others. A member
// missing from the file keeps what `info` held before: the defaults for a new record, the live
// values on a reload.
void LoadInfo(const json& j, PlayerData::Info& info, std::vector<std::string>* faults,
              const Where& path) {
  if (!j.is_object()) {
    AddFault(faults, path, "expected an object, found " + TypeName(j));
    return;
  }
  std::vector<std::string>* f = faults;
  Member(j, "name", path,
         [&](const json& v, const Where& p) { ReadText(v, info.name, f, p, false); });
  Member(j, "firstTime", path,
         [&](const json& v, const Where& p) { ReadBool(v, info.firstTime, f, p); });
  Member(j, "hints", path, [&](const json& v, const Where& p) {
    // Read into a local first, so a negative count never reaches the record. A stored -3 is
    // reported and becomes 0, while a value that is no int32 leaves the count in memory alone.
    int32_t hints = info.hints;
    if (!ReadInt32(v, hints, f, p)) return;
    // A hand-edited save must not show a negative count on the hint button.
    if (hints < 0) {
      AddFault(f, p, std::to_string(hints) + " is below 0; read as 0");
      hints = 0;
    }
    info.hints = hints;
  });
  Member(j, "privacyPolicy", path,
         [&](const json& v, const Where& p) { ReadBool(v, info.privacyPolicy, f, p); });
  Member(j, "isRateDone", path,
         [&](const json& v, const Where& p) { ReadBool(v, info.isRateDone, f, p); });
  Member(j, "ratedVersion", path,
         [&](const json& v, const Where& p) { ReadText(v, info.ratedVersion, f, p, false); });
  Member(j, "rateCount", path,
         [&](const json& v, const Where& p) { ReadInt32(v, info.rateCount, f, p); });
  Member(j, "worldStates", path, [&](const json& v, const Where& p) {
    if (!v.is_object()) {
      AddFault(f, p, "expected an object, found " + TypeName(v));
      return;
    }
    // The stored map replaces the one in memory; an entry that does not fit keeps the value
    // that world had, so one bad number never resets a world.
    std::map<std::string, int32_t> states;
    // With {"0": 4, "1": 2, "2": 1} in memory and {"0": 7, "1": "x"} stored, the result is {"0":
    // 7, "1": 2}: world "1" keeps its value and world "2" goes, as the file does not name it. A
    // bad entry for a world unknown in memory is left out.
    for (auto it = v.begin(); it != v.end(); ++it) {
      int32_t value = 0;
      if (ReadInt32(it.value(), value, f, Where(p, it.key()))) {
        states[it.key()] = value;
      } else if (auto old = info.worldStates.find(it.key()); old != info.worldStates.end()) {
        states[it.key()] = old->second;
      }
    }
    // Replaced only after the loop, which still looks up the old values in `info.worldStates`.
    info.worldStates = std::move(states);
  });
  Member(j, "weekScores", path, [&](const json& v, const Where& p) {
    if (!v.is_object()) {
      AddFault(f, p, "expected an object, found " + TypeName(v));
      return;
    }
    std::map<std::string, WeekScore> weeks;
    for (auto it = v.begin(); it != v.end(); ++it) {
      // Each week starts fresh, so unlike a world's progress, a day that does not read gets the
      // default and not the result in memory. A week that is no object is reported and still
      // entered with its defaults.
      WeekScore week;
      LoadWeek(it.value(), week, f, Where(p, it.key()));
      weeks.emplace_hint(weeks.end(), it.key(), week);  // the stored keys come in order
    }
    info.weekScores = std::move(weeks);
  });
  Member(j, "totalPlayTime", path,
         [&](const json& v, const Where& p) { ReadInt32(v, info.totalPlayTime, f, p); });
  Member(j, "savedGameName", path,
         [&](const json& v, const Where& p) { ReadText(v, info.savedGameName, f, p, true); });
  Member(j, "hintCounts", path, [&](const json& v, const Where& p) {
    if (!v.is_object()) {
      AddFault(f, p, "expected an object, found " + TypeName(v));
      return;
    }
    std::map<std::string, HintCount> counts;
    for (auto it = v.begin(); it != v.end(); ++it) {
      const Where at(p, it.key());
      if (!it.value().is_object()) {
        AddFault(f, at, "expected an object, found " + TypeName(it.value()));
        // An entry that is no object is skipped, and the device's count in memory is not carried
        // over, since the new map replaces the old one whole.
        continue;
      }
      HintCount count;
      Member(it.value(), "earned", at,
             [&](const json& n, const Where& q) { ReadInt32(n, count.earned, f, q); });
      Member(it.value(), "spent", at,
             [&](const json& n, const Where& q) { ReadInt32(n, count.spent, f, q); });
      // One fault covers the entry, and each count is raised to 0 on its own: earned 5 with spent
      // -2 becomes earned 5 with spent 0.
      if (count.earned < 0 || count.spent < 0) {
        AddFault(f, at, "a count below 0; read as 0");
        count.earned = std::max(0, count.earned);
        count.spent = std::max(0, count.spent);
      }
      counts[it.key()] = count;
    }
    info.hintCounts = std::move(counts);
  });
}

void LoadSettings(const json& j, PlayerData::Settings& settings, std::vector<std::string>* faults,
                  const Where& path) {
  if (!j.is_object()) {
    AddFault(faults, path, "expected an object, found " + TypeName(j));
    return;
  }
  Member(j, "sfx", path,
         [&](const json& v, const Where& p) { ReadBool(v, settings.sfx, faults, p); });
  Member(j, "music", path,
         [&](const json& v, const Where& p) { ReadBool(v, settings.music, faults, p); });
  Member(j, "vibration", path,
         [&](const json& v, const Where& p) { ReadBool(v, settings.vibration, faults, p); });
}

}  // namespace

// The JSON library finds these to_json functions by argument type, which is how the record turns
// into JSON when it is handed to the store. The member names must match those the readers look up:
// a name changed on one side only would read as missing, without a fault.
void to_json(json& j, const ScoreData& value) {
  j = json{{"score", value.score}, {"isFinish", value.isFinish}};
}

void to_json(json& j, const HintCount& value) {
  j = json{{"earned", value.earned}, {"spent", value.spent}};
}

void to_json(json& j, const WeekScore& value) {
  json days = json::array();
  // A day is known only by its position in the array, so the order of the slots is part of the
  // stored format.
  for (const ScoreData& day : value.dayScores) days.push_back(day);
  j = json{{"dayScores", std::move(days)}};
}

void to_json(json& j, const PlayerData::Info& value) {
  // Started as an object so that an empty map is stored as {}. A default json value is null, which
  // LoadInfo would report as a fault, and a new record would then check as Partial. The weeks and
  // hint counts below need the same.
  json worlds = json::object();
  for (const auto& [key, progress] : value.worldStates) worlds[key] = progress;
  json weeks = json::object();
  for (const auto& [key, week] : value.weekScores) weeks[key] = week;
  j = json::object();
  j["name"] = value.name;
  j["firstTime"] = value.firstTime;
  j["hints"] = value.hints;
  j["privacyPolicy"] = value.privacyPolicy;
  j["isRateDone"] = value.isRateDone;
  j["ratedVersion"] = value.ratedVersion;
  j["rateCount"] = value.rateCount;
  j["worldStates"] = std::move(worlds);
  j["weekScores"] = std::move(weeks);
  j["totalPlayTime"] = value.totalPlayTime;
  // Written as text even when it was read from a null, so a stored null becomes "" at the next
  // save.
  j["savedGameName"] = value.savedGameName;
  json counts = json::object();
  for (const auto& [device, count] : value.hintCounts) counts[device] = count;
  j["hintCounts"] = std::move(counts);
}

void to_json(json& j, const PlayerData::Settings& value) {
  j = json{{"sfx", value.sfx}, {"music", value.music}, {"vibration", value.vibration}};
}

void to_json(json& j, const PlayerData& value) {
  j = json::object();
  j["info"] = value.info;
  j["settings"] = value.settings;
}

void LoadScoreData(const json& j, ScoreData& value, std::vector<std::string>* faults,
                   const std::string& path) {
  LoadScore(j, value, faults, Where(path));
}

void LoadWeekScore(const json& j, WeekScore& value, std::vector<std::string>* faults,
                   const std::string& path) {
  LoadWeek(j, value, faults, Where(path));
}

// Reads over the record in `value` and leaves it untouched when `j` is no object. A missing "info"
// or "settings" is no fault here; CheckStoredPlayerData is the one that insists on "info".
void LoadPlayerData(const json& j, PlayerData& value, std::vector<std::string>* faults) {
  if (!j.is_object()) {
    AddFault(faults, Where(PlayerData::StoreKey), "expected an object, found " + TypeName(j));
    return;
  }
  const Where root(PlayerData::StoreKey);
  Member(j, "info", root,
         [&](const json& v, const Where& p) { LoadInfo(v, value.info, faults, p); });
  Member(j, "settings", root,
         [&](const json& v, const Where& p) { LoadSettings(v, value.settings, faults, p); });
}

// Judges a stored record without changing any live one. Without a usable "info" it is Unreadable,
// with any fault inside it is Partial, otherwise Whole. Missing "settings" still count as Whole,
// because absent members keep their defaults.
StoredRecord CheckStoredPlayerData(const json* record, std::vector<std::string>* faults) {
  if (!record) {
    AddFault(faults, Where(PlayerData::StoreKey), "missing");
    return StoredRecord::Unreadable;
  }
  if (!record->is_object()) {
    AddFault(faults, Where(PlayerData::StoreKey), "expected an object, found " + TypeName(*record));
    return StoredRecord::Unreadable;
  }
  // Asked for explicitly because LoadPlayerData passes over a missing "info" in silence, and a
  // record without progress would then count as Whole.
  auto info = record->find("info");
  if (info == record->end() || !info->is_object()) {
    const Where root(PlayerData::StoreKey);
    AddFault(faults, Where(root, "info"),
             info == record->end() ? "missing" : "expected an object, found " + TypeName(*info));
    return StoredRecord::Unreadable;
  }
  PlayerData probe;
  // The verdict rests on this list being empty, so it is kept apart from the caller's, which may
  // be null or already hold entries.
  std::vector<std::string> found;
  LoadPlayerData(*record, probe, &found);
  if (found.empty()) return StoredRecord::Whole;
  if (faults) faults->insert(faults->end(), found.begin(), found.end());
  return StoredRecord::Partial;
}

void from_json(const json& j, ScoreData& value) {
  LoadScoreData(j, value);
}

void from_json(const json& j, WeekScore& value) {
  LoadWeekScore(j, value);
}

// The conversions from JSON have no way to hand faults back, so a value that does not fit is
// silently kept as it was. Use LoadPlayerData with a list where the faults matter.
void from_json(const json& j, PlayerData::Info& value) {
  LoadInfo(j, value, nullptr, Where("info"));
}

void from_json(const json& j, PlayerData::Settings& value) {
  LoadSettings(j, value, nullptr, Where("settings"));
}

void from_json(const json& j, PlayerData& value) {
  LoadPlayerData(j, value);
}

}  // namespace zk
