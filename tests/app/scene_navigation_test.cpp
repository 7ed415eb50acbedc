// Screen names, the navigation stack and the circle transition's timings.
#include <gtest/gtest.h>

#include "app/scene_controller.h"
#include "flow/scene_info.h"
#include "game_boot.h"
#include "services/transition_screen.h"

#include <cstdlib>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/draw/shape.h"
#include "progress/player_info_controller.h"

namespace zk {
namespace {

TEST(SceneInfoTest, NamesAndTypesMatchTheTableExactly) {
  const std::pair<SceneType, const char*> table[] = {
      {SceneType::Menu, "MenuScene"},
      {SceneType::Map, "MapScene"},
      {SceneType::Gameplay, "GameplayScene"},
      {SceneType::Tutorial, "TutorialScene"},
      {SceneType::Editor, "EditorScene"},
      {SceneType::World, "WorldScene"},
      {SceneType::Daily, "DailyScene"},
      {SceneType::Settings, "SettingsScene"},
      {SceneType::LevelComplete, "LevelCompleteScene"}};
  for (auto [type, name] : table) {
    EXPECT_EQ(SceneInfo::Name(type), name);
    EXPECT_EQ(SceneInfo::Type(name), type) << name;
  }
  // Name answers an unknown type with an empty string, while Type answers an unknown name with
  // Menu. A Menu result therefore doesn't prove that the name was known; TryParse tells the two
  // apart by returning false.
  EXPECT_EQ(SceneInfo::Name(static_cast<SceneType>(9)), "");
  EXPECT_EQ(SceneInfo::Name(static_cast<SceneType>(-1)), "");
  // Exact comparison: other letter case, nothing, or unknown names all give Menu.
  for (const char* name : {"levelcompletescene", "", "LevelComplete", "StartupScene"}) {
    EXPECT_EQ(SceneInfo::Type(name), SceneType::Menu) << name;
  }
  SceneType parsed;
  // Both the short name and the full one ending in "Scene" parse, and letter case counts in either
  // form.
  ASSERT_TRUE(SceneInfo::TryParse("Gameplay", parsed));
  EXPECT_EQ(parsed, SceneType::Gameplay);
  ASSERT_TRUE(SceneInfo::TryParse("LevelCompleteScene", parsed));
  EXPECT_EQ(parsed, SceneType::LevelComplete);
  EXPECT_FALSE(SceneInfo::TryParse("gameplay", parsed));
  EXPECT_FALSE(SceneInfo::TryParse("", parsed));
}

// A host with three plain screens and a scene controller.
class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<Host>(std::make_unique<HeadlessBackend>());
    // Only these three screens exist here. Daily is left out, which the test of an unavailable
    // screen relies on. Bare nodes keep screen content out of the navigation checks.
    for (const char* name : {"MenuScene", "WorldScene", "GameplayScene"}) {
      host->Screens().Register(name, [] { return std::make_unique<Node>(); });
    }
    sc = host->Tree().Root().AddChild<SceneController>();
  }
  // What the host really holds, to set against scenesStuck, the controller's own record of the
  // path taken.
  std::vector<std::string> Loaded() { return host->Screens().LoadedScreens(); }

  std::unique_ptr<Host> host;
  SceneController* sc = nullptr;
};

