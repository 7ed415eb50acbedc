// TextField and TextEdit: UTF-8 editing, the box's drawing, and the host's text input.
#include "platform/ui/text_field.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/input/key_takers.h"
#include "platform/input/keys.h"
#include "platform/ui/button.h"

namespace zk {
namespace {

// Keeps one line of UTF-8 text with its caret and selection, and draws it as a box, labels, a
// caret bar and a selection bar. Host text and keys arrive through Type and HandleKey, which pass
// them to TextEdit; Layout then works out which slice of the text fits and places the children.
// Layout does nothing until Awake has made those children, though the text itself can be set
// earlier. BeginEditing and EndEditing pair the key taker, the host subscriptions and the shared
// pointer to the field being edited, so they are taken and released together.
constexpr std::string_view kDot = "\u2022";  // what a masked character shows

// UTF-8 continuation bytes have the bit form 10xxxxxx; stepping over them is how the caret and the
// scroll stay on whole characters.
bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length of the UTF-8 character at `at` that is whole and valid (0 when it is not), and
// its code point.
size_t CharAt(std::string_view s, size_t at, uint32_t& cp) {
  // The caller must pass `at` below s.size(), as this byte is read before any length check.
  const unsigned char c = static_cast<unsigned char>(s[at]);
  // The lead byte's high bits give the length: 0xE2 >> 4 is 0xE, so 3 bytes. A continuation byte
  // in lead position matches no form and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || at + n > s.size()) return 0;
  // The shift leaves only the lead byte's payload bits: for n = 3 the mask is 0x0F, so 0xE2
  // contributes 2.
  cp = n == 1 ? c : c & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    const unsigned char k = static_cast<unsigned char>(s[at + i]);
    if (!IsContinuation(k)) return 0;
    cp = (cp << 6) | (k & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not characters.
  static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // kLeast is indexed by length. The bytes C0 80 decode to 0 with n = 2, which is below 0x80, so
  // they are refused.
  if (cp < kLeast[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return n;
}

// Letters, digits and anything beyond ASCII make words; the rest separates them.
bool IsWordByte(unsigned char c) {
  // Every byte of a multi-byte character is at least 0x80, so the word jumps can test single bytes
  // without decoding.
  return c >= 0x80 || std::isalnum(c) || c == '_';
}

// Set by BeginEditing, cleared by EndEditing and the destructor; null while no field edits.
TextField* g_editing = nullptr;

}  // namespace

// --- TextEdit

std::pair<size_t, size_t> TextEdit::Selection() const {
  // The anchor is the end that stays put and the caret may lie on either side of it: caret 1 with
  // anchor 4 gives {1, 4}.
  return {std::min(_caret, _anchor), std::max(_caret, _anchor)};
}

std::string TextEdit::SelectedText() const {
  auto [a, b] = Selection();
  return _text.substr(a, b - a);
}

// Counts the bytes that start a character, so a two-byte letter counts once.
size_t TextEdit::Count(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return !IsContinuation(static_cast<unsigned char>(c));
  }));
}

// Goes through Insert on an empty text, so the same cleaning and the maxChars limit apply.
void TextEdit::SetText(std::string_view text) {
  _text.clear();
  _caret = _anchor = 0;
  Insert(text);
}

bool TextEdit::Insert(std::string_view typed) {
  std::string clean;
  // Selected characters count as free room because they are about to be replaced: limit 10, 8
  // characters, 3 selected gives 10 - 5 = 5. The inner min keeps the unsigned subtraction from
  // wrapping when maxChars was lowered below the present length.
  size_t room = maxChars - std::min(maxChars, Count(_text) - Count(SelectedText()));
  for (size_t i = 0; i < typed.size() && room > 0;) {
    uint32_t cp = 0;
    const size_t n = CharAt(typed, i, cp);
    if (n == 0) {
      ++i;  // a stray byte
      continue;
    }
    // Only characters that pass this test use up room, so dropped ones never push out later text.
    if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0) && cp != 0x2028 && cp != 0x2029) {
      clean.append(typed.substr(i, n));
      --room;
    }
    i += n;
  }
  // The selection goes even when nothing typed survived the cleaning, and that alone counts as a
  // change. It also moves the caret to the insertion point used below.
  const bool erased = EraseSelection();
  if (clean.empty()) return erased;
  _text.insert(_caret, clean);
  _caret += clean.size();
  _anchor = _caret;
  return true;
}

