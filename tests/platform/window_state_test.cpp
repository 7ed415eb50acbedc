// The remembered window place: its file, damaged files, fitting the first window to a display,
// and positions left from a display that is gone.
#include "platform/host/window_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/storage/files.h"

namespace zk {
namespace {

TEST(WindowState, TheFileKeepsSizePositionAndFullscreenAndRejectsDamage) {
  WindowPlacement p;
  p.width = 612;
  p.height = 1088;
  p.hasPosition = true;
  p.x = -1500;  // a display left of the primary one
  p.y = 40;
  p.fullscreen = true;
  auto back = ParseWindowPlacement(FormatWindowPlacement(p));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, p);

  auto noPosition = ParseWindowPlacement(R"({"width": 500, "height": 900})");
  ASSERT_TRUE(noPosition);
  EXPECT_FALSE(noPosition->hasPosition);
  EXPECT_FALSE(noPosition->fullscreen);

  for (const char* bad :
       {"", "[]", "not json", R"({"width": 500})", R"({"width": "500", "height": 900})",
        R"({"width": 20, "height": 30})", R"({"width": 500, "height": 99999999})",
        R"({"width": 500, "height": 900, "x": 10})",
        R"({"width": 500, "height": 900, "fullscreen": 1})"}) {
    std::string why;
    EXPECT_FALSE(ParseWindowPlacement(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

TEST(WindowState, SavedAtomicallyAndLoadedBackAMissingFileIsNoPlace) {
  std::random_device rd;
  const auto dir =
      std::filesystem::temp_directory_path() / ("zirka_window_" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  const auto file = dir / kWindowPlacementFile;
  EXPECT_FALSE(LoadWindowPlacement(file));
  WindowPlacement p;
  p.width = 450;
  p.height = 800;
  ASSERT_TRUE(SaveWindowPlacement(file, p));
  auto back = LoadWindowPlacement(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, p);
  ASSERT_TRUE(WriteFileAtomic(file, "{\"width\":"));  // cut short
  EXPECT_FALSE(LoadWindowPlacement(file));
  std::filesystem::remove_all(dir);
}

TEST(WindowState, TheFirstWindowFitsItsDisplayWithItsFrame) {
  struct Case {
    DesktopRect usable;
    int top, bottom;
    int wantW, wantH;
  } cases[] = {
      {{0, 0, 1920, 1080}, 40, 8, 540, 960},  // fits as it is
      {{0, 0, 1366, 768}, 40, 8, 405, 720},   // a laptop screen: 9:16 as tall as fits
      {{0, 27, 1366, 741}, 30, 4, 397, 707},  // ... under a top panel
      {{0, 0, 300, 1000}, 40, 8, 300, 533},   // narrower than 9:16 of its height
  };
  for (const Case& c : cases) {
    int w = 540, h = 960;
    FitFirstWindow(c.usable, c.top, c.bottom, w, h);
    EXPECT_EQ(w, c.wantW) << c.usable.height;
    EXPECT_EQ(h, c.wantH) << c.usable.height;
    EXPECT_LE(h + c.top + c.bottom, c.usable.height);
  }
  // A remembered size taller than its display shrinks, keeping its shape.
  int w = 600, h = 1000;
  ClampToDisplay({0, 0, 1366, 768}, 40, 8, w, h);
  EXPECT_EQ(h, 720);
  EXPECT_EQ(w, 432);
}

TEST(WindowState, APositionOffEveryDisplayIsNotUsed) {
  const std::vector<DesktopRect> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  WindowPlacement p;
  p.width = 540;
  p.height = 960;
  p.hasPosition = true;
  struct Case {
    int x, y;
    bool on;
  } cases[] = {{100, 40, true},    {2000, 10, true},  {-2000, 40, false}, {3300, 40, false},
               {100, 1100, false}, {-520, 40, false}, {-500, 40, true}};
  for (const Case& c : cases) {
    p.x = c.x;
    p.y = c.y;
    EXPECT_EQ(PositionOnSomeDisplay(p, displays), c.on) << c.x << "," << c.y;
  }
  p.hasPosition = false;
  EXPECT_FALSE(PositionOnSomeDisplay(p, displays));
}

}  // namespace
}  // namespace zk
