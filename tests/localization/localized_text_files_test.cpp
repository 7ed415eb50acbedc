// Checks of the shipped text tables: their shape, the keys the game asks for, that the
// English and Spanish tables are parallel, and the Spanish and mark-up rules they follow.
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "calendar/daily_calendar.h"

namespace zk {
namespace {

using nlohmann::json;

// Checks the shipped English and Spanish tables as data, without the localization manager. The
// tests read them through LoadTable, which reports malformed, empty and repeated items itself and
// returns a plain map from key to text. Small extractors then pull placeholders, tags or vosotros
// words out of a text, and the tests compare the results with a fixed list or with the other
// language. The two Spanish language checks also run on handwritten sentences, so that a checker
// that accepts everything cannot pass unnoticed.
const char* const kDemonNames[] = {"lust", "gluttony", "greed", "envy", "sloth", "wrath", "pride"};

// Faults are recorded as non-fatal failures and the good items are still returned. After a fault
// in the whole file the map is empty, so a caller's loop over it may check nothing, but the test
// has already failed here.
std::map<std::string, std::string> LoadTable(const std::string& lang) {
  std::string path = std::string(ZIRKA_SOURCE_ASSETS) + "/localizedText_" + lang + ".json";
  std::ifstream file(path);
  // ASSERT_TRUE cannot be used in a function that returns a value. An unopened file goes on as
  // empty text, which is not JSON and so also reaches the failure below.
  EXPECT_TRUE(file) << path;
  std::stringstream text;
  text << file.rdbuf();
  // The false turns exceptions off: bad JSON comes back as a discarded value, which the next
  // condition tests first.
  json root = json::parse(text.str(), nullptr, false);
  std::map<std::string, std::string> table;
  if (root.is_discarded() || !root.is_object() || !root.contains("items") ||
      !root["items"].is_array()) {
    ADD_FAILURE() << path << ": expected {\"items\": [...]}";
    return table;
  }
  for (const json& item : root["items"]) {
    // Stricter than the manager, which accepts a null value: shipped texts must be strings. The
    // object test has to come first, because indexing another kind of value by key would throw.
    if (!item.is_object() || !item.contains("key") || !item["key"].is_string() ||
        !item.contains("value") || !item["value"].is_string()) {
      ADD_FAILURE() << path << ": item without text key and value: " << item.dump();
      continue;
    }
    std::string key = item["key"].get<std::string>();
    std::string value = item["value"].get<std::string>();
    EXPECT_FALSE(value.empty()) << path << ": empty text for " << key;
    // emplace keeps the value already there and returns false for a repeated key, so the first
    // text wins, as it does in the manager.
    EXPECT_TRUE(table.emplace(key, value).second) << path << ": key twice: " << key;
  }
  return table;
}

// Yields 104 keys: 24 fixed ones, 7 weekdays, 7 names, 6 infos and 60 messages.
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
  // Stops at 6, one short of the names, so pride, the last entry, needs a name but no info; the
  // message loop stops there too.
  for (int w = 0; w < 6; ++w) keys.push_back(std::string(kDemonNames[w]) + "_info");
  for (int w = 0; w < 6; ++w) {
    // Ten steps, from 20 to 200, for each of six indices give 60 keys, from zirka_message_0_20 to
    // zirka_message_5_200.
    for (int n = 20; n <= 200; n += 20) {
      keys.push_back("zirka_message_" + std::to_string(w) + "_" + std::to_string(n));
    }
  }
  return keys;
}

// Returns a set, so a translation may reorder or repeat its placeholders. A format suffix belongs
// to the match: {0} and {0:00} count as different.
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
  // The loop above starts from the English keys and cannot see a key found only in Spanish, so
  // this one looks the other way.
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
    // Indexing a missing key adds an empty text, whose placeholder set is empty, so the comparison
    // fails instead of skipping the key. Equality also rejects placeholders beyond those expected.
    for (const auto& [key, expected] : formats)
      EXPECT_EQ(Placeholders(table[key]), expected) << lang << ": " << key;
  }
}

TEST(LocalizedTextFiles, MascotRemarksAreAllDifferent) {
  for (const char* lang : {"en", "es"}) {
    auto table = LoadTable(lang);
    std::set<std::string> remarks;
    int count = 0;
    for (const auto& [key, value] : table) {
      if (key.rfind("zirka_message_", 0) == 0) {
        ++count;
        // The set is new for each language, so a remark may read the same in both but not occur
        // twice in one.
        EXPECT_TRUE(remarks.insert(value).second) << lang << ": " << key << " repeats a remark";
      }
    }
    // Six indices times ten steps, as in RequiredKeys; a remark under an unexpected number would
    // raise the count.
    EXPECT_EQ(count, 60) << lang;
  }
}

