// Whole-game runs of the menus by keys alone: the focus shows, arrows move it, Enter selects,
// lists scroll to it and Page Down turns pages, from the menu into a level and back; an alert
// takes the keys while it is up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/host/headless_backend.h"
#include "platform/input/gamepad_keys.h"
#include "platform/input/keys.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_frame.h"
#include "platform/ui/focus_group.h"
#include "platform/ui/paged_view.h"
#include "platform/ui/scroll_view.h"
#include "play/hint_button.h"
#include "play/hints_alert.h"
#include "screens/daily_challenge_button.h"
#include "screens/daily_controller.h"
#include "screens/event_button.h"
#include "screens/level_cell.h"
#include "screens/level_icon.h"
#include "screens/levels_row.h"
#include "screens/map_controller.h"
#include "screens/menu_controller.h"
#include "screens/settings_controller.h"
#include "screens/world_button.h"
#include "screens/world_controller.h"
#include "screens/world_map_controller.h"
#include "support/menu_run.h"

namespace zk {
namespace {

using testing::MenuRun;

// Looks only among the direct children of the scene's root and returns the first group there; one
// nested deeper is not found. Null means either that the screen is not up or that it has no such
// child.
FocusGroup* GroupOf(MenuRun& run, const std::string& scene) {
  Node* root = run.Screen(scene);
  if (!root) return nullptr;
  for (const auto& child : root->Children()) {
    if (auto* g = dynamic_cast<FocusGroup*>(child.get())) return g;
  }
  return nullptr;
}

// Two steps follow each key, so repeated presses reach the game one after another instead of
// piling up in one step.
void Press(MenuRun& run, int32_t key, int times = 1) {
  for (int i = 0; i < times; ++i) {
    run.host().InjectKey(key);
    run.Step(2);
  }
}

// The menu once it is up, before any key: its controller and its keys' group.
struct OnMenu {
  MenuController* menu = nullptr;
  FocusGroup* keys = nullptr;
};
// Both pointers stay null if the menu never comes up, so tests assert them before use. The
// keys-in-use flag is static and outlives a run: clearing it makes a test's first key show the
// focus rather than move it, whatever test ran before.
OnMenu WaitForMenu(MenuRun& run) {
  OnMenu on;
  if (!run.WaitForScreen(MenuController::SceneName)) return on;
  FocusFrame::SetKeysInUse(false);
  on.menu = MenuScreen::ControllerOf(*run.Screen(MenuController::SceneName));
  on.keys = GroupOf(run, MenuController::SceneName);
  return on;
}

// The row of level cells a button is in.
const Node* RowOf(const Node* node) {
  // The walk starts at the node itself. A null node, or one outside any row, gives null.
  for (const Node* n = node; n; n = n->Parent()) {
    if (dynamic_cast<const LevelsRow*>(n)) return n;
  }
  return nullptr;
}

// A node counts as under itself, and a null node is under nothing.
bool Under(const Node* node, const Node* ancestor) {
  for (const Node* n = node; n; n = n->Parent()) {
    if (n == ancestor) return true;
  }
  return false;
}

// With ZIRKA_TEST_SHOTS=DIR the run leaves pictures of the focus on each screen there.
void Shot(MenuRun& run, const std::string& name) {
  const char* dir = std::getenv("ZIRKA_TEST_SHOTS");
  if (!dir || !*dir) return;
  // The extra step lets the latest key show in the picture. It also makes a run with pictures
  // slightly longer than one without.
  run.Step(1);
  run.host().GetBackend().SaveScreenshot(std::string(dir) + "/focus_" + name + ".png");
}

TEST(MenusByKeys, MenuWorldLevelAndBackWithTheFocusShowing) {
  // Level 3 is the last one solved in world 0, so index 4 is the level to play next: the world's
  // list and the map should both open with the focus there.
  MenuRun run(SceneType::Menu, -1, -1, [](PlayerInfoController& p) { p.SaveLevel(0, 3); });
  ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));
  FocusFrame::SetKeysInUse(false);
  auto* menu = MenuScreen::ControllerOf(*run.Screen(MenuController::SceneName));
  FocusGroup* menuKeys = GroupOf(run, MenuController::SceneName);
  ASSERT_TRUE(menuKeys);
  EXPECT_FALSE(menuKeys->VisibleFrame()) << "no focus before a key";

