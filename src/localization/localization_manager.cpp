// Loading the interface language's text table and answering key lookups.
#include "localization/localization_manager.h"

#include <utility>

#include "platform/core/json_io.h"
#include "platform/core/log.h"
#include "platform/draw/text.h"
#include "platform/services/device.h"
#include "platform/storage/files.h"

namespace zk {

LocalizationManager::LocalizationManager(std::string name)
    : LocalizationManager(std::move(name), Device::Shared().Language()) {}

LocalizationManager::LocalizationManager(std::string name, std::string_view systemLanguage)
    : Node(std::move(name)) {
  // The slot is claimed during construction, so Localize can answer as soon as the first manager
  // exists, before Awake runs. A later manager leaves the slot alone and keeps an empty table.
  if (!Manager) Manager = this;
  // A second manager removes itself when it wakes; it never loads.
  if (Manager != this) return;
  langCode = LangCodeFor(systemLanguage);
  Load();
}

// Only the holder clears the pointer, so destroying a surplus manager leaves the first one
// answering. Once the holder is gone, Localize falls back to returning keys.
LocalizationManager::~LocalizationManager() {
  if (Manager == this) Manager = nullptr;
}

void LocalizationManager::Awake() {
  if (Manager != this) Destroy();
}

// The match is exact and case-sensitive: "es" gives "es", while "es-MX", "ES" or an empty string
// gives "en".
std::string LocalizationManager::LangCodeFor(std::string_view systemLanguage) {
  return systemLanguage == "es" ? "es" : "en";
}

std::string LocalizationManager::FileName(std::string_view code) {
  return std::string(FileNamePrefix) + std::string(code) + FileNameSuffix;
}

// An absent key and a key stored without a value both come back as the key itself, so the gap
// shows on screen. An empty text counts as a value and is returned empty.
std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
  auto it = localizedText.find(key);
  if (it == localizedText.end() || !it->second) return key;
  return *it->second;
}

// All or nothing: one malformed item empties the table again, even after good items were added.
// Repeated keys only warn. Both error and warnings may be null.
bool LocalizationManager::ParseTable(std::string_view fileName, std::string_view text,
                                     std::map<std::string, std::optional<std::string>>& into,
                                     std::string* error, std::vector<std::string>* warnings) {
  into.clear();
  const std::string file(fileName);
  auto fail = [&](const std::string& fault) {
    into.clear();
    if (error) *error = file + ": " + fault;
    return false;
  };
  std::string parseError;
  auto root = ParseJson(text, &parseError);
  if (!root) return fail("not JSON: " + parseError);
  if (!root->is_object()) return fail("not a JSON object");
  auto items = root->find("items");
  if (items == root->end() || !items->is_array()) return fail("no \"items\" array");
  for (std::size_t i = 0; i < items->size(); ++i) {
    const Json& item = (*items)[i];
    const std::string where = "item " + std::to_string(i) + ": ";
    if (!item.is_object()) return fail(where + "not an object");
    auto key = item.find("key");
    if (key == item.end() || !key->is_string()) return fail(where + "no text \"key\"");
    // A missing or null "value" still stores the key, with no text, so it also blocks a later item
    // with the same key.
    std::optional<std::string> value;
    auto v = item.find("value");
    if (v != item.end() && !v->is_null()) {
      if (!v->is_string()) return fail(where + "\"value\" is not text");
      value = v->get<std::string>();
    }
    std::string k = key->get<std::string>();
    // emplace never overwrites: for items a=1, a=2 the table keeps 1 and the warning names item 1,
    // counting from 0. The key is passed as a copy because the warning still needs it.
    if (!into.emplace(k, std::move(value)).second && warnings) {
      warnings->push_back(file + ": " + where + "key \"" + k + "\" given again; the first is kept");
    }
  }
  return true;
}

void LocalizationManager::Load() {
  localizedText.clear();
  _failed = false;
  _failure.clear();
  const std::string file = FileName(langCode);
  std::string error;
  bool ok = false;
  if (auto dir = AssetFolder::Dir()) {
    std::string readError;
    if (auto text = ReadWholeFile(*dir / file, &readError)) {
      std::vector<std::string> warnings;
      ok = ParseTable(file, *text, localizedText, &error, &warnings);
      for (const auto& w : warnings) Log("LocalizationManager: " + w);
    } else {
      error = file + ": " + readError;
    }
  } else {
    error = file + ": no assets folder found";
  }
  // ParseTable has left the table empty here, or it was never filled, so lookups return their
  // keys.
  if (!ok) {
    _failed = true;
    _failure = error;
    Log("LocalizationManager: " + error);
    return;
  }
  Log("Data loaded, dictionary contains: " + std::to_string(localizedText.size()) + " entries");
  isReady = true;
}

std::string Localize(const std::string& key) {
  if (LocalizationManager::Manager) return LocalizationManager::Manager->GetLocalizedValue(key);
  return key;
}

LocalizedText::LocalizedText(std::string key_, std::function<void(const std::string&)> onText_,
                             std::string name)
    : Node(std::move(name)), key(std::move(key_)), onText(std::move(onText_)) {}

void LocalizedText::Refresh() {
  text = Localize(key);
  // A callback takes precedence over the parent label. With neither, the result is only stored in
  // text.
  if (onText) {
    onText(text);
  } else if (auto* label = dynamic_cast<Label*>(Parent())) {
    label->text = text;
  }
}

}  // namespace zk
