// TextField: a one-line text box the player types into (keyboard, input method, paste, a touch
// screen's keyboard), with a caret, a selection and a masked form for passwords; and TextEdit,
// the editing rules it runs on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Button;
class Label;
class Shape;

// The text of a field and its caret and selection, as byte offsets that always fall between
// whole UTF-8 characters. The text holds no control characters (one line); at most maxChars
// characters.
class TextEdit {
 public:
  size_t maxChars = 256;

  const std::string& Text() const { return _text; }
  size_t Caret() const { return _caret; }
  // The selected bytes [first, second); empty when first == second.
  std::pair<size_t, size_t> Selection() const;
  bool HasSelection() const { return _caret != _anchor; }
  std::string SelectedText() const;

  // Replaces the text (cleaned as typed text is), caret at the end, nothing selected.
  void SetText(std::string_view text);
  // Types `text` over the selection (or at the caret): invalid UTF-8, control characters and
  // line breaks are dropped, and what would pass maxChars is cut off. True when it changed.
  bool Insert(std::string_view text);
  // Caret moves; `select` extends the selection from where it started, `word` jumps a word.
  void Left(bool select, bool word);
  void Right(bool select, bool word);
  void Home(bool select);
  void End(bool select);
  void SelectAll();
  // Erases the selection, else the character (or word) before / after the caret. True when
  // it changed.
  bool Backspace(bool word);
  bool Delete(bool word);

  // Characters (UTF-8 code points) in `text`.
  static size_t Count(std::string_view text);

 private:
  bool EraseSelection();
  size_t PrevChar(size_t at) const;
  size_t NextChar(size_t at) const;
  size_t PrevWord(size_t at) const;
  size_t NextWord(size_t at) const;

  std::string _text;
  size_t _caret = 0, _anchor = 0;
};

// A text box on a canvas, centred on its node: a tap on it (or Enter while the keys' focus is on
// it: its button is a member of the screen's FocusGroup) begins editing; typing, the input
// method, Ctrl+V and the touch screen's keyboard put text in; Left/Right/Home/End move the
// caret (Shift selects, Ctrl jumps words), Backspace/Delete erase, Ctrl+A selects all, Ctrl+C
// and Ctrl+X copy (not when masked). Enter raises OnSubmit and ends editing; Escape (and a
// gamepad's B) ends it; Tab, Up and Down end it and go on to the focus group, which moves to
// the next button; a tap elsewhere ends it. While editing it takes every key that types, so no
// screen shortcut fires. One field edits at a time.
class TextField : public Node {
 public:
  static constexpr float kPadding = 28;         // reference pixels inside the box's edge
  static constexpr float kBlinkSeconds = 0.5f;  // the caret's on and off time

  explicit TextField(std::string name = "TextField", Vec2 size = {800, 120}, float fontSize = 46);
  ~TextField() override;

  Vec2 size;
  float fontSize;
  std::string placeholder;  // shown, faint, while the text is empty
  bool masked = false;      // shows a dot for every character (passwords)
  bool screenKeyboard = true;
  Color textColor = Color::White();
  Color placeholderColor = Color::White().WithAlpha(0.45f);
  Color boxColor = Color(0, 0, 0, 0.28f);
  Color borderColor = Color::White().WithAlpha(0.45f);
  Color editingBorderColor = Color::White();
  Color selectionColor = Color::White().WithAlpha(0.3f);

  Event<const std::string&> OnChange;  // the text changed by the player
  Event<> OnSubmit;                    // Enter

  const std::string& Text() const { return _edit.Text(); }
  void SetText(std::string_view text);
  void SetMaxChars(size_t chars) { _edit.maxChars = chars; }
  const TextEdit& Edit() const { return _edit; }
  // What the box shows: the text (a dot per character when masked) with the input method's
  // composition at the caret.
  std::string Shown() const;
  // The part of Shown() in the box now (long text scrolls to keep the caret in view).
  std::string Visible() const;

  bool IsEditing() const { return _editing; }
  void BeginEditing();
  void EndEditing();
  // The field being edited now (nullptr when none).
  static TextField* Editing();
  // A key while editing (its taker calls this); true when the field used it.
  bool HandleKey(int32_t key, uint16_t mods);
  // Typed text, as the host's text input delivers it.
  void Type(std::string_view text);

  Button* button = nullptr;  // the hit area

  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Changed();
  void Layout();
  float Width(std::string_view shown) const;
  // Byte offset in Shown() of a byte offset in the text.
  size_t ShownOffset(size_t textOffset) const;
  Rect WindowArea() const;

  TextEdit _edit;
  std::string _composition;
  bool _editing = false;
  float _blink = 0;
  size_t _scroll = 0;  // first shown byte in the box
  size_t _visibleEnd = 0;
  Shape* _box = nullptr;
  Shape* _border = nullptr;
  Shape* _selection = nullptr;
  Shape* _caret = nullptr;
  Label* _label = nullptr;
  Label* _placeholder = nullptr;
  Subscription _click, _taker, _typed, _composing;
  struct Settings {
    std::string placeholder;
    bool masked = false;
    Vec2 size;
    float fontSize = 0;
  } _laidOut;  // what the last layout was made for
};

}  // namespace zk
