// Civil date arithmetic and the English and Spanish date names.
#include "calendar/date_time_extensions.h"

#include <algorithm>
#include <cstdio>

namespace zk {

namespace {

// Works out dates through a single number, the count of days since 1 January 1970: DaysFromCivil
// turns a civil day into it and CivilFromDays turns it back. Weekdays, days of the year, day
// differences, shifted dates and week starts are derived from that count, so they need no month or
// leap year handling of their own. The time of day stays outside the count; AddDays copies it back
// and StartOfWeek clears it. The name tables are constants handed out by reference.
const DateCulture kEnglish{
    "English",
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}};

// Spanish writes month and weekday names in lower case.
const DateCulture kSpanish{
    "Spanish",
    {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre",
     "octubre", "noviembre", "diciembre"},
    {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"}};

// Floor division, so days before 1970 land on the right weekday.
int64_t FloorDiv(int64_t a, int64_t b) {
  // Integer division drops the fraction toward zero, so an inexact quotient of operands with
  // opposite signs comes out one too high: -1 / 400 gives 0, corrected to -1 below.
  int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

bool CivilDateTime::IsValid() const {
  return month >= 1 && month <= 12 && day >= 1 &&
         day <= DateTimeExtensions::DaysInMonth(year, month) && hour >= 0 && hour < 24 &&
         minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

std::string_view DateCulture::MonthName(int month) const {
  return monthNames[static_cast<size_t>(std::clamp(month, 1, 12) - 1)];
}

std::string_view DateCulture::DayName(DayOfWeek day) const {
  // A value cast from outside 0..6 is pulled to Sunday or Saturday, which keeps the index inside
  // the seven names.
  return dayNames[static_cast<size_t>(std::clamp(static_cast<int>(day), 0, 6))];
}

// Day counting after H. Hinnant's civil-from-days algorithms (eras of 400 years).
int64_t DateTimeExtensions::DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so the leap day falls at the end of a year and January and
  // February belong to the year before. For 15 May 2024, y = 2024, era = 5 and yoe = 24.
  int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  int64_t era = FloorDiv(y, 400);
  int64_t yoe = y - era * 400;                          // [0, 399]
  int64_t mp = (month + 9) % 12;                        // March = 0
  // The first term is the number of days before month mp: May (mp = 2) gives 308 / 5 = 61, the
  // days of March and April. With day 15, doy is 75.
  int64_t doy = (153 * mp + 2) / 5 + day - 1;           // [0, 365]
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // [0, 146096]
  return era * 146097 + doe - 719468;
}

CivilDateTime DateTimeExtensions::CivilFromDays(int64_t days) {
  int64_t z = days + 719468;
  int64_t era = FloorDiv(z, 146097);
  int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters on the final day of an
  // era: doe = 146096 gives 399, where 400 would spill into the next era.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the month formula of DaysFromCivil: doy = 75 gives 377 / 153 = 2, May, and the day
  // becomes 75 - 61 + 1 = 15.
  int64_t mp = (5 * doy + 2) / 153;
  int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day, 0, 0, 0};
}

bool DateTimeExtensions::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTimeExtensions::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DayOfWeek DateTimeExtensions::GetDayOfWeek(const CivilDateTime& date) {
  // 1 January 1970 was a Thursday (4).
  int64_t days = DaysFromCivil(date.year, date.month, date.day);
  // days % 7 can be as low as -6, hence the added 7: 31 December 1969 is day -1 and gives 10 % 7 =
  // 3, Wednesday.
  return static_cast<DayOfWeek>(((days % 7) + 7 + 4) % 7);
}

int DateTimeExtensions::DayOfYear0(const CivilDateTime& date) {
  return static_cast<int>(DaysFromCivil(date.year, date.month, date.day) -
                          DaysFromCivil(date.year, 1, 1));
}

CivilDateTime DateTimeExtensions::AddDays(const CivilDateTime& date, int64_t days) {
  CivilDateTime moved = CivilFromDays(DaysFromCivil(date.year, date.month, date.day) + days);
  moved.hour = date.hour;
  moved.minute = date.minute;
  moved.second = date.second;
  return moved;
}

int64_t DateTimeExtensions::DaysBetween(const CivilDateTime& from, const CivilDateTime& to) {
  return DaysFromCivil(to.year, to.month, to.day) - DaysFromCivil(from.year, from.month, from.day);
}

CivilDateTime DateTimeExtensions::StartOfWeek(const CivilDateTime& dt, DayOfWeek startOfWeek) {
  // The added 7 keeps the difference non-negative: a Sunday with weeks starting on Monday gives (0
  // - 1 + 7) % 7 = 6 days back, a Monday gives 0.
  int diff = (static_cast<int>(GetDayOfWeek(dt)) - static_cast<int>(startOfWeek) + 7) % 7;
  CivilDateTime start = AddDays(dt, -diff);
  start.hour = start.minute = start.second = 0;
  return start;
}

const DateCulture& DateTimeExtensions::GetCultureDefault(std::string_view langCode) {
  return langCode == "es" ? kSpanish : kEnglish;
}

std::string ToText(const CivilDateTime& date) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", date.year, date.month,
                date.day, date.hour, date.minute, date.second);
  return buffer;
}

}  // namespace zk
