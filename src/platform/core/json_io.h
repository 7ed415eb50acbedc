// Reading and writing records by member name with nlohmann-json, without throwing at the player.
//
// A record type provides to_json / from_json, usually through
// NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Type, member...), so that a member missing
// from the tree keeps its default. ReadInto fills an existing record: members the tree lacks
// keep the record's current values, a member of the wrong type is skipped and reported.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

using Json = nlohmann::json;

// Deepest nesting of arrays and objects that ParseJson accepts (a top-level object is one
// level); deeper trees would make writing them back recurse without bound.
inline constexpr int kMaxJsonDepth = 128;

// True when no array or object in `text` is nested deeper than `maxDepth`. One pass over the
// text that skips strings (and their escapes), so its cost is linear in the text's length.
// Exact for JSON text; for anything else the parser's verdict is the one that counts.
inline bool JsonDepthWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// Parses JSON text. On failure returns nullopt and sets `error` to the parser's description
// (what is wrong and where: "syntax error while parsing value ... at line 2, column 5").
// The depth is checked first, so the parse itself needs no per-element callback (whose
// bookkeeping at every object's end made large objects quadratic to read).
inline std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr) {
  if (!JsonDepthWithin(text, kMaxJsonDepth)) {
    if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

// Text of a tree; invalid UTF-8 in strings is replaced instead of throwing. indent < 0: compact.
inline std::string DumpJson(const Json& tree, int indent = -1) {
  return tree.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Member-by-member faults met while reading a record ("hints: type must be number, but is
// string"). Empty when everything was read.
struct JsonFaults {
  std::vector<std::string> items;
  bool Empty() const { return items.empty(); }
  std::string Text() const {
    std::string out;
    for (const auto& f : items) {
      if (!out.empty()) out += "; ";
      out += f;
    }
    return out;
  }
};

// Fills `into` from `tree`. When both the record's JSON form and the tree are objects, each
// top-level member is taken from the tree when present and readable; missing members keep
// their current value, unreadable ones keep it too and are listed in the result. Otherwise
// the whole value is read at once (a fault leaves `into` unchanged). Never throws.
template <class T>
JsonFaults ReadInto(const Json& tree, T& into) {
  JsonFaults faults;
  Json base;
  try {
    base = into;
  } catch (const Json::exception& e) {
    faults.items.push_back(std::string("record cannot be written: ") + e.what());
    return faults;
  }
  auto readWhole = [&](const Json& from, T& out) -> std::optional<std::string> {
    try {
      T value = from.template get<T>();
      out = std::move(value);
      return std::nullopt;
    } catch (const Json::exception& e) {
      return std::string(e.what());
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
  };
  if (!base.is_object() || !tree.is_object()) {
    if (auto fault = readWhole(tree, into)) faults.items.push_back(*fault);
    return faults;
  }
  Json merged = base;
  for (auto it = tree.begin(); it != tree.end(); ++it) merged[it.key()] = it.value();
  T result{};
  if (!readWhole(merged, result)) {
    into = std::move(result);
    return faults;
  }
  // Something does not read: take the members one at a time and leave out the faulty ones.
  Json accepted = base;
  for (auto it = tree.begin(); it != tree.end(); ++it) {
    Json trial = accepted;
    trial[it.key()] = it.value();
    T probe{};
    if (auto fault = readWhole(trial, probe)) {
      faults.items.push_back(it.key() + ": " + *fault);
    } else {
      accepted = std::move(trial);
    }
  }
  if (auto fault = readWhole(accepted, into)) faults.items.push_back(*fault);
  return faults;
}

// Parses `text` and fills `into` (see ReadInto). Returns false when the text is not JSON or a
// member could not be read; `error` then names the fault.
template <class T>
bool ReadTextInto(std::string_view text, T& into, std::string* error = nullptr) {
  std::string parseError;
  auto tree = ParseJson(text, &parseError);
  if (!tree) {
    if (error) *error = "not JSON: " + parseError;
    return false;
  }
  JsonFaults faults = ReadInto(*tree, into);
  if (!faults.Empty()) {
    if (error) *error = faults.Text();
    return false;
  }
  return true;
}

// JSON form of a record (its to_json), or nullopt with `error` when it cannot be made.
template <class T>
std::optional<Json> ToJson(const T& record, std::string* error = nullptr) {
  try {
    return Json(record);
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace zk
