// Checks of the shipped text tables: their shape, the keys the game asks for, and that the
// English and Spanish tables are parallel.
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zk {
namespace {

using nlohmann::json;

// Reads the English and Spanish text tables from the source assets and checks them against the
// keys and placeholders listed here. Every test loads its tables afresh through LoadTable, so no
// state passes between tests. Damaged entries are reported while loading, and the tests then
// compare whatever could be read. The order of the names below matters: RequiredKeys gives the
// first six an info text and the last, pride, only a name.
const char* const kDemonNames[] = {"lust", "gluttony", "greed", "envy", "sloth", "wrath", "pride"};

// Returns the table by key, or an empty one when the root has no items array. Failures are
// recorded without stopping the test, so one bad file can also bring a failure for each key looked
// up later.
std::map<std::string, std::string> LoadTable(const std::string& lang) {
  std::string path = std::string(ZIRKA_SOURCE_ASSETS) + "/localizedText_" + lang + ".json";
  std::ifstream file(path);
  EXPECT_TRUE(file) << path;
  std::stringstream text;
  text << file.rdbuf();
  // With exceptions turned off, malformed JSON gives a discarded value, which the check below must
  // catch before the root is used.
  json root = json::parse(text.str(), nullptr, false);
  std::map<std::string, std::string> table;
  if (root.is_discarded() || !root.is_object() || !root.contains("items") ||
      !root["items"].is_array()) {
    ADD_FAILURE() << path << ": expected {\"items\": [...]}";
    return table;
  }
  for (const json& item : root["items"]) {
    if (!item.is_object() || !item.contains("key") || !item["key"].is_string() ||
        !item.contains("value") || !item["value"].is_string()) {
      ADD_FAILURE() << path << ": item without text key and value: " << item.dump();
      continue;
    }
    std::string key = item["key"].get<std::string>();
    std::string value = item["value"].get<std::string>();
    // An empty text is reported but still stored, so its key does not show up as missing too.
    EXPECT_FALSE(value.empty()) << path << ": empty text for " << key;
    // emplace keeps the first text of a repeated key; the second is reported and dropped.
    EXPECT_TRUE(table.emplace(key, value).second) << path << ": key twice: " << key;
  }
  return table;
}

// Builds 104 keys: 24 fixed ones, 7 weekdays, 7 names, 6 infos and 60 remarks.
std::vector<std::string> RequiredKeys() {
  std::vector<std::string> keys = {"ads_message_skipped",
                                   "hints_title",
                                   "hints_value",
                                   "challenge_name",
                                   "challenge_lock_title",
                                   "challenge_lock_message",
                                   "world_lock_title",
                                   "world_lock_message",
                                   "pride_title",
                                   "time_share",
                                   "text_share",
                                   "remove_block_message",
                                   "default_ok",
                                   "default_accept",
                                   "privacypolicy_title",
                                   "privacypolicy_message",
                                   "privacypolicy_terms",
                                   "error_title",
                                   "default_error_short",
                                   "loading_default",
                                   "done_title",
                                   "saved_games_title",
                                   "slot_game",
                                   "sync_save_title"};
  for (int d = 0; d < 7; ++d) keys.push_back(std::to_string(d) + "_weekday");
  for (int w = 0; w < 7; ++w) keys.push_back(std::string(kDemonNames[w]) + "_name");
  for (int w = 0; w < 6; ++w) keys.push_back(std::string(kDemonNames[w]) + "_info");
  // Six worlds with ten steps each, from zirka_message_0_20 to zirka_message_5_200.
  for (int w = 0; w < 6; ++w) {
    for (int n = 20; n <= 200; n += 20) {
      keys.push_back("zirka_message_" + std::to_string(w) + "_" + std::to_string(n));
    }
  }
  return keys;
}

// Collects the distinct placeholders, format part included: "{0} of {1:00}, {0}" gives {0} and
// {1:00}. Order and repeats are lost, so a translation may move or repeat a placeholder, but {1}
// and {1:00} count as different.
std::set<std::string> Placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\{[0-9]+(:[^}]*)?\})");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
       it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

TEST(LocalizedTextFiles, HoldEveryKeyTheGameAsksFor) {
  for (const char* lang : {"en", "es"}) {
    auto table = LoadTable(lang);
    for (const std::string& key : RequiredKeys())
      EXPECT_TRUE(table.count(key)) << lang << ": " << key;
  }
}

TEST(LocalizedTextFiles, EnglishAndSpanishAreParallel) {
  auto en = LoadTable("en");
  auto es = LoadTable("es");
  for (const auto& [key, value] : en) {
    auto other = es.find(key);
    if (other == es.end()) {
      ADD_FAILURE() << "es lacks " << key;
      continue;
    }
    // The same placeholders, so no caller's value goes missing in one language.
    EXPECT_EQ(Placeholders(value), Placeholders(other->second)) << key;
  }
  // The loop above only finds keys missing from Spanish; this one finds those missing from
  // English.
  for (const auto& [key, value] : es) EXPECT_TRUE(en.count(key)) << "en lacks " << key;
}

TEST(LocalizedTextFiles, FormatsCarryTheirPlaceholders) {
  const std::map<std::string, std::set<std::string>> formats = {
      {"pride_title", {"{0}", "{1}"}}, {"text_share", {"{0}", "{1}", "{2}", "{3}"}},
      {"hints_value", {"{0}"}},        {"challenge_lock_message", {"{0}"}},
      {"slot_game", {"{0}"}},
  };
  for (const char* lang : {"en", "es"}) {
    auto table = LoadTable(lang);
    // Indexing adds an empty text for a missing key, whose empty placeholder set then fails the
    // comparison.
    for (const auto& [key, expected] : formats)
      EXPECT_EQ(Placeholders(table[key]), expected) << lang << ": " << key;
  }
}

TEST(LocalizedTextFiles, MascotRemarksAreAllDifferent) {
  for (const char* lang : {"en", "es"}) {
    auto table = LoadTable(lang);
    // Declared per language, so a remark may read the same in both.
    std::set<std::string> remarks;
    int count = 0;
    for (const auto& [key, value] : table) {
      // Searching backwards from position 0 can only match at the start, which makes this a prefix
      // test.
      if (key.rfind("zirka_message_", 0) == 0) {
        ++count;
        EXPECT_TRUE(remarks.insert(value).second) << lang << ": " << key << " repeats a remark";
      }
    }
    // An exact count, so a remark beyond the 60 required keys fails as well.
    EXPECT_EQ(count, 60) << lang;
  }
}

}  // namespace
}  // namespace zk
