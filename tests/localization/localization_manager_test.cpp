// Localization manager: language choice, lookups and their fallbacks, broken tables,
// registration, and the LocalizedText node.
#include "localization/localization_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/draw/text.h"
#include "platform/scene/scene_tree.h"
#include "platform/services/device.h"
#include "platform/storage/files.h"

namespace zk {
namespace {
namespace fs = std::filesystem;

// Runs the localization manager on small tables written to a fresh temporary folder for each test.
// The manager loads its table while it is being constructed, so the fixture has to write the files
// and point AssetFolder at them first, and a test sets the device language or starts a LogCapture
// before it builds a manager. The language override, the asset folder and
// LocalizationManager::Manager are shared across the process, so tests must not leave them
// changed. The last test moves to a scene tree, where steps carry out removals and text nodes take
// their text from the registered manager.
const char* kEnglish = R"({"items": [
  {"key": "default_ok", "value": "OK"},
  {"key": "pride_title", "value": "{0} of {1}"},
  {"key": "empty_text", "value": null},
  {"key": "hints_title", "value": "Hints"}
]})";
// The repeated key has two different values, so a lookup shows which one was kept.
const char* kSpanish = R"({"items": [
  {"key": "default_ok", "value": "Vale"},
  {"key": "hints_title", "value": "Pistas"},
  {"key": "hints_title", "value": "Otra"}
]})";

class LocalizationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/zirka_texts_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    Write("localizedText_en.json", kEnglish);
    Write("localizedText_es.json", kSpanish);
    AssetFolder::SetCommandLineDir(dir.string());
  }
  void TearDown() override {
    // Both settings outlive the test, and the folder is about to be deleted, so a later test must
    // not inherit them.
    Device::Shared().SetLanguageOverride("");
    AssetFolder::SetCommandLineDir("");
    fs::remove_all(dir);
  }
  // Opening the stream truncates an existing file, so a test can replace a table that SetUp wrote.
  // The temporary stream closes at the end of the statement, which puts the whole text on disk
  // before a manager reads it.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  fs::path dir;
};

TEST_F(LocalizationManagerTest, OtherLanguagesGetTheEnglishTable) {
  ASSERT_TRUE(Device::Shared().SetLanguageOverride("fr"));
  LogCapture log;
  LocalizationManager manager;
  EXPECT_TRUE(manager.GetIsReady());
  EXPECT_EQ(manager.GetLangCode(), "en");
  EXPECT_EQ(manager.GetSystemLanguage(), "English");
  EXPECT_EQ(manager.GetLocalizedValue("default_ok"), "OK");
  // The count of 4 includes empty_text: a null value is still an entry, although looking it up
  // gives back the key.
  EXPECT_TRUE(log.Contains("Data loaded, dictionary contains: 4 entries"));
  EXPECT_EQ(LocalizationManager::Manager, &manager);
}

TEST_F(LocalizationManagerTest, SpanishDeviceGetsTheSpanishTableAndFirstOfTwinKeys) {
  ASSERT_TRUE(Device::Shared().SetLanguageOverride("es"));
  LogCapture log;
  LocalizationManager manager;
  EXPECT_EQ(manager.GetLangCode(), "es");
  EXPECT_EQ(manager.GetSystemLanguage(), "Spanish");
  EXPECT_EQ(manager.GetLocalizedValue("default_ok"), "Vale");
  EXPECT_EQ(manager.GetLocalizedValue("hints_title"), "Pistas");
  // Three items give 2 entries, because the second hints_title is logged and dropped.
  EXPECT_TRUE(log.Contains("Data loaded, dictionary contains: 2 entries"));
  EXPECT_EQ(log.Count("\"hints_title\" given again"), 1);
}