TEST(LocalizedTextFiles, DailyTitlesStartWithACapitalInBothLanguages) {
  // 15 May 2024 is a Wednesday. The title call below passes 2 for the same day, since the weekday
  // index counts from Monday as 0.
  const CivilDateTime wednesday{2024, 5, 15, 12, 0, 0};
  struct Case {
    const char* lang;
    const char* demon;
    const char* info;   // the menu's daily button, weekday from the date culture
    const char* title;  // the challenge's title, weekday from the table
  };
  for (const Case& c : {Case{"en", "Greed", "Greed Wednesday", "Greed Wednesday"},
                        Case{"es", "Avaricia", "Miércoles de Avaricia", "Miércoles de Avaricia"}}) {
    auto table = LoadTable(c.lang);
    // Stands in for the manager's lookup, including its habit of returning the key when there is
    // no entry.
    auto localize = [&table](const std::string& key) {
      auto it = table.find(key);
      return it == table.end() ? key : it->second;
    };
    EXPECT_EQ(DailyCalendar::GetDailyInfo(wednesday, c.demon, c.lang, localize), c.info);
    EXPECT_EQ(DailyCalendar::GetDailyChallengeTitle(2, c.demon, localize), c.title);
  }
}

bool IsRemark(const std::string& key) {
  return key.rfind("zirka_message_", 0) == 0;
}

// Every <...> of a text, in order.
std::vector<std::string> Tags(const std::string& text) {
  static const std::regex tag("<[^<>]*>");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator();
       ++it) {
    found.push_back(it->str());
  }
  return found;
}

// Matches on the prefix alone, so a tag with an unknown mood is still compared between the
// languages. Order and repeats are kept.
std::vector<std::string> EmotionTags(const std::string& text) {
  std::vector<std::string> found;
  for (const std::string& t : Tags(text))
    if (t.rfind("<emotion", 0) == 0) found.push_back(t);
  return found;
}

TEST(LocalizedTextFiles, TagsAreKnownAndMoodsOnlyInRemarks) {
  // Labels understand colour and bold; the mascot's reveal also takes the three moods. Any
  // other angle bracket would show on screen as typed.
  static const std::regex label("<b>|</b>|<color=#[0-9A-Fa-f]{6}>|</color>");
  static const std::regex mood("<emotion=(Regular|Happy|Angry)>");
  for (const char* lang : {"en", "es"}) {
    for (const auto& [key, value] : LoadTable(lang)) {
      size_t brackets = 0;
      for (char c : value) brackets += c == '<' || c == '>';
      const std::vector<std::string> tags = Tags(value);
      // A tag accounts for exactly two brackets. "a < b <b>c</b>" has five brackets but two tags,
      // and 5 is not 4, so the stray one is caught.
      EXPECT_EQ(brackets, tags.size() * 2) << lang << ": stray angle bracket in " << key;
      for (const std::string& t : tags) {
        // regex_match must cover the whole tag, so a near miss such as <color=#FFF>, with three
        // digits instead of six, is refused.
        const bool isMood = std::regex_match(t, mood);
        EXPECT_TRUE(std::regex_match(t, label) || isMood) << lang << ": " << key << ": " << t;
        EXPECT_TRUE(!isMood || IsRemark(key))
            << lang << ": " << key << " is shown by a plain label, where " << t << " would show";
      }
    }
  }
}

TEST(LocalizedTextFiles, RemarksChangeMoodAlikeInBothLanguages) {
  auto en = LoadTable("en");
  auto es = LoadTable("es");
  int happy = 0, angry = 0;
  for (const auto& [key, value] : en) {
    if (!IsRemark(key)) continue;
    const std::vector<std::string> moods = EmotionTags(value);
    // Compares the moods in order, not just their number. A key that Spanish lacks gives an empty
    // list here, which fails if the English remark has moods.
    EXPECT_EQ(moods, EmotionTags(es[key])) << key;
    happy += static_cast<int>(std::count(moods.begin(), moods.end(), "<emotion=Happy>"));
    angry += static_cast<int>(std::count(moods.begin(), moods.end(), "<emotion=Angry>"));
  }
  // The mascot cheers at triumphs and bristles at the demons' tricks.
  EXPECT_GT(happy, 0);
  EXPECT_GT(angry, 0);
}

