// The text table of the interface language: key lookups for every visible word, and the
// LocalizedText node that fills a fixed text from its key.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/node.h"

namespace zk {

// Loads "localizedText_<langCode>.json" from the assets folder when created. The language is
// "es" when the device's system language (or --lang) is Spanish, "en" for every other one.
// The first manager created becomes `Manager`; a later one destroys itself when it wakes.
class LocalizationManager : public Node {
 public:
  static inline LocalizationManager* Manager = nullptr;
  static constexpr const char* FileNamePrefix = "localizedText_";
  static constexpr const char* FileNameSuffix = ".json";

  // Uses the device's language (platform Device, which honours --lang).
  explicit LocalizationManager(std::string name = "LocalizationManager");
  // Uses the given system language code instead of the device's ("fr", "es", ...).
  LocalizationManager(std::string name, std::string_view systemLanguage);
  ~LocalizationManager() override;

  // Key → value, case-sensitive. A null value in the file is kept as an entry without text.
  std::map<std::string, std::optional<std::string>> localizedText;
  bool isReady = false;
  std::string langCode = "en";

  // The stored value; the key itself when the key is absent or its value is null.
  std::string GetLocalizedValue(const std::string& key) const;
  bool GetIsReady() const { return isReady; }
  const std::string& GetLangCode() const { return langCode; }
  // "Spanish" when langCode is "es", "English" otherwise (selects the date culture).
  std::string GetSystemLanguage() const { return langCode == "es" ? "Spanish" : "English"; }
  std::size_t EntryCount() const { return localizedText.size(); }

  // The table could not be read: missing, not JSON, or of the wrong shape. The message names
  // the file and the fault; the start-up screen shows it instead of waiting.
  bool HasFailed() const { return _failed; }
  const std::string& FailureMessage() const { return _failure; }

  // "es" for a Spanish system language code, "en" for anything else.
  static std::string LangCodeFor(std::string_view systemLanguage);
  static std::string FileName(std::string_view langCode);

  // Parses a table's text into `into` (cleared first). False with `error` ("<file>: <fault>")
  // when the text is not an object holding an "items" array of {key: text, value: text or
  // null}. A key given twice keeps its first value; each repeat is added to `warnings`.
  static bool ParseTable(std::string_view fileName, std::string_view text,
                         std::map<std::string, std::optional<std::string>>& into,
                         std::string* error, std::vector<std::string>* warnings = nullptr);

 protected:
  void Awake() override;

 private:
  void Load();

  bool _failed = false;
  std::string _failure;
};

// Looks a key up in the shared manager; the key itself while there is none.
std::string Localize(const std::string& key);

// A fixed text set on a screen by key: when it starts, `text` becomes the localized value of
// `key` and is handed to `onText`, or, without one, written into the parent Label's text.
class LocalizedText : public Node {
 public:
  explicit LocalizedText(std::string key = {}, std::function<void(const std::string&)> onText = {},
                         std::string name = "LocalizedText");

  std::string key;
  std::string text;
  std::function<void(const std::string&)> onText;

  // Looks the key up again and hands the text on (also called by Start).
  void Refresh();

 protected:
  void Start() override { Refresh(); }
};

}  // namespace zk
