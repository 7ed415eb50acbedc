// Civil (local) dates and times, calendar arithmetic and the English and Spanish date names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

// Day of the week as the platform numbers it: Sunday = 0 … Saturday = 6.
enum class DayOfWeek : int {
  Sunday = 0,
  Monday = 1,
  Tuesday = 2,
  Wednesday = 3,
  Thursday = 4,
  Friday = 5,
  Saturday = 6
};

// A local date and time of the proleptic Gregorian calendar, as the device reports it
// (no time zone: the caller hands in local time). month 1..12, day 1..31.
struct CivilDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  constexpr bool operator==(const CivilDateTime&) const = default;
  // True for an existing calendar day with a time of day in range.
  bool IsValid() const;
};

// Names of a date culture: full month names (January first) and weekday names (Sunday
// first), spelled as the culture writes them.
struct DateCulture {
  std::string_view englishName;  // "English", "Spanish"
  std::array<std::string_view, 12> monthNames;
  std::array<std::string_view, 7> dayNames;

  // Full month name ("MMMM"); a month outside 1..12 reads as the nearest one.
  std::string_view MonthName(int month) const;
  // Full weekday name ("dddd").
  std::string_view DayName(DayOfWeek day) const;
};

struct DateTimeExtensions {
  // Days since 1 January 1970 of a civil day (negative before it).
  static int64_t DaysFromCivil(int year, int month, int day);
  // The civil day (time 00:00) of a day count since 1 January 1970.
  static CivilDateTime CivilFromDays(int64_t days);
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);
  static DayOfWeek GetDayOfWeek(const CivilDateTime& date);
  // 0-based day of the year (1 January is 0).
  static int DayOfYear0(const CivilDateTime& date);
  // The date moved by whole days, time of day kept.
  static CivilDateTime AddDays(const CivilDateTime& date, int64_t days);
  // Whole days from `from` to `to` by calendar day (time of day ignored).
  static int64_t DaysBetween(const CivilDateTime& from, const CivilDateTime& to);

  // 00:00 of the latest `startOfWeek` on or before dt.
  static CivilDateTime StartOfWeek(const CivilDateTime& dt, DayOfWeek startOfWeek);
  // The date culture of the interface language: Spanish for "es", English for anything else.
  static const DateCulture& GetCultureDefault(std::string_view langCode);
};

// "2024-05-15 14:03:00", for logs and tests.
std::string ToText(const CivilDateTime& date);

}  // namespace zk