TEST_F(LocalizationManagerTest, LookupsFallBackToTheKeyItself) {
  LocalizationManager manager("LocalizationManager", "en");
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {
      {"default_ok", "OK"},           {"pride_title", "{0} of {1}"},
      {"no_such_key", "no_such_key"},  // missing
      {"empty_text", "empty_text"},    // null value
      {"Default_ok", "Default_ok"},    // keys are case-sensitive
      {"DEFAULT_OK", "DEFAULT_OK"},   {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(manager.GetLocalizedValue(c.key), c.expected) << c.key;
  EXPECT_EQ(Localize("hints_title"), "Hints");
}

TEST_F(LocalizationManagerTest, BrokenTableFailsAndSaysWhich) {
  struct Case {
    const char* text;  // nullptr = missing file
    const char* fault;
  } cases[] = {
      {nullptr, "missing"},
      {"{\"items\": [", "not JSON"},
      {"[]", "not a JSON object"},
      {"{\"entries\": []}", "no \"items\" array"},
      {"{\"items\": [{\"value\": \"x\"}]}", "item 0: no text \"key\""},
      {"{\"items\": [{\"key\": \"a\", \"value\": \"x\"}, {\"key\": \"b\", \"value\": 3}]}",
       "item 1: \"value\" is not text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // All cases reuse one file name: the first deletes the file and the later ones write it anew.
    if (c.text) {
      Write("localizedText_en.json", c.text);
    } else {
      fs::remove(dir / "localizedText_en.json");
    }
    LogCapture log;
    LocalizationManager manager("LocalizationManager", "en");
    EXPECT_TRUE(manager.HasFailed());
    EXPECT_FALSE(manager.GetIsReady());
    EXPECT_NE(manager.FailureMessage().find("localizedText_en.json"), std::string::npos);
    EXPECT_NE(manager.FailureMessage().find(c.fault), std::string::npos)
        << manager.FailureMessage();
    EXPECT_EQ(log.Count("localizedText_en.json"), 1);
    // In the last case item 0 is good and item 1 is not, so a count of 0 means that a fault
    // discards the entries read before it too.
    EXPECT_EQ(manager.EntryCount(), 0u);
    EXPECT_EQ(manager.GetLocalizedValue("default_ok"), "default_ok");
  }
}

TEST_F(LocalizationManagerTest, ShippedTablesLoad) {
  // Replaces the temporary folder from SetUp with the real assets; TearDown resets it as usual.
  AssetFolder::SetCommandLineDir(ZIRKA_SOURCE_ASSETS);
  for (const char* lang : {"en", "es"}) {
    LocalizationManager manager("LocalizationManager", lang);
    EXPECT_TRUE(manager.GetIsReady()) << lang << ": " << manager.FailureMessage();
    EXPECT_GT(manager.EntryCount(), 100u);
    // A failed lookup returns its key, so a result that differs from the key shows that the entry
    // exists and has text.
    EXPECT_NE(manager.GetLocalizedValue("default_ok"), "default_ok");
    EXPECT_NE(manager.GetLocalizedValue("3_weekday"), "3_weekday");
  }
}

TEST_F(LocalizationManagerTest, SecondManagerRemovesItselfAndTextNodesFillFromTheFirst) {
  SceneTree tree;
  auto* first = tree.Root().AddChild<LocalizationManager>("First", "en");
  tree.Root().AddChild<LocalizationManager>("Second", "es");
  EXPECT_EQ(LocalizationManager::Manager, first);
  std::string shown;
  auto* label = tree.Root().AddChild<LocalizedText>("hints_title",
                                                    [&shown](const std::string& t) { shown = t; });
  auto* missing = tree.Root().AddChild<LocalizedText>("nope");
  auto* okLabel = tree.Root().AddChild<Label>("OkLabel", "placeholder");
  // Placed under a Label, the node fills its parent's text, so "placeholder" turns into "OK".
  okLabel->AddChild<LocalizedText>("default_ok");
  tree.Step(1.f / 60.f);
  // The four are First and the three text nodes added to the root; the LocalizedText inside
  // okLabel is not a direct child of the root.
  EXPECT_EQ(tree.Root().Children().size(), 4u);  // the second manager is gone
  EXPECT_EQ(label->text, "Hints");
  EXPECT_EQ(shown, "Hints");
  EXPECT_EQ(missing->text, "nope");
  EXPECT_EQ(okLabel->text, "OK");
  EXPECT_EQ(LocalizationManager::Manager, first);
  // The checks wait for a step after Destroy; by then the pointer is cleared and Localize falls
  // back to the key.
  first->Destroy();
  tree.Step(1.f / 60.f);
  EXPECT_EQ(LocalizationManager::Manager, nullptr);
  EXPECT_EQ(Localize("hints_title"), "hints_title");
}

}  // namespace
}  // namespace zk
