// Loading the challenge files and the date texts of the daily challenges.
#include "daily/daily_manager.h"

#include <cassert>
#include <utility>

#include "calendar/daily_calendar.h"
#include "catalogue/level_manager.h"
#include "level/world_index.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "text/text_format.h"

namespace zk {

namespace {
// Hands out the daily challenge levels, one list per weekday, and passes date arithmetic and
// wording on to DailyCalendar. A date becomes a week index and a day index; GetLevel then goes
// through EntriesOfDay, which sets off the one load, to an entry in that weekday's list. The load
// either fills the whole set or stores nothing and records a failure, and the const queries share
// that result through mutable members. Levels come back as references into the manager's own lists
// or to one static empty level, so the list references must not outlive the manager.
const Level& EmptyLevel() {
  static const Level empty;
  return empty;
}
LocalizeFunction Localizer() {
  return [](const std::string& key) { return Localize(key); };
}
}  // namespace

DailyManager::DailyManager(std::string name) : Node(std::move(name)) {
  // A later instance leaves the shared pointer alone and loads its own lists.
  if (!Manager) Manager = this;
}

DailyManager::~DailyManager() {
  // Only the registered instance clears the pointer, so destroying a second manager leaves the
  // shared one reachable.
  if (Manager == this) Manager = nullptr;
}

bool DailyManager::EnsureLoaded() const {
  // A recorded failure blocks further reads, so later queries answer false without touching the
  // files again.
  if (!_loaded && !_failed) Load();
  return _loaded;
}

void DailyManager::Load() const {
  // The lists gather here and move to _worlds only after the last file has passed. A fault in the
  // file for n = 4 therefore leaves _worlds empty, not holding four weekdays.
  std::vector<World> loaded;
  for (int n = 0; n < kDailyChallengeDays; ++n) {
    const std::string file = Format(DailyPathName, n);
    std::vector<Level> levels;
    std::string error;
    if (!LevelManager::ReadAssetLevels(file, levels, &error)) {
      _failed = true;
      _failure = error;
      Log("DailyManager: " + error);
      return;
    }
    if (levels.empty()) {
      // GetLevel would have nothing to hand out for this weekday.
      _failed = true;
      _failure = file + ": holds no level";
      Log("DailyManager: " + _failure);
      return;
    }
    loaded.emplace_back(std::move(levels));
  }
  _worlds = std::move(loaded);
  _loaded = true;
  Log("Finish loading Daily Worlds");
}

CivilDateTime DailyManager::ToCivil(const DateTime& dt) {
  return CivilDateTime{dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second};
}

CivilDateTime DailyManager::Now() {
  return ToCivil(Device::Shared().Now());
}

int DailyManager::GetDayIndex(const CivilDateTime& date) {
  return DailyCalendar::GetDayIndex(date);
}

int DailyManager::GetWeekIndex(const CivilDateTime& date) {
  return DailyCalendar::GetWeekIndex(date);
}

std::string DailyManager::GetWeekKey(const CivilDateTime& date) {
  return DailyCalendar::GetWeekKey(date);
}

int DailyManager::EntriesOfDay(int day) const {
  if (!EnsureLoaded() || day < 0 || day >= static_cast<int>(_worlds.size())) return 0;
  return _worlds[static_cast<size_t>(day)].TotalLevels();
}

const Level& DailyManager::GetLevel(int week, int day) const {
  // Where NDEBUG removes the assert, EntriesOfDay answers 0 for a day out of range, so the caller
  // still gets the empty level.
  assert(day >= 0 && day < kDailyChallengeDays);
  const int count = EntriesOfDay(day);
  if (count == 0) return EmptyLevel();  // the files failed to load
  const auto& levels = _worlds[static_cast<size_t>(day)].levels;
  if (week >= 0 && week < count) return levels[static_cast<size_t>(week)];
  // A file of 54 entries has no week 54 (a leap year that begins on a Sunday): play the
  // file's last entry rather than read past its end.
  const int used = week < 0 ? 0 : count - 1;
  // insert reports true only for a day not yet in the set, so one weekday logs once even if
  // several weeks are missing.
  if (_fallbackLogged.insert(day).second) {
    Log("DailyManager: " + Format(DailyPathName, day) + " has no entry for week " +
        std::to_string(week) + "; using entry " + std::to_string(used));
  }
  return levels[static_cast<size_t>(used)];
}

const Level& DailyManager::GetLevelForDate(const CivilDateTime& date) const {
  return GetLevel(GetWeekIndex(date), GetDayIndex(date));
}

std::string DailyManager::LangCode() {
  // Without a localization manager the date texts are built for English.
  return LocalizationManager::Manager ? LocalizationManager::Manager->GetLangCode() : "en";
}

std::string DailyManager::GetDayName(int dayIndex) const {
  return DailyCalendar::GetDayName(dayIndex, Localizer());
}

std::string DailyManager::GetDailyChallengeTitle(int dayIndex, std::string_view demonName) const {
  return DailyCalendar::GetDailyChallengeTitle(dayIndex, demonName, Localizer());
}

std::string DailyManager::GetDailyInfo(const CivilDateTime& date,
                                       std::string_view demonName) const {
  return DailyCalendar::GetDailyInfo(date, demonName, LangCode(), Localizer());
}

std::string DailyManager::GetDayFormat(const CivilDateTime& date, int dayIndex) const {
  return DailyCalendar::GetDayFormat(date, dayIndex, LangCode());
}

std::string DailyManager::GetDayCount(const CivilDateTime& date, int dayIndex) const {
  return DailyCalendar::GetDayCount(date, dayIndex);
}

}  // namespace zk