// The stack goes World, Gameplay, World, Gameplay; replacing Gameplay with itself leaves it at
// four. One step back leaves three with World on top, and two steps back leave the first World
// alone. The host holds a single screen at each check, however long the stack is.
TEST_F(NavigationTest, ReplacementsGrowTheStackUnlessTheNameRepeats) {
  sc->LoadFirstScene(SceneType::World);
  host->StepFrames(2);
  sc->ReplaceScene(SceneType::Gameplay, "WorldScene", 0);
  host->StepFrames(3);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"GameplayScene"});
  sc->ReplaceScene(SceneType::World, "GameplayScene", 0);
  host->StepFrames(3);
  EXPECT_EQ(sc->scenesStuck,
            (std::vector<std::string>{"WorldScene", "GameplayScene", "WorldScene"}));
  sc->ReplaceScene(SceneType::Gameplay, "WorldScene", 0);
  host->StepFrames(3);
  sc->ReplaceScene(SceneType::Gameplay, "GameplayScene", 0);
  host->StepFrames(3);
  EXPECT_EQ(sc->scenesStuck.size(), 4u);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"GameplayScene"});
  EXPECT_TRUE(sc->IsCurrentScene(SceneType::Gameplay));

  sc->ReplaceBack("GameplayScene");  // back to World
  host->StepFrames(3);
  EXPECT_EQ(sc->lastScene(), "WorldScene");
  EXPECT_EQ(Loaded(), std::vector<std::string>{"WorldScene"});
  sc->ReplaceTwoBack("WorldScene");  // World, Gameplay gone: World again
  host->StepFrames(3);
  EXPECT_EQ(sc->scenesStuck, std::vector<std::string>{"WorldScene"});
  // Going back past the first screen changes nothing.
  LogCapture log;
  // With one entry left there is nothing to return to, so neither the stack nor the loaded screen
  // may change.
  sc->ReplaceBack("WorldScene");
  host->StepFrames(3);
  EXPECT_EQ(sc->scenesStuck, std::vector<std::string>{"WorldScene"});
  EXPECT_EQ(Loaded(), std::vector<std::string>{"WorldScene"});
}

TEST_F(NavigationTest, SameScreenReloadNeverHoldsTwoCopies) {
  sc->LoadFirstScene(SceneType::Gameplay);
  host->StepFrames(2);
  sc->ReplaceSame(SceneType::Gameplay, "GameplayScene");
  // The count is taken after each single frame, because a look at the end alone would miss a
  // moment when the old and the new copy were both loaded.
  for (int i = 0; i < 60; ++i) {
    host->StepFrames(1);
    int copies = 0;
    for (const auto& n : Loaded()) copies += n == "GameplayScene";
    ASSERT_LE(copies, 1) << "frame " << i;
  }
  EXPECT_EQ(Loaded(), std::vector<std::string>{"GameplayScene"});
  EXPECT_EQ(sc->scenesStuck, std::vector<std::string>{"GameplayScene"});
}

TEST_F(NavigationTest, EveryChangeLogsTheScreenAndBlocksInputUntilHalfASecondAfterTheLoad) {
  sc->LoadFirstScene(SceneType::Menu);
  host->StepFrames(2);
  // At 60 frames a second this is 0.67 s, enough for the first load's own input block to run out
  // before the next one is measured.
  host->StepFrames(40);
  ASSERT_TRUE(host->Events().IsEnabled());
  LogCapture log;
  sc->ReplaceScene(SceneType::World, "MenuScene", 0);
  EXPECT_TRUE(log.Contains("Load screen: WorldScene"));
  EXPECT_FALSE(host->Events().IsEnabled());
  host->StepFrames(20);
  EXPECT_FALSE(host->Events().IsEnabled());
  host->StepFrames(20);  // 0.5 s after the load report of the first frame
  EXPECT_TRUE(host->Events().IsEnabled());
}

// Daily has a name but no registered screen. The request is still logged, but the stack must not
// grow, the old screen must stay, and input must come back, or the player would be stuck on a
// screen that ignores taps.
TEST_F(NavigationTest, AScreenTheGameDoesNotHaveLeavesEverythingAsItWas) {
  sc->LoadFirstScene(SceneType::Menu);
  host->StepFrames(40);
  LogCapture log;
  sc->ReplaceScene(SceneType::Daily, "MenuScene", 0);
  host->StepFrames(3);
  EXPECT_TRUE(log.Contains("Load screen: DailyScene"));
  EXPECT_TRUE(log.Contains("screen DailyScene is not available"));
  EXPECT_EQ(sc->scenesStuck, std::vector<std::string>{"MenuScene"});
  EXPECT_EQ(Loaded(), std::vector<std::string>{"MenuScene"});
  EXPECT_TRUE(host->Events().IsEnabled());
}

