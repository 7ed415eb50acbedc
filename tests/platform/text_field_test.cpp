// Text fields: the editing rules over UTF-8 text, and a field on a canvas driven by taps, typed
// text, keys with modifiers, the clipboard and a focus group, as a player would.
#include "platform/ui/text_field.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/draw/canvas.h"
#include "platform/draw/text.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/input/gamepad_keys.h"
#include "platform/input/key_takers.h"
#include "platform/input/keys.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_frame.h"
#include "platform/ui/focus_group.h"

namespace zk {
namespace {

TEST(TextEdit, EditingStepsOverUtf8Text) {
  // "|" marks the caret, "[" and "]" the selection, in what each step leaves.
  auto show = [](const TextEdit& e) {
    std::string s = e.Text();
    auto [a, b] = e.Selection();
    if (a == b) return s.insert(a, "|");
    s.insert(b, "]");
    return s.insert(a, "[");
  };
  struct Case {
    const char* what;
    const char* start;  // typed first
    void (*step)(TextEdit&);
    const char* after;
  };
  const Case cases[] = {
      {"typing drops line breaks, control characters and stray bytes", "a\nb\tc\x01\xff\xc3 d",
       [](TextEdit&) {}, "abc d|"},
      {"left steps over a whole character", "ñé", [](TextEdit& e) { e.Left(false, false); }, "ñ|é"},
      {"backspace takes a whole character", "añ", [](TextEdit& e) { e.Backspace(false); }, "a|"},
      {"ctrl+backspace takes the word", "my cloud/folder", [](TextEdit& e) { e.Backspace(true); },
       "my cloud/|"},
      {"ctrl+left jumps to the word's start", "one two", [](TextEdit& e) { e.Left(false, true); },
       "one |two"},
      {"shift+home selects to the start", "path",
       [](TextEdit& e) {
         e.Left(false, false);
         e.Home(true);
       },
       "[pat]h"},
      {"typing replaces the selection", "hello",
       [](TextEdit& e) {
         e.SelectAll();
         e.Insert("bye");
       },
       "bye|"},
      {"delete at the end does nothing", "x", [](TextEdit& e) { e.Delete(false); }, "x|"},
      {"delete takes the character after", "ab",
       [](TextEdit& e) {
         e.Home(false);
         e.Delete(false);
       },
       "|b"},
      {"left with a selection goes to its start", "abc",
       [](TextEdit& e) {
         e.Left(true, false);
         e.Left(true, false);
         e.Left(false, false);
       },
       "a|bc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextEdit e;
    e.Insert(c.start);
    c.step(e);
    EXPECT_EQ(show(e), c.after);
  }
  // At most maxChars characters, however they come.
  TextEdit e;
  e.maxChars = 4;
  e.Insert("ññññññ");
  EXPECT_EQ(e.Text(), "ññññ");
  e.Home(false);
  EXPECT_FALSE(e.Insert("x"));
  EXPECT_EQ(TextEdit::Count(e.Text()), 4u);
}

class TextFieldTest : public ::testing::Test {
 protected:
  TextFieldTest() : host(std::make_unique<HeadlessBackend>(540, 960)) {
    FocusFrame::SetKeysInUse(false);
    screen = host.Tree().Root().AddChild<Node>("Screen");
    canvas = screen->AddChild<Canvas>("Canvas", 10);
    field = canvas->AddChild<TextField>("Address", Vec2{800, 120});
    field->localPosition = {0, 300, 0};
    field->placeholder = "https://…";
    field->OnChange.Subscribe([this](const std::string& t) { changes.push_back(t); });
    field->OnSubmit.Subscribe([this] { ++submits; });
    other = canvas->AddChild<Button>("Other", Vec2{400, 120});
    other->localPosition = {0, -300, 0};
    other->OnClick.Subscribe([this] { ++otherClicks; });
    host.OnKeyDown.Subscribe([this](int32_t key) { unusedKeys.push_back(key); });
    host.StepFrames(1);
  }
  ~TextFieldTest() override { FocusFrame::SetKeysInUse(false); }

  void Tap(Vec2 canvasPos) {
    host.TapCanvas(canvasPos);
    host.StepFrames(2);
  }
  void Key(int32_t key, uint16_t mods = 0) {
    host.InjectKey(key, mods);
    host.StepFrames(1);
  }
  // A key that types: the key itself, then its text, as a keyboard delivers them.
  void Type(const std::string& text) {
    for (char c : text) {
      host.InjectKey(Key::Char(c));
      host.InjectText(std::string(1, c));
    }
    host.StepFrames(1);
  }

  Host host;
  Node* screen = nullptr;
  Canvas* canvas = nullptr;
  TextField* field = nullptr;
  Button* other = nullptr;
  std::vector<std::string> changes;
  std::vector<int32_t> unusedKeys;
  int submits = 0, otherClicks = 0;
};

TEST_F(TextFieldTest, ATapEditsTypedTextGoesInAndNoKeyOfItReachesTheScreen) {
  Type("ignored");
  EXPECT_EQ(field->Text(), "") << "no text goes in before the field is tapped";
  EXPECT_FALSE(host.IsTextInputOn());
  Tap({0, 300});
  ASSERT_TRUE(field->IsEditing());
  EXPECT_TRUE(host.IsTextInputOn());
  unusedKeys.clear();
  Type("dav.example h");
  EXPECT_EQ(field->Text(), "dav.example h");
  EXPECT_TRUE(unusedKeys.empty()) << "letters, space and H (the hint key) stay in the field";
  Key(Key::Backspace);
  Key(Key::Backspace);
  EXPECT_EQ(field->Text(), "dav.example");
  EXPECT_TRUE(unusedKeys.empty()) << "Backspace does not press the screen's back button";
  EXPECT_EQ(changes.back(), "dav.example");
  // An input method's composition shows at the caret and is replaced by what it commits.
  InputEvent compose;
  compose.type = InputEventType::TextEditing;
  compose.text = "ö";
  host.InjectEvent(compose);
  host.StepFrames(1);
  EXPECT_EQ(field->Shown(), "dav.exampleö");
  EXPECT_EQ(field->Text(), "dav.example");
  host.InjectText("ø");
  host.StepFrames(1);
  EXPECT_EQ(field->Shown(), "dav.exampleø");
  // Enter submits and ends; typing then goes nowhere.
  Key(Key::Return);
  EXPECT_EQ(submits, 1);
  EXPECT_FALSE(field->IsEditing());
  EXPECT_FALSE(host.IsTextInputOn());
  host.InjectText("x");
  host.StepFrames(1);
  EXPECT_EQ(field->Text(), "dav.exampleø");
  // A tap elsewhere ends the editing too (and reaches what it tapped).
  Tap({0, 300});
  ASSERT_TRUE(field->IsEditing());
  Tap({0, -300});
  EXPECT_FALSE(field->IsEditing());
  EXPECT_EQ(otherClicks, 1);
}

TEST_F(TextFieldTest, ClipboardAndSelectionKeysAndAMaskedPasswordThatIsNeverCopiedOut) {
  Tap({0, 300});
  host.SetClipboardText("/home/ann/Sync\n");
  Key(Key::Char('v'), KeyMod::Ctrl);
  EXPECT_EQ(field->Text(), "/home/ann/Sync") << "the pasted line break is dropped";
  Key(Key::Left, KeyMod::Ctrl | KeyMod::Shift);
  EXPECT_EQ(field->Edit().SelectedText(), "Sync");
  Key(Key::Char('x'), KeyMod::Ctrl);
  EXPECT_EQ(field->Text(), "/home/ann/");
  EXPECT_EQ(host.ClipboardText(), "Sync");
  Key(Key::Char('a'), KeyMod::Ctrl);
  Type("x");
  EXPECT_EQ(field->Text(), "x") << "typing replaces the selection";

  field->EndEditing();
  field->masked = true;
  field->SetText("pw");
  Tap({0, 300});
  Type("ord");
  EXPECT_EQ(field->Text(), "pword");
  EXPECT_EQ(field->Shown(), "\u2022\u2022\u2022\u2022\u2022");
  host.SetClipboardText("untouched");
  Key(Key::Char('a'), KeyMod::Ctrl);
  Key(Key::Char('c'), KeyMod::Ctrl);
  Key(Key::Char('x'), KeyMod::Ctrl);
  EXPECT_EQ(host.ClipboardText(), "untouched");
  EXPECT_EQ(field->Text(), "pword") << "cut does nothing to a password";
  // To look at: a masked field, a plain one with its last word selected, an empty one with
  // its placeholder.
  if (const char* dir = std::getenv("ZIRKA_SHOTS_DIR")) {
    auto* plainField = canvas->AddChild<TextField>("Path", Vec2{800, 120});
    plainField->localPosition = {0, 100, 0};
    plainField->SetText("/home/ann/Sync/zirka");
    auto* empty = canvas->AddChild<TextField>("User", Vec2{800, 120});
    empty->localPosition = {0, -100, 0};
    empty->placeholder = "User name";
    host.StepFrames(1);
    plainField->BeginEditing();
    plainField->HandleKey(Key::Left, KeyMod::Ctrl | KeyMod::Shift);
    host.StepFrames(1);
    EXPECT_TRUE(host.GetBackend().SaveScreenshot(std::string(dir) + "/text_fields.png"));
  }
}

TEST_F(TextFieldTest, LongTextScrollsToKeepTheCaretInTheBoxAndTagsShowAsTyped) {
  Tap({0, 300});
  const std::string longText = "https://cloud.example.org/remote.php/dav/files/ann/zirka/";
  Type(longText);
  const float inner = field->size.x - 2 * TextField::kPadding;
  const std::string visible = field->Visible();
  EXPECT_LT(visible.size(), longText.size()) << "the start scrolled out of the box";
  EXPECT_EQ(longText.substr(longText.size() - visible.size()), visible) << "the end is in view";
  EXPECT_LE(MeasureText(visible, field->fontSize, false, 0, true).x, inner);
  Key(Key::Home);
  EXPECT_EQ(longText.rfind(field->Visible(), 0), 0u) << "Home brings the start back";
  // What a player types is text: "<b>" is three characters, not bold.
  field->SetText("<b>x");
  EXPECT_GT(MeasureText("<b>x", 46, false, 0, true).x, MeasureText("x", 46, false, 0, true).x * 3);
  EXPECT_EQ(field->Visible(), "<b>x");
}

TEST_F(TextFieldTest, KeysAndAGamepadReachItThroughTheFocusGroup) {
  auto* group = screen->AddChild<FocusGroup>();
  host.StepFrames(2);
  // The first key shows the focus (on the field, first in reading order); the D-pad moves it
  // away and back; a gamepad's A begins editing.
  auto& pad = static_cast<HeadlessBackend&>(host.GetBackend());
  auto press = [&](PadButton b) {
    pad.QueuePadButton(b, true);
    host.StepFrames(1);
    pad.QueuePadButton(b, false);
    host.StepFrames(1);
  };
  press(PadButton::DpadDown);
  ASSERT_EQ(group->Focused(), field->button);
  press(PadButton::DpadDown);
  EXPECT_EQ(group->Focused(), other);
  press(PadButton::DpadUp);
  ASSERT_EQ(group->Focused(), field->button);
  press(PadButton::A);
  host.StepFrames(10);
  ASSERT_TRUE(field->IsEditing());
  Type("ann");
  // Tab ends the editing and the focus moves on.
  Key(Key::Tab);
  EXPECT_FALSE(field->IsEditing());
  EXPECT_EQ(group->Focused(), other);
  EXPECT_EQ(field->Text(), "ann");
  // Escape only ends the editing: the back key is not used up by it otherwise.
  group->Focus(field->button);
  Key(Key::Return);
  host.StepFrames(10);
  ASSERT_TRUE(field->IsEditing());
  unusedKeys.clear();
  Key(Key::Back);
  EXPECT_FALSE(field->IsEditing());
  EXPECT_TRUE(unusedKeys.empty());
  Key(Key::Back);
  EXPECT_EQ(unusedKeys, std::vector<int32_t>{Key::Back}) << "the next Escape is the back key";
}

}  // namespace
}  // namespace zk
