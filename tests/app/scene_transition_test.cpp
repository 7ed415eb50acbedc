// The colour fade of a screen: its colours, the request each entry stores, and the screen
// change it hands to the scene controller when the screen is covered.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_controller.h"
#include "app/scene_transition.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/shape.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/scene/animator.h"
#include "platform/scene/screens.h"

namespace zk {
namespace {

using Strings = std::vector<std::string>;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};

// Same colour, alpha aside (the fade animation moves the alpha).
::testing::AssertionResult SameRgb(Color a, Color b) {
  if (a.r == b.r && a.g == b.g && a.b == b.b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ") vs ("
                                       << b.r << ", " << b.g << ", " << b.b << ")";
}

// A host with a main camera, a scene controller and four plain screens; "GameplayScene"
// carries a colour fade, set up by `configure` when the screen is built.
class FadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<Host>(std::make_unique<HeadlessBackend>());
    Node& root = host->Tree().Root();
    camera = root.AddChild<Camera>("Main Camera");
    camera->backgroundColor = kGreen;
    for (const char* name : {"MenuScene", "WorldScene", "DailyScene"}) {
      host->Screens().Register(name, [] { return std::make_unique<Node>(); });
    }
    host->Screens().Register("GameplayScene", [this] {
      auto screen = std::make_unique<Node>();
      auto* fade = screen->AddChild<Node>("Canvas")->AddChild<SceneTransition>();
      if (configure) configure(*fade);
      return screen;
    });
    sc = root.AddChild<SceneController>();
  }

  // Stack [Menu, World, Gameplay] with the play screen on show.
  void OpenPlayScreen() {
    sc->scenesStuck = {"MenuScene", "WorldScene"};
    sc->LoadFirstScene(SceneType::Gameplay);
    host->StepFrames(2);
    ASSERT_EQ(Loaded(), Strings{"GameplayScene"});
    fade = Fade();
    ASSERT_NE(fade, nullptr);
  }

  SceneTransition* Fade() const {
    Node* screen = host->Screens().ScreenRoot("GameplayScene");
    return screen ? dynamic_cast<SceneTransition*>(screen->Find("Canvas/SceneTransition"))
                  : nullptr;
  }
  Strings Loaded() const { return host->Screens().LoadedScreens(); }

  std::unique_ptr<Host> host;
  Camera* camera = nullptr;
  SceneController* sc = nullptr;
  std::function<void(SceneTransition&)> configure;
  SceneTransition* fade = nullptr;
};

TEST_F(FadeTest, CreationShowsTheFadeInColourOnlyWhenTheScreenHasAFadeIn) {
  for (bool hasFadeIn : {true, false}) {
    SCOPED_TRACE(hasFadeIn);
    auto* screen = host->Tree().Root().AddChild<Node>("Screen");
    auto* f = screen->AddChild<SceneTransition>();
    // The screen's layout sets the fields after creating the fade.
    f->hasFadeIn = hasFadeIn;
    f->colorFadeIn = kRed;
    host->StepFrames(1);
    EXPECT_EQ(f->canvasGO->ActiveSelf(), hasFadeIn);
    EXPECT_TRUE(SameRgb(f->fadeImage->color, hasFadeIn ? kRed : SceneTransition::defaultColor));
    // A fade-in uncovers the screen and then gets out of the way.
    host->StepFrames(40);
    EXPECT_FALSE(f->canvasGO->ActiveSelf());
    if (hasFadeIn) {
      EXPECT_LT(f->fadeImage->color.a, 0.01f);
    }
    screen->Destroy();
    host->StepFrames(1);
  }
}

TEST_F(FadeTest, FadeOutRequestTakesItsColoursAndChangesTheScreenWhenCovered) {
  for (bool hasFadeOut : {true, false}) {
    SCOPED_TRACE(hasFadeOut);
    configure = [hasFadeOut](SceneTransition& f) {
      f.hasFadeIn = false;
      f.hasFadeOut = hasFadeOut;
    };
    OpenPlayScreen();
    camera->backgroundColor = kGreen;
    fade->LoadSceneWithFade(SceneType::Daily, "GameplayScene", SceneLoadType::Replace, kBlue);
    EXPECT_EQ(fade->toScene, SceneType::Daily);
    EXPECT_EQ(fade->fromScene, "GameplayScene");
    EXPECT_EQ(fade->loadType, SceneLoadType::Replace);
    EXPECT_TRUE(SameRgb(fade->colorFadeOut, kBlue));
    EXPECT_EQ(fade->canvasGO->ActiveSelf(), hasFadeOut);
    const Color shown = hasFadeOut ? kBlue : SceneTransition::defaultColor;
    EXPECT_TRUE(SameRgb(fade->fadeImage->color, shown));
    EXPECT_TRUE(SameRgb(camera->backgroundColor, shown));
    // The trigger moves the fade's animator into its fade-out at once.
    ASSERT_EQ(fade->animator->CurrentStateName(), "FadeOut");
    host->StepFrames(1);
    EXPECT_EQ(sc->lastScene(), "GameplayScene");  // nothing changes before the screen is covered
    // The end of the fade (0.5 s) hands the change over, with or without a visible fade.
    host->StepFrames(35);
    EXPECT_EQ(sc->scenesStuck, (Strings{"MenuScene", "WorldScene", "GameplayScene", "DailyScene"}));
    EXPECT_EQ(Loaded(), Strings{"DailyScene"});
    sc->scenesStuck.clear();
    host->Screens().Unload("DailyScene");
    host->StepFrames(2);
  }
}

