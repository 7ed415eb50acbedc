// The daily challenge calendar: day index, week number and week key, day texts and day count.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "calendar/date_time_extensions.h"

namespace zk {

// Looks up a localized text by key (a missing key comes back as the key itself).
using LocalizeFunction = std::function<std::string(const std::string& key)>;

struct DailyCalendar {
  static constexpr int NumWeekDays = 7;
  // The first challenge day: Monday 23 May 2022 is day "0" of the shared day count.
  static constexpr CivilDateTime FirstChallengeDay{2022, 5, 23, 0, 0, 0};

  // Day index of a platform weekday (Sunday = 0 … Saturday = 6): Monday = 0 … Sunday = 6;
  // a value outside 0..6 gives 0.
  static int DayIndexFromDayOfWeek(int dayOfWeek);
  static int GetDayIndex(const CivilDateTime& date);
  // Week of the calendar year: week 1 holds 1 January, a new week begins each Monday.
  // 1..53, or 54 in a leap year that begins on a Sunday (31 December 2040).
  static int GetWeekIndex(const CivilDateTime& date);
  // "{year}-{week}" with the calendar year of the date: the week around New Year has two keys.
  static std::string GetWeekKey(const CivilDateTime& date);

  // Localization key of a weekday name, "{0}_weekday" (day index 0 = Monday).
  static std::string DayNameKey(int dayIndex);
  static std::string GetDayName(int dayIndex, const LocalizeFunction& localize);
  // "pride_title" filled with the demon's display name and the day's localized name. Here and
  // in GetDailyInfo a format that opens with a filled-in word gives a title with a capital.
  static std::string GetDailyChallengeTitle(int dayIndex, std::string_view demonName,
                                            const LocalizeFunction& localize);
  // "pride_title" filled with the demon's display name and the full weekday name of the date
  // in the culture of langCode, starting with a capital letter ("Miércoles de Avaricia").
  static std::string GetDailyInfo(const CivilDateTime& date, std::string_view demonName,
                                  std::string_view langCode, const LocalizeFunction& localize);

  // The date of day dayIndex of the date's Monday-to-Sunday week: "15 de Mayo" in Spanish,
  // "May 15th" in every other language.
  static std::string GetDayFormat(const CivilDateTime& date, int dayIndex,
                                  std::string_view langCode);
  // English ordinal suffix of a day of the month: "st", "nd", "rd" or "th".
  static std::string_view DaySuffix(int dayOfMonth);
  // Days from Monday 23 May 2022 to day dayIndex of the date's week, as decimal text
  // (negative before that Monday).
  static std::string GetDayCount(const CivilDateTime& date, int dayIndex);

  // Day dayIndex (0 = Monday) of the Monday-to-Sunday week holding date, at 00:00.
  static CivilDateTime DayOfWeekOf(const CivilDateTime& date, int dayIndex);
};

}  // namespace zk
