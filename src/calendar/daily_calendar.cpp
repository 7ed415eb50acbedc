// The daily challenge calendar: day index, week number and week key, day texts and day count.
#include "calendar/daily_calendar.h"

#include "text/text_format.h"

namespace zk {

namespace {
// A title whose format opens with a filled-in word starts with a capital: the culture's
// weekday names are lower case in Spanish ("miércoles de Avaricia"). A format shown as its
// own key (missing from the table) stays as it is.
std::string TitleCase(std::string_view format, std::string title) {
  return !format.empty() && format.front() == '{' ? UpperFirst(title) : title;
}
}  // namespace

int DailyCalendar::DayIndexFromDayOfWeek(int dayOfWeek) {
  static constexpr int kTable[] = {6, 0, 1, 2, 3, 4, 5};
  if (dayOfWeek < 0 || dayOfWeek > 6) return 0;
  return kTable[dayOfWeek];
}

int DailyCalendar::GetDayIndex(const CivilDateTime& date) {
  return DayIndexFromDayOfWeek(static_cast<int>(DateTimeExtensions::GetDayOfWeek(date)));
}

int DailyCalendar::GetWeekIndex(const CivilDateTime& date) {
  int d0 = DateTimeExtensions::DayOfYear0(date);
  CivilDateTime newYear{date.year, 1, 1, 0, 0, 0};
  int j = static_cast<int>(DateTimeExtensions::GetDayOfWeek(newYear));
  // (j + 6) mod 7 is how many days of week 1 lie before 1 January.
  return (d0 + ((j - 1 + 14) % 7)) / 7 + 1;
}

std::string DailyCalendar::GetWeekKey(const CivilDateTime& date) {
  return Format("{0}-{1}", date.year, GetWeekIndex(date));
}

std::string DailyCalendar::DayNameKey(int dayIndex) {
  return Format("{0}_weekday", dayIndex);
}

std::string DailyCalendar::GetDayName(int dayIndex, const LocalizeFunction& localize) {
  std::string key = DayNameKey(dayIndex);
  return localize ? localize(key) : key;
}

std::string DailyCalendar::GetDailyChallengeTitle(int dayIndex, std::string_view demonName,
                                                  const LocalizeFunction& localize) {
  std::string format = localize ? localize("pride_title") : "pride_title";
  return TitleCase(format, Format(format, demonName, GetDayName(dayIndex, localize)));
}

std::string DailyCalendar::GetDailyInfo(const CivilDateTime& date, std::string_view demonName,
                                        std::string_view langCode,
                                        const LocalizeFunction& localize) {
  const DateCulture& culture = DateTimeExtensions::GetCultureDefault(langCode);
  std::string format = localize ? localize("pride_title") : "pride_title";
  return TitleCase(
      format, Format(format, demonName, culture.DayName(DateTimeExtensions::GetDayOfWeek(date))));
}

CivilDateTime DailyCalendar::DayOfWeekOf(const CivilDateTime& date, int dayIndex) {
  CivilDateTime monday = DateTimeExtensions::StartOfWeek(date, DayOfWeek::Monday);
  return DateTimeExtensions::AddDays(monday, dayIndex);
}

std::string_view DailyCalendar::DaySuffix(int dayOfMonth) {
  switch (dayOfMonth) {
    case 1:
    case 21:
    case 31:
      return "st";
    case 2:
    case 22:
      return "nd";
    case 3:
    case 23:
      return "rd";
    default:
      return "th";
  }
}

std::string DailyCalendar::GetDayFormat(const CivilDateTime& date, int dayIndex,
                                        std::string_view langCode) {
  CivilDateTime day = DayOfWeekOf(date, dayIndex);
  const DateCulture& culture = DateTimeExtensions::GetCultureDefault(langCode);
  std::string month = UpperFirst(culture.MonthName(day.month));
  if (langCode == "es") return Format("{0} de {1}", day.day, month);
  return Format("{0} {1}{2}", month, day.day, DaySuffix(day.day));
}

std::string DailyCalendar::GetDayCount(const CivilDateTime& date, int dayIndex) {
  return std::to_string(
      DateTimeExtensions::DaysBetween(FirstChallengeDay, DayOfWeekOf(date, dayIndex)));
}

}  // namespace zk
