// Keyboard focus over interface buttons: spatial arrows, reading order, presses as taps, an
// alert's group over a screen's, lists scrolled to the focus; and the gamepad's key mapping.
#include "platform/ui/focus_group.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/draw/canvas.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/input/gamepad_keys.h"
#include "platform/input/key_takers.h"
#include "platform/input/keys.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_frame.h"
#include "platform/ui/paged_view.h"
#include "platform/ui/scroll_view.h"

namespace zk {
namespace {

class FocusGroupTest : public ::testing::Test {
 protected:
  FocusGroupTest() : host(std::make_unique<HeadlessBackend>()) {
    FocusFrame::SetKeysInUse(false);
    screen = host.Tree().Root().AddChild<Node>("Screen");
    canvas = screen->AddChild<Canvas>("Canvas", 10);
  }
  ~FocusGroupTest() override { FocusFrame::SetKeysInUse(false); }

  Button* Add(Node& parent, const std::string& name, Vec2 p, Vec2 size = {160, 100}) {
    Button* b = parent.AddChild<Button>(name, size);
    b->localPosition = Vec3(p);
    b->OnClick.Subscribe([this, name] { clicks.push_back(name); });
    buttons[name] = b;
    return b;
  }
  std::string FocusedName(const FocusGroup& g) const {
    const Button* b = g.Focused();
    return b ? b->Name() : "";
  }
  void Key(int32_t key) {
    KeyTakers::Offer(key);
    host.StepFrames(1);
  }

