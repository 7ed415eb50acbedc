// Word-by-word text reveal over the label's visible-character count.
#include "platform/ui/text_reveal.h"

#include <algorithm>
#include <cctype>

namespace zk {
namespace {

// Next code point of valid UTF-8 (the stripped text is always valid).
char32_t NextCodePoint(std::string_view s, size_t& i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = b(i);
  // Relies on valid input: a byte that fits none of the shorter forms is taken as the lead of 4
  // bytes.
  int len = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : 4;
  // A sequence cut short moves `i` to the end, so the caller's loop finishes.
  if (i + len > s.size()) {
    i = s.size();
    return 0xFFFD;
  }
  // For E2 80 A6 the lead gives 2, and the two 6-bit steps below make 0x2026.
  char32_t cp = len == 1 ? b0 : b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (b(i + k) & 0x3F);
  i += len;
  return cp;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool ParseEmotion(std::string_view value, Emotion& out) {
  // Quotes are removed only as a matching pair; the size check keeps a lone quote from counting as
  // both ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (EqualsNoCase(value, "Regular")) {
    out = Emotion::Regular;
  } else if (EqualsNoCase(value, "Happy")) {
    out = Emotion::Happy;
  } else if (EqualsNoCase(value, "Angry")) {
    out = Emotion::Angry;
  } else {
    // `out` is left untouched for an unknown name.
    return false;
  }
  return true;
}

bool EndsSentence(char32_t c) {
  return c == '.' || c == '!' || c == '?' || c == 0x2026;  // … too
}
bool EndsClause(char32_t c) {
  return c == ',' || c == ';' || c == ':';
}

}  // namespace

// No-break spaces count too, so they also separate words in Parse.
bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool IsLetter(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;              // ª µ º
  // The two exceptions are the multiplication and division signs.
  if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;        // Latin-1, Extended
  if (c >= 0x370 && c <= 0x3FF) return c != 0x37E && c != 0x387;     // Greek
  if (c >= 0x400 && c <= 0x52F) return !(c >= 0x482 && c <= 0x489);  // Cyrillic
  if (c >= 0x1E00 && c <= 0x1EFF) return true;                       // Latin Extended Additional
  return false;
}

bool IsPunctuation(char32_t c) {
  // The bound also keeps the argument of ispunct within the range it accepts.
  if (c < 0x80) {
    // ASCII punctuation without the symbols $ + < = > ^ ` | ~.
    return std::ispunct(static_cast<int>(c)) && c != '$' && c != '+' && c != '<' && c != '=' &&
           c != '>' && c != '^' && c != '`' && c != '|' && c != '~';
  }
  switch (c) {
    case 0xA1:
    case 0xA7:
    case 0xAB:
    case 0xB6:
    case 0xB7:
    case 0xBB:
    case 0xBF:
    case 0x37E:
    case 0x387:
      return true;
    default:
      break;
  }
  // Holds the dashes, the curly quotes and the ellipsis.
  if (c >= 0x2010 && c <= 0x2027) return true;
  if (c >= 0x2030 && c <= 0x205E) return c != 0x2044 && c != 0x2052;  // fraction slash, minus
  if (c >= 0x3001 && c <= 0x3003) return true;
  return false;
}

// The inverse of NextCodePoint: 0x2026 becomes E2 80 A6.
std::string ToUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Works in two passes: the first takes out emotion tags, the second numbers the visible characters
// and groups them into words. "<emotion=Happy>Hi there" gives the display "Hi there", words
// starting at 0 and 3 with counts 2 and 5, and an emotion at 0.
RevealScript RevealScript::Parse(std::string_view text) {
  static constexpr std::string_view kTag = "<emotion=";
  RevealScript s;
  // Emotion tags come out of the shown text; their byte position in it is kept.
  struct Pending {
    size_t offset;
    Emotion emotion;
  };
  std::vector<Pending> pending;
  size_t i = 0;
  while (i < text.size()) {
    // substr stops at the end of the text, so a short remainder simply compares unequal.
    if (text[i] == '<' && EqualsNoCase(text.substr(i, kTag.size()), kTag)) {
      size_t close = text.find('>', i);
      // A tag without its closing bracket stays in the shown text; a closed one with an unknown
      // name is removed and adds no emotion.
      if (close != std::string_view::npos) {
        Emotion e;
        if (ParseEmotion(text.substr(i + kTag.size(), close - i - kTag.size()), e))
          pending.push_back({s.display.size(), e});
        i = close + 1;
        continue;
      }
    }
    s.display += text[i++];
  }

  // Visible characters as the label counts them: tags of the label's mark-up removed,
  // newlines not counted.
  const std::string plain = StripRichText(s.display);
  bool inWord = false;
  for (size_t k = 0; k < plain.size();) {
    char32_t c = NextCodePoint(plain, k);
    // A newline ends the word but takes no index, which keeps glyph indices in step with
    // visibleCharacters.
    if (c == '\n') {
      inWord = false;
      continue;
    }
    int index = static_cast<int>(s.glyphs.size());
    s.glyphs.push_back(c);
    if (IsSpace(c)) {
      inWord = false;
    } else {
      if (!inWord) s.words.push_back({index, 0, {}});
      inWord = true;
      s.words.back().count += 1;
      s.words.back().text += ToUtf8(c);
    }
  }
  for (const Pending& p : pending) {
    // Turns the byte offset into a count of visible characters, the unit RevealTo compares with:
    // in "Hi <emotion=Angry>you" the tag sits at 3.
    s.emotions.push_back(
        {VisibleCharacterCount(std::string_view(s.display).substr(0, p.offset)), p.emotion});
  }
  return s;
}

TextReveal::TextReveal(std::string name, float size) : Label(std::move(name), {}, size) {}

void TextReveal::ReadTextByWord(std::string_view textToRead) {
  _script = RevealScript::Parse(textToRead);
  text = _script.display;
  visibleCharacters = 0;
  _revealed = 0;
  _nextWord = 0;
  _nextEmotion = 0;
  _elapsed = 0;
  _reading = true;
  // Tells a reveal loop still running in a caller, when a listener started this reading, that its
  // script is gone.
  ++_generation;

  // A word shows once the characters before it have had their time, plus the pauses after
  // the sentences and clauses before it.
  const float cps = charactersPerSecond > 0 ? charactersPerSecond : 30.f;
  _wordTimes.clear();
  float pauses = 0;
  for (size_t w = 0; w < _script.words.size(); ++w) {
    const auto& word = _script.words[w];
    // At 30 characters per second, "go" in "Well, go" starts at index 6 and shows after 0.2
    // seconds plus clausePause.
    _wordTimes.push_back(static_cast<float>(word.first) / cps + pauses);
    // Only the last character decides, so a word ending in a full stop and then a quote adds no
    // pause.
    char32_t last = _script.glyphs[static_cast<size_t>(word.first + word.count - 1)];
    if (EndsSentence(last)) {
      pauses += sentencePause;
    } else if (EndsClause(last)) {
      pauses += clausePause;
    }
  }
}

// Skips to the end: characters and words not yet revealed raise no events, and of the emotions
// still ahead only the last is raised. Does nothing when no reading runs.
void TextReveal::StopRead() {
  if (!_reading) return;
  _reading = false;
  ++_generation;
  // The mood the text ends in, when a tag was still ahead.
  if (_nextEmotion < _script.emotions.size()) {
    Emotion last = _script.emotions.back().emotion;
    _nextEmotion = _script.emotions.size();
    onEmotionChange.Raise(last);
  }
  _nextWord = _script.words.size();
  _revealed = static_cast<int>(_script.glyphs.size());
  visibleCharacters = -1;
  onDialogueFinish.Raise();
}

// Drops the text without raising any event, not even onDialogueFinish.
void TextReveal::Clear() {
  _reading = false;
  ++_generation;
  _script = {};
  _wordTimes.clear();
  _nextWord = 0;
  _nextEmotion = 0;
  _revealed = 0;
  text.clear();
  visibleCharacters = -1;
}

// Reveals characters up to `end`, raising the emotions due on the way. False means a listener
// started, stopped or cleared a reading, and the caller must return without touching the script.
bool TextReveal::RevealTo(int end) {
  const uint64_t generation = _generation;
  for (;;) {
    while (_nextEmotion < _script.emotions.size() &&
           _script.emotions[_nextEmotion].at <= _revealed) {
      // The index moves on before the event, so the same emotion is not raised twice. Emotions at
      // a position come before its character, and those at `end` before the word's own event.
      onEmotionChange.Raise(_script.emotions[_nextEmotion++].emotion);
      if (generation != _generation) return false;
    }
    if (_revealed >= end) break;
    char32_t c = _script.glyphs[static_cast<size_t>(_revealed)];
    ++_revealed;
    visibleCharacters = _revealed;
    onTextReveal.Raise(c);
    if (generation != _generation) return false;
  }
  return true;
}

bool TextReveal::RevealWord(size_t index) {
  const uint64_t generation = _generation;
  const int end = _script.words[index].first + _script.words[index].count;
  // Copied because listeners called from RevealTo may replace the script.
  const std::string word = _script.words[index].text;
  // RevealTo starts from the last revealed character, so the spaces before a word appear together
  // with it.
  if (!RevealTo(end)) return false;
  onWordReveal.Raise(word);
  return generation == _generation;
}

void TextReveal::Update(float dt) {
  if (!_reading) return;
  _elapsed += dt;
  // A long frame reveals every word that has come due; the small margin absorbs rounding in the
  // summed time.
  while (_nextWord < _script.words.size() && _wordTimes[_nextWord] <= _elapsed + 1e-4f) {
    if (!RevealWord(_nextWord++)) return;
  }
  if (_nextWord < _script.words.size()) return;
  // Trailing spaces and tags after the last word.
  if (!RevealTo(static_cast<int>(_script.glyphs.size()))) return;
  // The reading is closed before the event, so a listener can start the next text from it. A text
  // without words arrives here on its first Update.
  _reading = false;
  ++_generation;
  visibleCharacters = -1;
  onDialogueFinish.Raise();
}

}  // namespace zk
