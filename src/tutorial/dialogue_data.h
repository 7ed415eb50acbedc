// The mascot's tutorial dialogues: lines (`Conversation`), one dialogue per world
// (`DialogueData`), and the reader of the per-language dialogue files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zk {

// One line of the mascot's speech. `text` may hold emotion tags ("<emotion=Happy>") and the
// label's rich-text tags.
struct Conversation {
  std::string text;
  // True: the player taps past the line while the board stays covered. False: the line
  // hands the board to the player; the dialogue goes on when the level is solved.
  bool hasSkip = true;
};

struct DialogueData {
  std::vector<Conversation> conversationBlock;

  // Index of the line that hands the board over, or -1 when there is none.
  int PlayingLine() const;
  // The dialogue used when a language or world has none: one line that hands the board over
  // at once, so the level can still be played and left.
  static DialogueData Fallback();
};

// Reads a dialogue file: {"worlds": [{"conversationBlock": [{"text": "...", "hasSkip":
// true}, ...]}, ...]}, entry w being world w's tutorial. Every dialogue needs at least one
// line, a non-empty text on each line and exactly one line with "hasSkip": false. A file
// that is not of that form is refused whole: false with `error` ("<file>: <fault>").
bool ParseDialogueFile(std::string_view fileName, std::string_view text,
                       std::vector<DialogueData>& out, std::string* error);

}  // namespace zk
