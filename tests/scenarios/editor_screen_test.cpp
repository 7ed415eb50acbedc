// The level editor played through injected pointer events and keys: building levels from
// nothing, the live check panel, the level text and editor files, and the try-it round trip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/scene_controller.h"
#include "board/battle_grid.h"
#include "board/piece_block.h"
#include "board/player_attack_controller.h"
#include "editor/editor_entry.h"
#include "editor/editor_files.h"
#include "editor_fixture.h"
#include "level/board_rules.h"
#include "level/level_file.h"
#include "level/level_solver.h"
#include "platform/input/keys.h"
#include "platform/storage/files.h"
#include "play/gameplay_controller.h"
#include "support/run_command.h"

namespace zk {
namespace {

using testing::RunCommand;

namespace fs = std::filesystem;
using testing::EditorRun;

// Pictures are taken on request: without ZIRKA_SHOTS_DIR this does nothing. A picture that cannot
// be saved is a failure but does not stop the test.
void Shot(EditorRun& run, const char* name) {
  if (const char* dir = std::getenv("ZIRKA_SHOTS_DIR")) {
    EXPECT_TRUE(run.Screenshot(std::string(dir) + "/" + name));
  }
}

// Returns the bytes unchanged, or an empty string if the file cannot be opened. A link is
// followed, so for a link this gives the target's text.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A 4 x 2 board: pawn (0, 0), bishop (2, 1), human (3, 1); three pieces.
void BuildUnique(EditorRun& run) {
  // Figures are placed before the pieces because choosing a slot lets go of the figure tool. A tap
  // on the board applies whichever of the two is chosen at that moment.
  run.Size(4, 2);
  run.TapNode(*run.C().demonButtons[0]);
  run.TapCell(0, 0);
  run.TapNode(*run.C().demonButtons[1]);
  run.TapCell(2, 1);
  run.TapNode(*run.C().humanButton);
  run.TapCell(3, 1);
  // Slots 1 and 2 both cover the bishop's cell (2, 1), slot 0 alone covers the pawn's, and the
  // human's cell (3, 1) is left uncovered.
  run.Paint(0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  run.Paint(1, {{0, 1}, {1, 1}, {2, 1}});
  run.Paint(2, {{2, 1}});
}

TEST(EditorScenario, BuildsALevelFromNothingSavesItAndTheGameReadsAndSolvesIt) {
  EditorRun run;
  ASSERT_TRUE(run.WaitEditor());
  EditorController& c = run.C();
  EXPECT_EQ(run.Headline(), "Paint a piece to begin");
  EXPECT_EQ(c.titleLabel->text, "1-1");

  BuildUnique(run);
  EXPECT_EQ(c.editorGrid->GetWidth(), 4);
  EXPECT_EQ(c.editorGrid->GetHeight(), 2);
  // The outer index is the row and the inner one the column, so the bishop at (2, 1) is the third
  // number of the second row. Pawn, bishop and human are written as 3, 4 and 1.
  EXPECT_EQ(c.editorGrid->GetGrid(), (std::vector<std::vector<int>>{{3, 0, 0, 0}, {0, 0, 4, 1}}));
  // The verdict is on the panel in the frame of the last tap.
  EXPECT_EQ(run.Headline(), "Exactly one solution");
  EXPECT_TRUE(c.LastCheck().Legal());
  EXPECT_EQ(c.checkPanel->lines[0]->text,
            "Painted solution is legal: every cell is covered as it needs.");
  Shot(run, "editor_mid_build.png");

  // Taken before the save, because saving clears the board for the next level.
  const std::string text = c.GetLevelString();
  // A hint is the cell index of a piece's first corner, row * width + column: (0, 0) gives 0, (0,
  // 1) gives 1 * 4 + 0 = 4 and (2, 1) gives 1 * 4 + 2 = 6.
  EXPECT_EQ(text,
            "{\"size\": {\"x\": 4,\"y\": 2},\"hints\": [0,4,6],\"pieces\": "
            "[[[1,1,1,1]],[[1,1,1]],[[1]]],\"characters\": [[3,0,0,0],[0,0,4,1]]},");
  run.TapNode(*c.saveButton);
  const fs::path file = run.dataPath / "editor" / "editor_0.json";
  ASSERT_TRUE(fs::exists(file));
  const std::string written = ReadAll(file);
  EXPECT_EQ(written, text);
  EXPECT_EQ(c.titleLabel->text, "1-2");
  EXPECT_EQ(run.Headline(), "Paint a piece to begin");  // the board starts again

  // In square brackets without its last comma the file is a world file.
  std::string wrapped = "[" + written.substr(0, written.rfind(',')) + "]";
  LevelFileResult r = ParseLevelFile("editor_0.json", wrapped);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.levels.size(), 1u);
  // The first check replays the painted solution from the file; the second has the solver search
  // on its own, so the panel's verdict is confirmed from the saved text.
  EXPECT_TRUE(ReplayHints(r.levels[0]).complete) << ReplayHints(r.levels[0]).fault;
  EXPECT_EQ(CountSolutions(r.levels[0], 2).solutions, 1);
}

TEST(EditorScenario, AnAmbiguousPuzzleShowsTwoSolutionsAndTheOtherOneOnTheBoard) {
  EditorRun run;
  ASSERT_TRUE(run.WaitEditor());
  EditorController& c = run.C();
  run.Size(2, 2);
  // Slot 0's bar fills row 0 and the two single cells fill row 1. Exchanging the rows fills the
  // board as well, which makes the puzzle ambiguous.
  run.Paint(0, {{0, 0}, {1, 0}});
  run.Paint(1, {{0, 1}});
  run.Paint(2, {{1, 1}});
  EXPECT_EQ(run.Headline(), "Two or more solutions");
  EXPECT_TRUE(c.LastCheck().Legal());
  ASSERT_TRUE(c.checkPanel->otherButton->ActiveInHierarchy());
  run.TapNode(*c.checkPanel->otherButton);
  EXPECT_TRUE(c.IsShowingOtherSolution());
  // The bar lies on the top row in the other solution: two stripes drawn there, in slot 0's
  // colour, and the painted blocks step aside.
  int onTop = 0;
  // Destroyed children can still be in the list, so they are skipped. The 0.3 bound has to lie
  // between the heights of the two rows for the count to take in the upper one alone.
  for (const auto& child : c.otherSolutionView->Children()) {
    if (!child->IsDestroyed() && child->localPosition.y > 0.3f) ++onTop;
  }
  EXPECT_EQ(onTop, 2);
  EXPECT_FALSE(c.editorGrid->GetCell({0, 0})->content->ActiveSelf());
  Shot(run, "editor_other_solution.png");
  // Any change puts the painted solution back.
  run.TapCell(1, 1);
  EXPECT_FALSE(c.IsShowingOtherSolution());
  // The blocks were hidden, not removed, so the painting is back without being done again.
  EXPECT_TRUE(c.editorGrid->GetCell({0, 0})->content->ActiveSelf());
}

TEST(EditorScreen, TheTwoByThreeExampleThroughTheScreen) {
  EditorRun run;
  ASSERT_TRUE(run.WaitEditor());
  EditorController& c = run.C();
  run.Size(3, 2);
  run.TapNode(*c.demonButtons[0]);
  run.TapCell(0, 1);
  run.Paint(0, {{0, 0}, {1, 0}, {2, 0}});
  run.Paint(1, {{0, 1}, {1, 1}, {2, 1}});
  // Slot 1 starts at (0, 1), so its hint is 1 * 3 + 0 = 3, and the pawn is the first number of the
  // second row.
  EXPECT_EQ(c.GetLevelString(),
            "{\"size\": {\"x\": 3,\"y\": 2},\"hints\": [0,3],\"pieces\": [[[1,1,1]],[[1,1,1]]],"
            "\"characters\": [[0,0,0],[3,0,0]]},");
}

TEST(EditorScreen, TapsTwiceUndoAndToolsReplaceEachOther) {
  EditorRun run;
  ASSERT_TRUE(run.WaitEditor());
  EditorController& c = run.C();
  EditorGridCell* cell = c.editorGrid->GetCell({1, 1});
  run.TapNode(*c.demonButtons[2]);
  run.TapCell(1, 1);
  EXPECT_EQ(cell->GetCharacter(), CharacterType::Knight);
  run.TapCell(1, 1);
  EXPECT_EQ(cell->GetCharacter(), CharacterType::Empty);
  // The third tap puts the knight back, so that the tree has a figure to replace.
  run.TapCell(1, 1);
  run.TapNode(*c.treeButton);
  run.TapCell(1, 1);
  EXPECT_EQ(cell->GetCharacter(), CharacterType::Obstacle);
  // The figure's picture is checked as well as the cell's value: the knight has to be hidden when
  // the tree appears.
  EXPECT_FALSE(cell->demons[2]->ActiveSelf());
  EXPECT_TRUE(cell->tree->ActiveSelf());
  // A second tap on the tool switches it off: board taps then do nothing.
  run.TapNode(*c.treeButton);
  EXPECT_EQ(c.CurrentCharacter(), CharacterType::Empty);
  run.TapCell(1, 1);
  // The tree was put here earlier and stays, since no tool is chosen. With the tool still on, this
  // tap would have taken it off.
  EXPECT_EQ(cell->GetCharacter(), CharacterType::Obstacle);

  run.Paint(0, {{0, 0}});
  EXPECT_TRUE(c.editorGrid->GetCell({0, 0})->HasBlock(0));
  // A painted cell is recorded twice, as a block in the grid cell and as a position in the slot.
  // Painting and taking back have to keep the two in step.
  EXPECT_EQ(c.attackBoxes[0]->matrixPositions.size(), 1u);
  run.TapCell(0, 0);
  EXPECT_FALSE(c.editorGrid->GetCell({0, 0})->HasBlock(0));
  EXPECT_TRUE(c.attackBoxes[0]->IsEmpty());
  // A tool and a slot are never chosen together.
  run.TapNode(*c.humanButton);
  // -1 stands for no chosen slot. Choosing a tool lets go of the slot, and the next lines check
  // the other direction.
  EXPECT_EQ(c.SelectedSlot(), -1);
  run.TapSlot(0);
  EXPECT_EQ(c.CurrentCharacter(), CharacterType::Empty);
}

TEST(EditorScreen, ChoosingTheLastVisibleSlotRevealsTheNext) {
  EditorRun run;
  ASSERT_TRUE(run.WaitEditor());
  EditorController& c = run.C();
  // IsVisible adds 1 for each slot that is shown.
  auto visible = [&] {
    int n = 0;
    for (AttackBoxEditorUI* b : c.attackBoxes) n += b->IsVisible();
    return n;
  };
  EXPECT_EQ(visible(), 1);
  run.TapSlot(0);
  EXPECT_EQ(visible(), 2);
  run.TapSlot(0);  // the chosen slot again: nothing
  EXPECT_EQ(visible(), 2);
  // Slot 1 is the last one shown, so choosing it reveals a third. Going back to slot 0 changes the
  // choice but reveals nothing, and the count stays at 3.
  run.TapSlot(1);
  run.TapSlot(0);  // an open slot: no new slot
  EXPECT_EQ(visible(), 3);
  EXPECT_EQ(c.SelectedSlot(), 0);
}

TEST(EditorScreen, ExtraPieceWritesMinusOneAndKeepsTheMatrix) {
  EditorRun run;
  ASSERT_TRUE(run.WaitEditor());
  EditorController& c = run.C();
  run.Size(4, 2);
  // The piece's box begins at column 2, row 0, so the hint is 0 * 4 + 2 = 2. Its matrix covers
  // that box, and the unpainted corner (3, 0) becomes the 0 in [1,0].
  run.Paint(0, {{2, 0}, {2, 1}, {3, 1}});
  EXPECT_EQ(
      c.GetLevelString().find("\"hints\": [2],\"pieces\": [[[1,0],[1,1]]]") != std::string::npos,
      true)
      << c.GetLevelString();
  // The button acts on the chosen slot, here slot 0, which Paint chose. The piece loses its place
  // in the text, while its shape is written as before.
  run.TapNode(*c.trickyButton);
  EXPECT_TRUE(c.attackBoxes[0]->isTricky);
  EXPECT_NE(c.GetLevelString().find("\"hints\": [-1],\"pieces\": [[[1,0],[1,1]]]"),
            std::string::npos)
      << c.GetLevelString();
  // Switching back gives hint 2 again, so the painted position was kept while -1 was written.
  run.TapNode(*c.trickyButton);
  EXPECT_NE(c.GetLevelString().find("\"hints\": [2]"), std::string::npos);
}

TEST(EditorScreen, ShrinkingKeepsPaintedCellsInTheSlotAndDropsCharactersOutside) {
  EditorRun run;
  ASSERT_TRUE(run.WaitEditor());
  EditorController& c = run.C();
  run.TapNode(*c.demonButtons[0]);
  run.TapCell(2, 2);
  run.Paint(0, {{0, 0}, {1, 0}});
  run.Paint(1, {{2, 2}});
  run.Size(2, 2);
  // The cell outside the board is switched off but not destroyed, which is how its content can
  // come back when the board grows.
  EXPECT_FALSE(c.editorGrid->GetCell({2, 2})->ActiveSelf());
  EXPECT_EQ(c.attackBoxes[1]->matrixPositions.size(), 1u);
  // The piece at (2, 2) is still written, with a hint reckoned on the new width: 2 * 2 + 2 = 6,
  // beyond the last index 3 of a 2 x 2 board. The pawn there is left out of the characters.
  EXPECT_EQ(c.GetLevelString(),
            "{\"size\": {\"x\": 2,\"y\": 2},\"hints\": [0,6],\"pieces\": [[[1,1]],[[1]]],"
            "\"characters\": [[0,0],[0,0]]},");
  // Messages count pieces from 1, so slot 1 is piece 2. The escape is the UTF-8 multiplication
  // sign; the space after it matters, because a hex digit there would be read as part of the
  // escape.
  EXPECT_EQ(c.LastCheck().problems.front(), "piece 2 lies outside the 2 \xC3\x97 2 board");
  // Such a level would make the whole editor file unreadable: it is not written.
  EXPECT_FALSE(c.SaveFile());
  EXPECT_FALSE(fs::exists(run.dataPath / "editor" / "editor_0.json"));
  // A refused save must not move the level number on.
  EXPECT_EQ(c.titleLabel->text, "1-1");
  EXPECT_EQ(c.checkPanel->statusLabel->text,
            "Not saved: piece 2 lies outside the 2 \xC3\x97 2 board");
  // Nor can it be played.
  EXPECT_FALSE(c.TryLevel());
  EXPECT_EQ(c.checkPanel->statusLabel->text,
            "Cannot try it: piece 2 lies outside the 2 \xC3\x97 2 board");
  // Growing the board again brings the cell back with its figure and block.
  run.Size(3, 3);
  EXPECT_EQ(c.checkPanel->statusLabel->text, "");  // the next change clears the message
  EXPECT_TRUE(c.editorGrid->GetCell({2, 2})->HasBlock(1));
  EXPECT_EQ(c.editorGrid->GetCell({2, 2})->GetCharacter(), CharacterType::Pawn);
}

TEST(EditorScreen, AnOpenedSlotWithNoPaintedCellWritesNeitherPieceNorHint) {
  EditorRun run;
  ASSERT_TRUE(run.WaitEditor());
  EditorController& c = run.C();
  run.Paint(0, {{0, 0}});
  run.TapSlot(1);
  run.TapSlot(2);
  // Slot 1 is merely opened, while slot 2 is painted and emptied again: two ways to reach a slot
  // without cells.
  run.TapCell(1, 0);
  run.TapCell(1, 0);  // painted and taken back
  // HasPiece is true for both empty slots, so it cannot decide what is written. The level text has
  // to go by the painted cells, which leaves slot 0's piece and its hint.
  EXPECT_TRUE(c.attackBoxes[1]->HasPiece());
  EXPECT_TRUE(c.attackBoxes[2]->HasPiece());
  EXPECT_EQ(c.GetLevelString(),
            "{\"size\": {\"x\": 3,\"y\": 3},\"hints\": [0],\"pieces\": [[[1]]],"
            "\"characters\": [[0,0,0],[0,0,0],[0,0,0]]},");
}

TEST(EditorScreen, TitleCountsFilesAndLevelsAndFilesHoldTheirLevels) {
  EditorRun run;
  ASSERT_TRUE(run.WaitEditor());
  EditorController& c = run.C();
  EXPECT_EQ(c.titleLabel->text, "1-1");
  run.Paint(0, {{0, 0}});
  run.TapNode(*c.saveButton);
  EXPECT_EQ(c.titleLabel->text, "1-2");
  // The wait has to outlast the cool-down, or the key press that follows would not save.
  run.Seconds(0.6f);  // the save button's cool-down
  // The first save cleared the board, so this stores a level without pieces. It counts like any
  // other: the title moves on, and the file is found to hold two levels below.
  run.Key(Key::Char('s'));
  EXPECT_EQ(c.titleLabel->text, "1-3");
  run.Paint(0, {{1, 1}});
  run.TapNode(*c.newFileButton);
  // The level goes into the new file. The first number counts files and the second runs on through
  // them, so the title goes from 1-3 to 2-4 and not to 2-1.
  EXPECT_EQ(c.titleLabel->text, "2-4");
  const fs::path dir = run.dataPath / "editor";
  LevelFileResult f0 =
      ParseLevelFile("editor_0.json", EditorTextToLevelFile(ReadAll(dir / "editor_0.json")));
  LevelFileResult f1 =
      ParseLevelFile("editor_1.json", EditorTextToLevelFile(ReadAll(dir / "editor_1.json")));
  ASSERT_TRUE(f0.ok) << f0.error;
  ASSERT_TRUE(f1.ok) << f1.error;
  EXPECT_EQ(f0.levels.size(), 2u);
  ASSERT_EQ(f1.levels.size(), 1u);
  // The cell (1, 1) on the 3 x 3 board is 1 * 3 + 1 = 4, which shows that the new file holds the
  // level painted last.
  EXPECT_EQ(f1.levels[0].hints, std::vector<int>{4});
}

TEST(EditorFiles, SavingAppendsToWhatIsThereAndNeverReplacesAFileItCannotRead) {
  EditorRun run;
  ASSERT_TRUE(run.WaitEditor());
  EditorController& c = run.C();
  const fs::path dir = run.dataPath / "editor";
  fs::create_directories(dir);
  // A level as the editor writes it, with the closing comma that lets another level follow.
  const std::string earlier =
      "{\"size\": {\"x\": 1,\"y\": 1},\"hints\": [0],\"pieces\": [[[1]]],\"characters\": [[0]]},";
  std::ofstream(dir / "editor_0.json", std::ios::binary) << earlier;
  // A leftover temporary file must neither stop the save nor get into the result.
  std::ofstream(dir / "editor_0.json.tmp", std::ios::binary) << "{\"half a level";  // a crash
  run.Paint(0, {{0, 0}});
  ASSERT_TRUE(c.SaveFile());
  LevelFileResult r =
      ParseLevelFile("editor_0.json", EditorTextToLevelFile(ReadAll(dir / "editor_0.json")));
  ASSERT_TRUE(r.ok) << r.error;
  // The level that was there and the new one; a save that replaced the file would leave one.
  EXPECT_EQ(r.levels.size(), 2u);

  // A file that cannot be read is left alone, and the board keeps the level.
  fs::create_directories(dir / "editor_1.json");
  run.Paint(0, {{1, 0}});
  // The new file would be editor_1.json, where a folder now stands. Reading a folder as a file
  // fails even for root, whom file permissions would not stop.
  EXPECT_FALSE(c.CreateFile());
  EXPECT_TRUE(fs::is_directory(dir / "editor_1.json"));
  // The level number is 2 although the file holds two levels: the title counts those saved in this
  // run. The failed call moved neither number.
  EXPECT_EQ(c.titleLabel->text, "1-2");
  EXPECT_FALSE(c.attackBoxes[0]->IsEmpty());
  EXPECT_NE(c.checkPanel->statusLabel->text.find("Not saved"), std::string::npos);
}

// Appending to what does not read back as editor levels would bury the new level in a file no
// one can read; a link would copy its target's text in and replace the link. Both are left
// as they are, with the level still on the board.
TEST(EditorFiles, AFileThatDoesNotReadBackOrIsALinkIsLeftAsItIs) {
  EditorRun run;
  ASSERT_TRUE(run.WaitEditor());
  EditorController& c = run.C();
  const fs::path dir = run.dataPath / "editor";
  fs::create_directories(dir);
  // The link's target lies outside the editor folder and holds text of its own, so both copying it
  // in and writing through the link would show.
  const fs::path outside = run.dataPath / "outside.txt";
  std::ofstream(outside, std::ios::binary) << "a file of the player's, not a level";
  const std::string level =
      "{\"size\": {\"x\": 1,\"y\": 1},\"hints\": [0],\"pieces\": [[[1]]],\"characters\": [[0]]},";
  // Each text differs from a good editor file in one way. The world file is valid JSON, but it is
  // a closed array, and a level appended after its bracket would spoil it.
  const std::pair<const char*, std::string> texts[] = {
      {"cut short", level.substr(0, level.size() / 2)},
      {"not JSON", "garbage,"},
      {"a world file", "[" + level.substr(0, level.size() - 1) + "]"},
      {"a link out of the folder", ""},
  };
  for (const auto& [what, text] : texts) {
    SCOPED_TRACE(what);
    const fs::path file = dir / "editor_0.json";
    // Clears away the previous case's file. For a link this removes the link and not its target.
    fs::remove(file);
    // An empty text marks the link case, here and in the two comparisons below.
    if (text.empty()) {
      fs::create_symlink(outside, file);
    } else {
      std::ofstream(file, std::ios::binary) << text;
    }
    run.Paint(0, {{0, 0}});
    EXPECT_FALSE(c.SaveFile());
    EXPECT_NE(c.checkPanel->statusLabel->text.find("Not saved"), std::string::npos);
    EXPECT_FALSE(c.attackBoxes[0]->IsEmpty()) << "the board keeps the level";
    // For the link this compares what is read through it with the target; the next line checks
    // that the link itself has not been replaced by a plain file.
    EXPECT_EQ(ReadAll(file), text.empty() ? ReadAll(outside) : text);
    EXPECT_EQ(fs::is_symlink(file), text.empty());
    // Without this the next case's Paint would tap a cell that slot 0 already holds, and so take
    // it back instead of painting it.
    c.Clear();
  }
  EXPECT_EQ(ReadAll(outside), "a file of the player's, not a level");
}

TEST(EditorScreen, KeysChooseToolsSlotsAndSizes) {
  EditorRun run;
  ASSERT_TRUE(run.WaitEditor());
  EditorController& c = run.C();
  run.Key(Key::Char('p'));
  EXPECT_EQ(c.CurrentCharacter(), CharacterType::Pawn);
  run.Key(Key::Char('b'));
  EXPECT_EQ(c.CurrentCharacter(), CharacterType::Bishop);
  // The same key again lets go of the tool, as a second tap on its button does.
  run.Key(Key::Char('b'));
  EXPECT_EQ(c.CurrentCharacter(), CharacterType::Empty);
  run.Key(Key::Char('1'));
  EXPECT_EQ(c.SelectedSlot(), 0);
  // Gives slot 0 the time of its opening, so that the next slot is shown before its key is
  // pressed.
  run.Seconds(0.4f);
  run.Key(Key::Char('2'));
  EXPECT_EQ(c.SelectedSlot(), 1);
  run.Key(Key::Char('5'));  // not shown yet: nothing
  EXPECT_EQ(c.SelectedSlot(), 1);
  // From the starting 3 x 3, one Right makes 4 columns and two Ups make 5 rows.
  run.Key(Key::Right);
  run.Key(Key::Up);
  run.Key(Key::Up);
  EXPECT_EQ(c.columnPicker->GetValue(), 4);
  EXPECT_EQ(c.rowPicker->GetValue(), 5);
  EXPECT_EQ(c.editorGrid->GetHeight(), 5);
  // Ten presses are more than the four that lead from 5 to 1, so the last ones push against the
  // limit.
  for (int i = 0; i < 10; ++i) run.Key(Key::Down);
  EXPECT_EQ(c.rowPicker->GetValue(), 1);  // the picker stops at its minimum
  // The keys are written on the buttons.
  EXPECT_EQ(c.demonButtons[0]->keyLabel->text, "P");
  EXPECT_EQ(c.saveButton->keyLabel->text, "S");
  EXPECT_EQ(c.newFileButton->keyLabel->text, "N");
}

TEST(EditorScenario, TryItPlaysThePuzzleAndComesBackWithEverythingAsItWas) {
  EditorRun run;
  ASSERT_TRUE(run.WaitEditor());
  BuildUnique(run);
  // Copies taken before leaving the editor, to compare with after the return. The controller is
  // fetched through run.C() each time here, since the editor screen goes away in between.
  const EditorPuzzle before = run.C().CurrentPuzzle();
  const std::string text = run.C().GetLevelString();
  run.TapNode(*run.C().tryButton);
  GameplayController* play = nullptr;
  // Current is read again after each frame, because it can be null until the play screen is up.
  // The bound of 300 frames, five seconds at 60 a second, keeps a screen that does not come from
  // hanging the test.
  for (int i = 0; i < 300 && !(play && play->IsPlaying()); ++i) {
    run.Step(1);
    play = GameplayController::Current;
  }
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(play->IsPlaying());
  EXPECT_TRUE(play->IsHandedLevel());
  EXPECT_EQ(play->level, PuzzleLevel(before));
  EXPECT_EQ(play->titleLabel->text, "1-1");
  EXPECT_FALSE(play->hintButton->ActiveSelf());
  run.Seconds(1.0f);
  Shot(run, "editor_try_it.png");
  // Read before the puzzle is solved, so that the comparison after the return would show a
  // recorded win.
  const int progress = PlayerInfoController::Controller->GetLevel(0);

  // Solved through the game's own drop path, the level leads back to the editor.
  for (int k = 0; k < 3; ++k) {
    // A hint is a cell index, and GetOrigin turns it back into column and row: on this board 0, 4
    // and 6 become (0, 0), (0, 1) and (2, 1).
    BoardPos origin = play->level.GetOrigin(play->level.hints[static_cast<size_t>(k)]);
    // The drop takes two calls: this one brings the piece to its hinted cells, and the handler
    // below is told the cells the block lies on. Nothing is solved without the second.
    PieceBlock* b = play->attackController->ManageHintDrop(
        play->battleGrid->ClosestToPosition(origin), origin, k);
    play->Handle_OnDropPiece(b->GetGridPositions(), b);
  }
  // The return comes by itself after the win, so the wait is longer, up to 900 frames or 15
  // seconds. HasStarted is asked too, as Current alone does not say that the editor takes presses.
  for (int i = 0;
       i < 900 && !(EditorController::Current && EditorController::Current->HasStarted()); ++i) {
    run.Step(1);
  }
  ASSERT_NE(EditorController::Current, nullptr);
  run.Seconds(1.0f);
  EditorController& back = run.C();
  // The text holds size, hints, shapes and figures, so equal text covers the whole puzzle; the
  // checks below it tell which part differs.
  EXPECT_EQ(back.GetLevelString(), text);
  const EditorPuzzle after = back.CurrentPuzzle();
  EXPECT_EQ(after.characters, before.characters);
  ASSERT_EQ(after.pieces.size(), before.pieces.size());
  EXPECT_EQ(back.titleLabel->text, "1-1");
  EXPECT_EQ(run.Headline(), "Exactly one solution");
  EXPECT_EQ(back.SelectedSlot(), 2);  // the slot chosen last is chosen again
  EXPECT_EQ(PlayerInfoController::Controller->GetLevel(0), progress);  // nothing recorded

  // And its back button returns as well.
  run.TapNode(*back.tryButton);
  // The old pointer belongs to the play screen that was left. The loop asks play before it reads
  // Current again, so it has to start from null.
  play = nullptr;
  for (int i = 0; i < 300 && !(play && play->IsPlaying()); ++i) {
    run.Step(1);
    play = GameplayController::Current;
  }
  ASSERT_TRUE(play && play->IsPlaying());
  // This time the level is left unsolved, and the painting has to come back just the same.
  run.TapNode(*play->backButton);
  for (int i = 0;
       i < 300 && !(EditorController::Current && EditorController::Current->HasStarted()); ++i) {
    run.Step(1);
  }
  ASSERT_NE(EditorController::Current, nullptr);
  EXPECT_EQ(EditorController::Current->GetLevelString(), text);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// The largest puzzle the editor makes: 8 x 8 with eight pieces of two rows by four columns
// around a human and two obstacles; a few seconds of the screen with it.
TEST(EditorScenario, TheLargestBoardWithEightPieces) {
  testing::EditorRun run;
  ASSERT_TRUE(run.WaitEditor());
  EditorController& c = run.C();
  run.Size(8, 8);
  run.Key(Key::Char('p'));
  // The figures are two pawns, one human at (0, 7) and two obstacles at (7, 0) and (4, 4). A tool
  // stays chosen between taps, so one key press serves several cells.
  run.TapCell(1, 0);
  run.TapCell(6, 5);
  run.Key(Key::Char('h'));
  run.TapCell(0, 7);
  run.Key(Key::Char('o'));
  run.TapCell(7, 0);
  run.TapCell(4, 4);
  // The same key again switches the obstacle tool off before the slots are used.
  run.Key(Key::Char('o'));
  // The human's and the obstacles' cells, which no piece may cover; keep these in step with the
  // taps above. The pawns' cells are painted.
  auto blocked = [](int x, int y) {
    return (x == 0 && y == 7) || (x == 7 && y == 0) || (x == 4 && y == 4);
  };
  for (int k = 0; k < 8; ++k) {
    // The slots have to be taken in order, since each one is revealed by choosing the one before
    // it.
    run.TapSlot(k);
    // Slot k covers rows from 2 * (k / 2) and columns from 4 * (k % 2). Slot 5 gets rows 4 and 5
    // and columns 4 to 7, seven cells without the obstacle at (4, 4).
    for (int y = 2 * (k / 2); y < 2 * (k / 2) + 2; ++y) {
      for (int x = 4 * (k % 2); x < 4 * (k % 2) + 4; ++x) {
        if (!blocked(x, y)) run.TapCell(x, y);
      }
    }
  }
  run.Seconds(0.5f);
  Shot(run, "editor_8x8.png");
  // The message is evaluated only when the check fails, so front() is not called on the empty list
  // of a legal level.
  EXPECT_TRUE(c.LastCheck().Legal()) << c.LastCheck().problems.front();
  EXPECT_EQ(c.CurrentPuzzle().pieces.size(), 8u);
  EXPECT_EQ(run.Headline(), "Exactly one solution");
  run.Seconds(2);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(EditorScenario, TheGameBinaryOpensTheEditorFromTheCommandLine) {
  testing::TempDir data;
  const std::string shot = (data.path / "editor.png").string();
  int status = -1;
  // This runs the built program as a separate process, unlike the tests that boot the game inside
  // the test. With --log - and 2>&1 the log lands in the text searched below.
  std::string out = RunCommand(std::string(ZIRKA_BINARY) + " --headless --frames 90 --data-dir '" +
                                   data.path.string() + "' --open Editor --screenshot '" + shot +
                                   "' --log - 2>&1",
                               status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Load screen: EditorScene"), std::string::npos) << out;
  EXPECT_EQ(out.find("is not available"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// A stand-in for the screen that carries the way in: a canvas with the editor's entry button.
std::unique_ptr<Node> EntryScreen() {
  // The root owns its children, so the canvas pointer stays good after the root is handed over.
  // The test finds the button by the path Canvas/EditorEntryButton, so the canvas name has to
  // match.
  auto root = std::make_unique<Node>("MenuScene");
  auto* canvas = root->AddChild<Canvas>("Canvas", 10);
  AddEditorEntry(canvas, {430, 840}, "MenuScene", SceneType::Menu);
  return root;
}

TEST(EditorScenario, APlayerReachesTheEditorByItsButtonAndComesBackByTheBackButton) {
  testing::TempDir data;
  // A static setting, made before the boot so that the game starts on the menu. EditorRun is not
  // used here because it opens the editor directly.
  GameController::openRequest = {static_cast<int>(SceneType::Menu), -1, -1};
  testing::GameBoot boot(data.path);
  RegisterEditorScreen(boot.host->Screens());
  // Registered before the first frame is stepped, so the opening request finds this screen.
  boot.host->Screens().Register("MenuScene", &EntryScreen);
  // Asks before each frame and stops at 900. The condition is asked once more at the end, so a
  // timeout comes back as false.
  auto stepUntil = [&](auto done) {
    for (int i = 0; i < 900 && !done(); ++i) boot.Step(1);
    return done();
  };
  // Looked up afresh on each call, because the menu goes away and is built again during the test.
  // Null means the menu or its button is not there.
  auto entry = [&]() -> EditorEntryButton* {
    Node* menu = boot.host->Screens().ScreenRoot("MenuScene");
    return menu ? dynamic_cast<EditorEntryButton*>(menu->Find("Canvas/EditorEntryButton"))
                : nullptr;
  };
  ASSERT_TRUE(stepUntil([&] { return entry() != nullptr; }));
  boot.Step(60);
  if (const char* dir = std::getenv("ZIRKA_SHOTS_DIR")) {
    EXPECT_TRUE(boot.backend->SaveScreenshot(std::string(dir) + "/editor_entry.png"));
  }
  const Viewport vp = boot.host->GetViewport();
  // Press and release fall in separate frames, so that the game sees both.
  auto tap = [&](const Node& node) {
    Vec2 p = CanvasLocalToScreen(node, vp).Apply({0, 0});
    boot.host->InjectPointerDown(p);
    boot.Step(1);
    boot.host->InjectPointerUp(p);
    boot.Step(1);
  };
  tap(*entry());
  ASSERT_TRUE(stepUntil(
      [] { return EditorController::Current && EditorController::Current->HasStarted(); }));
  boot.Step(60);
  tap(*EditorController::Current->backButton);
  // Both halves are needed: the editor has to be gone and the menu's button built again before the
  // return counts as done.
  ASSERT_TRUE(stepUntil(
      [&] { return !boot.host->Screens().IsLoaded("EditorScene") && entry() != nullptr; }));
  EXPECT_EQ(SceneController::Controller->lastScene(), "MenuScene");
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(EditorScreen, BackWithoutTheScreenItLeadsToKeepsTheEditorUp) {
  testing::EditorRun run;  // no menu screen registered
  ASSERT_TRUE(run.WaitEditor());
  run.TapNode(*run.C().backButton);
  // Gives a change of screen time to happen, so that the checks below would notice an editor that
  // closed after a delay.
  run.Seconds(1.5f);
  ASSERT_NE(EditorController::Current, nullptr);
  EXPECT_TRUE(run.host().Screens().IsLoaded("EditorScene"));
  EXPECT_EQ(run.C().checkPanel->statusLabel->text, "The Menu screen is not in this build");
  // The editor still takes taps.
  run.Paint(0, {{0, 0}});
  EXPECT_TRUE(run.C().editorGrid->GetCell({0, 0})->HasBlock(0));
}

}  // namespace
}  // namespace zk
