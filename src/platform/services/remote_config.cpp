// Remote configuration values with fallbacks.
#include "platform/services/remote_config.h"

#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/storage/files.h"

namespace zk {

// Holds one JSON object of settings and reads typed values out of it. Loading merges each parsed
// source into the shared _values, so a source loaded later wins for the keys it has. The getters
// check the stored type before converting, and return the caller's fallback when the key is
// missing or the value does not fit.
RemoteConfig& RemoteConfig::Shared() {
  static RemoteConfig shared;
  return shared;
}

void RemoteConfig::LoadDefaultSources() {
  Clear();
  if (AssetFolder::Exists(kFileName)) {
    if (auto text = AssetFolder::ReadText(kFileName)) LoadText(*text, kFileName);
  }
  if (auto path = DataFolder::PathOf(kFileName)) {
    if (auto text = ReadWholeFile(*path)) LoadText(*text, path->string());
  }
}

bool RemoteConfig::LoadText(std::string_view text, std::string_view source) {
  std::string error;
  auto tree = ParseJson(text, &error);
  if (!tree) {
    Log("Remote config: " + std::string(source) + ": not JSON (" + error + ")");
    return false;
  }
  if (!tree->is_object()) {
    Log("Remote config: " + std::string(source) + ": not an object (" + tree->type_name() + ")");
    return false;
  }
  // The merge is one level deep: a nested object replaces the held one whole, so {"a":{"y":2}}
  // laid over {"a":{"x":1}} leaves only y under a.
  for (auto it = tree->begin(); it != tree->end(); ++it) _values[it.key()] = it.value();
  return true;
}

int RemoteConfig::GetInt(const std::string& key, int fallback) const {
  auto it = _values.find(key);
  if (it == _values.end() || !it->is_number()) return fallback;
  if (it->is_number_integer()) {
    // Unsigned values are compared as uint64_t, because one above int64_t's range would turn
    // negative if read as signed. 3000000000 does not fit int and gives the fallback.
    if (it->is_number_unsigned()) {
      auto v = it->get<uint64_t>();
      return v <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v)
                                                                         : fallback;
    }
    auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(v);
  }
  // A float form of a whole number ("60.0") still means 60.
  double d = it->get<double>();
  // The range is checked before the cast, as converting an out-of-range double to int is
  // undefined. 60.5 fails the floor test; 1e10 passes it but fails the range test.
  if (std::floor(d) != d || d < std::numeric_limits<int>::min() ||
      d > std::numeric_limits<int>::max()) {
    return fallback;
  }
  return static_cast<int>(d);
}

float RemoteConfig::GetFloat(const std::string& key, float fallback) const {
  auto it = _values.find(key);
  if (it == _values.end() || !it->is_number()) return fallback;
  double d = it->get<double>();
  // 1e39 is a valid double but lies beyond float's range, so it gives the fallback.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return fallback;
  return static_cast<float>(d);
}

bool RemoteConfig::GetBool(const std::string& key, bool fallback) const {
  auto it = _values.find(key);
  // No conversion is tried: the number 1 or the string "true" gives the fallback.
  if (it == _values.end() || !it->is_boolean()) return fallback;
  return it->get<bool>();
}

std::string RemoteConfig::GetString(const std::string& key, const std::string& fallback) const {
  auto it = _values.find(key);
  if (it == _values.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

}  // namespace zk
