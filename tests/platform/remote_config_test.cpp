// Remote configuration: typed reads, fallbacks, and the file layering.
#include "platform/services/remote_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/storage/files.h"

namespace zk {
namespace {
namespace fs = std::filesystem;

// Checks that settings load from JSON text or files and are read by type, with the caller's
// fallback used when a key is absent or its value does not fit. Loading text that is not a JSON
// object fails as a whole and keeps earlier values. The default sources are layered, the asset
// file first and the data folder's file over it.
TEST(RemoteConfig, TypedValuesAndFallbacks) {
  RemoteConfig config;
  ASSERT_TRUE(config.LoadText(R"({"defaultHints": 5, "hintTime": 60.0, "isTestAdmob": true,
      "half": 2.5, "huge": 1e300, "big": 3000000000, "neg": -4, "text": "7", "flag": 1})",
                              "test"));
  EXPECT_EQ(config.GetInt("defaultHints", 3), 5);
  EXPECT_EQ(config.GetInt("hintTime", 1), 60);  // a whole number written as float
  EXPECT_EQ(config.GetInt("neg", 0), -4);
  EXPECT_TRUE(config.GetBool("isTestAdmob", false));
  EXPECT_FLOAT_EQ(config.GetFloat("half", 0), 2.5f);
  EXPECT_FLOAT_EQ(config.GetFloat("defaultHints", 0), 5.0f);

  // Missing or wrong-typed: the fallback.
  EXPECT_EQ(config.GetInt("missing", 3), 3);
  // 2.5 is not whole, so it is refused and not rounded. The next value, 3000000000, is above the
  // int limit of 2147483647.
  EXPECT_EQ(config.GetInt("half", 3), 3);
  EXPECT_EQ(config.GetInt("big", 3), 3);
  EXPECT_EQ(config.GetInt("text", 3), 3);
  EXPECT_EQ(config.GetInt("isTestAdmob", 3), 3);
  // 1e300 is far above the largest float, about 3.4e38, so the fallback replaces what would become
  // infinity.
  EXPECT_FLOAT_EQ(config.GetFloat("huge", 1.5f), 1.5f);
  EXPECT_FLOAT_EQ(config.GetFloat("text", 1.5f), 1.5f);
  // Types are not converted: the number 1 does not count as true.
  EXPECT_FALSE(config.GetBool("flag", false));
  EXPECT_TRUE(config.GetBool("missing", true));
}

TEST(RemoteConfig, BrokenTextIsLoggedAndChangesNothing) {
  RemoteConfig config;
  config.SetValue("hintTime", 30);
  // A cut-off object, valid JSON of the wrong kind, and empty text. Each round has its own
  // capture, so exactly one line is expected per failure, and 30 shows that the old value was
  // kept.
  for (const char* text : {"{\"hintTime\": ", "[1, 2]", ""}) {
    LogCapture log;
    EXPECT_FALSE(config.LoadText(text, "remote_config.json")) << text;
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("remote_config.json"));
    EXPECT_EQ(config.GetInt("hintTime", 60), 30);
  }
}

TEST(RemoteConfig, DataFolderFileOverridesTheAssetFileKeyByKey) {
  char pattern[] = "/tmp/zirka_config_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  fs::create_directories(dir / "assets");
  fs::create_directories(dir / "data");
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // loading.
  std::ofstream(dir / "assets" / RemoteConfig::kFileName)
      << R"({"defaultHints": 4, "hintTime": 45})";
  std::ofstream(dir / "data" / RemoteConfig::kFileName) << R"({"hintTime": 10})";
  AssetFolder::SetCommandLineDir((dir / "assets").string());
  DataFolder::SetCommandLineDir((dir / "data").string());

  RemoteConfig config;
  config.SetValue("stale", true);
  // Loading starts from nothing, so "stale" disappears. Then hintTime goes from 45 to 10, while
  // defaultHints stays 4 because the data file lacks it.
  config.LoadDefaultSources();
  EXPECT_EQ(config.GetInt("defaultHints", 3), 4);
  EXPECT_EQ(config.GetInt("hintTime", 60), 10);
  EXPECT_FALSE(config.HasKey("stale"));

  // No files at all: every read is its fallback, and no line is logged for an absent file.
  fs::remove(dir / "assets" / RemoteConfig::kFileName);
  fs::remove(dir / "data" / RemoteConfig::kFileName);
  LogCapture log;
  config.LoadDefaultSources();
  EXPECT_EQ(config.GetInt("defaultHints", 3), 3);
  EXPECT_FALSE(config.GetBool("isTestAdmob", false));
  EXPECT_TRUE(log.Lines().empty());

  // The folders are set through static calls and outlast this config object, so they are changed
  // before the directory they name is deleted.
  AssetFolder::SetCommandLineDir("");
  DataFolder::SetCommandLineDir("");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zk