bool TextEdit::EraseSelection() {
  if (!HasSelection()) return false;
  auto [a, b] = Selection();
  _text.erase(a, b - a);
  _caret = _anchor = a;
  return true;
}

// Steps back one byte, then on to the character's lead byte; 0 stays 0.
size_t TextEdit::PrevChar(size_t at) const {
  if (at == 0) return 0;
  --at;
  while (at > 0 && IsContinuation(static_cast<unsigned char>(_text[at]))) --at;
  return at;
}

size_t TextEdit::NextChar(size_t at) const {
  if (at >= _text.size()) return _text.size();
  ++at;
  while (at < _text.size() && IsContinuation(static_cast<unsigned char>(_text[at]))) ++at;
  return at;
}

// In "foo, bar", offset 8 goes to 5, and 5 goes to 0.
size_t TextEdit::PrevWord(size_t at) const {
  // Back over separators, then over the word before them.
  while (at > 0 && !IsWordByte(static_cast<unsigned char>(_text[at - 1]))) at = PrevChar(at);
  while (at > 0 && IsWordByte(static_cast<unsigned char>(_text[at - 1]))) at = PrevChar(at);
  return at;
}

// Stops at the end of a word, not at the start of the next: in "foo, bar", offset 0 goes to 3 and
// 3 goes to 8.
size_t TextEdit::NextWord(size_t at) const {
  while (at < _text.size() && !IsWordByte(static_cast<unsigned char>(_text[at]))) at = NextChar(at);
  while (at < _text.size() && IsWordByte(static_cast<unsigned char>(_text[at]))) at = NextChar(at);
  return at;
}

// Without `select`, an existing selection collapses to its left edge and the caret moves no
// further, even for a word jump.
void TextEdit::Left(bool select, bool word) {
  if (HasSelection() && !select) {
    _caret = _anchor = Selection().first;
    return;
  }
  _caret = word ? PrevWord(_caret) : PrevChar(_caret);
  if (!select) _anchor = _caret;
}

void TextEdit::Right(bool select, bool word) {
  if (HasSelection() && !select) {
    _caret = _anchor = Selection().second;
    return;
  }
  _caret = word ? NextWord(_caret) : NextChar(_caret);
  if (!select) _anchor = _caret;
}

void TextEdit::Home(bool select) {
  _caret = 0;
  if (!select) _anchor = _caret;
}

void TextEdit::End(bool select) {
  _caret = _text.size();
  if (!select) _anchor = _caret;
}

void TextEdit::SelectAll() {
  _anchor = 0;
  _caret = _text.size();
}

// False at the start of the text with nothing selected, which lets the caller skip its change
// event.
bool TextEdit::Backspace(bool word) {
  if (EraseSelection()) return true;
  if (_caret == 0) return false;
  const size_t from = word ? PrevWord(_caret) : PrevChar(_caret);
  _text.erase(from, _caret - from);
  _caret = _anchor = from;
  return true;
}

bool TextEdit::Delete(bool word) {
  if (EraseSelection()) return true;
  if (_caret >= _text.size()) return false;
  const size_t to = word ? NextWord(_caret) : NextChar(_caret);
  // The erased bytes lie after the caret, so caret and anchor remain valid unchanged.
  _text.erase(_caret, to - _caret);
  return true;
}

// --- TextField

TextField::TextField(std::string name, Vec2 size_, float fontSize_)
    : Node(std::move(name)), size(size_), fontSize(fontSize_) {
  space = Space::Canvas;
}

TextField::~TextField() {
  // Keeps Editing() from returning a destroyed field.
  if (g_editing == this) g_editing = nullptr;
}

TextField* TextField::Editing() {
  return g_editing;
}