// The circle transition on a bare host.
class TransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<Host>(std::make_unique<HeadlessBackend>());
    ts = host->Tree().Root().AddChild<TransitionScreen>();
    ts->openingClip = MakeClip("open", std::vector<float>(4410, 0.1f));
  }
  std::unique_ptr<Host> host;
  TransitionScreen* ts = nullptr;
};

// Without a focus the circle closes in 0.4 s, which is 24 frames, so frame 23 must still show an
// opening. With a focus of 200 it shrinks to that size in 0.4 s, holds for 0.45 s and closes in
// 0.15 s, 1.0 s in all.
TEST_F(TransitionTest, FadeInClosesInTheTimeItReturns) {
  EXPECT_FLOAT_EQ(ts->OpeningSize(), ts->MaxSize);
  EXPECT_FLOAT_EQ(ts->FadeIn(0), 0.4f);
  EXPECT_FALSE(host->Events().IsEnabled());
  host->StepFrames(23);
  EXPECT_GT(ts->OpeningSize(), 0);
  host->StepFrames(1);  // 0.4 s
  EXPECT_FLOAT_EQ(ts->OpeningSize(), 0);

  // The first fade left the circle shut, so it is opened again to give the second one something to
  // close.
  ts->SetOpening(ts->MaxSize);
  EXPECT_FLOAT_EQ(ts->FadeIn(200), 1.0f);
  host->StepFrames(24);  // focus reached at 0.4 s and held until 0.85 s
  EXPECT_NEAR(ts->OpeningSize(), 200, 0.01);
  // 24 + 27 = 51 frames, or 0.85 s: the last moment of the hold.
  host->StepFrames(27);
  EXPECT_NEAR(ts->OpeningSize(), 200, 0.01);
  host->StepFrames(9);  // 1.0 s
  EXPECT_FLOAT_EQ(ts->OpeningSize(), 0);
}

// The returned time leaves out the delay: FadeOut(0.5, 0) gives 0.85, yet the circle is fully open
// only after 1.35 s, the 30 + 1 + 50 = 81 frames stepped here. With a focus of 300 it reaches that
// size at 0.4 s and opens fully at 1.0 s.
TEST_F(TransitionTest, FadeOutOpensAfterItsDelayAndEnablesInput) {
  ts->SetOpening(0);
  // Input is switched off by hand so that the later check proves the opening itself turns it on.
  host->Events().SetEnabled(false);
  EXPECT_FLOAT_EQ(ts->FadeOut(0.5f, 0), 0.85f);
  host->StepFrames(30);  // 0.5 s: not yet moving (the frame sum may pass 0.5 by a hair)
  EXPECT_LT(ts->OpeningSize(), 1);
  host->StepFrames(1);
  EXPECT_GT(ts->OpeningSize(), 0);
  EXPECT_TRUE(host->Events().IsEnabled());
  EXPECT_EQ(ts->audioSource->ActiveOneShots(), 1);
  host->StepFrames(50);  // 0.5 + 0.85 s
  EXPECT_FLOAT_EQ(ts->OpeningSize(), ts->MaxSize);

  ts->SetOpening(0);
  EXPECT_FLOAT_EQ(ts->FadeOut(0, 300), 1.0f);
  host->StepFrames(24);
  EXPECT_NEAR(ts->OpeningSize(), 300, 0.01);
  host->StepFrames(36);
  EXPECT_FLOAT_EQ(ts->OpeningSize(), ts->MaxSize);
}