TEST_F(FadeTest, SameScreenReloadShowsTheFadeOnlyWhenTheScreenHasAFadeOut) {
  for (bool hasFadeOut : {true, false}) {
    SCOPED_TRACE(hasFadeOut);
    configure = [hasFadeOut](SceneTransition& f) {
      f.hasFadeIn = false;
      f.hasFadeOut = hasFadeOut;
      f.colorFadeOut = kBlue;
    };
    OpenPlayScreen();
    fade->fadeImage->color = kGreen;
    camera->backgroundColor = kGreen;
    fade->LoadSameSceneWithFade();
    EXPECT_EQ(fade->canvasGO->ActiveSelf(), hasFadeOut);
    EXPECT_TRUE(SameRgb(fade->fadeImage->color, kGreen));
    EXPECT_TRUE(SameRgb(camera->backgroundColor, kGreen));
    ASSERT_EQ(fade->animator->CurrentStateName(), "FadeOut");
    // The reload still happens once the fade has run its time.
    host->StepFrames(36 + 40);
    EXPECT_EQ(Loaded(), Strings{"GameplayScene"});
    EXPECT_EQ(sc->scenesStuck, (Strings{"MenuScene", "WorldScene", "GameplayScene"}));
    sc->scenesStuck.clear();
    host->Screens().Unload("GameplayScene");
    host->StepFrames(2);
  }
}

// A screen the game does not have: the fade uncovers the screen again and the stack keeps
// its entries, for a replacement and for a move back alike.
TEST_F(FadeTest, RefusedChangeUncoversTheScreenAndKeepsTheStack) {
  configure = [](SceneTransition& f) { f.hasFadeIn = false; };
  OpenPlayScreen();
  sc->scenesStuck = {"MenuScene", "SettingsScene", "GameplayScene"};  // no settings screen yet
  for (bool back : {false, true}) {
    SCOPED_TRACE(back);
    if (back) {
      fade->LoadSceneWithFade("GameplayScene");  // back to SettingsScene
    } else {
      fade->LoadSceneWithFade(SceneType::Settings, "GameplayScene", SceneLoadType::Replace);
    }
    host->StepFrames(36);
    EXPECT_EQ(sc->scenesStuck, (Strings{"MenuScene", "SettingsScene", "GameplayScene"}));
    EXPECT_EQ(Loaded(), Strings{"GameplayScene"});
    EXPECT_EQ(fade->animator->CurrentStateName(), "FadeIn");
    host->StepFrames(36);
    EXPECT_FALSE(fade->canvasGO->ActiveSelf()) << "the screen shows again";
  }
}

// Each entry of the fade and of the scene controller, and the request it stores.
struct EntryCase {
  const char* what;
  std::function<void(SceneTransition&, SceneController&)> call;
  SceneLoadType type;
  SceneType to;
  const char* from;
  bool setsColour;  // the entry takes kBlue as its fade-out colour
};