void TextField::Awake() {
  _box = AddChild<Shape>("Box", ShapeDesc::RoundedRect(size, 24), boxColor);
  ShapeDesc edge = ShapeDesc::RoundedRect(size, 24);
  edge.stroke = true;
  edge.thickness = 4;
  _border = AddChild<Shape>("Border", edge, borderColor);
  _selection = AddChild<Shape>("Selection", ShapeDesc::RoundedRect({0, fontSize * 1.15f}, 6),
                               selectionColor);
  _label = AddChild<Label>("Text", "", fontSize);
  _label->plain = true;
  _label->align = TextAlign::Left;
  _placeholder = AddChild<Label>("Placeholder", "", fontSize);
  _placeholder->plain = true;
  _placeholder->align = TextAlign::Left;
  _caret = AddChild<Shape>("Caret", ShapeDesc::RoundedRect({4, fontSize * 1.1f}, 2), textColor);
  button = AddChild<Button>("Button", size);
  button->pressedScale = 1;
  // The scoped subscription is held in a member because its callback captures `this`.
  _click = button->OnClick.SubscribeScoped([this] { BeginEditing(); });
  Layout();
}

// Raises no OnChange; that event comes only from Changed, on the editing paths.
void TextField::SetText(std::string_view text) {
  _edit.SetText(text);
  _scroll = 0;
  Layout();
}

std::string TextField::Shown() const {
  const std::string& text = _edit.Text();
  const size_t caret = _edit.Caret();
  // The composition is spliced in for display only; it is not part of Text() until the host
  // delivers it as typed text.
  if (!masked) return text.substr(0, caret) + _composition + text.substr(caret);
  std::string dots;
  const size_t count = TextEdit::Count(text) + TextEdit::Count(_composition);
  for (size_t i = 0; i < count; ++i) dots += kDot;
  return dots;
}

std::string TextField::Visible() const {
  return Shown().substr(_scroll, _visibleEnd - _scroll);
}

// With text "abcd", the caret at 2 and a 3-byte composition, 2 stays 2 and 3 becomes 6. The
// caret's own offset therefore lands before the composition. When masked, each character before
// the offset takes one dot's bytes.
size_t TextField::ShownOffset(size_t textOffset) const {
  const std::string_view before(_edit.Text().data(), textOffset);
  if (masked) return TextEdit::Count(before) * kDot.size();
  return textOffset + (textOffset > _edit.Caret() ? _composition.size() : 0);
}

float TextField::Width(std::string_view shown) const {
  if (shown.empty()) return 0;
  // Measured with a closing letter, so that spaces at the end count.
  const std::string probe = std::string(shown) + "|";
  return MeasureText(probe, fontSize, false, 0, true).x -
         MeasureText("|", fontSize, false, 0, true).x;
}

