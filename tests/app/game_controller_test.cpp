// The game controller at start-up: camera size, first screen, back key, failure screen.
#include <gtest/gtest.h>

#include <fstream>

#include "app/canvas_screen_helper.h"
#include "app/scene_controller.h"
#include "app/startup_error_view.h"
#include "app/transition_screen.h"
#include "config/startup_config.h"
#include "daily/daily_manager.h"
#include "game_boot.h"
#include "level/world_index.h"
#include "platform/core/log.h"
#include "platform/core/viewport.h"
#include "platform/draw/camera.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/input/keys.h"
#include "progress/player_info_controller.h"
#include "services/overlay_style.h"

namespace zk {
namespace {

using zk::testing::GameBoot;
using zk::testing::TempDir;

// Every label text under a node.
void CollectTexts(const Node& node, std::string& out) {
  if (auto* label = dynamic_cast<const Label*>(&node)) out += label->text + "\n";
  for (const auto& c : node.Children()) CollectTexts(*c, out);
}

TEST(GameControllerTest, LargeScreenRuleSetsTheCameraSize) {
  struct Case {
    int w, h;
    bool large;
    float camera;
  };
  for (Case c : {Case{1080, 2160, true, 5.45f}, Case{1080, 1920, false, 4.9f}}) {
    TempDir data;
    GameBoot boot(data.path, c.w, c.h);
    boot.Step(2);
    GameController* gc = GameController::Controller;
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->IsLargeScreen(), c.large) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(gc->mainCamera->orthographicSize, c.camera);
    EXPECT_FLOAT_EQ(gc->orgCameraSize, c.camera);
  }
  EXPECT_EQ(GameController::Controller, nullptr);  // cleared with the boot
}

TEST(GameControllerTest, FirstStartOpensTheTutorialLaterStartsTheMenu) {
  GameController gc;
  EXPECT_EQ(gc.worldIndex, -1);
  EXPECT_EQ(gc.ChooseFirstScreen(false), static_cast<int>(SceneType::Menu));
  EXPECT_EQ(gc.worldIndex, -1);
  gc.levelIndex = 7;
  EXPECT_EQ(gc.ChooseFirstScreen(true), static_cast<int>(SceneType::Tutorial));
  EXPECT_EQ(gc.worldIndex, 0);
  EXPECT_EQ(gc.levelIndex, 0);
  // An open request wins, with its world and level.
  GameController::openRequest = {static_cast<int>(SceneType::Gameplay), 2, 5};
  EXPECT_EQ(gc.ChooseFirstScreen(true), static_cast<int>(SceneType::Gameplay));
  EXPECT_EQ(gc.worldIndex, 2);
  EXPECT_EQ(gc.levelIndex, 5);
  GameController::openRequest = {};
}

TEST(GameControllerTest, LaterStartWithARecordAsksForTheMenu) {
  TempDir data;
  {
    GameBoot first(data.path);
    first.Step(5);
    PlayerInfoController::Controller->RemoveFirstTime();
    first.Step(2);
  }
  LogCapture log;
  GameBoot again(data.path);
  again.Step(6);
  EXPECT_TRUE(log.Contains("Load screen: MenuScene"));
  EXPECT_FALSE(log.Contains("TutorialScene"));
  EXPECT_EQ(GameController::Controller->worldIndex, -1);
}

TEST(GameControllerTest, BackKeyQuitsUnlessTheScreenKeyboardIsUp) {
  TempDir data;
  GameBoot boot(data.path);
  boot.Step(3);
  GameController* gc = GameController::Controller;
  EXPECT_FALSE(gc->HandleBackKey(true));
  EXPECT_FALSE(boot.host->QuitRequested());
  boot.host->InjectKey(Key::Back);
  boot.Step(1);
  EXPECT_TRUE(boot.host->QuitRequested());
}

TEST(GameControllerTest, ConfigurationFillsTheColourTables) {
  TempDir data;
  GameBoot boot(data.path);
  boot.Step(1);
  GameController* gc = GameController::Controller;
  ASSERT_EQ(gc->demonBlockColors.size(), 7u);
  for (const auto& block : gc->demonBlockColors) EXPECT_GE(block.colors.size(), 8u);
  EXPECT_NE(gc->demonColors[0], gc->demonColors[1]);
  EXPECT_EQ(gc->demonNames[6], "pride");
  EXPECT_FALSE(GameController::GameURL.empty());
}

// The palette handed to the parts below the app carries the same tables, and the panels
// draw in its dark colours until the controller goes.
TEST(GameControllerTest, PaletteCarriesTheConfiguredTablesToTheParts) {
  {
    TempDir data;
    GameBoot boot(data.path);
    boot.Step(1);
    GameController* gc = GameController::Controller;
    const Palette p = gc->GetPalette();
    for (size_t w = 0; w < static_cast<size_t>(kWorldCountWithDaily); ++w) {
      EXPECT_EQ(p.worldColors[w].As<Color>(), gc->demonColors[w]) << w;
      EXPECT_EQ(p.secondColors[w].As<Color>(), gc->demonSecColors[w]) << w;
      EXPECT_EQ(p.middleColors[w].As<Color>(), gc->demonMidColors[w]) << w;
      ASSERT_EQ(p.pieceColors[w].size(), gc->demonBlockColors[w].colors.size()) << w;
      EXPECT_EQ(p.pieceColors[w].back().As<Color>(), gc->demonBlockColors[w].colors.back());
      EXPECT_EQ(p.worldNames[w], gc->demonNames[w]);
    }
    StartupConfig config;
    config.darkColor = {0.3f, 0.2f, 0.1f, 1};
    gc->ApplyConfig(config);
    EXPECT_EQ(overlay::DarkColor(), Color(0.3f, 0.2f, 0.1f, 1));
  }
  EXPECT_EQ(overlay::DarkColor(), overlay::DefaultDark);
}

// A broken file the launch reads stops the start-up with its name and fault on screen.
class StartupFailureTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(StartupFailureTest, ShowsTheFileAndFaultOnScreenAndWaitsNoLonger) {
  auto [file, content] = GetParam();
  TempDir data, assets;
  zk::testing::CopyAssets(assets.path);
  std::ofstream(assets.path / file, std::ios::trunc) << content;
  LogCapture log;
  GameBoot boot(data.path, 540, 960, assets.path);
  boot.Step(10);
  GameController* gc = GameController::Controller;
  ASSERT_NE(gc, nullptr);
  ASSERT_TRUE(gc->HasStartupFailed());
  EXPECT_NE(gc->StartupFailure().find(file), std::string::npos) << gc->StartupFailure();
  EXPECT_TRUE(log.Contains(std::string("Start-up failed: ") + gc->StartupFailure()));
  EXPECT_FALSE(gc->HasOpenedFirstScreen());
  EXPECT_FALSE(log.Contains("Load screen:"));

