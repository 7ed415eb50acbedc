// Whole levels played through injected pointer drags: solving, recording, the sword and the
// next level in place; tricky levels; lifting a piece from a dead demon; the mascot remark;
// leaving the last level of a stretch.
#include <gtest/gtest.h>

#include "characters/character.h"
#include "characters/crack_line.h"
#include "characters/demon_boss.h"
#include "characters/demon_circle.h"
#include "characters/sword_fx.h"
#include "gameplay_fixture.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/draw/text.h"
#include "platform/scene/animator.h"
#include "platform/storage/save_store.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text_reveal.h"
#include "play/gameplay_screen.h"
#include "services/notification_canvas.h"
#include "services/transition_screen.h"
#include "services/warning_canvas.h"
#include "support/shown_screen.h"

namespace zk {
namespace {

using testing::GameplayRun;

int LitSymbols(GameplayController& c) {
  int n = 0;
  for (CircleSymbol* s : c.demonBoss->demonCircle->symbols) n += s->isVisible ? 1 : 0;
  return n;
}

int StoredProgress(const std::filesystem::path& data, const char* world) {
  SaveStore store(data / "save.dat");
  auto record = store.Get("PlayerData");
  if (!record) return -1;
  return (*record)["info"]["worldStates"].value(world, -1);
}

TEST(GameplayLevel, SolvedPieceByPieceRecordsStrikesAndLoadsTheNextLevelInPlace) {
  GameplayRun run(0, 1);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  EXPECT_EQ(c.titleLabel->text, "2");
  EXPECT_EQ(LitSymbols(c), 1);

  run.PlaceOnHint(0);
  ASSERT_EQ(run.Input().PieceBlocks().size(), 1u);
  EXPECT_TRUE(c.IsPlaying()) << "one piece does not solve level 1";
  EXPECT_EQ(LitSymbols(c), 0) << "the struck pawn darkens its symbol";

  // The last piece: touches go off and the sword starts falling at once.
  LogCapture log;
  run.Drag(run.SlotScreen(1), run.FingerFor(1, run.HintOrigin(1)));
  EXPECT_FALSE(c.IsPlaying());
  EXPECT_FALSE(run.Input().IsTouchEnabled());
  EXPECT_EQ(c.swordFX->animator->CurrentStateName(), "SwordFX_Show");
  // The solved level is kept at once, not after the closing effects: a game closed while the
  // sword falls keeps it.
  EXPECT_EQ(run.Player().GetLevel(0), 2) << "world 0's progress becomes level index + 1";
  EXPECT_EQ(StoredProgress(run.dataPath, "0"), 2) << "and the save file holds it";

  // The strike: the crack opens; 0.5 s later the circle closes.
  int sticks = 0;
  c.swordFX->onStickSword.Subscribe([&sticks] { ++sticks; });
  int frames = 0;
  while (sticks == 0 && frames < 120) {
    run.Step(1);
    ++frames;
  }
  ASSERT_EQ(sticks, 1);
  EXPECT_NEAR(frames / 60.f, FallingSword::kFallTime, 0.05f);
  EXPECT_EQ(c.crackLine->animator->CurrentStateName(), "CrackLine_Show");
  run.Seconds(0.45f);
  EXPECT_EQ(run.session().levelIndex, 1);
  EXPECT_FALSE(run.overlays().transitionScreen->IsMoving());
  run.Seconds(0.1f);
  EXPECT_EQ(run.Player().GetLevel(0), 2);
  EXPECT_EQ(run.session().levelIndex, 2);
  EXPECT_TRUE(run.overlays().transitionScreen->IsMoving());

  // 0.4 s later the next level is set up in the same screen; play resumes 0.85 s after.
  run.Seconds(0.45f);
  EXPECT_EQ(testing::Shown<GameplayScreen>(), &c) << "the same screen goes on";
  EXPECT_EQ(c.titleLabel->text, "3");
  EXPECT_EQ(c.level.hints, (std::vector<int>{0, 2, 6}));
  EXPECT_EQ(run.Input().PieceBlocks().size(), 0u);
  EXPECT_FALSE(c.IsPlaying());
  EXPECT_EQ(c.swordFX->animator->CurrentStateName(), "SwordFX_Org");
  run.Seconds(0.9f);
  EXPECT_TRUE(c.IsPlaying());
  EXPECT_EQ(log.Count("Load screen:"), 0) << "no screen change between levels";
}

TEST(GameplayLevel, ReplayingAnEarlierLevelKeepsTheProgress) {
  GameplayRun run(0, 1);
  ASSERT_TRUE(run.WaitPlaying());
  run.Player().SaveLevel(0, 9);  // progress 10
  run.PlaceOnHint(0);
  run.PlaceOnHint(1);
  run.Seconds(2.5f);
  EXPECT_EQ(run.Player().GetLevel(0), 10);
  EXPECT_EQ(run.session().levelIndex, 2) << "the next level is the replayed one's";
}

// Level 21 of world 0: four pieces, piece 2 (hint -1) belongs to no solution.
TEST(GameplayLevel, TrickyLevelIsSolvedWithTheExtraPieceLeftInTheTray) {
  GameplayRun run(0, 21);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  ASSERT_TRUE(c.isTrickyLevel);
  for (int k : {0, 1, 3}) run.PlaceOnHint(k);
  EXPECT_TRUE(run.Grid().IsComplete()) << "the board is covered without the extra piece";
  EXPECT_FALSE(c.IsPlaying()) << "...and that already solves it";
}

TEST(GameplayLevel, TrickyLevelWithTheExtraPieceOnTheBoard) {
  GameplayRun run(0, 21);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  // The extra piece first, on a free corner of two cells.
  const PieceMatrix& extra = c.level.pieces[2];
  ASSERT_EQ(extra, (PieceMatrix{{1, 1}}));
  run.Place(2, {1, 2});
  ASSERT_EQ(run.Input().PieceBlocks().size(), 1u);
  run.PlaceOnHint(0);
  run.PlaceOnHint(1);
  LogCapture log;
  run.PlaceOnHint(3);
  ASSERT_EQ(run.Input().CountAttackPieces(), 0);
  EXPECT_TRUE(run.Grid().IsComplete());
  EXPECT_TRUE(c.IsPlaying()) << "every piece on the board: not solved";
  ASSERT_NE(run.overlays().warningCanvas, nullptr);
  EXPECT_EQ(run.overlays().warningCanvas->textLabel->text, Localize("remove_block_message"));

  // Sending the extra piece back (a tap on its slot) solves it at once.
  run.TapCanvas(*run.Input().AttackBoxes()[2]);
  run.Step(2);
  EXPECT_FALSE(c.IsPlaying());
  EXPECT_EQ(c.swordFX->animator->CurrentStateName(), "SwordFX_Show");
}

TEST(GameplayLevel, LiftingTheOnlyPieceOnADeadDemonRevivesItAndRelightsItsSymbol) {
  GameplayRun run(0, 1);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  ASSERT_EQ(run.Grid().Enemies().size(), 1u);
  Character* pawn = run.Grid().Enemies()[0];
  run.PlaceOnHint(0);
  ASSERT_TRUE(pawn->IsDead());
  EXPECT_EQ(LitSymbols(c), 0);
  ASSERT_EQ(run.Input().PieceBlocks()[0]->demon, pawn);

  run.LiftToTray(pawn->matrixPos);
  EXPECT_TRUE(run.Input().PieceBlocks().empty());
  EXPECT_TRUE(run.Input().IsAttackBoxFull(0));
  EXPECT_FALSE(pawn->IsDead());
  EXPECT_EQ(LitSymbols(c), 1);
  EXPECT_FALSE(run.Grid().IsComplete());
}

TEST(GameplayLevel, LiftingAPieceHandsItsDeadDemonToAnotherCoveringPiece) {
  GameplayRun run(0, 21);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  Character* pawn = run.Grid().Enemies()[0];
  ASSERT_EQ(pawn->matrixPos, (BoardPos{0, 0}));
  run.Place(0, {0, 0});  // kills the pawn
  run.Place(2, {0, 0});  // the extra piece over the dead pawn: no strike
  ASSERT_EQ(run.Input().PieceBlocks().size(), 2u);
  PieceBlock* second = run.Input().GetPieceBlock(2);
  EXPECT_EQ(second->demon, nullptr);
  const int lit = LitSymbols(c);

  run.LiftToTray({0, 2});  // a cell only the first piece covers
  ASSERT_EQ(run.Input().PieceBlocks().size(), 1u);
  EXPECT_TRUE(pawn->IsDead()) << "the second piece still holds it down";
  EXPECT_EQ(second->demon, pawn);
  EXPECT_EQ(LitSymbols(c), lit);
}

TEST(GameplayLevel, TwentiethLevelOfWorldZeroShowsTheMascotRemark) {
  GameplayRun run(0, 19);
  ASSERT_TRUE(run.WaitPlaying());
  GameplayController& c = *run.C();
  EXPECT_EQ(c.ZirkaMessageKey(), "zirka_message_0_20");
  for (size_t k = 0; k < c.level.hints.size(); ++k) run.PlaceOnHint(static_cast<int>(k));
  EXPECT_FALSE(c.IsPlaying());
  run.Seconds(1.0f);
  NotificationCanvas* remark = run.overlays().notificationCanvas;
  ASSERT_NE(remark, nullptr);
  // The remark's mood tags change the mascot's eyes and are not part of the shown text.
  EXPECT_EQ(remark->animatedText->text,
            RevealScript::Parse(Localize("zirka_message_0_20")).display);
  EXPECT_NE(Localize("zirka_message_0_20"), "zirka_message_0_20");
}

TEST(GameplayLevel, ScreenChangesAfterTheFortiethAndAfterTheWorldsLastLevel) {
  struct Case {
    int level;
    const char* screen;
  };
  // Level index 199 is both the 200th (a checkpoint) and the world's last: the checkpoint
  // wins, and the boss dies.
  for (Case k : {Case{39, "LevelCompleteScene"}, Case{199, "LevelCompleteScene"}}) {
    GameplayRun run(0, k.level);
    ASSERT_TRUE(run.WaitPlaying());
    GameplayController& c = *run.C();
    LogCapture log;
    while (c.DropHintPiece()) {
    }
    run.Step(2);
    EXPECT_EQ(c.demonBoss->animator->CurrentStateName() == "DemonBoss_Kill", k.level == 199);
    run.Seconds(2.5f);
    EXPECT_TRUE(log.Contains(std::string("Load screen: ") + k.screen)) << k.level;
    EXPECT_EQ(run.Player().GetLevel(0), k.level + 1);
  }
}

// A screen the game does not have yet is refused; the player is never left on a closed
// circle: after the fortieth level the next one is played in place, after the back button the
// level goes on.
TEST(GameplayLevel, RefusedScreenChangeOpensTheCircleAgainAndGivesTheInputBack) {
  auto open = [](GameplayRun& run) {
    TransitionScreen* ts = run.overlays().transitionScreen;
    return ts && ts->OpeningSize() >= ts->MaxSize && EventSystem::Current()->IsEnabled();
  };
  {
    GameplayRun run(0, 39);
    ASSERT_TRUE(run.WaitPlaying());
    LogCapture log;
    while (run.C()->DropHintPiece()) {
    }
    run.Seconds(2.5f);
    EXPECT_TRUE(log.Contains("screen LevelCompleteScene is not available"));
    EXPECT_TRUE(log.Contains("The circle opens again: LevelCompleteScene is not available"));
    EXPECT_TRUE(log.Contains("Gameplay: level 41 is played here instead"));
    ASSERT_TRUE(run.WaitPlaying());
    EXPECT_EQ(run.session().levelIndex, 40);
    EXPECT_TRUE(open(run));
    EXPECT_EQ(run.Player().GetLevel(0), 40);
  }
  {
    GameplayRun run(0, 5);
    ASSERT_TRUE(run.WaitPlaying());
    LogCapture log;
    run.TapCanvas(*run.C()->backButton);
    run.Seconds(0.3f);
    EXPECT_FALSE(run.C()->IsPlaying()) << "the circle closes on the way out";
    run.Seconds(1.5f);
    EXPECT_TRUE(log.Contains("screen WorldScene is not available"));
    EXPECT_TRUE(log.Contains("Gameplay: the play screen stays"));
    EXPECT_TRUE(open(run));
    EXPECT_TRUE(run.C()->IsPlaying());
    EXPECT_EQ(run.session().levelIndex, 5);
    run.PlaceOnHint(0);  // the board takes pieces again
    EXPECT_EQ(run.Input().PieceBlocks().size(), 1u);
  }
}

}  // namespace
}  // namespace zk