  Press(run, Key::Down);  // the first key shows the focus on the first world
  EXPECT_EQ(menuKeys->Focused(), menu->worldButtons[0]->button);
  EXPECT_TRUE(menuKeys->VisibleFrame());
  Press(run, Key::Down);
  EXPECT_EQ(menuKeys->Focused(), menu->worldButtons[1]->button);
  // Back to world 0, so that Return opens the world that has the saved progress.
  Press(run, Key::Up);
  Shot(run, "menu");
  Press(run, Key::Return);
  ASSERT_TRUE(run.WaitForScreen(WorldController::SceneName));
  EXPECT_EQ(run.session().worldIndex, 0);

  // The world's list: the focus starts on the level to play next and the list follows it.
  auto* world = WorldScreen::ControllerOf(*run.Screen(WorldController::SceneName));
  FocusGroup* worldKeys = GroupOf(run, WorldController::SceneName);
  ASSERT_TRUE(worldKeys);
  // A few steps for the new screen to place its focus; no key is pressed, because the focus must
  // show without one.
  run.Step(10);
  EXPECT_EQ(worldKeys->Focused(), world->_levelsRows[0]->levelCells[4]->button)
      << "keys in use: the new screen shows its focus at once, on the open level";
  EXPECT_TRUE(worldKeys->VisibleFrame());
  Shot(run, "world");
  EXPECT_EQ(world->scrollRect->Offset(), 0);
  // Each Down moves one line of cells, and a row holds two lines: six presses from row 0 end in
  // row 3.
  Press(run, Key::Down, 6);
  run.Seconds(1);
  EXPECT_EQ(RowOf(worldKeys->Focused()), world->_levelsRows[3]) << "two lines of cells a row";
  // Kept as the base for the Page Down check, which must measure the page's own movement and not
  // what the arrows had already scrolled.
  float scrolled = world->scrollRect->Offset();
  EXPECT_GT(scrolled, 0) << "the list scrolled to keep the focus in view";
  EXPECT_TRUE(worldKeys->VisibleFrame()) << "the focused cell is in sight";
  Press(run, Key::PageDown);
  run.Seconds(1);
  EXPECT_GT(world->scrollRect->Offset(), scrolled + 400) << "a page further down";
  EXPECT_TRUE(worldKeys->VisibleFrame());
  Shot(run, "world_paged");
  Press(run, Key::End);
  run.Seconds(2);
  EXPECT_EQ(RowOf(worldKeys->Focused()), world->_levelsRows.back());
  EXPECT_TRUE(worldKeys->VisibleFrame());
  // In this list Home goes to the first cell, not to the back button above it.
  Press(run, Key::Home);
  run.Seconds(2);
  EXPECT_EQ(worldKeys->Focused(), world->_levelsRows[0]->levelCells[0]->button);
  EXPECT_NEAR(world->scrollRect->Offset(), 0, 1);
  // From cell 0, three steps right reach cell 3. That level is already solved, so this also shows
  // that a solved level can be opened again.
  Press(run, Key::Right, 3);
  EXPECT_EQ(worldKeys->Focused(), world->_levelsRows[0]->levelCells[3]->button);
  Press(run, Key::Return);
  ASSERT_TRUE(run.WaitForScreen("GameplayScene"));
  EXPECT_EQ(run.session().levelIndex, 3);

