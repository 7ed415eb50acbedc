// TutorialManager: the long-lived keeper of the tutorial's data: which levels are played as
// tutorials, the tutorial boards (tutorial.json) and the mascot's dialogues per language.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "level/level.h"
#include "platform/scene/node.h"
#include "tutorial/dialogue_data.h"

namespace zk {

class TutorialManager : public Node {
 public:
  // The first manager created; a later one leaves it alone.
  static inline TutorialManager* Manager = nullptr;

  static constexpr const char* PathName = "tutorial.json";
  // Dialogue files: prefix + language code + ".json", one per language the game speaks.
  static constexpr const char* DialogueFilePrefix = "tutorialDialogues_";
  static inline const std::vector<std::string> Languages{"en", "es"};
  static constexpr const char* DefaultLanguage = "en";

  // Reads the dialogues and the tutorial boards at once (both are small).
  explicit TutorialManager(std::string name = "TutorialManager");
  ~TutorialManager() override;

  bool isReady = false;
  // Language code → dialogue of world w at entry w.
  std::map<std::string, std::vector<DialogueData>> langDialogues;

  // Level 0 of every world is its tutorial.
  static bool IsTutorialLevel(int level, int world);
  // World `world`'s dialogue in `lang` (`level` does not matter). A language the table lacks
  // speaks English; a world without a dialogue gets DialogueData::Fallback().
  const DialogueData& GetDialogueData(const std::string& lang, int level, int world) const;
  // The whole list of a language (empty for a language the table lacks).
  const std::vector<DialogueData>& GetDialogueDatas(const std::string& lang) const;

  // Loads the tutorial boards, then sets isReady (also when the file is missing or broken:
  // the tutorial then plays the catalogue's level 0; the fault is logged).
  void Setup();
  bool GetIsReady() const { return isReady; }
  // Tutorial board `index`; index must be below GetTotalLevels() (asserted).
  const Level& GetLevel(int index) const;
  int GetTotalLevels() const { return static_cast<int>(_levels.size()); }

  // Reads every language's dialogue file; a missing or broken one is logged and left out.
  void LoadDialogues();
  static std::string DialogueFileName(const std::string& lang);

 private:
  std::vector<Level> _levels;
};

}  // namespace zk
