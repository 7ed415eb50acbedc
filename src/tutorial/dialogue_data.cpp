// Dialogue records and the dialogue file reader.
#include "tutorial/dialogue_data.h"

#include <nlohmann/json.hpp>

namespace zk {

// Turns a dialogue file's JSON into one DialogueData per world and stops at the first fault.
// ParseDialogueFile fills a local list and hands it over only when the last world has passed, so a
// refused file leaves the caller's list untouched. A dialogue that passes has exactly one line
// without hasSkip, the one PlayingLine finds; Fallback builds a single such line, giving index 0.
int DialogueData::PlayingLine() const {
  for (size_t i = 0; i < conversationBlock.size(); ++i) {
    if (!conversationBlock[i].hasSkip) return static_cast<int>(i);
  }
  return -1;
}

DialogueData DialogueData::Fallback() {
  DialogueData d;
  d.conversationBlock.push_back({"", false});
  return d;
}

namespace {

// Returns false so a check can report and leave in one statement; a null error pointer drops the
// message.
bool Fail(std::string_view fileName, const std::string& fault, std::string* error) {
  if (error) *error = std::string(fileName) + ": " + fault;
  return false;
}

}  // namespace

bool ParseDialogueFile(std::string_view fileName, std::string_view text,
                       std::vector<DialogueData>& out, std::string* error) {
  // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) return Fail(fileName, "not valid JSON", error);
  if (!root.is_object() || !root.contains("worlds") || !root["worlds"].is_array())
    return Fail(fileName, "needs an object with a \"worlds\" array", error);
  std::vector<DialogueData> dialogues;
  const auto& worlds = root["worlds"];
  for (size_t w = 0; w < worlds.size(); ++w) {
    const std::string where = "world " + std::to_string(w);
    const auto& entry = worlds[w];
    if (!entry.is_object() || !entry.contains("conversationBlock") ||
        !entry["conversationBlock"].is_array() || entry["conversationBlock"].empty())
      return Fail(fileName, where + ": needs a non-empty \"conversationBlock\" array", error);
    DialogueData d;
    for (const auto& line : entry["conversationBlock"]) {
      const std::string at = where + ", line " + std::to_string(d.conversationBlock.size() + 1);
      if (!line.is_object() || !line.contains("text") || !line["text"].is_string() ||
          line["text"].get<std::string>().empty())
        return Fail(fileName, at + ": needs a non-empty \"text\"", error);
      Conversation c;
      c.text = line["text"].get<std::string>();
      if (line.contains("hasSkip")) {
        if (!line["hasSkip"].is_boolean())
          return Fail(fileName, at + ": \"hasSkip\" must be true or false", error);
        c.hasSkip = line["hasSkip"].get<bool>();
      }
      d.conversationBlock.push_back(std::move(c));
    }
    int playing = 0;
    // A line without the key keeps hasSkip true, so a dialogue that never sets it counts 0 and is
    // refused.
    for (const auto& c : d.conversationBlock) playing += c.hasSkip ? 0 : 1;
    if (playing != 1)
      return Fail(fileName,
                  where + ": needs exactly one line with \"hasSkip\": false (has " +
                      std::to_string(playing) + ")",
                  error);
    dialogues.push_back(std::move(d));
  }
  out = std::move(dialogues);
  return true;
}

}  // namespace zk