TEST(LocalizedTextFiles, SpanishOpensEveryExclamationAndQuestion) {
  // Each ¡ closes with !, each ¿ with ?, innermost first ("¡¿Qué?!"); none is left open and
  // none closes what was never opened.
  auto check = [](const std::string& text) {
    // Used as a stack. "¡¿En serio!?" pushes ! and then ?, so the first closer, !, meets ? on top
    // and the text is refused.
    std::string open;  // closers expected, innermost last
    for (size_t i = 0; i < text.size(); ++i) {
      // Both opening marks take two bytes in UTF-8, so two are compared at once and the extra ++i
      // steps over the second. The closers are single bytes that cannot occur inside a longer
      // character.
      if (text.compare(i, 2, "¡") == 0 || text.compare(i, 2, "¿") == 0) {
        open += text.compare(i, 2, "¡") == 0 ? '!' : '?';
        ++i;
      } else if (text[i] == '!' || text[i] == '?') {
        if (open.empty() || open.back() != text[i]) return false;
        open.pop_back();
      }
    }
    return open.empty();
  };
  for (const auto& [key, value] : LoadTable("es"))
    EXPECT_TRUE(check(value)) << key << ": " << value;
  // The checker itself.
  EXPECT_TRUE(check("¡Hola! ¿Qué tal? ¡¿En serio?!"));
  // The four failures are a closer with no opener, an opener left open, a closer of the wrong
  // kind, and a pair closed in the wrong order.
  EXPECT_FALSE(check("Hola!"));
  EXPECT_FALSE(check("¡Hola"));
  EXPECT_FALSE(check("¿Hola!"));
  EXPECT_FALSE(check("¡¿En serio!?"));
}

// Words of a Spanish text that are vosotros pronouns or verb forms (respirad, coméis, vivís,
// hicisteis, sentaos, os). Nouns that merely end like one are listed, so a new one fails
// until it is added here.
std::vector<std::string> VosotrosWords(const std::string& text) {
  static const std::set<std::string> nouns = {"mitad", "verdad",     "ciudad", "maldad", "bondad",
                                              "edad",  "dificultad", "red",    "pared",  "sed",
                                              "usted", "país",       "caos"};
  // std::regex works on bytes: the word is lower-cased and its accented vowels become the
  // markers A, E, I before matching.
  static const std::regex form(
      R"(^(vosotros|vosotras|vuestr[oa]s?|os|.+(Ais|Eis|Is|steis|aos|ad|ed|id))$)");
  // The abstract nouns in -idad (privacidad, felicidad); "cuidad" is the one verb among them.
  static const std::regex idad(R"(^.+idad$)");
  std::vector<std::string> found;
  // The two grow together: word keeps the accents, for the noun list and for reporting, while
  // plain holds the markers that the patterns match.
  std::string word, plain;
  auto endWord = [&] {
    // "felicidad" is excused by its ending and "ciudad" by the list, as it ends in -udad. "cuidad"
    // also ends in -idad, so it has to be kept out of the excuse by name.
    const bool noun = nouns.count(word) || (std::regex_match(plain, idad) && word != "cuidad");
    if (!word.empty() && std::regex_match(plain, form) && !noun) found.push_back(word);
    word.clear();
    plain.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    // The cast matters where char is signed: the comparison with 0xC3 would never hold, and
    // isalpha must not be given a negative value.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0xC3 && i + 1 < text.size()) {  // a Latin-1 letter: á é í ó ú ü ñ and capitals
      auto n = static_cast<unsigned char>(text[i + 1]);
      // Capitals sit 0x20 below their small letters in the second byte: É is C3 89 and é is C3 A9.
      // The range stops before 0x9F, which is ß and has no capital there.
      if (n >= 0x80 && n <= 0x9E) n = static_cast<unsigned char>(n + 0x20);  // to lower case
      word += static_cast<char>(c);
      word += static_cast<char>(n);
      // Other letters, such as ñ and ó, become "_", which keeps the word in one piece without
      // looking like one of the endings.
      plain += n == 0xA1 ? "A" : n == 0xA9 ? "E" : n == 0xAD ? "I" : "_";
      ++i;
    } else if (std::isalpha(c)) {
      const char lower = static_cast<char>(std::tolower(c));
      word += lower;
      plain += lower;
    } else {
      endWord();
    }
  }
  // A word that runs to the end of the text has no separator after it to close it, so without this
  // call a final "respirad" would be missed.
  endWord();
  return found;
}

TEST(LocalizedTextFiles, SpanishSpeaksToTheReaderAsTuNeverVosotros) {
  // The last case holds words with verb-like endings, mitad, verdad, felicidad and país, and
  // expects none of them to be reported.
  const std::map<std::string, std::vector<std::string>> cases = {
      {"¡Respirad hondo todos!", {"respirad"}},
      {"¿Os gusta? Coméis y vivís bien.", {"os", "coméis", "vivís"}},
      {"Lo hicisteis. Sentaos. ¡Cuidad la ciudad!", {"hicisteis", "sentaos", "cuidad"}},
      {"¡Respira hondo! La mitad de la verdad, con felicidad, en tu país.", {}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(VosotrosWords(text), words) << text;
  for (const auto& [key, value] : LoadTable("es")) {
    EXPECT_EQ(VosotrosWords(value), std::vector<std::string>{}) << key << ": " << value;
  }
}

}  // namespace
}  // namespace zk