  // Back from the level (the back key of the keyboard), then up to the world's back button.
  run.Seconds(1);
  Press(run, Key::Backspace);
  ASSERT_TRUE(run.WaitForScreen(WorldController::SceneName));
  // The world screen has been loaded anew, so the controller and group from the first visit must
  // not be used any more.
  world = WorldScreen::ControllerOf(*run.Screen(WorldController::SceneName));
  worldKeys = GroupOf(run, WorldController::SceneName);
  run.Step(10);
  // The focus is on the next level to play, not on level 3 that was just left; leaving without
  // solving changed no progress.
  EXPECT_EQ(worldKeys->Focused(), world->_levelsRows[0]->levelCells[4]->button);
  // Home first puts the focus on the first cell, from which one Up leaves the list for the back
  // button.
  Press(run, Key::Home);
  Press(run, Key::Up);
  EXPECT_EQ(worldKeys->Focused(), world->backButton);
  Press(run, Key::Return);
  ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));

  // The map: up to the top row, the map button, then shoulder-button pages.
  menu = MenuScreen::ControllerOf(*run.Screen(MenuController::SceneName));
  menuKeys = GroupOf(run, MenuController::SceneName);
  run.Step(10);
  EXPECT_EQ(menuKeys->Focused(), menu->worldButtons[0]->button);
  Press(run, Key::Up);
  EXPECT_EQ(menuKeys->Focused(), menu->mapButton);
  Press(run, Key::Return);
  ASSERT_TRUE(run.WaitForScreen(MapController::SceneName));
  auto* map = MapScreen::ControllerOf(*run.Screen(MapController::SceneName));
  FocusGroup* mapKeys = GroupOf(run, MapController::SceneName);
  run.Seconds(1.5f);
  EXPECT_EQ(mapKeys->Focused(), map->worlds[0]->levelIcons[4]->button) << "the level to play next";
  Shot(run, "map");
  // Read from the view rather than assumed, so the check holds for whichever page the map opens
  // on.
  int page = map->scrollSnap->CurrentPage();
  Press(run, Key::PageDown);
  run.Seconds(1);
  EXPECT_EQ(map->scrollSnap->CurrentPage(), page + 1) << "Page Down turned the page";
  // Another second before the focus is checked, as it has to follow the page to the next world.
  run.Seconds(1);
  EXPECT_TRUE(mapKeys->VisibleFrame());
  ASSERT_TRUE(mapKeys->Focused());
  // Any button of world 1 will do; which one takes the focus is left open.
  EXPECT_TRUE(Under(mapKeys->Focused(), map->worlds[1])) << "the focus went along";
  Shot(run, "map_paged");
  Press(run, Key::Backspace);
  ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));
}

TEST(MenusByKeys, AnAlertTakesTheKeysAndTheMenuGetsThemBack) {
  MenuRun run(SceneType::Menu);
  auto [menu, menuKeys] = WaitForMenu(run);
  ASSERT_TRUE(menu && menuKeys);
  Press(run, Key::Down);
  Press(run, Key::Down);
  // World 1 has a world button on either side, so a Down that leaked through the alert would show
  // as a move to world 2.
  Button* second = menu->worldButtons[1]->button;
  ASSERT_EQ(menuKeys->Focused(), second);

  // The callback does nothing: the test watches only the closing of the alert and where the keys
  // go.
  run.overlays().ShowAlert("Title", "A message for the player.", "No", "Yes", [] {});
  run.Seconds(1);
  ASSERT_EQ(run.Alerts().size(), 1u);
  AlertCanvas* alert = run.Alerts()[0];
  EXPECT_FALSE(menuKeys->VisibleFrame()) << "the menu's focus hides under the alert";
  Shot(run, "alert");
  Press(run, Key::Down);  // nothing below: the menu behind must not move either
  EXPECT_EQ(menuKeys->Focused(), second);
  Press(run, Key::Left);
  Press(run, Key::Return);
  run.Seconds(1);
  // Any of three signs counts as closed. The list is asked first, so the alert pointer is not
  // followed once the list is empty.
  EXPECT_TRUE(run.Alerts().empty() || alert->IsDestroyed() || !alert->ActiveInHierarchy());
  EXPECT_EQ(menuKeys->Focused(), second);
  EXPECT_TRUE(menuKeys->VisibleFrame()) << "the focus is back where it was";
  // One step from world 1 to world 2 shows both that the menu hears keys again and that those
  // pressed during the alert were not saved up for it.
  Press(run, Key::Down);
  EXPECT_EQ(menuKeys->Focused(), menu->worldButtons[2]->button);
}