  Host host;
  Node* screen = nullptr;
  Canvas* canvas = nullptr;
  std::map<std::string, Button*> buttons;
  std::vector<std::string> clicks;
};

TEST_F(FocusGroupTest, ArrowsGoToTheNearestButtonThatWayAndWrapWithinTheLine) {
  // A 3 x 2 grid, a wide button below it and a lone corner button above:
  //        c
  //   a1 a2 a3
  //   b1 b2 b3
  //   wide......
  Add(*canvas, "c", {400, 400});
  Add(*canvas, "a1", {-300, 200});
  Add(*canvas, "a2", {0, 200});
  Add(*canvas, "a3", {300, 200});
  Add(*canvas, "b1", {-300, 0});
  Add(*canvas, "b2", {0, 0});
  Add(*canvas, "b3", {300, 0});
  Add(*canvas, "wide", {0, -250}, {800, 120});
  auto* group = screen->AddChild<FocusGroup>();
  group->SetPreferred(buttons["b2"]);
  host.StepFrames(1);

  struct Case {
    const char* from;
    int32_t key;
    const char* to;
  };
  const Case cases[] = {
      {"b2", Key::Left, "b1"},      {"b2", Key::Right, "b3"},  {"b2", Key::Up, "a2"},
      {"b2", Key::Down, "wide"},    {"b1", Key::Down, "wide"}, {"wide", Key::Up, "b2"},
      {"a3", Key::Up, "c"},         {"c", Key::Down, "a3"},    {"a1", Key::Left, "a3"},  // wraps
      {"b3", Key::Right, "b1"},     {"wide", Key::Down, "c"},  // the far end of its column
      {"c", Key::Right, "c"},  // nothing that way, nothing in line: stays
      {"a1", Key::Tab, "a2"},       {"a3", Key::Tab, "b1"},    {"wide", Key::Tab, "c"},
      {"c", Key::ShiftTab, "wide"}, {"b2", Key::Home, "c"},    {"b2", Key::End, "wide"},
  };
  Key(Key::Down);  // the first key only shows the focus, on the preferred button
  EXPECT_EQ(FocusedName(*group), "b2");
  EXPECT_TRUE(group->VisibleFrame());
  for (const Case& c : cases) {
    group->Focus(buttons[c.from]);
    Key(c.key);
    EXPECT_EQ(FocusedName(*group), c.to) << c.from << " key " << c.key;
  }
  EXPECT_TRUE(clicks.empty());

  // Enter presses like a finger (smaller for a moment), then clicks once.
  group->Focus(buttons["a2"]);
  Button* a2 = buttons["a2"];
  Vec3 scale = a2->localScale;
  KeyTakers::Offer(Key::Return);
  host.StepFrames(1);
  EXPECT_LT(a2->localScale.x, scale.x);
  host.StepFrames(10);
  EXPECT_EQ(a2->localScale.x, scale.x);
  EXPECT_EQ(clicks, std::vector<std::string>{"a2"});
  Key(Key::Space);
  host.StepFrames(10);
  EXPECT_EQ(clicks, (std::vector<std::string>{"a2", "a2"}));

  // A tap hides the focus; the next key shows it again where it was, without moving.
  host.InjectPointerDown({5, 5});
  host.InjectPointerUp({5, 5});
  host.StepFrames(1);
  EXPECT_FALSE(group->VisibleFrame());
  Key(Key::Right);
  EXPECT_EQ(FocusedName(*group), "a2");
  EXPECT_TRUE(group->VisibleFrame());

  // Nothing is taken while input is off (a screen change).
  host.Events().SetEnabled(false);
  EXPECT_FALSE(KeyTakers::Offer(Key::Right));
  host.Events().SetEnabled(true);

  // A screen whose arrows are shortcuts of its own (the editor's) moves by Tab alone.
  group->LeaveArrows(true);
  EXPECT_FALSE(KeyTakers::Offer(Key::Right));
  Key(Key::Tab);
  EXPECT_EQ(FocusedName(*group), "a3");
}

TEST_F(FocusGroupTest, AnAlertOnTopTakesTheKeysAndGivesTheFocusBack) {
  Add(*canvas, "left", {-200, 0});
  Add(*canvas, "right", {200, 0});
  auto* group = screen->AddChild<FocusGroup>();
  host.StepFrames(1);
  Key(Key::Right);
  Key(Key::Right);
  ASSERT_EQ(FocusedName(*group), "right");

  // An alert: a backdrop over everything (no keys of its own) and two buttons.
  auto* alert = host.Tree().Root().AddChild<Canvas>("Alert", 20);
  Button* backdrop = alert->AddChild<Button>("Backdrop", Vec2{1200, 2000});
  backdrop->focusable = false;
  backdrop->OnClick.Subscribe([] {});
  Add(*alert, "no", {-150, -100});
  Add(*alert, "yes", {150, -100});
  auto* alertGroup = alert->AddChild<FocusGroup>();
  alertGroup->SetPreferred(buttons["yes"]);
  host.StepFrames(1);
  EXPECT_EQ(FocusedName(*alertGroup), "yes") << "keys in use: the alert shows its focus at once";
  EXPECT_FALSE(group->VisibleFrame()) << "the screen's focus hides under the alert";
  EXPECT_TRUE(alertGroup->VisibleFrame());
  Key(Key::Left);
  EXPECT_EQ(FocusedName(*alertGroup), "no");
  EXPECT_EQ(FocusedName(*group), "right") << "the screen's group did not move";
  Key(Key::Return);
  host.StepFrames(10);
  EXPECT_EQ(clicks, std::vector<std::string>{"no"});

  alert->Destroy();
  host.StepFrames(2);
  EXPECT_TRUE(group->VisibleFrame());
  Key(Key::Left);
  EXPECT_EQ(FocusedName(*group), "left") << "focus came back where it was";
}

TEST_F(FocusGroupTest, ListsScrollToTheFocusAndPageKeysTurnPages) {
  // A list of 30 rows, 200 tall, in a 1000-tall view: rows far below are culled.
  auto* list = canvas->AddChild<ScrollList>("List", Vec2{900, 1000});
  list->localPosition = {0, -200, 0};
  list->cullMargin = 50;
  std::vector<Button*> rows;
  for (int i = 0; i < 30; ++i) {
    auto* item = list->AddItem<Node>(200.f, "Item" + std::to_string(i));
    rows.push_back(Add(*item, "row" + std::to_string(i), {0, 0}, {700, 160}));
  }
  list->contentLength = 30 * 200;
  Add(*canvas, "back", {-400, 800});
  auto* group = screen->AddChild<FocusGroup>();
  host.StepFrames(2);
  ASSERT_FALSE(rows[10]->ActiveInHierarchy()) << "culled out of sight";

  Key(Key::Down);  // shows the focus on the first row in sight
  EXPECT_EQ(FocusedName(*group), "row0");
  for (int i = 0; i < 6; ++i) Key(Key::Down);
  host.StepFrames(60);
  EXPECT_EQ(FocusedName(*group), "row6");
  EXPECT_GT(list->Offset(), 0) << "the list followed the focus";
  // row6's bottom (top at 1200 + 200) lies inside the view.
  EXPECT_GE(list->Offset() + list->ViewLength(), 6 * 200 + 180);
  EXPECT_TRUE(group->VisibleFrame());

  Key(Key::PageDown);
  host.StepFrames(60);
  std::string paged = FocusedName(*group);
  EXPECT_NE(paged, "row6");
  EXPECT_GT(list->Offset(), 6 * 200 - 1000) << "a page further";
  Key(Key::End);
  host.StepFrames(90);
  EXPECT_EQ(FocusedName(*group), "row29");
  EXPECT_NEAR(list->Offset(), list->MaxOffset(), 1);
  EXPECT_TRUE(rows[29]->ActiveInHierarchy());
  Key(Key::Home);
  host.StepFrames(90);
  EXPECT_EQ(FocusedName(*group), "row0");
  EXPECT_NEAR(list->Offset(), 0, 1);
  Key(Key::Up);
  EXPECT_EQ(FocusedName(*group), "back") << "out of the list to the button above it";
}

TEST_F(FocusGroupTest, PageKeysTurnAPagedViewAndTheFocusGoesAlong) {
  auto* pager = canvas->AddChild<PagedView>("Pager", Vec2{1080, 1200});
  for (int p = 0; p < 3; ++p) {
    Node* page = pager->AddPage<Node>("Page" + std::to_string(p));
    Add(*page, "p" + std::to_string(p) + "top", {0, 200});
    Add(*page, "p" + std::to_string(p) + "bottom", {0, -200});
  }
  pager->contentLength = 3 * 1080;
  auto* group = screen->AddChild<FocusGroup>();
  host.StepFrames(2);
  Key(Key::Down);
  EXPECT_EQ(FocusedName(*group), "p0top");
  Key(Key::Down);
  Key(Key::PageDown);
  host.StepFrames(60);
  EXPECT_EQ(pager->CurrentPage(), 1);
  EXPECT_EQ(FocusedName(*group), "p1bottom") << "the same place on the next page";
  Key(Key::PageDown);
  Key(Key::PageDown);  // no page beyond the last: taken, nothing moves
  host.StepFrames(60);
  EXPECT_EQ(pager->CurrentPage(), 2);
  Key(Key::Left);  // arrows cross to the neighbouring page and turn it
  host.StepFrames(60);
  EXPECT_EQ(FocusedName(*group), "p1bottom");
  EXPECT_EQ(pager->CurrentPage(), 1);
  Key(Key::PageUp);
  host.StepFrames(60);
  EXPECT_EQ(pager->CurrentPage(), 0);
  EXPECT_EQ(FocusedName(*group), "p0bottom");
}

TEST(GamepadKeys, ButtonsStickAndHeldDirectionsBecomeKeys) {
  const std::pair<PadButton, int32_t> mapping[] = {
      {PadButton::A, Key::Return},
      {PadButton::B, Key::PadBack},
      {PadButton::X, Key::Space},
      {PadButton::Y, Key::Char('h')},
      {PadButton::Start, Key::Return},
      {PadButton::Back, Key::Back},
      {PadButton::LeftShoulder, Key::PageUp},
      {PadButton::RightShoulder, Key::PageDown},
      {PadButton::DpadUp, Key::Up},
      {PadButton::DpadDown, Key::Down},
      {PadButton::DpadLeft, Key::Left},
      {PadButton::DpadRight, Key::Right},
      {PadButton::Guide, 0},
  };
  for (auto [button, key] : mapping) EXPECT_EQ(PadButtonKey(button), key);

  // The stick: the dominant axis past the press threshold, kept down to the release one.
  EXPECT_EQ(StickDirection::Of(0.2f, 0.1f, 0), 0);
  EXPECT_EQ(StickDirection::Of(0.6f, 0.3f, 0), Key::Right);
  EXPECT_EQ(StickDirection::Of(0.4f, 0.1f, Key::Right), Key::Right);
  EXPECT_EQ(StickDirection::Of(0.25f, 0.1f, Key::Right), 0);
  EXPECT_EQ(StickDirection::Of(-0.1f, -0.7f, 0), Key::Up);
  EXPECT_EQ(StickDirection::Of(0.4f, 0.8f, Key::Right), Key::Right);  // still held that way

  // A held direction repeats after 0.35 s, then every 0.09 s; an older one takes over.
  DirectionRepeat r;
  std::vector<int32_t> out;
  r.Press(Key::Down);
  r.Advance(0.34f, out);
  EXPECT_TRUE(out.empty());
  r.Advance(0.02f, out);
  r.Advance(0.09f, out);
  r.Advance(0.18f, out);
  EXPECT_EQ(out, std::vector<int32_t>(4, Key::Down));
  out.clear();
  r.Press(Key::Left);
  r.Release(Key::Left);
  r.Advance(0.3f, out);
  EXPECT_TRUE(out.empty()) << "the held Down waits a first delay again";
  r.Advance(0.1f, out);
  EXPECT_EQ(out, std::vector<int32_t>{Key::Down});
  r.Release(Key::Down);
  out.clear();
  r.Advance(1, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace zk
