// The daily challenges: loads the seven weekday files at start, maps a date to its level and
// builds the week keys, titles and date texts the daily screens show.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "daily/date_time_extensions.h"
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
  static constexpr int TotalWorlds = 7;

  // Registers itself (when none is shared yet) and loads pride_0.json .. pride_6.json at once.
  explicit DailyManager(std::string name = "DailyManager");
  ~DailyManager() override;

  bool isReady = false;

  bool GetIsReady() const { return isReady; }
  // A challenge file could not be read, broke an invariant or holds no level; the message
  // names the file and the fault.
  bool HasFailed() const { return _failed; }
  const std::string& FailureMessage() const { return _failure; }

  // The device's local date and time (honours --date).
  static CivilDateTime Now();
  static CivilDateTime ToCivil(const DateTime& dt);

  // 0 = Monday … 6 = Sunday.
  static int GetDayIndex(const CivilDateTime& date);
  static int GetWeekIndex(const CivilDateTime& date);
  static std::string GetWeekKey(const CivilDateTime& date);

  // Entry `week` of the file of weekday `day` (0..6). A week past the file's last entry (or
  // below 0) takes the nearest entry, logged once per file.
  const Level& GetLevel(int week, int day) const;
  // The challenge level of a date: GetLevel(GetWeekIndex(date), GetDayIndex(date)).
  const Level& GetLevelForDate(const CivilDateTime& date) const;
  // Number of entries in weekday `day`'s file (0 when not loaded).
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
  void Load();
  static std::string LangCode();

  std::vector<World> _worlds;
  bool _failed = false;
  std::string _failure;
  mutable std::set<int> _fallbackLogged;  // weekday files whose missing week was logged
};

}  // namespace zk
