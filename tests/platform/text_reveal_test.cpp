// The word-by-word text reveal: event order, timing, emotion tags, stopping and restarting.
#include "platform/ui/text_reveal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene_tree.h"

namespace zk {
namespace {

// These tests drive a TextReveal node through a SceneTree in fixed steps of 1/60 s and check which
// events it raises, in what order and on which frame. The fixture subscribes to the node's events
// and writes them into one list, so the order between kinds of event is tested as well as their
// content. ReadTextByWord only sets a text up; the words come out in later Step calls, so a test
// starts a reading, advances some frames and compares the list. Two tests do without the node and
// check the script parser and the character classes directly.
constexpr float kFrame = 1.f / 60.f;

// The result after the switch covers a value that matches no case; it then fails a comparison of
// events as "?" instead of running off the end of the function.
const char* EmotionName(Emotion e) {
  switch (e) {
    case Emotion::Regular:
      return "Regular";
    case Emotion::Happy:
      return "Happy";
    case Emotion::Angry:
      return "Angry";
  }
  return "?";
}

// A reveal in a scene tree that writes every event it raises into `events`.
class TextRevealTest : public ::testing::Test {
 protected:
  // With both pauses at zero, the time of a word depends only on the index of its first character,
  // at 0.1 s per character; tests that need pauses set their own. The prefixes c:, w: and e: keep
  // a one-letter word apart from a character in the shared list.
  TextRevealTest() {
    reveal = tree.Root().AddChild<TextReveal>();
    reveal->charactersPerSecond = 10;
    reveal->sentencePause = 0;
    reveal->clausePause = 0;
    reveal->onTextReveal.Subscribe([this](char32_t c) { events.push_back("c:" + ToUtf8(c)); });
    reveal->onWordReveal.Subscribe([this](const std::string& w) { events.push_back("w:" + w); });
    reveal->onEmotionChange.Subscribe(
        [this](Emotion e) { events.push_back(std::string("e:") + EmotionName(e)); });
    reveal->onDialogueFinish.Subscribe([this] { events.push_back("end"); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) tree.Step(kFrame);
  }

  SceneTree tree;
  TextReveal* reveal = nullptr;
  std::vector<std::string> events;
};

TEST_F(TextRevealTest, RevealsWholeWordsAtTheSetSpeedWithCharactersBeforeTheirWord) {
  reveal->ReadTextByWord("Hola, señor.");
  EXPECT_EQ(reveal->text, "Hola, señor.");
  EXPECT_EQ(reveal->visibleCharacters, 0);
  EXPECT_TRUE(events.empty()) << "nothing is revealed inside the call";

  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"c:H", "c:o", "c:l", "c:a", "c:,", "w:Hola,"}));
  EXPECT_EQ(reveal->visibleCharacters, 5);

  // The second word starts at character 6: 0.6 s at 10 characters per second.
  events.clear();
  // The space before a word is held back with that word, so the visible count stays at 5 and does
  // not creep to 6 while waiting.
  Frames(34);  // 35 frames = 0.583 s
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(reveal->visibleCharacters, 5);
  // Frame 36 is the nominal 0.6 s; frame 37 leaves one frame of slack for rounding in the summed
  // time.
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"c: ", "c:s", "c:e", "c:ñ", "c:o", "c:r", "c:.",
                                              "w:señor.", "end"}));
  EXPECT_FALSE(reveal->IsReading());
  EXPECT_EQ(reveal->visibleCharacters, -1);

  events.clear();
  Frames(30);
  EXPECT_TRUE(events.empty()) << "the end event comes once";
}

TEST_F(TextRevealTest, SentenceAndClausePausesDelayTheFollowingWords) {
  reveal->sentencePause = 0.5f;
  reveal->clausePause = 0.2f;
  reveal->ReadTextByWord("Go, now! Run");
  // Words start at characters 0, 4 and 9: 0 s, 0.4 + 0.2 s and 0.9 + 0.7 s.
  Frames(1);
  EXPECT_EQ(reveal->RevealedCount(), 3);
  Frames(34);  // 35 frames: 0.583 s
  EXPECT_EQ(reveal->RevealedCount(), 3);
  Frames(1);  // 0.6 s
  // The count includes the space: 3 for "Go,", 1 for the space and 4 for "now!" make 8.
  EXPECT_EQ(reveal->RevealedCount(), 8);
  Frames(59);  // 1.6 s
  EXPECT_TRUE(reveal->IsReading());
  // Pauses add up along the text, so the last word waits for 0.2 + 0.5 s on top of its 0.9 s.
  // Frame 96 is the one that reaches it, and the reading ends in that same step.
  Frames(1);
  EXPECT_FALSE(reveal->IsReading());
}

