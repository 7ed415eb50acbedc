// Tests of the daily calendar: day index, week number and key, day texts and the day count.
#include "calendar/daily_calendar.h"

#include <map>

#include <gtest/gtest.h>

namespace zk {
namespace {

// Checks the date arithmetic behind the daily challenge and the texts built from it. Most tests
// run a table of dates through static functions of DailyCalendar, in which day index 0 is Monday
// and 6 is Sunday; one sweep compares week numbers with an independent count over whole years. The
// title test passes in its own text tables through a lookup function. This helper fixes the time
// at half past the hour, noon unless told otherwise, so that results which should sit at midnight
// differ visibly from their input.
CivilDateTime Day(int y, int m, int d, int hour = 12) {
  return {y, m, d, hour, 30, 0};
}

TEST(DailyCalendar, DayIndexWeekNumberAndKey) {
  struct Case {
    CivilDateTime date;
    int dayIndex;
    int week;
    const char* key;
  };
  // Week 1 runs from 1 January to the first Sunday, however short that is. 1 January 2040 is a
  // Sunday and makes up week 1 alone; the 365 days left are 52 full weeks, numbers 2 to 53, and
  // one more day, so 31 December opens week 54.
  const Case cases[] = {
      {Day(2023, 1, 1), 6, 1, "2023-1"},  // a year that begins on Sunday
      {Day(2023, 1, 2), 0, 2, "2023-2"},
      {Day(2025, 12, 29), 0, 53, "2025-53"},  // the week around New Year has two keys
      {Day(2025, 12, 31), 2, 53, "2025-53"},
      {Day(2026, 1, 1), 3, 1, "2026-1"},
      {Day(2026, 1, 4), 6, 1, "2026-1"},
      {Day(2026, 1, 5), 0, 2, "2026-2"},
      {Day(2024, 5, 15), 2, 20, "2024-20"},
      {Day(2024, 1, 1), 0, 1, "2024-1"},  // a year that begins on Monday
      {Day(2024, 1, 7), 6, 1, "2024-1"},
      {Day(2024, 1, 8), 0, 2, "2024-2"},
      {Day(2024, 12, 31), 1, 53, "2024-53"},
      {Day(2040, 12, 31), 0, 54, "2040-54"},  // leap year beginning on Sunday
      {Day(2040, 12, 30), 6, 53, "2040-53"},
      {Day(2000, 2, 29), 1, 10, "2000-10"},
      {Day(1969, 12, 31), 2, 53, "1969-53"},  // before the epoch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToText(c.date));
    EXPECT_EQ(DailyCalendar::GetDayIndex(c.date), c.dayIndex);
    EXPECT_EQ(DailyCalendar::GetWeekIndex(c.date), c.week);
    EXPECT_EQ(DailyCalendar::GetWeekKey(c.date), c.key);
  }
}

// Every day of fifty years against a plain count: week 1 holds 1 January and the number
// rises at each Monday after it.
TEST(DailyCalendar, WeekNumberRisesExactlyOnMondays) {
  int maxWeek = 0;
  for (int year = 2000; year <= 2050; ++year) {
    int week = 1;
    // The loop ends when adding a day changes the year, so leap years need no special treatment
    // here.
    for (CivilDateTime d{year, 1, 1}; d.year == year; d = DateTimeExtensions::AddDays(d, 1)) {
      // The first condition keeps a year that begins on Monday at week 1. Without it 1 January
      // 2024 would be counted as week 2.
      if (DateTimeExtensions::DayOfYear0(d) > 0 && DailyCalendar::GetDayIndex(d) == 0) ++week;
      // Stops at the first wrong day, because one slip in the count would make the days after it
      // fail too.
      ASSERT_EQ(DailyCalendar::GetWeekIndex(d), week) << ToText(d);
      maxWeek = std::max(maxWeek, week);
    }
  }
  // 54 needs a leap year that begins on Sunday, such as 2012 or 2040, so this also proves that the
  // sweep met the longest case.
  EXPECT_EQ(maxWeek, 54);
}

TEST(DailyCalendar, DayIndexFromPlatformWeekday) {
  // The input counts from Sunday as 0, so Sunday becomes 6 and Monday 0.
  const int expected[] = {6, 0, 1, 2, 3, 4, 5};
  for (int dow = 0; dow < 7; ++dow)
    EXPECT_EQ(DailyCalendar::DayIndexFromDayOfWeek(dow), expected[dow]);
  // Values outside 0 to 6 give Monday's index. A bare (dow + 6) % 7 would turn -1 into 5 and 7
  // into 6, so the range has to be checked separately.
  EXPECT_EQ(DailyCalendar::DayIndexFromDayOfWeek(-1), 0);
  EXPECT_EQ(DailyCalendar::DayIndexFromDayOfWeek(7), 0);
}

TEST(DateTimeExtensions, StartOfWeekAndDayArithmetic) {
  // Sunday is the far end of a Monday week: the start lies six days back, here in the previous
  // year, and the time is cleared to midnight.
  EXPECT_EQ(DateTimeExtensions::StartOfWeek(Day(2023, 1, 1, 23), DayOfWeek::Monday),
            (CivilDateTime{2022, 12, 26, 0, 0, 0}));
  // A date already on the first weekday stays on its day and loses just its time.
  EXPECT_EQ(DateTimeExtensions::StartOfWeek(Day(2024, 5, 13, 8), DayOfWeek::Monday),
            (CivilDateTime{2024, 5, 13, 0, 0, 0}));
  // With Sunday as first day, Saturday 2 March goes back six days, across the leap day, to 25
  // February.
  EXPECT_EQ(DateTimeExtensions::StartOfWeek(Day(2024, 3, 2), DayOfWeek::Sunday),
            (CivilDateTime{2024, 2, 25, 0, 0, 0}));
  // Both sides carry 12:30, so this also shows that adding days leaves the time of day alone.
  EXPECT_EQ(DateTimeExtensions::AddDays(Day(2024, 2, 28), 1), Day(2024, 2, 29));
  EXPECT_EQ(DateTimeExtensions::AddDays(Day(2023, 2, 28), 1), Day(2023, 3, 1));
  EXPECT_EQ(DateTimeExtensions::AddDays(Day(2000, 1, 1), -1), Day(1999, 12, 31));
  EXPECT_TRUE((CivilDateTime{2024, 2, 29}).IsValid());
  EXPECT_FALSE((CivilDateTime{2023, 2, 29}).IsValid());
  EXPECT_FALSE((CivilDateTime{2023, 13, 1}).IsValid());
}

TEST(DailyCalendar, DaySuffixes) {
  // 11, 12 and 13 are absent on purpose: they take "th" although they end in 1, 2 and 3.
  std::map<int, std::string> special = {{1, "st"},  {2, "nd"},  {3, "rd"}, {21, "st"},
                                        {22, "nd"}, {23, "rd"}, {31, "st"}};
  for (int d = 1; d <= 31; ++d) {
    std::string expected = special.count(d) ? special[d] : "th";
    EXPECT_EQ(DailyCalendar::DaySuffix(d), expected) << d;
  }
}

TEST(DailyCalendar, DayFormatInEnglishAndSpanish) {
  struct Case {
    CivilDateTime date;
    int dayIndex;
    const char* english;
    const char* spanish;
  };
  // The index picks a day of the Monday week around the date, not an offset from the date. 3 July
  // 2024 is a Wednesday, so index 0 is Monday 1 July and index 3 is Thursday 4 July.
  const Case cases[] = {
      {Day(2024, 5, 15), 2, "May 15th", "15 de Mayo"},
      {Day(2024, 7, 3), 0, "July 1st", "1 de Julio"},
      {Day(2024, 7, 3), 1, "July 2nd", "2 de Julio"},
      {Day(2024, 7, 3), 2, "July 3rd", "3 de Julio"},
      {Day(2024, 7, 3), 3, "July 4th", "4 de Julio"},
      {Day(2024, 3, 14), 0, "March 11th", "11 de Marzo"},
      {Day(2024, 3, 14), 1, "March 12th", "12 de Marzo"},
      {Day(2024, 3, 14), 2, "March 13th", "13 de Marzo"},
      {Day(2024, 1, 15), 6, "January 21st", "21 de Enero"},
      {Day(2024, 1, 24), 0, "January 22nd", "22 de Enero"},
      {Day(2024, 7, 31), 2, "July 31st", "31 de Julio"},
      {Day(2024, 5, 1), 0, "April 29th", "29 de Abril"},         // week starts in April
      {Day(2026, 1, 1), 0, "December 29th", "29 de Diciembre"},  // and in the year before
      {Day(2023, 1, 1), 6, "January 1st", "1 de Enero"},         // Sunday ends its week
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToText(c.date));
    EXPECT_EQ(DailyCalendar::GetDayFormat(c.date, c.dayIndex, "en"), c.english);
    EXPECT_EQ(DailyCalendar::GetDayFormat(c.date, c.dayIndex, "es"), c.spanish);
  }
  // A language other than the two in the table falls back to the English form.
  EXPECT_EQ(DailyCalendar::GetDayFormat(Day(2024, 5, 15), 2, "fr"), "May 15th");
}

TEST(DailyCalendar, DayCountFromTheFirstChallengeWeek) {
  struct Case {
    CivilDateTime date;
    int dayIndex;
    const char* count;
  };
  // The count is the distance in days from Monday 23 May 2022 to the day that the index picks in
  // the date's week. 22 May 2022 belongs to the week of 16 May, so index 6 is 22 May itself and
  // gives -1.
  const Case cases[] = {
      {Day(2022, 5, 23), 0, "0"},   {Day(2022, 5, 23), 1, "1"},     {Day(2022, 5, 25), 0, "0"},
      {Day(2022, 5, 29), 6, "6"},   {Day(2022, 5, 22), 6, "-1"},    {Day(2022, 5, 16), 0, "-7"},
      {Day(2024, 5, 15), 2, "723"}, {Day(2026, 12, 31), 0, "1680"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DailyCalendar::GetDayCount(c.date, c.dayIndex), c.count) << ToText(c.date);
}

TEST(DailyCalendar, TitlesComeFromTheTextTable) {
  const std::map<std::string, std::string> english = {
      {"pride_title", "{0} {1}"}, {"0_weekday", "Monday"}, {"3_weekday", "Thursday"}};
  const std::map<std::string, std::string> spanish = {{"pride_title", "{1} de {0}"}};
  auto lookup = [](const std::map<std::string, std::string>& table) {
    // The returned function holds a reference to the table, so the table must outlive it. The
    // named maps in this test do; a temporary map would not.
    return [&table](const std::string& key) {
      auto it = table.find(key);
      return it == table.end() ? key : it->second;
    };
  };
  EXPECT_EQ(DailyCalendar::DayNameKey(3), "3_weekday");
  EXPECT_EQ(DailyCalendar::GetDayName(3, lookup(english)), "Thursday");
  EXPECT_EQ(DailyCalendar::GetDayName(5, lookup(english)),
            "5_weekday");  // missing key shows itself
  // The pattern takes the sin's name as {0} and the weekday as {1}, which lets a translation swap
  // them.
  EXPECT_EQ(DailyCalendar::GetDailyChallengeTitle(0, "Lust", lookup(english)), "Lust Monday");
  // The menu's subtitle names the weekday in the culture of the language.
  EXPECT_EQ(DailyCalendar::GetDailyInfo(Day(2024, 5, 15), "Greed", "en", lookup(english)),
            "Greed Wednesday");
  EXPECT_EQ(DailyCalendar::GetDailyInfo(Day(2024, 5, 15), "Avaricia", "es", lookup(spanish)),
            "Miércoles de Avaricia")
      << "a title starts with a capital even when the weekday comes first";
  // With no lookup the key itself serves as the pattern, and as it has no placeholders neither
  // name appears.
  EXPECT_EQ(DailyCalendar::GetDailyChallengeTitle(0, "Lust", nullptr), "pride_title");
  const std::map<std::string, std::string> lowerDays = {{"pride_title", "{1} de {0}"},
                                                        {"6_weekday", "domingo"}};
  EXPECT_EQ(DailyCalendar::GetDailyChallengeTitle(6, "Soberbia", lookup(lowerDays)),
            "Domingo de Soberbia");
}

}  // namespace
}  // namespace zk