void TextField::Layout() {
  if (!_label) return;
  // Update compares against this copy to notice settings changed from outside.
  _laidOut = {placeholder, masked, size, fontSize};
  const std::string shown = Shown();
  const float inner = std::max(1.f, size.x - 2 * kPadding);
  // A field 800 wide with padding 28 has 744 for text, starting at -372 from its centre.
  const float left = -size.x * 0.5f + kPadding;
  auto next = [&](size_t at) {
    ++at;
    while (at < shown.size() && IsContinuation(static_cast<unsigned char>(shown[at]))) ++at;
    return std::min(at, shown.size());
  };
  auto prev = [&](size_t at) {
    if (at == 0) return size_t{0};
    --at;
    while (at > 0 && IsContinuation(static_cast<unsigned char>(shown[at]))) --at;
    return at;
  };
  // The caret stays in view: the text scrolls by whole characters.
  const size_t caret = ShownOffset(_edit.Caret()) +
                       (masked ? TextEdit::Count(_composition) * kDot.size() : _composition.size());
  // The text may have become shorter since the last layout.
  _scroll = std::min(_scroll, shown.size());
  if (caret < _scroll) _scroll = caret;
  while (_scroll < caret && Width(std::string_view(shown).substr(_scroll, caret - _scroll)) > inner)
    _scroll = next(_scroll);
  // Scrolls back while the whole tail would still fit with one more character, so erasing at the
  // end pulls hidden text in again.
  while (_scroll > 0 && Width(std::string_view(shown).substr(prev(_scroll))) <= inner)
    _scroll = prev(_scroll);
  // The end is trimmed by whole characters but never to before the caret.
  _visibleEnd = shown.size();
  while (_visibleEnd > caret &&
         Width(std::string_view(shown).substr(_scroll, _visibleEnd - _scroll)) > inner)
    _visibleEnd = prev(_visibleEnd);

  _box->desc.size = size;
  _box->color = boxColor;
  _border->desc.size = size;
  _border->color = _editing ? editingBorderColor : borderColor;
  button->SetRectangle(size);
  _label->text = Visible();
  _label->fontSize = fontSize;
  _label->color = textColor;
  _label->localPosition = {left, 0, 0};
  _placeholder->text = shown.empty() ? placeholder : "";
  _placeholder->fontSize = fontSize;
  _placeholder->color = placeholderColor;
  _placeholder->localPosition = {left, 0, 0};

  auto x = [&](size_t shownOffset) {
    // A selection may reach beyond the visible slice; clamping cuts its bar at the slice's ends.
    shownOffset = std::clamp(shownOffset, _scroll, _visibleEnd);
    return left + Width(std::string_view(shown).substr(_scroll, shownOffset - _scroll));
  };
  const float caretX = x(caret);
  _caret->desc.size = {4, fontSize * 1.1f};
  // Half the bar's width of 4 is added because shapes are placed by their centre.
  _caret->localPosition = {caretX + 2, 0, 0};
  _caret->color = textColor;
  // The cycle lasts 1 second: _blink 0.7 hides the caret, 1.2 shows it.
  _caret->SetActive(_editing && std::fmod(_blink, 2 * kBlinkSeconds) < kBlinkSeconds);
  auto [a, b] = _edit.Selection();
  const float x0 = x(ShownOffset(a)), x1 = x(ShownOffset(b));
  _selection->SetActive(_editing && b > a);
  _selection->desc.size = {x1 - x0, fontSize * 1.15f};
  _selection->localPosition = {(x0 + x1) * 0.5f, 0, 0};
  _selection->color = selectionColor;
}

Rect TextField::WindowArea() const {
  const Affine2 toWindow = CanvasNodeToWindowMatrix(*this, Host::CurrentViewport());
  const Vec2 a = toWindow.Apply({-size.x * 0.5f, size.y * 0.5f});
  const Vec2 b = toWindow.Apply({size.x * 0.5f, -size.y * 0.5f});
  // min and fabs give a proper rectangle whichever way the window's axes run.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void TextField::BeginEditing() {
  if (_editing) return;
  // The other field must end first: its EndEditing stops the host's text input, which would
  // otherwise cut off the input started below.
  if (g_editing && g_editing != this) g_editing->EndEditing();
  g_editing = this;
  _editing = true;
  _blink = 0;
  _edit.End(false);
  // Asked before the focus group and the screen: the keys that type stay here.
  _taker = KeyTakers::Add([this](int32_t key) {
    Host* host = Host::Current();
    return HandleKey(key, host ? host->KeyModifiers() : 0);
  });
  if (Host* host = Host::Current()) {
    _typed = host->OnTextInput.SubscribeScoped([this](const std::string& text) { Type(text); });
    _composing = host->OnTextEditing.SubscribeScoped([this](const std::string& text, int) {
      // Each event replaces the whole composition.
      _composition = text;
      _blink = 0;
      Layout();
    });
    host->StartTextInput(WindowArea(), screenKeyboard);
  }
  Layout();
}

void TextField::EndEditing() {
  if (!_editing) return;
  // Cleared before the rest, so a nested call returns at once and Layout draws the idle look.
  _editing = false;
  _composition.clear();
  _taker.Reset();
  _typed.Reset();
  _composing.Reset();
  if (g_editing == this) {
    g_editing = nullptr;
    if (Host* host = Host::Current()) host->StopTextInput();
  }
  Layout();
}

