// Device facts: dates and the --date clock, language, model, device id, links; haptics lines.
#include "platform/services/device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/services/haptics.h"
#include "platform/storage/files.h"

namespace zk {
namespace {
namespace fs = std::filesystem;

// Pins down how dates are parsed and counted, what Device reports about the machine, which links
// it accepts, and what Haptics logs when no controller may be used. Most tests build their own
// Device, but some also touch state shared by the whole process: environment variables, the data
// folder setting and folders under /tmp. Those tests must set that state before asking Device for
// a value. LogCapture is created just before the calls whose log lines are counted, so earlier
// output does not disturb the counts.
TEST(DateTime, ParsesOnlyRealDates) {
  auto t = DateTime::Parse("2024-02-29T23:59");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(*t, (DateTime{2024, 2, 29, 23, 59, 0}));
  EXPECT_EQ(DateTime::Parse("2025-06-01T08:05:30")->second, 30);
  // Each dated entry breaks one rule: 29 February in a common year, month 13, month 0, a space for
  // the T, hour 24, minute 60, a one-digit month, a trailing Z.
  for (const char* bad : {"2023-02-29T10:00", "2024-13-01T00:00", "2024-00-10T00:00",
                          "2024-01-01 10:00", "2024-01-01T24:00", "2024-01-01T10:60",
                          "2024-1-01T10:00", "2024-01-01T10:00Z", "", "tomorrow"}) {
    EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
  }
}

TEST(DateTime, WeekdaysAndSecondsRoundTrip) {
  EXPECT_EQ((DateTime{2024, 1, 1}).Weekday(), 0);  // a Monday
  EXPECT_EQ((DateTime{2023, 12, 31}).Weekday(), 6);
  // One hour before 1970 begins, so the count is negative: -3600.
  EXPECT_EQ((DateTime{1969, 12, 31, 23, 0, 0}).ToSeconds(), -3600);
  // Covers a leap day, the second just before zero (-1), and 2100, which is not a leap year, so 1
  // March directly follows 28 February.
  for (DateTime d : {DateTime{2024, 2, 29, 12, 30, 15}, DateTime{1969, 12, 31, 23, 59, 59},
                     DateTime{2100, 3, 1}}) {
    EXPECT_EQ(DateTime::FromSeconds(d.ToSeconds()), d) << d.ToString();
  }
}

TEST(Device, DateOverrideAdvancesWithFrameTime) {
  Device device;
  LogCapture log;
  EXPECT_FALSE(device.SetDateOverride("2024-02-30T10:00"));
  EXPECT_FALSE(device.HasDateOverride());
  EXPECT_EQ(log.Lines().size(), 1u);

  ASSERT_TRUE(device.SetDateOverride("2024-12-31T23:59"));
  EXPECT_EQ(device.Now(), (DateTime{2024, 12, 31, 23, 59, 0}));
  // Frame-sized steps from 23:59 on 31 December must carry through minute, hour, day, month and
  // year.
  for (int frame = 0; frame < 61 * 60; ++frame) device.Advance(1.0 / 60);
  EXPECT_EQ(device.Now(), (DateTime{2025, 1, 1, 0, 0, 0}));  // 60.x seconds later: next year
  device.ClearDateOverride();
  EXPECT_GE(device.Now().year, 2024);
}

TEST(Device, LanguageFromLocaleOrOverride) {
  const char* oldLang = std::getenv("LANG");
  const char* oldLanguage = std::getenv("LANGUAGE");
  // Copied into strings because later setenv calls may invalidate what getenv returned; the old
  // pointers then serve only as null tests.
  const std::string savedLang = oldLang ? oldLang : "",
                    savedLanguage = oldLanguage ? oldLanguage : "";
  // By the usual locale rules these can outrank LANG, so a developer's own settings could
  // otherwise decide the result.
  unsetenv("LANGUAGE");
  unsetenv("LC_ALL");

  Device device;
  setenv("LANG", "es_ES.UTF-8", 1);
  EXPECT_EQ(device.Language(), "es");
  setenv("LANG", "C", 1);
  EXPECT_EQ(device.Language(), "en");
  // LANG is still "C" here, so "es" can only come from the override, which is accepted in capitals
  // and reported in lower case.
  EXPECT_TRUE(device.SetLanguageOverride("ES"));
  EXPECT_EQ(device.Language(), "es");
  // A refused override leaves the earlier one in force; the answer does not fall back to "en".
  EXPECT_FALSE(device.SetLanguageOverride("spanish"));
  EXPECT_EQ(device.Language(), "es");

  if (oldLang)
    setenv("LANG", savedLang.c_str(), 1);
  else
    unsetenv("LANG");
  if (oldLanguage) setenv("LANGUAGE", savedLanguage.c_str(), 1);
}

TEST(Device, ModelNameIsCleanedAndHasAFallback) {
  char pattern[] = "/tmp/zirka_device_XXXXXX";
  // mkdtemp fills in the X characters in place, so the pattern must be a writable array, and the
  // path is built only afterwards.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  // The temporary stream closes at the end of the statement, so the text is on disk before it is
  // read. Only the first line counts, outer blanks go, and the control character is dropped.
  std::ofstream(dir / "product") << "  ThinkPad\x07 X1 \nsecond line";
  std::ofstream(dir / "blank") << " \n";
  EXPECT_EQ(Device::ReadDeviceModel((dir / "product").string()), "ThinkPad X1");
  EXPECT_EQ(Device::ReadDeviceModel((dir / "blank").string()), "Linux PC");
  EXPECT_EQ(Device::ReadDeviceModel((dir / "absent").string()), "Linux PC");
  fs::remove_all(dir);
}

TEST(Device, DeviceIdIsStableAcrossRunsAndRepairedWhenDamaged) {
  char pattern[] = "/tmp/zirka_device_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  // Must come before the first DeviceId call, so that the id is kept in the temporary folder.
  DataFolder::SetCommandLineDir(dir.string());

  const std::string first = Device().DeviceId();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  // A new Device gives the same id, so it comes from storage and not from the object.
  EXPECT_EQ(Device().DeviceId(), first);

  std::ofstream(dir / "device_id") << "not an id; rm -rf /";
  const std::string repaired = Device().DeviceId();
  EXPECT_EQ(repaired.size(), 32u);
  EXPECT_NE(repaired, first);
  EXPECT_EQ(Device().DeviceId(), repaired);

  DataFolder::SetCommandLineDir("");
  fs::remove_all(dir);
}

TEST(Device, OnlyWebAndMailLinksAreOpened) {
  // The scheme is matched whatever its case, and a space in a mail body passes, but a newline or a
  // scheme with nothing after it is refused.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/privacy", true},
      {"HTTP://example.org", true},
      {"mailto:support@example.org?subject=Zirka%200.1&body=a b", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://example.org/\nrm", false},
      {"https://", false},
      {"", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(Device::IsAllowedURL(url), ok) << url;
  LogCapture log;
  EXPECT_FALSE(Device().OpenURL("file:///etc/passwd"));
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(Device, FixedFacts) {
  Device device;
  EXPECT_EQ(Device::ProductName(), "Zirka");
  EXPECT_FALSE(Device::AppVersion().empty());
  // rfind with position 0 tries only the start of the string, so this is a prefix test.
  EXPECT_EQ(device.OperatingSystem().rfind("Linux", 0), 0u);
  EXPECT_FALSE(device.IsScreenKeyboardShown());
  EXPECT_FALSE(device.QuitRequested());
  device.RequestQuit();
  EXPECT_TRUE(device.QuitRequested());
}

TEST(Haptics, WithoutAControllerEachKindLogsItsName) {
  Haptics haptics;
  // Keeps a gamepad plugged into the test machine from changing the outcome.
  haptics.SetControllerAllowed(false);
  LogCapture log;
  for (HapticKind kind : {HapticKind::Selection, HapticKind::Success, HapticKind::LightImpact,
                          HapticKind::RigidImpact, HapticKind::HeavyImpact}) {
    haptics.Play(kind);
    haptics.Update(0.1f);
    EXPECT_GT(Haptics::PatternOf(kind).count, 0);
  }
  // Comparing the whole list also proves that Update logs nothing and that each Play logs exactly
  // once.
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"Haptic: Selection", "Haptic: Success", "Haptic: LightImpact",
                                      "Haptic: RigidImpact", "Haptic: HeavyImpact"}));
}

}  // namespace
}  // namespace zk
