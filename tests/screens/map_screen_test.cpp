// The map: its pages from the player's progress, page changes by drag and by dot, the
// demons fading with their pages, and a level chosen on a page.
#include <gtest/gtest.h>

#include "characters/demon_big.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/ui/paged_view.h"
#include "screens/animated_scroll_content.h"
#include "screens/dot_pagination.h"
#include "screens/level_icon.h"
#include "screens/map_controller.h"
#include "screens/world_map_controller.h"
#include "support/menu_run.h"

namespace zk {
namespace {

using testing::MenuRun;

MapController* Map(MenuRun& run) {
  Node* root = run.Screen(MapController::SceneName);
  return root ? MapScreen::ControllerOf(*root) : nullptr;
}

float DemonAlpha(DemonBig& d) {
  return d.mainColorImages.empty() ? 0 : d.mainColorImages[0]->color.a;
}

// World 1 with 7 levels solved; world 5 locked.
std::unique_ptr<MenuRun> OpenMap(int world) {
  auto run = std::make_unique<MenuRun>(SceneType::Map, world, -1,
                                       [](PlayerInfoController& p) { p.SaveLevel(1, 6); });
  EXPECT_TRUE(run->WaitForScreen(MapController::SceneName));
  return run;
}

// Drags the pager one page (dx < 0: to the next page) and lets it settle.
void Swipe(MenuRun& run, float dx) {
  Vec2 from = run.View().CanvasToScreen({0, -200});
  run.Drag(from, from + Vec2(dx, 0), 6);
  run.Seconds(1.5f);
}

TEST(MapScreen, OpensOnTheWorldsPageWithItsProgressAndItsDemonAlone) {
  auto run = OpenMap(1);
  MapController* m = Map(*run);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->scrollSnap->CurrentPage(), 3);
  EXPECT_EQ(m->pagination->Current(), 3);
  EXPECT_EQ(m->worldLabel->text, "GLUTTONY");
  for (int w = 0; w < 6; ++w)
    EXPECT_NEAR(DemonAlpha(*m->demons[static_cast<size_t>(w)]), w == 1 ? 1.f : 0.f, 1e-3) << w;

  WorldMapcontroller* page = m->worlds[1];
  EXPECT_FALSE(page->scrollContent->isHide);
  struct Case {
    int icon;
    bool open;
    float size;
  };
  for (Case c : {Case{0, true, LevelIcon::SizeDefault}, Case{6, true, LevelIcon::SizeDefault},
                 Case{7, true, LevelIcon::SizeBig}, Case{8, false, LevelIcon::SizeSmall}}) {
    LevelIcon* icon = page->levelIcons[static_cast<size_t>(c.icon)];
    EXPECT_EQ(icon->isUnlock, c.open) << c.icon;
    EXPECT_FLOAT_EQ(icon->BkgSize(), c.size) << c.icon;
    EXPECT_TRUE(icon->IsShown()) << c.icon;
  }
  EXPECT_TRUE(page->levelIcons[3]->checkIcon->ActiveSelf());
  EXPECT_TRUE(page->levelIcons[7]->numberLabel->ActiveSelf());
  // The links up to the open level grow to full thickness once the icons are in; none
  // beyond it.
  run->Seconds(1.5f);
  EXPECT_EQ(page->LastLevel(), 8);
  EXPECT_TRUE(page->lines[6]->ActiveSelf());
  EXPECT_FLOAT_EQ(page->lines[6]->desc.thickness, WorldMapcontroller::kLineWidth);
  EXPECT_FALSE(page->lines[7]->ActiveSelf());
  EXPECT_EQ(page->levelIcons.size(), 200u);
}

TEST(MapScreen, TheSettingsPageUnfoldsAndALockedWorldsPageFoldsEveryWorld) {
  auto run = OpenMap(0);
  MapController* m = Map(*run);
  Swipe(*run, 300);  // from world 0's page back to the settings page
  EXPECT_EQ(m->scrollSnap->CurrentPage(), 1);
  EXPECT_FALSE(m->settingsContent->isHide);
  EXPECT_TRUE(m->worldLabel->text.empty());
  EXPECT_TRUE(m->worlds[0]->scrollContent->isHide);
  for (DemonBig* d : m->demons) EXPECT_NEAR(DemonAlpha(*d), 0, 1e-3);

  // A tap on the last dot goes to wrath's page, which is locked.
  m->pagination->dotPags[7]->Handle_OnValueChanged(true);
  run->Seconds(1.5f);
  EXPECT_EQ(m->scrollSnap->CurrentPage(), 7);
  EXPECT_EQ(m->worldLabel->text, "WRATH");
  EXPECT_TRUE(m->settingsContent->isHide);
  for (WorldMapcontroller* w : m->worlds) EXPECT_TRUE(w->scrollContent->isHide);
  EXPECT_TRUE(m->worlds[5]->lockImage->ActiveSelf());
  EXPECT_NEAR(DemonAlpha(*m->demons[5]), 1, 1e-3);
}

TEST(MapScreen, AnOpenIconStartsItsLevelAndALockedOneDoesNothing) {
  auto run = OpenMap(1);
  MapController* m = Map(*run);
  LogCapture log;
  run->Tap(*m->worlds[1]->levelIcons[9]);
  run->Seconds(0.5f);
  EXPECT_TRUE(MenuRun::Loads(log).empty());
  run->Tap(*m->worlds[1]->levelIcons[7]);
  ASSERT_TRUE(run->WaitForScreen("GameplayScene"));
  EXPECT_TRUE(log.Contains("World:1 Level:7"));
  EXPECT_EQ(run->session().worldIndex, 1);
  EXPECT_EQ(run->session().levelIndex, 7);
}

TEST(MapScreen, DotsFillTheirStrip) {
  struct Case {
    int count;
    float strip, spacing;
  };
  for (Case c : {Case{8, 520, (520 - 240) / 7.f}, Case{2, 100, 40}, Case{1, 300, 0}}) {
    DotSpacing s;
    s.dotWidth = 30;
    s.stripWidth = c.strip;
    EXPECT_FLOAT_EQ(s.Spacing(c.count), c.spacing) << c.count;
  }
}

}  // namespace
}  // namespace zk
