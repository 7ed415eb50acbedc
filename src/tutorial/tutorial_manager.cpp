// Tutorial boards and dialogues: loading and look-up.
#include "tutorial/tutorial_manager.h"

#include <cassert>

#include "level/level_file.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"

namespace zk {

// Loads the dialogues and tutorial boards in the constructor and answers look-ups from memory. A
// file that cannot be read or parsed is logged and leaves its part empty, so a dialogue falls back
// to English or a built-in one, and a board count of 0 sends the tutorial screen to the catalogue.
// Look-ups return references into the stored lists, so running LoadDialogues or Setup again
// invalidates those taken earlier.
TutorialManager::TutorialManager(std::string name) : Node(std::move(name)) {
  if (!Manager) Manager = this;
  LoadDialogues();
  Setup();
}

TutorialManager::~TutorialManager() {
  if (Manager == this) Manager = nullptr;
}

bool TutorialManager::IsTutorialLevel(int level, int /*world*/) {
  return level == 0;
}

std::string TutorialManager::DialogueFileName(const std::string& lang) {
  return DialogueFilePrefix + lang + ".json";
}

void TutorialManager::LoadDialogues() {
  langDialogues.clear();
  for (const std::string& lang : Languages) {
    const std::string file = DialogueFileName(lang);
    auto text = AssetFolder::ReadText(file);
    if (!text) {
      Log(file + ": the file is missing or unreadable; the tutorial speaks another language");
      continue;
    }
    // Parsed into a local list, so a file that fails halfway adds nothing to the map.
    std::vector<DialogueData> dialogues;
    std::string error;
    if (!ParseDialogueFile(file, *text, dialogues, &error)) {
      Log(error + "; the tutorial speaks another language");
      continue;
    }
    langDialogues[lang] = std::move(dialogues);
  }
}

const std::vector<DialogueData>& TutorialManager::GetDialogueDatas(const std::string& lang) const {
  static const std::vector<DialogueData> kNone;
  auto it = langDialogues.find(lang);
  return it == langDialogues.end() ? kNone : it->second;
}

// English replaces a language only when its whole list is empty. If "es" holds three entries,
// world 3 gets the fallback, not the English entry. The fallback is static, so the returned
// reference stays valid.
const DialogueData& TutorialManager::GetDialogueData(const std::string& lang, int /*level*/,
                                                     int world) const {
  static const DialogueData kFallback = DialogueData::Fallback();
  const std::vector<DialogueData>* list = &GetDialogueDatas(lang);
  if (list->empty()) list = &GetDialogueDatas(DefaultLanguage);
  if (world < 0 || world >= static_cast<int>(list->size())) {
    Log("No tutorial dialogue for world " + std::to_string(world) + " in '" + lang + "'");
    return kFallback;
  }
  return (*list)[static_cast<size_t>(world)];
}

void TutorialManager::Setup() {
  _levels.clear();
  if (auto text = AssetFolder::ReadText(PathName)) {
    LevelFileResult result = ParseLevelFile(PathName, *text);
    if (result.ok) {
      _levels = std::move(result.levels);
    } else {
      Log(result.error + "; the tutorials play the worlds' first levels");
    }
  } else {
    Log(std::string(PathName) +
        ": the file is missing or unreadable; the tutorials play the "
        "worlds' first levels");
  }
  LogDebug("Finish loading Tutorial Levels");
  isReady = true;
}

// The assert vanishes in builds with NDEBUG, so callers must check the index first: with three
// boards, 0 to 2.
const Level& TutorialManager::GetLevel(int index) const {
  assert(index >= 0 && index < GetTotalLevels());
  return _levels[static_cast<size_t>(index)];
}

}  // namespace zk
