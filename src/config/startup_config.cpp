// Reading and checking the start-up screen's configuration file.
#include "config/startup_config.h"
#include "level/world_index.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace zk {

using nlohmann::json;

namespace {

// Gives 0 to 15, or -1 for any other character, which callers must test before combining digits.
// For example 'c' gives 12.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A fault while reading: the member path and what is wrong with it.
struct Fault {
  // A path such as demonBlockColors[2].colors[5], built up by the callers as they go deeper.
  std::string where;
  // Worded to follow the path after a space, as in "storeURL missing".
  std::string what;
};

// Writes out only on success and fault only on failure. The caller supplies the path, since the
// value does not know its own place in the file.
bool ReadColor(const json& j, const std::string& where, RgbaColor& out,
               std::optional<Fault>& fault) {
  if (j.is_string()) {
    if (auto color = ParseHexColor(j.get<std::string>())) {
      out = *color;
      return true;
    }
    fault = Fault{where, "\"" + j.get<std::string>() + "\" is not a colour (#RRGGBB or #RRGGBBAA)"};
    return false;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // The fourth part starts at 1, so an array of three numbers gives an opaque colour.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) {
        fault = Fault{where, "colour parts must be numbers"};
        return false;
      }
      double v = j[i].get<double>();
      // Written as a negated range test so that a NaN would fail as well. The check is made on the
      // double, before narrowing to float.
      if (!(v >= 0 && v <= 1)) {
        fault = Fault{where, "colour parts must lie in 0..1"};
        return false;
      }
      parts[i] = static_cast<float>(v);
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
  }
  fault = Fault{where, "expected a colour text or an array of 3 or 4 numbers"};
  return false;
}

// Stops at the first bad entry. Entries before it are already written to out by then, which does
// no harm because the caller drops the whole config on a fault.
bool ReadColorTable(const json& root, const char* key,
                    std::array<RgbaColor, kWorldCountWithDaily>& out, std::optional<Fault>& fault) {
  auto it = root.find(key);
  if (it == root.end()) {
    fault = Fault{key, "missing"};
    return false;
  }
  if (!it->is_array() || it->size() != kWorldCountWithDaily) {
    // The message spells out 7 and 0 to 6 as text, so it has to be changed together with
    // kWorldCountWithDaily. For a value that is not an array it names the type found instead of a
    // size.
    fault = Fault{key,
                  "needs exactly 7 colours (world indices 0 to 6), found " +
                      (it->is_array() ? std::to_string(it->size()) : std::string(it->type_name()))};
    return false;
  }
  for (size_t i = 0; i < out.size(); ++i) {
    if (!ReadColor((*it)[i], std::string(key) + "[" + std::to_string(i) + "]", out[i], fault))
      return false;
  }
  return true;
}

bool ReadBlockColors(const json& root, StartupConfig& config, std::optional<Fault>& fault) {
  const char* key = "demonBlockColors";
  auto it = root.find(key);
  if (it == root.end()) {
    fault = Fault{key, "missing"};
    return false;
  }
  if (!it->is_array() || it->size() != kWorldCountWithDaily) {
    fault = Fault{key,
                  "needs exactly 7 entries (world indices 0 to 6), found " +
                      (it->is_array() ? std::to_string(it->size()) : std::string(it->type_name()))};
    return false;
  }
  for (size_t w = 0; w < kWorldCountWithDaily; ++w) {
    std::string where = std::string(key) + "[" + std::to_string(w) + "]";
    const json& entry = (*it)[w];
    // Only an object is searched; other kinds get end(). The test below checks for that before
    // colors is dereferenced.
    auto colors = entry.is_object() ? entry.find("colors") : entry.end();
    if (!entry.is_object() || colors == entry.end() || !colors->is_array()) {
      fault = Fault{where, "expected an object with a \"colors\" list"};
      return false;
    }
    // A minimum, not an exact count: a world with 10 colours keeps all 10.
    if (colors->size() < StartupConfig::MinBlockColors) {
      fault = Fault{where + ".colors", "has " + std::to_string(colors->size()) +
                                           " colours, needs at least 8 (one per piece)"};
      return false;
    }
    auto& list = config.demonBlockColors[w].colors;
    // Sized before the loop, because ReadColor writes straight into list[k].
    list.resize(colors->size());
    for (size_t k = 0; k < colors->size(); ++k) {
      if (!ReadColor((*colors)[k], where + ".colors[" + std::to_string(k) + "]", list[k], fault))
        return false;
    }
  }
  return true;
}

// For required addresses. An empty text fails too, since IsWebAddress refuses it.
bool ReadAddress(const json& root, const char* key, std::string& out, std::optional<Fault>& fault) {
  auto it = root.find(key);
  if (it == root.end() || !it->is_string()) {
    fault = Fault{key, it == root.end() ? "missing" : "expected a text"};
    return false;
  }
  std::string url = it->get<std::string>();
  if (!IsWebAddress(url)) {
    fault = Fault{key, "\"" + url + "\" is not an http or https address"};
    return false;
  }
  out = std::move(url);
  return true;
}

// An optional address: missing or "" leaves it empty (its button is hidden); anything else
// must pass `valid`.
bool ReadOptionalAddress(const json& root, const char* key, std::string& out,
                         bool (*valid)(std::string_view), const char* kind,
                         std::optional<Fault>& fault) {
  auto it = root.find(key);
  // A missing member is no fault, and out keeps the value it had.
  if (it == root.end()) return true;
  if (!it->is_string()) {
    fault = Fault{key, "expected a text"};
    return false;
  }
  std::string value = it->get<std::string>();
  // Empty text is accepted before valid is asked, as both validators would refuse it.
  if (!value.empty() && !valid(value)) {
    fault = Fault{key, "\"" + value + "\" is not " + kind};
    return false;
  }
  out = std::move(value);
  return true;
}

}  // namespace

