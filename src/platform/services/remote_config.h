// Remote configuration: typed values by key from a JSON file, each read with a fallback.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/json_io.h"

namespace zk {

// Values come from the assets' "remote_config.json" when present, with the data folder's
// "remote_config.json" laid over it key by key. A missing key, a missing or broken file, or a
// value of the wrong type gives the caller's fallback.
class RemoteConfig {
 public:
  static constexpr const char* kFileName = "remote_config.json";

  static RemoteConfig& Shared();

  // Reads the asset file and the data-folder file (a broken file logs one line and is
  // ignored). Replaces every value held before.
  void LoadDefaultSources();
  // Lays the object in `text` over the held values. False (with one log line naming `source`)
  // when the text is not a JSON object; the held values are then unchanged.
  bool LoadText(std::string_view text, std::string_view source);
  void SetValue(const std::string& key, Json value) { _values[key] = std::move(value); }
  void Clear() { _values = Json::object(); }
  bool HasKey(const std::string& key) const { return _values.contains(key); }

  // A whole number (a number with a fraction or outside int's range is wrong-typed).
  int GetInt(const std::string& key, int fallback) const;
  float GetFloat(const std::string& key, float fallback) const;
  bool GetBool(const std::string& key, bool fallback) const;
  std::string GetString(const std::string& key, const std::string& fallback) const;

 private:
  Json _values = Json::object();
};

}  // namespace zk
