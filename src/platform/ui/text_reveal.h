// TextReveal: a label that reveals its text word by word, with events per character, per word,
// per emotion tag and at the end (the mascot's speech and remarks).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/draw/text.h"

namespace zk {

// The mascot's moods, by their stored values.
enum class Emotion : uint8_t { Regular = 0, Happy = 1, Angry = 2 };

// A text prepared for revealing: what the label shows (rich-text tags kept, emotion tags
// removed), its visible characters one by one, the words they form, and the emotion tags.
struct RevealScript {
  struct Word {
    int first = 0;  // index of its first visible character
    int count = 0;  // characters in it
    std::string text;
  };
  struct EmotionMark {
    int at = 0;  // shown before the visible character with this index
    Emotion emotion = Emotion::Regular;
  };
  std::string display;           // text for the label
  std::vector<char32_t> glyphs;  // visible characters in reading order (no newlines)
  std::vector<Word> words;       // runs of non-space characters
  std::vector<EmotionMark> emotions;

  // Emotion tags are "<emotion=Regular>", "<emotion=Happy>" and "<emotion=Angry>" (the value
  // is case-insensitive and may be quoted). A tag with another value is dropped silently.
  static RevealScript Parse(std::string_view text);
};

// Unicode letter and punctuation classes as far as the game's languages need them (Latin,
// Latin-1 and Latin Extended, Greek, Cyrillic; general punctuation).
bool IsLetter(char32_t c);
bool IsPunctuation(char32_t c);
// Space, tab, newline and the no-break and other Unicode spaces.
bool IsSpace(char32_t c);
// UTF-8 of one code point.
std::string ToUtf8(char32_t c);

class TextReveal : public Label {
 public:
  explicit TextReveal(std::string name = "TextReveal", float fontSize = 48);

  // Characters revealed per second; a word appears whole once the time of its characters
  // (and of the spaces before it) has passed. Must be above 0.
  float charactersPerSecond = 30;
  // Extra pause after a word that ends a sentence (. ! ? …) or a clause (, ; :), seconds.
  float sentencePause = 0.25f;
  float clausePause = 0.1f;

  // Character revealed (each visible character, spaces included, in reading order).
  Event<char32_t> onTextReveal;
  // Word revealed (after the events of its characters).
  Event<const std::string&> onWordReveal;
  // The reveal reached an emotion tag.
  Event<Emotion> onEmotionChange;
  // The reveal ended: every word shown, or StopRead.
  Event<> onDialogueFinish;

  // Shows `text` (nothing visible yet) and reveals it word by word from the next frame on.
  // A reveal in progress is replaced without its end event.
  void ReadTextByWord(std::string_view text);
  // Shows the whole text at once and raises onDialogueFinish; characters and words not yet
  // revealed raise no events, but the last emotion tag not yet reached is raised so the
  // speaker's mood matches the text's end. Nothing happens when no reveal runs.
  void StopRead();
  // Empties the text and stops any reveal silently.
  void Clear();

  bool IsReading() const { return _reading; }
  // Visible characters revealed so far.
  int RevealedCount() const { return _revealed; }
  const RevealScript& Script() const { return _script; }

  void Update(float dt) override;

 private:
  // Reveals up to the end of word `index`; false when a listener stopped or restarted the
  // reveal meanwhile.
  bool RevealWord(size_t index);
  // Reveals characters (and the emotion tags before them) up to `end`; false as above.
  bool RevealTo(int end);

  RevealScript _script;
  std::vector<float> _wordTimes;  // seconds after the start at which each word shows
  size_t _nextWord = 0;
  size_t _nextEmotion = 0;
  int _revealed = 0;
  float _elapsed = 0;
  bool _reading = false;
  uint64_t _generation = 0;  // changes with every new text, stop and clear
};

}  // namespace zk
