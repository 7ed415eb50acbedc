// Editor puzzle: shapes and hints from painted cells, the written level text, and the live
// check's verdicts (problems in words, solution counts, the extra piece, difficulty).
#include "level/editor_puzzle.h"

#include <gtest/gtest.h>

#include "level/board_rules.h"
#include "level/level_file.h"

namespace zk {
namespace {

// A puzzle from character rows (row 0 first) and painted pieces.
EditorPuzzle Puzzle(std::vector<std::vector<int>> characters, std::vector<PaintedPiece> pieces) {
  EditorPuzzle p;
  p.rows = static_cast<int>(characters.size());
  p.columns = static_cast<int>(characters[0].size());
  p.characters = std::move(characters);
  p.pieces = std::move(pieces);
  return p;
}

bool HasProblem(const PuzzleCheck& c, const std::string& text) {
  for (const std::string& p : c.problems) {
    if (p == text) return true;
  }
  return false;
}

std::string Problems(const PuzzleCheck& c) {
  std::string all;
  for (const std::string& p : c.problems) all += "\n  " + p;
  return all;
}

TEST(EditorShape, PaintedCellsGiveTheMatrixFromTheLowerLeftCornerAndItsOriginIndex) {
  // (row 0, column 2), (row 1, column 2), (row 1, column 3) on a 4-column board.
  PaintedShape s = ShapeFromCells({{2, 0}, {2, 1}, {3, 1}}, 4);
  EXPECT_EQ(s.matrix, (PieceMatrix{{1, 0}, {1, 1}}));
  EXPECT_EQ(s.originIndex, 2);
  // Painting order does not matter; the hint follows the board width.
  PaintedShape t = ShapeFromCells({{3, 1}, {2, 1}, {2, 0}}, 5);
  EXPECT_EQ(t.matrix, s.matrix);
  EXPECT_EQ(t.originIndex, 2);
  EXPECT_EQ(ShapeFromCells({{1, 2}, {3, 2}}, 4).matrix, (PieceMatrix{{1, 0, 1}}));
  EXPECT_EQ(ShapeFromCells({{1, 2}, {3, 2}}, 4).originIndex, 9);
}

TEST(EditorLevelText, TheTwoByThreeExampleIsWrittenExactly) {
  EditorPuzzle p = Puzzle({{0, 0, 0}, {3, 0, 0}}, {{0, {{0, 0}, {1, 0}, {2, 0}}, false},
                                                   {1, {{0, 1}, {1, 1}, {2, 1}}, false}});
  EXPECT_EQ(EditorLevelText(PuzzleLevel(p)),
            "{\"size\": {\"x\": 3,\"y\": 2},\"hints\": [0,3],\"pieces\": [[[1,1,1]],[[1,1,1]]],"
            "\"characters\": [[0,0,0],[3,0,0]]},");
}

TEST(EditorLevelText, TheExtraPieceWritesMinusOneAndKeepsItsMatrix) {
  EditorPuzzle p = Puzzle({{0, 0, 0, 0}, {0, 0, 0, 0}}, {{4, {{2, 0}, {2, 1}, {3, 1}}, false}});
  Level plain = PuzzleLevel(p);
  p.pieces[0].tricky = true;
  Level tricky = PuzzleLevel(p);
  EXPECT_EQ(plain.hints, std::vector<int>{2});
  EXPECT_EQ(tricky.hints, std::vector<int>{-1});
  EXPECT_EQ(tricky.pieces, plain.pieces);
  EXPECT_NE(EditorLevelText(tricky).find("\"hints\": [-1]"), std::string::npos);
}

TEST(EditorLevelText, EmptyListsAreWrittenAsBrackets) {
  EXPECT_EQ(EditorLevelText(PuzzleLevel(Puzzle({{0}}, {}))),
            "{\"size\": {\"x\": 1,\"y\": 1},\"hints\": [],\"pieces\": [],\"characters\": [[0]]},");
}

TEST(EditorFileText, AnEditorFileBecomesAWorldFileWithoutItsLastComma) {
  const std::string one =
      "{\"size\": {\"x\": 1,\"y\": 1},\"hints\": [0],\"pieces\": [[[1]]],"
      "\"characters\": [[0]]},";
  LevelFileResult r = ParseLevelFile("editor_0.json", EditorTextToLevelFile(one + one + "\n"));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.levels.size(), 2u);
  // A world file is left as it is.
  EXPECT_EQ(EditorTextToLevelFile("[]"), "[]");
}

// A 4 x 2 board: pawn (0, 0), bishop (2, 1), human (3, 1); a bar of four on row 0, a bar of
// three over row 1 and a single box for the bishop's second life: one solution.
EditorPuzzle Unique() {
  return Puzzle({{3, 0, 0, 0}, {0, 0, 4, 1}}, {{0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false},
                                               {1, {{0, 1}, {1, 1}, {2, 1}}, false},
                                               {2, {{2, 1}}, false}});
}

TEST(EditorCheck, ALegalPaintedSolutionWithOneSolutionHasNoProblems) {
  PuzzleCheck c = CheckPuzzle(Unique());
  EXPECT_TRUE(c.Legal()) << Problems(c);
  EXPECT_EQ(c.count, SolutionCount::One);
  EXPECT_FALSE(c.other.has_value());
  EXPECT_GT(c.effort, 0u);
  EXPECT_EQ(c.fileFault, "");
  // What the editor writes is solved by its own hints through the game's drop rules.
  EXPECT_TRUE(ReplayHints(PuzzleLevel(Unique())).complete);
}

TEST(EditorCheck, FaultsOfThePaintedSolutionAreNamedInWords) {
  struct Case {
    const char* what;
    EditorPuzzle puzzle;
    std::string problem;
  };
  EditorPuzzle outside = Unique();
  outside.pieces[2].cells = {{4, 1}};  // the single box beyond the 4-column board
  EditorPuzzle onHuman = Unique();
  onHuman.pieces[1].cells = {{1, 1}, {2, 1}, {3, 1}};
  EditorPuzzle twoDemons = Puzzle({{3, 3}}, {{0, {{0, 0}, {1, 0}}, false}});
  EditorPuzzle bishopOnce = Unique();
  bishopOnce.pieces.pop_back();
  EditorPuzzle bare = Unique();
  bare.pieces[0].cells = {{0, 0}, {1, 0}};
  EditorPuzzle twice = Puzzle({{0, 0}}, {{0, {{0, 0}, {1, 0}}, false}, {5, {{1, 0}}, false}});
  EditorPuzzle twoExtra = Unique();
  twoExtra.pieces.push_back({3, {{0, 0}}, true});
  twoExtra.pieces.push_back({4, {{1, 0}, {2, 0}}, true});
  EditorPuzzle tall = Puzzle({{0}, {0}, {0}, {0}, {0}, {0}},
                             {{0, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}, false}});
  const Case cases[] = {
      {"outside", outside, "piece 3 lies outside the 4 \xC3\x97 2 board"},
      {"over a human", onHuman, "piece 2 covers the human at column 4, row 2"},
      {"two demons", twoDemons, "piece 1 covers 2 demons (a piece strikes only one)"},
      {"bishop short", bishopOnce, "the bishop at column 3, row 2 is covered once (needs 2)"},
      {"bare cells", bare, "2 free cells are not covered (first at column 3, row 1)"},
      {"covered twice", twice, "the cell at column 2, row 1 is covered 2 times (needs 1)"},
      {"two extra", twoExtra, "2 pieces are marked extra (at most 1)"},
      {"too tall", tall, "piece 1 is 6 cells tall (the tray shows at most 5)"},
  };
  for (const Case& c : cases) {
    PuzzleCheck check = CheckPuzzle(c.puzzle);
    EXPECT_FALSE(check.Legal()) << c.what;
    EXPECT_TRUE(HasProblem(check, c.problem))
        << c.what << ": wanted \"" << c.problem << "\", got:" << Problems(check);
  }
}