TEST_F(TextRevealTest, EmotionTagsAreLeftOutOfTheTextAndRaisedWhereTheyStand) {
  reveal->charactersPerSecond = 1000;
  // One frame at 1000 characters per second covers about 16 characters, so the whole text falls
  // due at once. The name matches in any of the two spellings used, quoted or in lower case, while
  // an unknown name such as Sleepy is removed without an event and without splitting "yo!" in two.
  reveal->ReadTextByWord("<emotion=Happy>Hi <emotion=\"angry\">yo<emotion=Sleepy>!");
  EXPECT_EQ(reveal->text, "Hi yo!");
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"e:Happy", "c:H", "c:i", "w:Hi", "c: ", "e:Angry",
                                              "c:y", "c:o", "c:!", "w:yo!", "end"}));
}

TEST_F(TextRevealTest, RichTextTagsStayForTheLabelButCountNoCharacters) {
  RevealScript s = RevealScript::Parse("<b>Big</b> <emotion=Happy><color=#FF0000>win</color>\nok");
  EXPECT_EQ(s.display, "<b>Big</b> <color=#FF0000>win</color>\nok");
  EXPECT_EQ(s.glyphs.size(), 9u) << "B i g space w i n o k: the newline is not a character";
  ASSERT_EQ(s.words.size(), 3u);
  EXPECT_EQ(s.words[1].text, "win");
  // "Big", the space and "win" take indices 0 to 6, so "ok" starts at 7 because the newline has no
  // index.
  EXPECT_EQ(s.words[2].first, 7);
  ASSERT_EQ(s.emotions.size(), 1u);
  EXPECT_EQ(s.emotions[0].at, 4);
  // The parser and the label must count alike, since the reveal's indices are used as the label's
  // visible character count.
  EXPECT_EQ(s.glyphs.size(), static_cast<size_t>(VisibleCharacterCount(s.display)));
}

TEST_F(TextRevealTest, StopReadShowsEverythingRaisesTheEndOnceAndTheFinalMood) {
  reveal->ReadTextByWord("One two <emotion=Angry>three <emotion=Happy>four");
  Frames(1);
  events.clear();
  // Both emotions are still ahead at this point, yet only the last is raised, and it comes before
  // the end event. StopRead raises them inside the call, without waiting for a frame.
  reveal->StopRead();
  EXPECT_EQ(events, (std::vector<std::string>{"e:Happy", "end"}));
  EXPECT_EQ(reveal->visibleCharacters, -1);
  EXPECT_FALSE(reveal->IsReading());

  events.clear();
  Frames(120);
  reveal->StopRead();
  EXPECT_TRUE(events.empty()) << "no character, word or end event after a stop";
}

TEST_F(TextRevealTest, ListenerMayRestartOrClearTheRevealFromInsideAnEvent) {
  bool restarted = false;
  reveal->onWordReveal.Subscribe([&](const std::string&) {
    // The flag keeps the word "Again" from restarting the reading for ever.
    if (!restarted) {
      restarted = true;
      reveal->ReadTextByWord("Again");
    }
  });
  reveal->ReadTextByWord("First word");
  // The restart happens while the step is still raising events for "First", so the rest of the old
  // text must be dropped, and the new text waits for the next step.
  Frames(1);
  EXPECT_EQ(reveal->text, "Again");
  events.clear();
  Frames(2);
  EXPECT_EQ(events,
            (std::vector<std::string>{"c:A", "c:g", "c:a", "c:i", "c:n", "w:Again", "end"}));

  // The fixture's listener was subscribed first, so it records the G before this one clears the
  // text; the rest of the word and the end event must not follow.
  reveal->onTextReveal.Subscribe([&](char32_t) { reveal->Clear(); });
  reveal->ReadTextByWord("Gone soon");
  events.clear();
  Frames(60);
  EXPECT_EQ(events, (std::vector<std::string>{"c:G"}));
  EXPECT_TRUE(reveal->text.empty());
}

TEST(TextRevealClasses, LettersAndPunctuationOfTheGamesLanguages) {
  // Digits, spaces and symbols such as the pawn belong to neither class, so both flags are false
  // for them.
  struct Case {
    char32_t c;
    bool letter, punctuation;
  };
  const Case cases[] = {
      {U'a', true, false},  {U'Z', true, false},  {U'ñ', true, false},  {U'É', true, false},
      {U'ü', true, false},  {U'Ж', true, false},  {U'.', false, true},  {U',', false, true},
      {U'¿', false, true},  {U'¡', false, true},  {U'…', false, true},  {U'—', false, true},
      {U'«', false, true},  {U'"', false, true},  {U'7', false, false}, {U' ', false, false},
      {U'$', false, false}, {U'+', false, false}, {U'×', false, false}, {U'♟', false, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(IsLetter(k.c), k.letter) << ToUtf8(k.c);
    EXPECT_EQ(IsPunctuation(k.c), k.punctuation) << ToUtf8(k.c);
  }
}

}  // namespace
}  // namespace zk