  Node* startup = boot.host->Screens().ScreenRoot(StartupScene::Name);
  ASSERT_NE(startup, nullptr);
  std::string texts;
  CollectTexts(*startup, texts);
  EXPECT_NE(texts.find(StartupErrorView::Title), std::string::npos);
  EXPECT_NE(texts.find(file), std::string::npos) << texts;
  // The failure screen is drawn (its texts reach the draw list as textured quads).
  EXPECT_GT(boot.host->LastDrawList().vertices.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, StartupFailureTest,
    ::testing::Values(std::make_pair("world_3.json", "[{\"size\": 3,"),
                      std::make_pair("localizedText_en.json", "{\"items\": 4}"),
                      std::make_pair("startup_config.json", "{\"demonColors\": []}"),
                      // Faults of range, not of syntax, stop the start-up just the same.
                      std::make_pair("startup_config.json", "{\"demonColors\": [1E400]}"),
                      // A world without levels would open an empty board.
                      std::make_pair("world_2.json", "[]")));

// The challenge files are read when a challenge is first needed: a broken one leaves the
// start-up alone and is reported by the calendar then (the daily screen says so on a tap).
TEST(GameControllerTest, ABrokenChallengeFileDoesNotStopTheStartUp) {
  TempDir data, assets;
  zk::testing::CopyAssets(assets.path);
  std::ofstream(assets.path / "pride_2.json", std::ios::trunc) << "not json at all";
  LogCapture log;
  GameBoot boot(data.path, 540, 960, assets.path);
  boot.Step(10);
  GameController* gc = GameController::Controller;
  ASSERT_NE(gc, nullptr);
  EXPECT_FALSE(gc->HasStartupFailed()) << gc->StartupFailure();
  EXPECT_TRUE(gc->HasOpenedFirstScreen());
  EXPECT_FALSE(log.Contains("pride_2.json"));
  ASSERT_NE(DailyManager::Manager, nullptr);
  EXPECT_FALSE(DailyManager::Manager->EnsureLoaded());
  EXPECT_NE(DailyManager::Manager->FailureMessage().find("pride_2.json"), std::string::npos);
}

TEST(StartupErrorViewTest, FileTextIsShownLiterallyAndCut) {
  EXPECT_EQ(StartupErrorView::DisplayText("a <b>bold</b> <color=#FF0000>x"),
            "a < b>bold< /b> < color=#FF0000>x");
  EXPECT_EQ(StartupErrorView::DisplayText("tab\there"), "tab here");
  std::string longText(2000, 'x');
  EXPECT_EQ(StartupErrorView::DisplayText(longText).size(), StartupErrorView::MaxMessageLength + 3);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// Windows wider than 3:2 portrait match the screen height: the canvas stays 1920 reference
// pixels tall, scaled by the window's height, whatever the width.
TEST(CanvasScreenHelperTest, WideWindowsMatchTheScreenHeight) {
  struct Case {
    int w, h;
    bool matchHeight;
  } cases[] = {
      {540, 960, false},    // 9:16
      {1080, 2160, false},  // 1:2, taller
      {600, 960, false},    // 0.625: wider than 9:16, not yet 3:2
      {640, 960, true},     // 2:3
      {1050, 1400, true},   // 3:4
      {1920, 1080, true},   // landscape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    Host host(std::make_unique<HeadlessBackend>(c.w, c.h));
    host.StepFrames(1);
    auto* helper = host.Tree().Root().AddChild<CanvasScreenHelper>();
    EXPECT_EQ(helper->matchHeight, c.matchHeight);
    const Viewport vp = host.GetViewport();
    if (c.matchHeight) {
      EXPECT_NEAR(vp.CanvasHeight(), kReferenceHeight, 0.01f);
      EXPECT_NEAR(vp.Scale(), c.h / kReferenceHeight, 1e-5f);
      // The canvas's top and bottom edges lie on the window's.
      EXPECT_NEAR(vp.CanvasToScreen({0, kReferenceHeight * 0.5f}).y, 0, 0.01f);
      EXPECT_NEAR(vp.CanvasToScreen({0, -kReferenceHeight * 0.5f}).y, c.h, 0.01f);
    }
  }
}

TEST(CanvasScreenHelperTest, MarginsApplyOnlyOnLargeScreens) {
  for (auto [h, large] : {std::pair{2160, true}, std::pair{1920, false}}) {
    Host host(std::make_unique<HeadlessBackend>(1080, h));
    Node& root = host.Tree().Root();
    Node* title = root.AddChild<Node>("Title");
    title->localPosition = {0, 800, 3};
    Node* tray = root.AddChild<Node>("Tray");
    Shape* panel =
        root.AddChild<Shape>("Panel", ShapeDesc::RoundedRect({1080, 1600}, 0), Color::White());
    Node* badge = root.AddChild<Node>("Badge");
    badge->localPosition = {10, 700, 2};
    Shape* header =
        root.AddChild<Shape>("Header", ShapeDesc::RoundedRect({1080, 200}, 0), Color::White());
    header->localPosition.y = 860;
    Shape* footer =
        root.AddChild<Shape>("Footer", ShapeDesc::RoundedRect({1080, 200}, 0), Color::White());
    footer->localPosition.y = -860;
    auto* helper = root.AddChild<CanvasScreenHelper>();
    EXPECT_EQ(helper->isLargeScreen, large);
    helper->marginTop = -90;
    helper->marginBottom = 60;
    helper->topObjects = {title};
    helper->extraTopObjects = {badge};
    helper->bottomObjects = {tray};
    helper->paddingObjects = {panel};
    helper->paddingTopObjects = {header};
    helper->paddingBottomObjects = {footer};
    host.StepFrames(1);
    if (large) {
      EXPECT_EQ(badge->localPosition, Vec3(10, 610, 0));
      // Header: upper edge 960 -> 870, lower edge stays at 760.
      EXPECT_FLOAT_EQ(header->desc.size.y, 110);
      EXPECT_FLOAT_EQ(header->localPosition.y, 815);
      // Footer: lower edge -960 -> -900, upper edge stays at -760.
      EXPECT_FLOAT_EQ(footer->desc.size.y, 140);
      EXPECT_FLOAT_EQ(footer->localPosition.y, -830);
      EXPECT_EQ(title->localPosition, Vec3(0, 710, 0));
      EXPECT_EQ(tray->localPosition, Vec3(0, 60, 0));
      // Upper edge 800 -> 710, lower edge -800 -> -740.
      EXPECT_FLOAT_EQ(panel->desc.size.y, 1450);
      EXPECT_FLOAT_EQ(panel->localPosition.y, -15);
    } else {
      EXPECT_EQ(title->localPosition, Vec3(0, 800, 3));
      EXPECT_FLOAT_EQ(panel->desc.size.y, 1600);
    }
  }
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

using zk::testing::GameBoot;
using zk::testing::TempDir;

TEST(GameControllerSignInTest, ResultsAreLoggedAndTheNameReachesTheRecordAndTheListeners) {
  TempDir data;
  GameBoot boot(data.path);
  boot.Step(6);
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  ASSERT_TRUE(gc && player && player->isReady);
  std::vector<std::string> raised;
  gc->DidUserLogin.Subscribe([&raised](const std::string& name) { raised.push_back(name); });

  LogCapture log;
  gc->HandleSignInSucceeded("Ana Lis");
  EXPECT_EQ(log.Count("User logged in successfully."), 1);
  EXPECT_EQ(raised, std::vector<std::string>{"Ana Lis"});
  EXPECT_EQ(player->playerData.info.name, "Ana Lis");  // still there after the record reloads

  // No local user: logged, and nothing else happens.
  gc->HandleSignInSucceeded("");
  EXPECT_EQ(log.Count("User logged in successfully."), 2);
  EXPECT_EQ(raised.size(), 1u);
  EXPECT_EQ(player->playerData.info.name, "Ana Lis");

  gc->HandleSignInFailed();
  EXPECT_TRUE(log.Contains("User login failed"));
  EXPECT_EQ(raised.size(), 1u);
  EXPECT_EQ(player->playerData.info.name, "Ana Lis");
  // A sign-in with nobody listening only skips the event.
  GameController lone("Lone");
  lone.HandleSignInSucceeded("Bo");
  EXPECT_EQ(player->playerData.info.name, "Bo");
}

TEST(GameControllerTransitionTest, CircleCallsCentreOnTheScreenPointAndReturnTheirWait) {
  TempDir data;
  GameBoot boot(data.path);  // 540 x 960: window pixel (270, 480) is the canvas centre
  boot.Step(3);
  GameController* gc = GameController::Controller;
  TransitionScreen* ts = gc->transitionScreen;
  ASSERT_NE(ts, nullptr);
  const Color red{1, 0, 0, 1};

  EXPECT_FLOAT_EQ(gc->TransitionCanvasFadeIn(red, {270, 480}, 200), 1.0f);
  EXPECT_NEAR(ts->Center().x, 0, 0.01);
  EXPECT_NEAR(ts->Center().y, 0, 0.01);
  EXPECT_EQ(ts->bkgImage->color, red);
  EXPECT_FALSE(boot.host->Events().IsEnabled());
  boot.Step(24);
  EXPECT_NEAR(ts->OpeningSize(), 200, 0.01);
  gc->TransitionCloseFocusIn();  // the focus closes at once, over 0.15 s
  boot.Step(9);
  EXPECT_FLOAT_EQ(ts->OpeningSize(), 0);

  EXPECT_FLOAT_EQ(gc->TransitionCanvasFadeIn(Color::Black(), {0, 0}, 0), 0.4f);
  // The top-left window corner is the canvas point (-540, 960).
  EXPECT_NEAR(ts->Center().x, -540, 0.01);
  EXPECT_NEAR(ts->Center().y, 960, 0.01);
  EXPECT_EQ(ts->bkgImage->color, Color::Black());
  boot.Step(30);

  EXPECT_FLOAT_EQ(gc->TransitionCanvasFadeOut({540, 960}, 0.25f, 0), 0.85f);
  EXPECT_NEAR(ts->Center().x, 540, 0.01);
  EXPECT_NEAR(ts->Center().y, -960, 0.01);
  boot.Step(15 + 52);
  EXPECT_FLOAT_EQ(ts->OpeningSize(), ts->MaxSize);
  EXPECT_TRUE(boot.host->Events().IsEnabled());
  EXPECT_FLOAT_EQ(gc->TransitionCanvasFadeOut({270, 480}, 0, 300), 1.0f);
}

// The window grows while the circle opens: it still ends fully open (nothing drawn), not
// at the smaller window's size with a ring left over the corners.
TEST(GameControllerTransitionTest, AnOpeningDuringAResizeEndsFullyOpen) {
  TempDir data;
  GameBoot boot(data.path);
  boot.Step(3);
  GameController* gc = GameController::Controller;
  TransitionScreen* ts = gc->transitionScreen;
  ASSERT_NE(ts, nullptr);
  gc->TransitionCanvasFadeIn(Color::Black(), {0, 0}, 0);
  boot.Step(30);
  const float small = ts->MaxSize;
  gc->TransitionCanvasFadeOut({540, 960}, 0, 0);
  boot.Step(20);                    // on the way
  boot.backend->Resize(540, 1400);  // a taller canvas
  boot.Step(2);
  EXPECT_GT(ts->MaxSize, small);
  boot.Step(60);
  EXPECT_FLOAT_EQ(ts->OpeningSize(), ts->MaxSize);
  EXPECT_FALSE(ts->center->ActiveSelf());
}

TEST(GameControllerTest, TutorialFlagAndCameraResetReachTheirTargets) {
  TempDir data;
  GameBoot boot(data.path);
  boot.Step(6);
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  ASSERT_TRUE(player->IsFirstTime());
  gc->UserFinishTutorial();
  EXPECT_FALSE(player->IsFirstTime());
  gc->ResetFinishTutorial();
  EXPECT_TRUE(player->IsFirstTime());

  gc->mainCamera->localPosition = {3, -2, -4};
  gc->mainCamera->orthographicSize = 7;
  gc->ResetCameraSize();
  EXPECT_EQ(gc->mainCamera->localPosition, Vec3(0, 0, -10));
  EXPECT_FLOAT_EQ(gc->mainCamera->orthographicSize, gc->orgCameraSize);
}

}  // namespace
}  // namespace zk
