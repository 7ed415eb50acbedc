// The daily challenges: loads the seven weekday files when a challenge level is first asked
// for, maps a date to its level and builds the week keys, titles and date texts the daily
// screens show.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/date_time_extensions.h"
#include "level/level.h"
#include "level/world.h"
#include "platform/scene/node.h"
#include "platform/services/device.h"

namespace zk {

class DailyManager : public Node {
 public:
  // The shared calendar: the first one created.
  static inline DailyManager* Manager = nullptr;

  static constexpr const char* DailyPathName = "pride_{0}.json";

  // Registers itself (when none is shared yet). The challenge files are read when first
  // needed (EnsureLoaded), not here: the launch does not wait for them.
  explicit DailyManager(std::string name = "DailyManager");
  ~DailyManager() override;

  // True from creation: the calendar serves at once and reads its files on demand.
  bool isReady = true;

  bool GetIsReady() const { return isReady; }
  // Reads pride_0.json .. pride_6.json on the first call ("Finish loading Daily Worlds");
  // true when they are loaded. A failed read is not tried again.
  bool EnsureLoaded() const;
  bool IsLoaded() const { return _loaded; }
  // A challenge file could not be read, broke an invariant or holds no level; the message
  // names the file and the fault. Known once a load was tried.
  bool HasFailed() const { return _failed; }
  const std::string& FailureMessage() const { return _failure; }

  // The device's local date and time (honours --date).
  static CivilDateTime Now();
  static CivilDateTime ToCivil(const DateTime& dt);

  // 0 = Monday … 6 = Sunday.
  static int GetDayIndex(const CivilDateTime& date);
  static int GetWeekIndex(const CivilDateTime& date);
  static std::string GetWeekKey(const CivilDateTime& date);

  // Entry `week` of the file of weekday `day` (0..6), loading the files first. A week past
  // the file's last entry (or below 0) takes the nearest entry, logged once per file; an
  // empty level when the files failed to load.
  const Level& GetLevel(int week, int day) const;
  // The challenge level of a date: GetLevel(GetWeekIndex(date), GetDayIndex(date)).
  const Level& GetLevelForDate(const CivilDateTime& date) const;
  // Number of entries in weekday `day`'s file, loading the files first (0 when they failed).
  int EntriesOfDay(int day) const;

  // Localized weekday name of key "{0}_weekday".
  std::string GetDayName(int dayIndex) const;
  // "pride_title" with {0} = demonName, {1} = GetDayName(dayIndex).
  std::string GetDailyChallengeTitle(int dayIndex, std::string_view demonName) const;
  // "pride_title" with {0} = demonName, {1} = the date's full weekday name in the
  // interface language.
  std::string GetDailyInfo(const CivilDateTime& date, std::string_view demonName) const;
  // "May 15th" / "15 de Mayo": day dayIndex of the date's Monday-to-Sunday week.
  std::string GetDayFormat(const CivilDateTime& date, int dayIndex) const;
  // Days from Monday 23 May 2022 to that day, as decimal text.
  std::string GetDayCount(const CivilDateTime& date, int dayIndex) const;

 private:
  void Load() const;
  static std::string LangCode();

  // Filled by the first load; the calendar's queries stay const.
  mutable std::vector<World> _worlds;
  mutable bool _loaded = false;
  mutable bool _failed = false;
  mutable std::string _failure;
  mutable std::set<int> _fallbackLogged;  // weekday files whose missing week was logged
};

}  // namespace zk