TEST(MenusByKeys, TheDailyAndSettingsScreensShowTheirFocusToo) {
  // The date is a Monday, the first day of the week, so just the first daily button is open.
  MenuRun run(SceneType::Menu, -1, -1, {}, "2024-05-13T10:00");
  // Registered before the run moves on, because the settings button has to find its screen later
  // in this test.
  RegisterSettingsScreen(run.host().Screens(), run.services());
  ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));
  FocusFrame::SetKeysInUse(false);
  auto* menu = MenuScreen::ControllerOf(*run.Screen(MenuController::SceneName));
  Press(run, Key::Down);
  // The Down before this was spent on showing the focus; End is the first key that moves it.
  Press(run, Key::End);  // the last button: the daily challenge
  EXPECT_EQ(GroupOf(run, MenuController::SceneName)->Focused(), menu->dailyButton->button);
  Press(run, Key::Return);
  ASSERT_TRUE(run.WaitForScreen(DailyController::SceneName));
  run.Seconds(1);
  auto* daily = DailyScreen::ControllerOf(*run.Screen(DailyController::SceneName));
  FocusGroup* dailyKeys = GroupOf(run, DailyController::SceneName);
  EXPECT_EQ(dailyKeys->Focused(), daily->dailyButtons[0]->button);
  EXPECT_TRUE(dailyKeys->VisibleFrame());
  Press(run, Key::Down);  // the later days are not open yet: round to the back button
  EXPECT_EQ(dailyKeys->Focused(), daily->backButton);
  Shot(run, "daily");
  Press(run, Key::Backspace);
  ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));

  run.Step(10);
  Press(run, Key::Home);  // the first button: settings, top left
  // The menu was loaded again after the daily screen, so its controller is looked up again.
  menu = MenuScreen::ControllerOf(*run.Screen(MenuController::SceneName));
  EXPECT_EQ(GroupOf(run, MenuController::SceneName)->Focused(), menu->settingsButton);
  Press(run, Key::Return);
  ASSERT_TRUE(run.WaitForScreen(SettingsController::SceneName));
  run.Seconds(1);
  FocusGroup* settingsKeys = GroupOf(run, SettingsController::SceneName);
  ASSERT_TRUE(settingsKeys);
  EXPECT_TRUE(settingsKeys->VisibleFrame());
  // No particular control is expected here, just that the focus stays visible while it moves.
  Press(run, Key::Down, 2);
  EXPECT_TRUE(settingsKeys->VisibleFrame());
  Shot(run, "settings");
  Press(run, Key::Backspace);
  ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));
}

