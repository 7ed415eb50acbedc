// The shipped dialogues and tutorial boards: every world in both languages, one line that
// hands the board over, well-formed tags, lines that fit the panel on the smallest window,
// and boards that show what their dialogue teaches.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "catalogue/level_manager.h"
#include "level/level.h"
#include "level/level_file.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/draw/text.h"
#include "platform/storage/files.h"
#include "platform/ui/text_reveal.h"
#include "screens/level_complete_controller.h"
#include "tutorial/speech_panel.h"
#include "tutorial/tutorial_manager.h"

namespace zk {
namespace {

class ShippedTutorial : public ::testing::Test {
 protected:
  void SetUp() override { AssetFolder::SetCommandLineDir(ZIRKA_SOURCE_ASSETS); }
  void TearDown() override { AssetFolder::SetCommandLineDir(""); }
};

// Every '<' opens a tag the game understands: emotion tags, and the label's colour and bold
// tags, which must close in order.
std::string TagFault(const std::string& text) {
  static const std::regex kTag(
      R"(<(emotion=(Regular|Happy|Angry)|color=#[0-9A-Fa-f]{6}|/color|b|/b)>)");
  std::vector<std::string> open;
  for (size_t i = text.find('<'); i != std::string::npos; i = text.find('<', i + 1)) {
    size_t close = text.find('>', i);
    if (close == std::string::npos) return "a '<' that never closes";
    const std::string tag = text.substr(i, close - i + 1);
    if (!std::regex_match(tag, kTag)) return "unknown tag " + tag;
    if (tag == "<b>" || tag.rfind("<color=", 0) == 0) open.push_back(tag == "<b>" ? "b" : "color");
    if (tag == "</b>" || tag == "</color>") {
      const std::string name = tag == "</b>" ? "b" : "color";
      if (open.empty() || open.back() != name) return "closing " + tag + " without its opening";
      open.pop_back();
    }
  }
  if (!open.empty()) return "<" + open.back() + "> left open";
  if (text.find('>') != std::string::npos && text.find('<') == std::string::npos)
    return "a stray '>'";
  return "";
}

TEST_F(ShippedTutorial, EveryWorldSpeaksBothLanguagesAndHandsTheBoardOverOnce) {
  TutorialManager manager;
  for (const std::string lang : {"en", "es"}) {
    const auto& dialogues = manager.GetDialogueDatas(lang);
    ASSERT_EQ(dialogues.size(), 6u) << lang;
    for (size_t w = 0; w < dialogues.size(); ++w) {
      const auto& lines = dialogues[w].conversationBlock;
      SCOPED_TRACE(lang + " world " + std::to_string(w));
      int playing = 0;
      for (const auto& line : lines) {
        playing += line.hasSkip ? 0 : 1;
        EXPECT_EQ(TagFault(line.text), "") << line.text;
        EXPECT_FALSE(StripRichText(RevealScript::Parse(line.text).display).empty());
      }
      EXPECT_EQ(playing, 1);
      // Talk first, then the board, then one closing line: the closing line is the one the
      // solve starts, and a tap on it ends the tutorial, so every line is seen.
      EXPECT_GE(dialogues[w].PlayingLine(), 1);
      EXPECT_EQ(dialogues[w].PlayingLine(), static_cast<int>(lines.size()) - 2);
    }
  }
}

TEST_F(ShippedTutorial, SpanishIsWrittenNotCopied) {
  TutorialManager manager;
  const auto& en = manager.GetDialogueDatas("en");
  const auto& es = manager.GetDialogueDatas("es");
  ASSERT_EQ(en.size(), es.size());
  for (size_t w = 0; w < en.size(); ++w) {
    ASSERT_EQ(en[w].conversationBlock.size(), es[w].conversationBlock.size()) << w;
    for (size_t i = 0; i < en[w].conversationBlock.size(); ++i) {
      const auto& a = en[w].conversationBlock[i];
      const auto& b = es[w].conversationBlock[i];
      EXPECT_NE(a.text, b.text);
      EXPECT_EQ(a.hasSkip, b.hasSkip) << "world " << w << " line " << i;
      // Tú, never vosotros.
      for (const char* plural : {"vosotros", "podéis", "tenéis", "sois", "haced"})
        EXPECT_EQ(b.text.find(plural), std::string::npos) << b.text;
    }
  }
}

// The panel's text box at the window sizes the game runs in, from the smallest window the
// game allows (180 x 320) up: the label's own rasterising size and wrap width.
TEST_F(ShippedTutorial, NoLineOverflowsThePanel) {
  TutorialManager manager;
  // Everything the mascot says in a speech panel: the tutorials and the level complete
  // screen's messages.
  std::vector<std::pair<std::string, std::string>> said;  // language, text
  for (const std::string lang : {"en", "es"}) {
    for (const auto& dialogue : manager.GetDialogueDatas(lang))
      for (const auto& line : dialogue.conversationBlock) said.push_back({lang, line.text});
    std::map<std::string, std::optional<std::string>> table;
    const std::string file = LocalizationManager::FileName(lang);
    ASSERT_TRUE(
        LocalizationManager::ParseTable(file, *AssetFolder::ReadText(file), table, nullptr));
    for (int w = 0; w < 6; ++w) {
      for (int level = 40; level <= 200; level += 40) {
        auto it = table.find(LevelCompleteController::MessageKey(w, level));
        ASSERT_TRUE(it != table.end() && it->second) << lang << " " << w << " " << level;
        said.push_back({lang, *it->second});
      }
    }
  }
  const float boxHeight = SpeechPanel::kTextTop - SpeechPanel::kTextBottom;
  for (int windowWidth : {180, 270, 540, 1080}) {
    const float scale = windowWidth / kReferenceWidth;
    const int px = QuantizeFontPixels(SpeechPanel::kFontSize * scale);
    const float pxPerUnit = px / SpeechPanel::kFontSize;
    const int wrap = static_cast<int>(std::lround(SpeechPanel::kTextWidth * pxPerUnit));
    for (const auto& [lang, text] : said) {
      const std::string shown = RevealScript::Parse(text).display;
      Vec2 size = MeasureTextPixels(shown, px, false, wrap);
      EXPECT_LE(size.y / pxPerUnit, boxHeight)
          << windowWidth << " px wide, " << lang << ": " << shown;
      EXPECT_LE(size.x, wrap + 1) << "a word wider than the box: " << shown;
    }
  }
}

TEST_F(ShippedTutorial, LookUpsByLanguageAndWorld) {
  TutorialManager manager;
  EXPECT_TRUE(TutorialManager::IsTutorialLevel(0, 4));
  EXPECT_FALSE(TutorialManager::IsTutorialLevel(1, 0));
  // The level does not enter.
  const DialogueData& es2 = manager.GetDialogueData("es", 7, 2);
  EXPECT_EQ(&es2, &manager.GetDialogueDatas("es")[2]);
  // A language the game does not speak talks English; a world past the list still hands the
  // board over, so the level can be played and left.
  EXPECT_EQ(&manager.GetDialogueData("fr", 0, 1), &manager.GetDialogueDatas("en")[1]);
  LogCapture log;
  const DialogueData& none = manager.GetDialogueData("en", 0, 9);
  EXPECT_EQ(none.PlayingLine(), 0);
  EXPECT_TRUE(log.Contains("No tutorial dialogue for world 9"));
}

// The tutorial boards: loaded at start, one per world, the same boards as the worlds' first
// levels, each showing the idea its dialogue teaches.
TEST_F(ShippedTutorial, BoardsTeachWhatTheirDialogueSays) {
  LogCapture log;
  TutorialManager manager;
  ASSERT_TRUE(manager.GetIsReady());
  EXPECT_TRUE(log.Contains("Finish loading Tutorial Levels")) << "logged as a debug line";
  ASSERT_EQ(manager.GetTotalLevels(), 6);
  LevelManager worlds;
  ASSERT_TRUE(worlds.isReady);
  auto has = [](const Level& l, CharacterType t) {
    for (const auto& c : l.GetCharacters())
      if (c.type == t) return true;
    return false;
  };
  for (int w = 0; w < 6; ++w) {
    const Level& board = manager.GetLevel(w);
    EXPECT_EQ(LevelToCompactJson(board), LevelToCompactJson(worlds.GetLevel(w, 0))) << w;
  }
  // Spare the human (0), the extra piece with a human beside the demon (4).
  EXPECT_TRUE(has(manager.GetLevel(0), CharacterType::Human));
  EXPECT_TRUE(has(manager.GetLevel(4), CharacterType::Human));
  EXPECT_TRUE(has(manager.GetLevel(1), CharacterType::Obstacle));
  EXPECT_TRUE(has(manager.GetLevel(2), CharacterType::Bishop));
  EXPECT_TRUE(has(manager.GetLevel(3), CharacterType::Knight));
  EXPECT_TRUE(manager.GetLevel(4).HasExtraBlock());
  for (CharacterType t :
       {CharacterType::Human, CharacterType::Obstacle, CharacterType::Pawn, CharacterType::Bishop})
    EXPECT_TRUE(has(manager.GetLevel(5), t));
}

TEST(DialogueFile, BrokenFilesAreRefusedWholeWithTheirFault) {
  struct Case {
    const char* text;
    const char* fault;
  };
  const Case cases[] = {
      {"not json", "not valid JSON"},
      {R"([])", "\"worlds\" array"},
      {R"({"worlds": [{"conversationBlock": []}]})", "world 0: needs a non-empty"},
      {R"({"worlds": [{"conversationBlock": [{"text": "Hi", "hasSkip": true}]}]})",
       "world 0: needs exactly one line with \"hasSkip\": false (has 0)"},
      {R"({"worlds": [{"conversationBlock": [{"text": "a", "hasSkip": false},
                                             {"text": "b", "hasSkip": false}]}]})",
       "(has 2)"},
      {R"({"worlds": [{"conversationBlock": [{"text": "", "hasSkip": false}]}]})",
       "world 0, line 1: needs a non-empty \"text\""},
      {R"({"worlds": [{"conversationBlock": [{"text": "a", "hasSkip": "no"}]}]})",
       "\"hasSkip\" must be true or false"},
  };
  for (const Case& c : cases) {
    std::vector<DialogueData> out{DialogueData::Fallback()};
    std::string error;
    EXPECT_FALSE(ParseDialogueFile("tutorialDialogues_xx.json", c.text, out, &error)) << c.text;
    EXPECT_NE(error.find("tutorialDialogues_xx.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_EQ(out.size(), 1u) << "a refused file changes nothing";
  }
  std::vector<DialogueData> out;
  std::string error;
  ASSERT_TRUE(ParseDialogueFile(
      "ok.json",
      R"({"worlds": [{"conversationBlock": [{"text": "a"}, {"text": "b", "hasSkip": false}]}]})",
      out, &error))
      << error;
  EXPECT_TRUE(out[0].conversationBlock[0].hasSkip) << "hasSkip is true unless said";
  EXPECT_EQ(out[0].PlayingLine(), 1);
}

}  // namespace
}  // namespace zk