TEST(EditorCheck, SolutionCountsAndAnotherSolutionUnlikeThePaintedOne) {
  // A 2 x 2 board: a bar of two and two single boxes; the bar fits either row.
  EditorPuzzle two = Puzzle(
      {{0, 0}, {0, 0}}, {{0, {{0, 0}, {1, 0}}, false}, {1, {{0, 1}}, false}, {2, {{1, 1}}, false}});
  PuzzleCheck c = CheckPuzzle(two);
  EXPECT_TRUE(c.Legal()) << Problems(c);
  EXPECT_EQ(c.count, SolutionCount::Many);
  ASSERT_TRUE(c.other.has_value());
  // The other solution lays the bar on the top row.
  bool barOnTop = false;
  for (const PiecePlacement& p : c.other->placements) {
    if (p.piece == 0) barOnTop = p.origin == BoardPos{0, 1};
  }
  EXPECT_TRUE(barOnTop);

  // Pieces that cannot fill the board: no solution, however they were painted.
  EditorPuzzle none = Puzzle({{0, 0, 0}}, {{0, {{0, 0}, {1, 0}}, false}});
  PuzzleCheck n = CheckPuzzle(none);
  EXPECT_EQ(n.count, SolutionCount::None);
  EXPECT_TRUE(HasProblem(n, "the cell at column 3, row 1 is not covered"));

  // Nothing painted yet: no verdict beyond that.
  PuzzleCheck empty = CheckPuzzle(Puzzle({{0}}, {}));
  EXPECT_FALSE(empty.hasPieces);
  EXPECT_FALSE(empty.Legal());
}

