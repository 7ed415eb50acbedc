// The level complete screen: reached from the play screen after the 40th level, what it
// shows and says, the kill after the world's last level, and the one tap that leads on.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "gameplay_fixture.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/draw/particles.h"
#include "platform/scene/animator.h"
#include "platform/storage/save_store.h"
#include "platform/ui/text_reveal.h"
#include "scenery/qvx_utils.h"
#include "screens/level_complete_controller.h"
#include "support/run_command.h"
#include "tutorial/zirka_speech_panel.h"
#include "tutorial_fixture.h"

namespace zk {
namespace {

using testing::RunCommand;

using testing::GameplayRun;
using testing::TutorialRun;

// Two tests step the game inside the test process: they poll LC() until the screen exists, wait
// for its strike, then tap and follow the log to the next screen. The other two launch the built
// game with its autoplay bot and judge it by exit status, printed log and the save file left
// behind. A level index counts from 0 while titles and progress count from 1, so solving index 39
// stores progress 40.
constexpr int kLevelComplete = static_cast<int>(SceneType::LevelComplete);

// Null until the screen has been created, so the tests wait for it before using any member.
LevelCompleteController* LC() {
  return LevelCompleteController::Current;
}

TEST(LevelCompleteFlow, AfterLevelFortyOfGluttonyTheMascotSpeaksAndATapPlaysOn) {
  GameplayRun run(1, 39);
  // Without these registrations the level complete screen would be refused, level 41 would be
  // played in place and LC() would stay null.
  RegisterTutorialScreens(run.host().Screens());
  LogCapture log;
  ASSERT_TRUE(run.WaitPlaying());
  for (size_t k = 0; k < run.C()->level.hints.size(); ++k) {
    // A negative hint marks a piece that belongs to no solution, so it stays in the tray.
    if (run.C()->level.hints[k] >= 0) run.PlaceOnHint(static_cast<int>(k));
  }
  // The bound of 600 frames, 10 s at 60 frames a second, turns a screen that never comes into a
  // failed assertion instead of a hang.
  for (int i = 0; i < 600 && !LC(); ++i) run.Step(1);
  ASSERT_NE(LC(), nullptr);
  GameController& gc = *GameController::Controller;
  EXPECT_EQ(gc.levelIndex, 40);
  EXPECT_EQ(run.Player().GetLevel(1), 40);
  const std::string name = Localize("gluttony_name");
  // The name is shown in capitals, and progress 40 out of 200 levels gives 20%.
  EXPECT_EQ(LC()->progressLabel->text,
            "<color=#" + QVX_Utils::ToHex(gc.demonColors[1]) + ">GLUTTONY</color>: 20%");
  EXPECT_EQ(name, "Gluttony");

  for (int i = 0; i < 600 && !LC()->HasStruck(); ++i) run.Step(1);
  ASSERT_TRUE(LC()->HasStruck());
  EXPECT_TRUE(LC()->crackedMask->ActiveSelf());
  EXPECT_FALSE(LC()->isFinalLevel);
  run.Seconds(4);
  EXPECT_EQ(LC()->speechPanel->animatedText->text,
            RevealScript::Parse(Localize("zirka_message_1_40")).display);
  // Rules out a lookup that merely returns its key, which the comparison above would accept
  // because both sides would hold the same text.
  EXPECT_NE(Localize("zirka_message_1_40"), "zirka_message_1_40");
  EXPECT_FALSE(LC()->IsKillFXStarted()) << "only the world's last level kills the demon";

  run.Tap(run.View().CanvasToScreen({0, 0}));
  EXPECT_TRUE(LC()->IsLeaving());
  // C() is checked for null first, since the play screen has to be loaded again before it can
  // report that it is playing.
  for (int i = 0; i < 300 && !(run.C() && run.C()->IsPlaying()); ++i) run.Step(1);
  EXPECT_TRUE(log.Contains("Load screen: GameplayScene"));
  // The index already moved from 39 to 40 before this screen opened, so the tap must not advance
  // it again.
  EXPECT_EQ(gc.levelIndex, 40);
  ASSERT_NE(run.C(), nullptr);
  EXPECT_EQ(run.C()->titleLabel->text, "41") << "level 40 is the 41st";
}

TEST(LevelCompleteFlow, TapsBeforeTheHintDoNothingAndTheLastLevelKillsTheDemon) {
  testing::TempDir data;
  // Progress 200 means index 199, the world's last level, is solved; this gives the final-level
  // flag and 100% below.
  testing::PrepareReturningPlayer(data.path, {{0, 200}});
  LogCapture log;
  TutorialRun run(kLevelComplete, 0, 200, data.path);
  ASSERT_TRUE(run.Until([] { return LC() != nullptr; }, 3));
  EXPECT_TRUE(LC()->isFinalLevel);
  EXPECT_NE(LC()->progressLabel->text.find(": 100%"), std::string::npos);
  run.Seconds(0.6f);
  run.TapBackdrop();
  run.Seconds(0.4f);
  run.TapBackdrop();
  // Proves both taps came before the strike; had it already happened, the next check would say
  // nothing about early taps.
  ASSERT_FALSE(LC()->HasStruck());
  EXPECT_FALSE(LC()->IsLeaving()) << "taps before the continue hint do nothing";

  ASSERT_TRUE(run.Until([] { return LC()->HasStruck(); }, 5));
  EXPECT_TRUE(LC()->speechPanel->IsContinueShown());
  // The checks at 0.65 s and 0.75 s bracket the 0.7 s delay, leaving a few frames of slack on
  // either side.
  run.Seconds(0.65f);
  EXPECT_FALSE(LC()->IsKillFXStarted());
  EXPECT_TRUE(LC()->crackedMask->ActiveSelf());
  run.Seconds(0.1f);
  EXPECT_TRUE(LC()->IsKillFXStarted()) << "0.7 s after the strike";
  EXPECT_FALSE(LC()->crackedMask->ActiveSelf());
  EXPECT_TRUE(LC()->demonKillFX->IsPlaying());
  EXPECT_TRUE(LC()->demonContentAnim->IsInState(LevelCompleteController::KillState));
  // The burst fades from the world's colour to white, fully opaque.
  const ColorGradient& g = LC()->demonKillFX->colorOverLifetime;
  Color start = g.Evaluate(0), end = g.Evaluate(1);
  Color world = GameController::Controller->demonColors[0];
  EXPECT_NEAR(start.r, world.r, 1e-3f);
  EXPECT_NEAR(start.g, world.g, 1e-3f);
  EXPECT_NEAR(end.b, 1, 1e-3f);
  EXPECT_NEAR(end.a, 1, 1e-3f);

  run.TapBackdrop();
  run.TapBackdrop();  // during the transition: ignored
  run.Seconds(1.5f);
  // An exact count is needed: a second tap that got through would load the screen twice, which a
  // plain search would miss.
  EXPECT_EQ(log.Count("Load screen: WorldScene"), 1);
  EXPECT_FALSE(log.Contains("Load screen: GameplayScene"));
}

// Opens the save file afresh, so it sees only what reached the disk; with no player record the
// result is a null value.
Json StoredInfo(const std::filesystem::path& data) {
  SaveStore store(data / "save.dat");
  auto record = store.Get("PlayerData");
  return record ? (*record)["info"] : Json();
}

TEST(LevelCompleteFlow, GameBinaryBotPlaysOnThroughTheScreenAtForty) {
  testing::TempDir data;
  int status = -1;
  std::string out =
      RunCommand(std::string(ZIRKA_BINARY) + " --headless --data-dir '" + data.path.string() +
                     "' --open Gameplay:0:38 --autoplay 4 --log - 2>&1",
                 status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Load screen: LevelCompleteScene"), std::string::npos) << out;
  EXPECT_NE(out.find("Zirka says: "), std::string::npos) << out;
  // The bot solves indices 38, 39, 40 and 41, passing the level complete screen after 39; the
  // logged 41 is an index, so the stored progress is 42.
  EXPECT_NE(out.find("Autoplay: solved level 41 of world 0 (4/4)"), std::string::npos) << out;
  EXPECT_EQ(StoredInfo(data.path)["worldStates"].value("0", -1), 42);
}

TEST(LevelCompleteFlow, GameBinaryBotPlaysTheFirstStartsTutorial) {
  // One level: the first start's tutorial, ending on the menu.
  testing::TempDir data;
  int status = -1;
  std::string out = RunCommand(std::string(ZIRKA_BINARY) + " --headless --data-dir '" +
                                   data.path.string() + "' --autoplay 1 --log - 2>&1",
                               status);
  EXPECT_EQ(status, 0) << out;
  for (int i = 1; i <= 5; ++i)
    EXPECT_NE(out.find("Tutorial line " + std::to_string(i) + "/5: "), std::string::npos) << out;
  EXPECT_NE(out.find("Load screen: MenuScene"), std::string::npos) << out;
  const Json info = StoredInfo(data.path);
  EXPECT_EQ(info["worldStates"].value("0", -1), 1);
  // The fallbacks here and on the next check are the opposite of what is expected, so a missing
  // field fails too.
  EXPECT_EQ(info.value("firstTime", true), false);
  EXPECT_EQ(info.value("privacyPolicy", false), true);

  // Three levels: after the tutorial the bot goes on from the menu into world 0.
  testing::TempDir more;
  // A second empty folder makes this a first start again; the earlier one already has the tutorial
  // behind it.
  out = RunCommand(std::string(ZIRKA_BINARY) + " --headless --data-dir '" + more.path.string() +
                       "' --autoplay 3 --log - 2>&1",
                   status);
  EXPECT_EQ(status, 0) << out;
  const size_t menu = out.find("Load screen: MenuScene");
  ASSERT_NE(menu, std::string::npos) << out;
  // Searching from the menu's position proves the order: the world screen was loaded after the
  // menu.
  EXPECT_NE(out.find("Load screen: WorldScene", menu), std::string::npos) << out;
  // The tutorial counts as the first of the three levels, so indices 1 and 2 follow and progress
  // ends at 3.
  EXPECT_EQ(StoredInfo(more.path)["worldStates"].value("0", -1), 3);
}

}  // namespace
}  // namespace zk