TEST(MenusByKeys, TheHintsOfferOpensAndClosesByKeysAndTheFocusComesBack) {
  MenuRun run(SceneType::Menu);
  auto [menu, menuKeys] = WaitForMenu(run);
  ASSERT_TRUE(menu && menuKeys);
  Press(run, Key::Down);
  Press(run, Key::Home);  // settings, then along the top row to the hint button
  Press(run, Key::Tab, 2);
  // An assertion that stops the test, since Return on any other button would open something else
  // and confuse the checks below.
  ASSERT_EQ(menuKeys->Focused(), menu->hintButton->button);
  Press(run, Key::Return);
  run.Seconds(1);
  HintsAlert* offer = menu->hintsOffer.alert;
  ASSERT_TRUE(offer);
  // The alert keeps a focus group among its own children, not under the scene's root, so GroupOf
  // would return the menu's group instead.
  FocusGroup* offerKeys = nullptr;
  for (const auto& child : offer->Children()) {
    if (auto* g = dynamic_cast<FocusGroup*>(child.get())) offerKeys = g;
  }
  ASSERT_TRUE(offerKeys);
  EXPECT_EQ(offerKeys->Focused(), offer->offerButton.button) << "the offer is where keys start";
  EXPECT_TRUE(offerKeys->VisibleFrame());
  EXPECT_FALSE(menuKeys->VisibleFrame());
  Shot(run, "hints_offer");
  Press(run, Key::Down);
  EXPECT_EQ(offerKeys->Focused(), offer->closeButton.button);
  Press(run, Key::Return);
  run.Seconds(1);
  EXPECT_EQ(menu->hintsOffer.alert, nullptr) << "closed and forgotten";
  // The menu's group kept its focused button while the offer was up, so the player returns to the
  // button that opened it.
  EXPECT_EQ(menuKeys->Focused(), menu->hintButton->button);
  EXPECT_TRUE(menuKeys->VisibleFrame());
}

TEST(MenusByKeys, AGamepadDrivesTheMenuWithHeldDirectionsRepeating) {
  MenuRun run(SceneType::Menu);
  auto [menu, menuKeys] = WaitForMenu(run);
  ASSERT_TRUE(menu && menuKeys);
  // Pad input is queued on the headless backend itself, not through the host as keys are.
  auto* pad = dynamic_cast<HeadlessBackend*>(&run.host().GetBackend());
  ASSERT_TRUE(pad);
  pad->QueuePadButton(PadButton::DpadDown, true);  // shows the focus
  pad->QueuePadButton(PadButton::DpadDown, false);
  run.Step(2);
  EXPECT_EQ(menuKeys->Focused(), menu->worldButtons[0]->button);
  // Held: one step at once, the next after the first delay (0.35 s), then every 0.09 s.
  pad->QueuePadButton(PadButton::DpadDown, true);
  // Ten steps at 60 a second are about 0.17 s, short of the 0.35 s delay: just the immediate move
  // has happened.
  run.Step(10);
  EXPECT_EQ(menuKeys->Focused(), menu->worldButtons[1]->button);
  // Now 25 steps, about 0.42 s: past the first repeat at 0.35 s but before the second at 0.44 s,
  // so exactly one more move.
  run.Step(15);
  EXPECT_EQ(menuKeys->Focused(), menu->worldButtons[2]->button);
  pad->QueuePadButton(PadButton::DpadDown, false);
  // Half a second, long enough for a direction still held to repeat several times.
  run.Step(30);
  EXPECT_EQ(menuKeys->Focused(), menu->worldButtons[2]->button) << "released: no more repeats";
  // Negative y is up. The stick is centred again after two steps, well before a repeat could
  // start.
  pad->QueuePadStick(0, -0.9f);  // the stick up
  run.Step(2);
  pad->QueuePadStick(0, 0);
  run.Step(2);
  EXPECT_EQ(menuKeys->Focused(), menu->worldButtons[1]->button);
  pad->QueuePadButton(PadButton::A, true);
  pad->QueuePadButton(PadButton::A, false);
  ASSERT_TRUE(run.WaitForScreen(WorldController::SceneName));
  EXPECT_EQ(run.session().worldIndex, 1);
  // B steps back to the menu, and there it does nothing: it never quits the game.
  run.Seconds(1);
  pad->QueuePadButton(PadButton::B, true);
  pad->QueuePadButton(PadButton::B, false);
  ASSERT_TRUE(run.WaitForScreen(MenuController::SceneName));
  run.Seconds(1);
  pad->QueuePadButton(PadButton::B, true);
  pad->QueuePadButton(PadButton::B, false);
  // Time for a quit request or a screen change to show, so that the two checks below mean
  // something.
  run.Seconds(1);
  EXPECT_FALSE(run.host().QuitRequested());
  EXPECT_TRUE(run.Screen(MenuController::SceneName));
}

}  // namespace
}  // namespace zk