void TextField::Type(std::string_view text) {
  _composition.clear();
  if (_edit.Insert(text)) Changed();
  // Needed even when Insert changed nothing, since the composition has just been removed from
  // view.
  Layout();
}

void TextField::Changed() {
  _blink = 0;
  // Laid out before the event, so listeners find the box up to date.
  Layout();
  if (OnChange.HasListeners()) OnChange.Raise(_edit.Text());
}

bool TextField::HandleKey(int32_t key, uint16_t mods) {
  if (!_editing) return false;
  const bool shift = mods & KeyMod::Shift, ctrl = mods & KeyMod::Ctrl;
  // Restarting the blink keeps the caret visible while keys are pressed.
  _blink = 0;
  auto moved = [this] {
    Layout();
    return true;
  };
  switch (key) {
    case Key::Left:
      _edit.Left(shift, ctrl);
      return moved();
    case Key::Right:
      _edit.Right(shift, ctrl);
      return moved();
    case Key::Home:
      _edit.Home(shift);
      return moved();
    case Key::End:
      _edit.End(shift);
      return moved();
    case Key::Backspace:
      // The key is used even when there was nothing to erase, so it does not pass on to others.
      if (_edit.Backspace(ctrl)) Changed();
      return true;
    case Key::Delete:
      if (_edit.Delete(ctrl)) Changed();
      return true;
    case Key::Return:
      // Editing ends before OnSubmit, so a listener can begin editing another field without this
      // one ending it.
      EndEditing();
      if (OnSubmit.HasListeners()) OnSubmit.Raise();
      return true;
    case Key::Back:
    case Key::PadBack:
      EndEditing();
      return true;
    case Key::Tab:
    case Key::ShiftTab:
    case Key::Up:
    case Key::Down:
    case Key::PageUp:
    case Key::PageDown:
      // The focus moves on to the next control.
      EndEditing();
      return false;
    default:
      break;
  }
  if (ctrl) {
    Host* host = Host::Current();
    if (key == Key::Char('a')) {
      _edit.SelectAll();
      return moved();
    }
    // A password is not copied out of its field.
    if ((key == Key::Char('c') || key == Key::Char('x')) && !masked && _edit.HasSelection()) {
      if (host) host->SetClipboardText(_edit.SelectedText());
      // A selection is certain here, so Backspace erases exactly what was copied.
      if (key == Key::Char('x') && _edit.Backspace(false)) Changed();
      return true;
    }
    if (key == Key::Char('v')) {
      // Pasted text takes the path of typed text, so line breaks are dropped and the length limit
      // holds.
      if (host) Type(host->ClipboardText());
      return true;
    }
    return true;  // no other shortcut acts while the player types
  }
  // Printable keys type (their text comes as text input), so they are no one else's.
  return key >= ' ' && key <= '~';
}

void TextField::Start() {
  // Colours are not among the settings Update compares; this pass picks up those set since Awake.
  Layout();
}

void TextField::Update(float dt) {
  // Settings changed from outside (a placeholder, masking, the size) show at once.
  if (placeholder != _laidOut.placeholder || masked != _laidOut.masked ||
      size.x != _laidOut.size.x || size.y != _laidOut.size.y || fontSize != _laidOut.fontSize)
    Layout();
  if (!_editing) return;
  _blink += dt;
  // A tap anywhere but on the field ends the editing.
  if (Host* host = Host::Current();
      host && host->PrimaryPointerWentDown() && !button->IsPressed()) {
    EndEditing();
    // Going on would switch the caret back on after EndEditing had hidden it.
    return;
  }
  // Only the caret's visibility changes here, so an idle frame measures no text.
  _caret->SetActive(std::fmod(_blink, 2 * kBlinkSeconds) < kBlinkSeconds);
}

void TextField::OnDisable() {
  EndEditing();
}

void TextField::OnDestroy() {
  // Does nothing when OnDisable has already ended the editing.
  EndEditing();
}

}  // namespace zk
