// Daily manager: loading the seven challenge files when first needed, the level of a date,
// the week a file has no entry for, day names and titles through the text table, broken files.
#include "daily/daily_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "level/world_index.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/storage/files.h"
#include "support/level_text.h"
#include "support/temp_asset_folder.h"

namespace zk {
namespace {
namespace fs = std::filesystem;

// Entries 0..entries-1 of weekday `day`: the pawn's cell tells the week, the piece count the
// day.
std::string DayFileText(int day, int entries) {
  std::string text = "[\n";
  for (int w = 0; w < entries; ++w) text += (w ? ",\n" : "") + LevelText(w, day + 1);
  return text + "\n]";
}

// Which (week, day) a fixture level stands for.
std::pair<int, int> WeekAndDay(const Level& level) {
  int cell = -1;
  for (int y = 0; y < level.GetRows(); ++y)
    for (int x = 0; x < level.GetColumns(); ++x)
      if (level.CharacterAt(x, y) == CharacterType::Pawn) cell = y * 8 + x;
  return {cell, static_cast<int>(level.pieces.size()) - 1};
}

const char* kEnglish = R"({"items": [
  {"key": "0_weekday", "value": "Monday"}, {"key": "1_weekday", "value": "Tuesday"},
  {"key": "2_weekday", "value": "Wednesday"}, {"key": "4_weekday", "value": "Friday"},
  {"key": "5_weekday", "value": "Saturday"}, {"key": "6_weekday", "value": "Sunday"},
  {"key": "pride_title", "value": "{0} of {1}"}
]})";
const char* kSpanish = R"({"items": [
  {"key": "2_weekday", "value": "Miércoles"}, {"key": "pride_title", "value": "{0} del {1}"}
]})";

class DailyManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 54 entries per file, as the authoring step writes them: weeks 1 to 53.
    for (int d = 0; d < kDailyChallengeDays; ++d) {
      Write("pride_" + std::to_string(d) + ".json", DayFileText(d, 54));
    }
    Write("localizedText_en.json", kEnglish);
    Write("localizedText_es.json", kSpanish);
  }
  void TearDown() override { Device::Shared().ClearDateOverride(); }
  void Write(const std::string& name, const std::string& text) { assets.Write(name, text); }
  TempAssetFolder assets{"zirka_daily"};
};

TEST_F(DailyManagerTest, LevelOfADateIsTheWeekEntryOfTheWeekdayFile) {
  LogCapture log;
  DailyManager manager;
  EXPECT_TRUE(manager.GetIsReady());
  EXPECT_EQ(DailyManager::Manager, &manager);
  // The files are read on the first question that needs them, once.
  EXPECT_FALSE(manager.IsLoaded());
  EXPECT_EQ(log.Count("Finish loading Daily Worlds"), 0);
  EXPECT_EQ(manager.EntriesOfDay(3), 54);
  EXPECT_EQ(log.Count("Finish loading Daily Worlds"), 1);
  ASSERT_TRUE(manager.EnsureLoaded()) << manager.FailureMessage();
  EXPECT_EQ(log.Count("Finish loading Daily Worlds"), 1);

  struct Case {
    CivilDateTime date;
    int day, week;
  } cases[] = {
      {{2024, 5, 15, 14, 3, 0}, 2, 20},  // Wednesday
      {{2023, 1, 1, 0, 0, 0}, 6, 1},     // Sunday, week 1
      {{2023, 1, 2, 0, 0, 0}, 0, 2},     // Monday after it
      {{2025, 12, 29, 9, 0, 0}, 0, 53},  // Monday of the week spanning New Year
      {{2026, 1, 1, 9, 0, 0}, 3, 1},     // Thursday of that week, next year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToText(c.date));
    EXPECT_EQ(DailyManager::GetDayIndex(c.date), c.day);
    EXPECT_EQ(DailyManager::GetWeekIndex(c.date), c.week);
    EXPECT_EQ(WeekAndDay(manager.GetLevelForDate(c.date)), std::make_pair(c.week, c.day));
    EXPECT_EQ(manager.GetLevel(c.week, c.day), manager.GetLevelForDate(c.date));
  }
  EXPECT_EQ(DailyManager::GetWeekKey({2025, 12, 29}), "2025-53");
  EXPECT_EQ(DailyManager::GetWeekKey({2026, 1, 1}), "2026-1");
  EXPECT_FALSE(log.Contains("has no entry"));
}

