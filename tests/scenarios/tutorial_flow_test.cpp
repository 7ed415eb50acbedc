// The tutorial screen played through injected touches: the first start, a world's tutorial
// opened later, replays, and how taps and the solve move the dialogue on.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/storage/save_store.h"
#include "play/gameplay_controller.h"
#include "play/gameplay_screen.h"
#include "support/shown_screen.h"
#include "tutorial_fixture.h"

namespace zk {
namespace {

using testing::PrepareReturningPlayer;
using testing::TutorialRun;

// Plays the tutorial through a booted game and judges it by the panel's step, the session, the
// player's stored progress and the captured log. Each test builds a TutorialRun and waits for a
// state before it touches anything, since C() is null until the tutorial screen is shown. Except
// for the first start, a data folder is prepared by an earlier boot that quits before the run
// opens the same folder. That folder is declared ahead of the run, so it outlives it.
constexpr int kTutorial = static_cast<int>(SceneType::Tutorial);

// Opens save.dat with a store of its own, so the answer is what reached the disk and not what the
// running controller holds. A missing record and a missing world both give -1, which keeps them
// apart from a stored count of 0.
int StoredProgress(const std::filesystem::path& data, const char* world) {
  SaveStore store(data / "save.dat");
  auto record = store.Get("PlayerData");
  if (!record) return -1;
  return (*record)["info"]["worldStates"].value(world, -1);
}

TEST(TutorialFlow, FirstStartEndsOnTheMenuWithWorldZeroAtOneAndTheFlagCleared) {
  LogCapture log;
  // With no scene and no data folder the run starts on its own empty folder, which makes this a
  // first start.
  TutorialRun run;
  ASSERT_TRUE(run.Until([&] { return run.C() != nullptr; }));
  EXPECT_EQ(run.Game().worldIndex, 0);
  EXPECT_EQ(run.Game().levelIndex, 0);
  EXPECT_FALSE(run.C()->backButton->ActiveSelf()) << "the first tutorial cannot be left";
  // The privacy prompt comes first; the mascot talks behind it.
  ASSERT_TRUE(run.Until([&] { return run.Alert() != nullptr; }, 2));
  // Alert() finds the prompt as soon as it is active in the tree; 60 more frames pass before its
  // button is tapped.
  run.Seconds(1);
  run.TapCanvas(*run.Alert()->rightButton.button);
  EXPECT_TRUE(run.Player().IsPrivacyPolicyAccepted());

  // UntilPlaying taps the backdrop itself whenever a line has been said, so the talk lines need no
  // taps here.
  ASSERT_TRUE(run.UntilPlaying());
  run.Solve();
  ASSERT_TRUE(run.C()->IsSolved());
  ASSERT_TRUE(run.UntilLineSaid());
  ASSERT_TRUE(run.Panel().IsLastStep());
  run.TapBackdrop();
  run.Seconds(1);
  EXPECT_TRUE(log.Contains("Load screen: MenuScene"));
  EXPECT_FALSE(log.Contains("Load screen: GameplayScene"));
  for (int i = 1; i <= 5; ++i)
    EXPECT_TRUE(log.Contains("Tutorial line " + std::to_string(i) + "/5: ")) << i;
  EXPECT_EQ(run.Player().GetLevel(0), 1);
  EXPECT_FALSE(run.Player().IsFirstTime());
  // The game is still running at this point, so the progress must be on disk before any shutdown.
  EXPECT_EQ(StoredProgress(run.dataPath, "0"), 1);
  SaveStore store(run.dataPath / "save.dat");
  // The fallback is true, so a record without the flag fails the check too.
  EXPECT_EQ((*store.Get("PlayerData"))["info"].value("firstTime", true), false);
}

TEST(TutorialFlow, WorldTutorialEndsOnItsLevelOneAndReplaysKeepAHigherCount) {
  struct Case {
    int world;
    int solvedBefore;
    int solvedAfter;
  };
  // World 3 never played (its count goes to 1); world 2 already at 7 stays at 7.
  for (Case c : {Case{3, 0, 1}, Case{2, 7, 7}}) {
    SCOPED_TRACE("world " + std::to_string(c.world));
    testing::TempDir data;
    // A count of 0 saves nothing for world 3, while 7 saves levels 0 to 6 of world 2. World 0 gets
    // one solved level in both cases.
    PrepareReturningPlayer(data.path, {{0, 1}, {c.world, c.solvedBefore}});
    LogCapture log;
    TutorialRun run(kTutorial, c.world, 0, data.path);
    ASSERT_TRUE(run.UntilPlaying());
    EXPECT_TRUE(run.C()->backButton->ActiveSelf());
    EXPECT_EQ(run.Alert(), nullptr) << "no privacy prompt for a returning player";
    run.Solve();
    ASSERT_TRUE(run.UntilLineSaid());
    run.TapBackdrop();
    ASSERT_TRUE(run.Until([] { return testing::Shown<GameplayScreen>() != nullptr; }, 3));
    EXPECT_TRUE(log.Contains("Load screen: GameplayScene"));
    EXPECT_EQ(run.Game().worldIndex, c.world);
    EXPECT_EQ(run.Game().levelIndex, 1);
    // Finishing the tutorial raises a count to 1 but never lowers it: 0 becomes 1, 7 stays 7.
    EXPECT_EQ(run.Player().GetLevel(c.world), c.solvedAfter);
    // A further second shows that no other screen load follows and replaces the board.
    run.Seconds(1);
    EXPECT_EQ(run.CurrentScene(), "GameplayScene");
  }
}

TEST(TutorialFlow, TapsShowALineWholeThenStartTheNext) {
  testing::TempDir data;
  PrepareReturningPlayer(data.path);
  TutorialRun run(kTutorial, 0, 0, data.path);
  ASSERT_TRUE(run.UntilLineStarts(0));
  // Ten frames in, the line is still being revealed, which the next check makes sure of; otherwise
  // the tap would already start the second line.
  run.Step(10);
  ASSERT_TRUE(run.Panel().animatedText->IsReading());
  run.TapBackdrop();
  run.Step(1);
  EXPECT_FALSE(run.Panel().animatedText->IsReading()) << "the tap shows the line whole";
  EXPECT_EQ(run.Panel().animatedText->visibleCharacters, -1);
  // The step moves on when a line is complete, not when the next one starts: it goes from 0 to 1
  // here and is still 1 after the second tap.
  EXPECT_EQ(run.Panel().step, 1);
  EXPECT_FALSE(run.Panel().isPlayingDialogue);
  run.TapBackdrop();
  run.Step(1);
  EXPECT_TRUE(run.Panel().isPlayingDialogue) << "the next tap starts the next line";
  EXPECT_EQ(run.Panel().step, 1);
  EXPECT_FALSE(run.C()->attackController->IsTouchEnabled()) << "talk lines keep the board covered";
}

TEST(TutorialFlow, SolvingStartsTheClosingLineWithoutATapAndItsTapEnds) {
  testing::TempDir data;
  PrepareReturningPlayer(data.path);
  LogCapture log;
  TutorialRun run(kTutorial, 1, 0, data.path);
  ASSERT_TRUE(run.UntilPlaying());
  // Taken while the playing line is current. In a five-line dialogue this is 3; the step becomes
  // 4, the last, once the line is said, and the closing line then starts at 4.
  const int playing = run.Panel().step;
  ASSERT_TRUE(run.Panel().isBkgHidden) << "the playing line hands the board over";
  // The playing line said: its continue hint stays away with the backdrop.
  ASSERT_TRUE(run.Until([&] { return !run.Panel().isPlayingDialogue; }));
  // Two seconds give a late continue hint the time to appear, so its absence means something.
  run.Seconds(2);
  EXPECT_FALSE(run.Panel().IsContinueShown());
  EXPECT_TRUE(run.Panel().IsLastStep());

  // Counted before the solve, so that exactly one new line proves the closing line started, and
  // started once.
  const int lines = log.Count("Tutorial line ");
  run.Solve();  // no tap in between
  ASSERT_TRUE(run.Until([&] { return log.Count("Tutorial line ") == lines + 1; }, 2));
  EXPECT_EQ(run.Panel().step, playing + 1);
  EXPECT_FALSE(run.Panel().isBkgHidden) << "the backdrop is back";
  ASSERT_TRUE(run.UntilLineSaid());
  run.TapBackdrop();
  EXPECT_TRUE(run.C()->IsFinishing());
  run.TapBackdrop();  // a second tap during the transition changes nothing
  run.Seconds(1);
  // A count of one, not just a match, shows that the second tap did not load the screen again.
  EXPECT_EQ(log.Count("Load screen: GameplayScene"), 1);
  EXPECT_EQ(run.Game().levelIndex, 1);
}

// The board solved while the line that handed it over is still being revealed: that line is
// shown whole, and the closing line still comes.
TEST(TutorialFlow, SolvedBeforeThePlayingLineEndsStillSaysTheClosingLine) {
  testing::TempDir data;
  PrepareReturningPlayer(data.path);
  TutorialRun run(kTutorial, 0, 0, data.path);
  ASSERT_TRUE(run.UntilPlaying());
  // The premise of the test: without it the solve would begin after the line and repeat the case
  // above.
  ASSERT_TRUE(run.Panel().isPlayingDialogue);
  const int playing = run.Panel().step;
  // Each piece takes 23 frames, 8 for the drag and 15 to settle, and none of them taps the
  // backdrop.
  run.Solve();
  ASSERT_TRUE(run.UntilLineStarts(playing + 1));
  ASSERT_TRUE(run.UntilLineSaid());
  run.TapBackdrop();
  EXPECT_TRUE(run.C()->IsFinishing());
}

TEST(TutorialFlow, TapAfterTheLineBeforeTheLastEndsTheTutorial) {
  testing::TempDir data;
  PrepareReturningPlayer(data.path);
  LogCapture log;
  TutorialRun run(kTutorial, 0, 0, data.path);
  // The dialogue belongs to the panel, so it can be replaced only once the controller exists.
  ASSERT_TRUE(run.Until([&] { return run.C() != nullptr; }));
  // Three talk lines: once the second has been said the panel stands on the last step.
  run.Panel().dialogue.conversationBlock = {
      {"One line to read.", true}, {"Another line to read.", true}, {"And a third one.", true}};
  ASSERT_TRUE(run.UntilLineStarts(0));
  ASSERT_TRUE(run.UntilLineSaid());
  run.TapBackdrop();
  ASSERT_TRUE(run.UntilLineStarts(1));
  ASSERT_TRUE(run.UntilLineSaid());
  // Two of three lines said put the step at 2, the last index, although the third line has not
  // started.
  ASSERT_TRUE(run.Panel().IsLastStep());
  run.TapBackdrop();
  EXPECT_TRUE(run.C()->IsFinishing());
  run.Seconds(1);
  EXPECT_FALSE(log.Contains("Tutorial line 3/3")) << "the last line only starts without a tap";
  EXPECT_TRUE(log.Contains("Load screen: GameplayScene"));
}

TEST(TutorialFlow, BackLeavesForTheMenuAndRecordsNothing) {
  testing::TempDir data;
  PrepareReturningPlayer(data.path);
  LogCapture log;
  TutorialRun run(kTutorial, 4, 0, data.path);
  ASSERT_TRUE(run.UntilLineStarts(0));
  // 36 frames into the first line, so the player leaves in the middle of the tutorial.
  run.Seconds(0.6f);
  run.TapCanvas(*run.C()->backButton);
  run.Seconds(1);
  EXPECT_TRUE(log.Contains("Load screen: MenuScene"));
  // World 4 was prepared with no solved levels; finishing would have made this 1 and the level
  // index 1.
  EXPECT_EQ(run.Player().GetLevel(4), 0);
  EXPECT_EQ(run.Game().levelIndex, 0);
}

TEST(TutorialFlow, TrickyTutorialWantsTheExtraPieceBackInTheTray) {
  testing::TempDir data;
  PrepareReturningPlayer(data.path);
  TutorialRun run(kTutorial, 4, 0, data.path);
  ASSERT_TRUE(run.UntilPlaying());
  ASSERT_TRUE(run.C()->isTrickyLevel);
  const Level& level = run.C()->_level;
  // A negative hint marks a piece that has no place in the solution.
  int extra = -1;
  for (size_t k = 0; k < level.hints.size(); ++k)
    if (level.hints[k] < 0) extra = static_cast<int>(k);
  ASSERT_GE(extra, 0);
  std::vector<int> solution;
  for (size_t k = 0; k < level.hints.size(); ++k)
    if (level.hints[k] >= 0) solution.push_back(static_cast<int>(k));
  // One solution piece goes down before the extra piece and at least one after it, so two are
  // needed.
  ASSERT_GE(solution.size(), 2u);
  // One solution piece, then the extra piece onto the first place that takes it, then the
  // rest: every piece has left the tray.
  run.PlaceOnHint(solution[0]);
  PieceBlock* extraPiece = nullptr;
  // Tries origins row by row. A refused piece is back in its slot, so the slot still reads full;
  // an empty slot means the piece was laid, and it is then the newest entry in PieceBlocks.
  // Finding it ends both loops.
  for (int y = 0; y < level.GetRows() && !extraPiece; ++y) {
    for (int x = 0; x < level.GetColumns() && !extraPiece; ++x) {
      run.PlaceAt(extra, {x, y});
      if (!run.C()->attackController->IsAttackBoxFull(extra))
        extraPiece = run.C()->attackController->PieceBlocks().back();
    }
  }
  ASSERT_NE(extraPiece, nullptr);
  // A copy of the cells, taken before the other pieces are laid over them.
  const std::vector<BoardPos> extraCells = extraPiece->GetGridPositions();
  for (size_t i = 1; i < solution.size(); ++i) run.PlaceOnHint(solution[i]);
  // Lifted where the extra piece lies on top: a cell the later pieces leave alone.
  const auto& laid = run.C()->attackController->PieceBlocks();
  BoardPos placedAt{-1, -1};
  for (BoardPos cell : extraCells) {
    bool onTop = true;
    for (PieceBlock* p : run.C()->attackController->GetPieceBlocksForPosition(cell)) {
      // The order in PieceBlocks is the order of laying, so a later entry lies above. With first,
      // extra, second laid in that order, a cell shared with second is ruled out (2 > 1), one
      // shared with first is not (0 < 1).
      if (std::find(laid.begin(), laid.end(), p) > std::find(laid.begin(), laid.end(), extraPiece))
        onTop = false;
    }
    if (onTop) placedAt = cell;
  }
  // Still -1 if later pieces cover every cell of the extra piece, and then there is nothing to
  // lift it by.
  ASSERT_GE(placedAt.x, 0);
  EXPECT_FALSE(run.C()->IsSolved()) << "every piece on the board: not solved";
  EXPECT_NE(run.overlays().warningCanvas, nullptr) << "the remove-a-piece warning is up";
  run.LiftToTray(placedAt);
  EXPECT_TRUE(run.C()->IsSolved()) << "the extra piece back in the tray solves it";
  run.Seconds(0.5f);
  EXPECT_EQ(run.overlays().warningCanvas, nullptr);
}

}  // namespace
}  // namespace zk