bool IsMailAddress(std::string_view address) {
  const size_t at = address.find('@');
  // Refuses a missing "@", one at the very start or one at the very end, and texts over 254
  // characters. An empty address fails here as well, because find returns npos.
  if (at == 0 || at == std::string_view::npos || at + 1 >= address.size() || address.size() > 254)
    return false;
  // Looks on from behind the first "@", so a second one anywhere is refused.
  if (address.find('@', at + 1) != std::string_view::npos) return false;
  for (char c : address) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Spelled out as ASCII ranges, so the result does not depend on the locale and bytes of
    // accented letters fail.
    const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                    c == '@' || c == '.' || c == '-' || c == '_' || c == '+';
    if (!ok) return false;
  }
  return true;
}

std::optional<RgbaColor> ParseHexColor(std::string_view text) {
  // The length is tested first, so text[0] is not read from an empty text.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float parts[4] = {1, 1, 1, 1};
  // Seven characters give three rounds and nine give four; with seven, alpha stays at 1.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    int high = HexDigit(text[1 + i * 2]);
    int low = HexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // Two digits make one byte, scaled to 0..1: "80" is 8 × 16 + 0 = 128, giving about 0.502.
    parts[i] = static_cast<float>(high * 16 + low) / 255.f;
  }
  return RgbaColor{parts[0], parts[1], parts[2], parts[3]};
}

bool IsWebAddress(std::string_view url) {
  constexpr size_t kMaxLength = 2048;
  // substr shortens itself to the text's length, so a short or empty address simply compares
  // unequal.
  bool https = url.substr(0, 8) == "https://";
  bool http = url.substr(0, 7) == "http://";
  if (!(https || http) || url.size() > kMaxLength) return false;
  if (url.size() == (https ? 8u : 7u)) return false;  // no host
  for (char c : url) {
    unsigned char u = static_cast<unsigned char>(c);
    // Refuses the space, the control characters below it and DEL. Bytes above 0x7F pass.
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

namespace {

// Parses the text, then fills a local config member by member. The caller gets either the complete
// config or nothing, with error set.
std::optional<StartupConfig> ReadStartupConfig(std::string_view text, const std::string& file,
                                               std::string& error) {
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    // Syntax, and also numbers out of range (1E400) and broken UTF-8.
    error = file + ": not valid JSON (" + e.what() + ")";
    return std::nullopt;
  }
  // The readers below look members up by name, so the top value has to be an object before any of
  // them runs.
  if (!root.is_object()) {
    error = file + ": expected a JSON object at the top";
    return std::nullopt;
  }

  StartupConfig config;
  std::optional<Fault> fault;
  // The chain stops at the first failing reader, so a file with several faults reports just the
  // earliest in this order. The contains tests let an absent dark colour keep its default, while
  // one that is present but malformed is still a fault.
  bool ok = ReadColorTable(root, "demonColors", config.demonColors, fault) &&
            ReadColorTable(root, "demonSecColors", config.demonSecColors, fault) &&
            ReadColorTable(root, "demonMidColors", config.demonMidColors, fault) &&
            ReadBlockColors(root, config, fault) &&
            (!root.contains("darkColor") ||
             ReadColor(root["darkColor"], "darkColor", config.darkColor, fault)) &&
            (!root.contains("darkSoftColor") ||
             ReadColor(root["darkSoftColor"], "darkSoftColor", config.darkSoftColor, fault)) &&
            ReadAddress(root, "privacyPolicyURL", config.privacyPolicyURL, fault) &&
            ReadAddress(root, "storeURL", config.storeURL, fault) &&
            ReadAddress(root, "GameURL", config.GameURL, fault) &&
            ReadOptionalAddress(root, "supportEmail", config.supportEmail, &IsMailAddress,
                                "a mail address", fault) &&
            ReadOptionalAddress(root, "socialPageURL", config.socialPageURL, &IsWebAddress,
                                "an http or https address", fault) &&
            ReadOptionalAddress(root, "otherGame1URL", config.otherGame1URL, &IsWebAddress,
                                "an http or https address", fault) &&
            ReadOptionalAddress(root, "otherGame2URL", config.otherGame2URL, &IsWebAddress,
                                "an http or https address", fault);
  if (!ok) {
    error = file + ": " + (fault ? fault->where + " " + fault->what : std::string("invalid"));
    return std::nullopt;
  }
  // Success also wipes a message left in error by an earlier call.
  error.clear();
  return config;
}

}  // namespace

std::optional<StartupConfig> ParseStartupConfig(std::string_view text, std::string_view fileName,
                                                std::string& error) {
  const std::string file(fileName);
  // Every fault of the file, whatever its kind, becomes the start-up error line.
  try {
    // Parse errors are already handled inside; this outer layer turns other exceptions, such as a
    // failed allocation, into an error line too.
    return ReadStartupConfig(text, file, error);
  } catch (const std::exception& e) {
    error = file + ": cannot be read (" + e.what() + ")";
  } catch (...) {
    error = file + ": cannot be read";
  }
  // Reached only after one of the handlers above has set error.
  return std::nullopt;
}

}  // namespace zk