TEST_F(FadeTest, EveryEntryStoresItsLoadType) {
  using T = SceneLoadType;
  using S = SceneType;
  using F = SceneTransition&;
  using C = SceneController&;
  const EntryCase cases[] = {
      {"to", [](F f, C) { f.LoadSceneWithFade(S::Daily); }, T::First, S::Daily, "", false},
      {"to+colour", [](F f, C) { f.LoadSceneWithFade(S::Daily, kBlue); }, T::First, S::Daily, "",
       true},
      {"from", [](F f, C) { f.LoadSceneWithFade("GameplayScene"); }, T::ReplaceBack, S::Menu,
       "GameplayScene", false},
      {"from+colour", [](F f, C) { f.LoadSceneWithFade("GameplayScene", kBlue); }, T::ReplaceBack,
       S::Menu, "GameplayScene", true},
      {"two back", [](F f, C) { f.LoadTwoBackSceneWithFade("GameplayScene"); }, T::ReplaceTwoBack,
       S::Menu, "GameplayScene", false},
      {"two back+colour", [](F f, C) { f.LoadTwoBackSceneWithFade("GameplayScene", kBlue); },
       T::ReplaceTwoBack, S::Menu, "GameplayScene", true},
      {"three", [](F f, C) { f.LoadSceneWithFade(S::World, "GameplayScene", T::ReplaceLast); },
       T::ReplaceLast, S::World, "GameplayScene", false},
      {"three+colour",
       [](F f, C) { f.LoadSceneWithFade(S::World, "GameplayScene", T::Replace, kBlue); },
       T::Replace, S::World, "GameplayScene", true},
      {"same", [](F f, C) { f.LoadSameSceneWithFade(); }, T::ReplaceSame, S::Gameplay,
       "GameplayScene", false},
      // The scene controller finds the current screen's fade.
      {"LoadScene(to)", [](F, C c) { c.LoadScene(S::Daily); }, T::First, S::Daily, "", false},
      {"LoadScene(from)", [](F, C c) { c.LoadScene("GameplayScene"); }, T::ReplaceBack, S::Menu,
       "GameplayScene", false},
      {"LoadScene(3)", [](F, C c) { c.LoadScene(S::World, "GameplayScene", T::Replace); },
       T::Replace, S::World, "GameplayScene", false},
      {"LoadTwoBackScene", [](F, C c) { c.LoadTwoBackScene("GameplayScene"); }, T::ReplaceTwoBack,
       S::Menu, "GameplayScene", false},
      {"LoadSameScene", [](F, C c) { c.LoadSameScene(); }, T::ReplaceSame, S::Gameplay,
       "GameplayScene", false},
      {"LoadRetry", [](F, C c) { c.LoadRetry(S::Gameplay, "GameplayScene", kBlue); },
       T::ReplaceLast, S::Gameplay, "GameplayScene", true},
  };
  configure = [](SceneTransition& f) {
    f.hasFadeIn = false;
    f.colorFadeOut = kRed;
  };
  OpenPlayScreen();
  int fadeOuts = 0;
  fade->animator->OnStateEntered.Subscribe(
      [&fadeOuts](const std::string& state) { fadeOuts += state == "FadeOut"; });
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    fade->toScene = SceneType::Menu;
    fade->fromScene = "";
    fade->loadType = SceneLoadType::Replace;
    fade->colorFadeOut = kRed;
    fadeOuts = 0;
    fade->fadeImage->color = kGreen;
    camera->backgroundColor = kGreen;

    c.call(*fade, *sc);
    EXPECT_EQ(fade->loadType, c.type);
    EXPECT_EQ(fade->toScene, c.to);
    EXPECT_EQ(fade->fromScene, c.from);
    EXPECT_EQ(fadeOuts, 1);
    if (c.type == SceneLoadType::ReplaceSame) {
      // A reload of its own screen keeps the colours as they are.
      EXPECT_TRUE(SameRgb(fade->fadeImage->color, kGreen));
      EXPECT_TRUE(SameRgb(camera->backgroundColor, kGreen));
    } else {
      const Color expected = c.setsColour ? kBlue : kRed;
      EXPECT_TRUE(SameRgb(fade->colorFadeOut, expected));
      EXPECT_TRUE(SameRgb(fade->fadeImage->color, expected));
      EXPECT_TRUE(SameRgb(camera->backgroundColor, expected));
    }
    // Nothing changes until the fade has covered the screen.
    EXPECT_EQ(sc->scenesStuck, (Strings{"MenuScene", "WorldScene", "GameplayScene"}));
  }
}

// What OnFadeComplete leaves behind for each load type, from the stack [Menu, World,
// Gameplay] with the request "Daily, from GameplayScene".
struct CarryCase {
  SceneLoadType type;
  Strings stack;
  Strings loadedSoon;  // three frames after the call
  Strings loadedEnd;   // one second later
};

TEST_F(FadeTest, FadeCompleteCarriesOutTheStoredRequest) {
  using T = SceneLoadType;
  const CarryCase cases[] = {
      {T::First,
       {"MenuScene", "WorldScene", "GameplayScene", "DailyScene"},
       {"GameplayScene", "DailyScene"},
       {"GameplayScene", "DailyScene"}},
      {T::Replace,
       {"MenuScene", "WorldScene", "GameplayScene", "DailyScene"},
       {"DailyScene"},
       {"DailyScene"}},
      {T::ReplaceBack, {"MenuScene", "WorldScene"}, {"WorldScene"}, {"WorldScene"}},
      // The last entry is replaced; the old screen goes 0.5 s later.
      {T::ReplaceLast,
       {"MenuScene", "WorldScene", "DailyScene"},
       {"GameplayScene", "DailyScene"},
       {"DailyScene"}},
      // A reload: the old screen goes first, the new one comes 0.5 s later.
      {T::ReplaceSame, {"MenuScene", "WorldScene", "DailyScene"}, {}, {"DailyScene"}},
      {T::ReplaceTwoBack, {"MenuScene"}, {"MenuScene"}, {"MenuScene"}},
  };
  configure = [](SceneTransition& f) { f.hasFadeIn = false; };
  for (const CarryCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    OpenPlayScreen();
    fade->toScene = SceneType::Daily;
    fade->fromScene = "GameplayScene";
    fade->loadType = c.type;
    fade->OnFadeComplete();
    EXPECT_EQ(sc->scenesStuck, c.stack);
    host->StepFrames(3);
    EXPECT_EQ(Loaded(), c.loadedSoon);
    host->StepFrames(60);
    EXPECT_EQ(Loaded(), c.loadedEnd);
    // Clear the stage for the next case.
    sc->scenesStuck.clear();
    for (const std::string& name : Loaded()) host->Screens().Unload(name);
    host->StepFrames(2);
    ASSERT_TRUE(Loaded().empty());
  }
}

}  // namespace
}  // namespace zk