TEST_F(DailyManagerTest, WeekWithoutEntryPlaysTheLastEntryAndLogsOnce) {
  DailyManager manager;
  const CivilDateTime lastDay{2040, 12, 31, 12, 0, 0};  // Monday, week 54
  ASSERT_EQ(DailyManager::GetWeekIndex(lastDay), 54);
  LogCapture log;
  EXPECT_EQ(WeekAndDay(manager.GetLevelForDate(lastDay)), std::make_pair(53, 0));
  EXPECT_EQ(WeekAndDay(manager.GetLevel(54, 0)), std::make_pair(53, 0));
  EXPECT_EQ(log.Count("pride_0.json has no entry for week 54"), 1);
  // Other days still serve their own entries.
  EXPECT_EQ(WeekAndDay(manager.GetLevel(53, 6)), std::make_pair(53, 6));

  // A file that covers week 54 serves it.
  Write("pride_0.json", DayFileText(0, 55));
  DailyManager longer("Longer");
  EXPECT_EQ(WeekAndDay(longer.GetLevel(54, 0)), std::make_pair(54, 0));
}

TEST_F(DailyManagerTest, DayNamesAndTitlesComeFromTheTextTable) {
  LocalizationManager texts("LocalizationManager", "en");
  DailyManager manager;
  EXPECT_EQ(manager.GetDayName(0), "Monday");
  EXPECT_EQ(manager.GetDayName(6), "Sunday");
  EXPECT_EQ(manager.GetDayName(3), "3_weekday");  // missing key shows itself
  EXPECT_EQ(manager.GetDailyChallengeTitle(1, "Gluttony"), "Gluttony of Tuesday");
  EXPECT_EQ(manager.GetDailyChallengeTitle(3, "Envy"), "Envy of 3_weekday");
  const CivilDateTime wednesday{2024, 5, 15, 14, 3, 0};
  EXPECT_EQ(manager.GetDailyInfo(wednesday, "Greed"), "Greed of Wednesday");
  EXPECT_EQ(manager.GetDayFormat(wednesday, 2), "May 15th");
  EXPECT_EQ(manager.GetDayFormat(wednesday, 0), "May 13th");
  EXPECT_EQ(manager.GetDayCount({2022, 5, 23}, 0), "0");
  // 365 + 366 days to 23 May 2024, less 8.
  EXPECT_EQ(manager.GetDayCount(wednesday, 2), "723");
}

TEST_F(DailyManagerTest, SpanishTableGivesSpanishDates) {
  LocalizationManager texts("LocalizationManager", "es");
  DailyManager manager;
  const CivilDateTime wednesday{2024, 5, 15, 14, 3, 0};
  EXPECT_EQ(manager.GetDayName(2), "Miércoles");
  EXPECT_EQ(manager.GetDayFormat(wednesday, 2), "15 de Mayo");
  EXPECT_EQ(manager.GetDailyInfo(wednesday, "Avaricia"), "Avaricia del miércoles");
}

TEST_F(DailyManagerTest, TodayIsTheDevicesLocalDate) {
  ASSERT_TRUE(Device::Shared().SetDateOverride("2024-05-15T14:03"));
  const CivilDateTime now = DailyManager::Now();
  EXPECT_EQ(now.year, 2024);
  EXPECT_EQ(now.month, 5);
  EXPECT_EQ(now.day, 15);
  EXPECT_EQ(now.hour, 14);
  EXPECT_EQ(DailyManager::GetDayIndex(now), 2);
}

TEST_F(DailyManagerTest, BrokenChallengeFileFailsNamingIt) {
  struct Case {
    const char* text;  // nullptr = missing
    const char* fault;
  } cases[] = {
      {nullptr, "missing"},
      {"[", "JSON"},
      {"[]", "holds no level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    if (c.text) {
      Write("pride_4.json", c.text);
    } else {
      fs::remove(assets.dir / "pride_4.json");
    }
    LogCapture log;
    DailyManager manager;
    EXPECT_FALSE(manager.HasFailed());  // nothing is read before it is needed
    EXPECT_FALSE(manager.EnsureLoaded());
    EXPECT_FALSE(manager.EnsureLoaded());  // a failed read is not tried again
    EXPECT_TRUE(manager.HasFailed());
    EXPECT_NE(manager.FailureMessage().find("pride_4.json"), std::string::npos);
    EXPECT_NE(manager.FailureMessage().find(c.fault), std::string::npos)
        << manager.FailureMessage();
    EXPECT_EQ(log.Count("pride_4.json"), 1);
    EXPECT_EQ(manager.EntriesOfDay(0), 0);  // nothing of a failed load is kept
    EXPECT_EQ(manager.GetLevel(1, 0), Level());
  }
}

}  // namespace
}  // namespace zk