TEST(EditorCheck, TheExtraPieceMustReallyBeExtra) {
  // 3 x 1 board: a bar of three, and a single box marked extra: fine.
  EditorPuzzle good =
      Puzzle({{0, 0, 0}}, {{0, {{0, 0}, {1, 0}, {2, 0}}, false}, {1, {{0, 0}}, true}});
  PuzzleCheck g = CheckPuzzle(good);
  EXPECT_TRUE(g.Legal()) << Problems(g);
  EXPECT_EQ(g.count, SolutionCount::One);
  EXPECT_TRUE(PuzzleLevel(good).HasExtraBlock());
  EXPECT_TRUE(ReplayHints(PuzzleLevel(good)).complete);

  // 2 x 2 board: a flat bar, an upright bar marked extra and two single boxes. The flat bar
  // can stay in the tray instead (the upright bar and the singles fill the board too).
  EditorPuzzle swap = Puzzle({{0, 0}, {0, 0}}, {{0, {{0, 0}, {1, 0}}, false},
                                                {1, {{0, 0}, {0, 1}}, true},
                                                {2, {{0, 1}}, false},
                                                {3, {{1, 1}}, false}});
  PuzzleCheck s = CheckPuzzle(swap);
  EXPECT_FALSE(s.Legal());
  EXPECT_TRUE(HasProblem(s,
                         "the extra piece 2 is not really extra: piece 1 can be left out "
                         "instead"))
      << Problems(s);
}

TEST(EditorCheck, FileFaultSaysWhatTheLevelReaderWouldRefuse) {
  EditorPuzzle outside = Unique();
  outside.pieces[2].cells = {{5, 1}};
  EXPECT_NE(CheckPuzzle(outside).fileFault, "");
  EXPECT_EQ(CheckPuzzle(Unique()).fileFault, "");
}

TEST(EditorCheck, TheDifficultySearchStopsAtItsLimit) {
  // An open 8 x 8 board with eight bars of eight: many arrangements.
  std::vector<std::vector<int>> rows(8, std::vector<int>(8, 0));
  std::vector<PaintedPiece> bars;
  for (int y = 0; y < 8; ++y) {
    PaintedPiece p{y, {}, false};
    for (int x = 0; x < 8; ++x) p.cells.push_back({x, y});
    bars.push_back(p);
  }
  CheckLimits limits;
  limits.effortNodes = 5;
  PuzzleCheck c = CheckPuzzle(Puzzle(rows, bars), limits);
  EXPECT_TRUE(c.effortCapped);
  EXPECT_GE(c.effort, 5u);
}

}  // namespace
}  // namespace zk