TEST_F(TransitionTest, OpensSilentlyWithSoundEffectsOff) {
  zk::testing::TempDir dir;
  auto* player = host->Tree().Root().AddChild<PlayerInfoController>(dir.path / "save.dat");
  // The opening looks the same with sound off; only the clip is dropped.
  player->SetSound(false);
  ts->SetOpening(0);
  ts->FadeOut(0, 0);
  host->StepFrames(60);
  EXPECT_FLOAT_EQ(ts->OpeningSize(), ts->MaxSize);
  EXPECT_EQ(ts->audioSource->ActiveOneShots(), 0);
}

// The opening size is a diameter. From one corner the opposite corner is a whole diagonal away,
// about 2202.9 for 1080 x 1920, so the circle needs twice that, about 4405.8.
TEST(TransitionSizeTest, MaxSizeUncoversTheScreenFromAnyCentre) {
  // Twice the diagonal: a circle centred on any screen point reaches every corner.
  EXPECT_NEAR(TransitionScreen::MaxSizeFor(1080, 1920), 2 * std::sqrt(1080.f * 1080 + 1920 * 1920),
              0.01);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// Colour of one pixel of a rasterised frame.
Color PixelAt(const Image& image, int x, int y) {
  // Red sits in bits 16 to 23, green in 8 to 15 and blue in the lowest eight. The top byte is
  // ignored and alpha is set to 1.
  uint32_t px = image.Pixel(x, y);
  return {((px >> 16) & 0xFF) / 255.f, ((px >> 8) & 0xFF) / 255.f, (px & 0xFF) / 255.f, 1};
}

TEST(TransitionDrawTest, HalfClosedCircleShowsTheScreenOnlyInsideTheOpening) {
  auto owned = std::make_unique<HeadlessBackend>(540, 960);
  // The host takes ownership of the backend, so this plain pointer is kept for the frame calls and
  // is valid only while the host lives.
  HeadlessBackend* backend = owned.get();
  Host host(std::move(owned));
  auto* canvas = host.Tree().Root().AddChild<Canvas>("Behind");
  ShapeDesc backdrop = ShapeDesc::RoundedRect({1080, 1920}, 0);
  // Both gradient colours have red plus green above 1 (about 1.83 and 1.10), so the backdrop can
  // be told from the black cover at any height.
  backdrop.gradient = true;
  backdrop.colorBottom = Color::FromHex(0x3DDC5A);
  canvas->AddChild<Shape>("Backdrop", backdrop, Color::FromHex(0xFFD42A));
  auto* ts = host.Tree().Root().AddChild<TransitionScreen>();
  ts->SetCenter({0, 200});
  ts->SetupColor(Color::Black());
  ts->SetOpening(ts->MaxSize);
  ts->FadeIn(700);  // a focus of 700 reference pixels
  // 30 frames are 0.5 s, inside the hold between 0.4 and 0.85 s, so the circle stands still at its
  // focus size.
  host.StepFrames(30);
  ASSERT_NEAR(ts->OpeningSize(), 700, 0.5);

  // The picture is written only when the variable is set; the checks below don't depend on it.
  if (const char* dir = std::getenv("ZIRKA_SHOTS_DIR")) {
    backend->SaveScreenshot(std::string(dir) + "/transition_half_closed.png");
  }
  Image frame = backend->RenderLastFrame();
  ASSERT_TRUE(frame);
  Vec2 centre = host.GetViewport().CanvasToScreen({0, 200});
  Color inside = PixelAt(frame, static_cast<int>(centre.x), static_cast<int>(centre.y));
  Color corner = PixelAt(frame, 5, 5);
  // The window is half the canvas size, so 250 window pixels are 500 reference pixels, beyond the
  // radius of 350 (175 in the window).
  Color below = PixelAt(frame, static_cast<int>(centre.x), static_cast<int>(centre.y) + 250);
  EXPECT_GT(inside.r + inside.g, 1.0f);              // the screen behind shows through
  EXPECT_LT(corner.r + corner.g + corner.b, 0.05f);  // covered
  EXPECT_LT(below.r + below.g + below.b, 0.05f);     // outside the 350 px radius
}

}  // namespace
}  // namespace zk
