// Level checks and generation: faults in small folders are reported with file and
// position, the committed assets pass, and regeneration reproduces them.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "level/level_file.h"
#include "level/level_solver.h"
#include "level/world_index.h"
#include "support/drop_cases.h"
#include "tools/levels/level_checker.h"
#include "tools/levels/level_generator.h"

namespace zk {
namespace {

const std::filesystem::path kFixtures = ZIRKA_TEST_FIXTURES;
const std::filesystem::path kAssets = ZIRKA_SOURCE_ASSETS;

// The whole fault list is compared, order included. check_swap_extra expects two faults for the
// same level, so the checker must go on after the first one it finds.
TEST(LevelCheckTest, ReportsEachFaultWithFileAndPosition) {
  struct Case {
    const char* folder;
    std::vector<std::string> faults;
  } cases[] = {
      {"check_unsolved",
       {"world_0.json: level 1: the hints do not solve it: the board is not complete after 2 "
        "drops"}},
      {"check_two_solutions", {"world_0.json: level 1: more than one solution"}},
      {"check_swap_extra",
       {"world_0.json: level 2: piece 2 can be left out instead of the extra piece 1",
        "world_0.json: level 2: more than one solution"}},
  };
  for (const Case& c : cases) {
    // With false, world files the folder lacks are not faults; these fixtures need not hold a full
    // set.
    CheckReport report = CheckLevelFolder(kFixtures / c.folder, false);
    EXPECT_EQ(report.faults, c.faults) << c.folder;
  }
}

TEST(LevelCheckTest, BrokenFileAndMissingFilesAreFaults) {
  CheckReport report = CheckLevelFolder(kFixtures, false);  // holds no world files
  EXPECT_TRUE(report.faults.empty());
  // check_unsolved has no world_1.json, which is a fault only in the strict check. Its other
  // faults do not matter here, hence the search instead of a full comparison.
  CheckReport strict = CheckLevelFolder(kFixtures / "check_unsolved", true);
  EXPECT_NE(std::find(strict.faults.begin(), strict.faults.end(), "world_1.json: missing"),
            strict.faults.end());
}

TEST(LevelCheckTest, CommittedAssetsPass) {
  CheckReport report = CheckLevelFolder(kAssets, true);
  for (const std::string& f : report.faults) ADD_FAILURE() << f;
  EXPECT_EQ(report.world, 1200);
  // Equal to the number of world levels, so each of them must have exactly one solution.
  EXPECT_EQ(report.unique, 1200);
  EXPECT_EQ(report.tutorial, 6);
  EXPECT_GE(report.challenge, 7 * 54);
}

TEST(LevelCheckTest, ShippedLevelsFollowTheWorldDesign) {
  for (int w = 0; w < kSinWorldCount; ++w) {
    LevelFileResult r = ReadLevelFile(kAssets / ("world_" + std::to_string(w) + ".json"));
    ASSERT_TRUE(r.ok) << r.error;
    int extra = 0;
    for (size_t i = 0; i < r.levels.size(); ++i) {
      const Level& l = r.levels[i];
      bool hasMinusOne = std::find(l.hints.begin(), l.hints.end(), -1) != l.hints.end();
      // The flag and the -1 hint have to agree both ways: an extra piece without a -1 hint fails
      // just as a -1 hint without an extra piece does.
      EXPECT_EQ(l.HasExtraBlock(), hasMinusOne) << w << ":" << i;
      if (l.HasExtraBlock()) {
        ++extra;
        // World 4 may use extra pieces from its first level; elsewhere index 20, the 21st level,
        // is the earliest.
        if (w != 4) {
          EXPECT_GE(i, 20u) << "extra pieces come after a world's first 20 levels";
        }
      }
    }
    if (w == 4) {
      EXPECT_GT(extra, 60);
    } else {
      // 200 / 6 is integer division and gives 33, so counts from 23 to 43 pass.
      EXPECT_NEAR(extra, 200 / 6, 10) << "about one in six in world " << w;
    }
  }
}

// Only 12 levels per world are generated, yet they must equal the first 12 of the full committed
// files: a level must not depend on how many follow it. A change to the generator that alters
// these levels fails here until the assets are regenerated too.
TEST(LevelGenerateTest, RegenerationReproducesTheCommittedLevels) {
  GeneratorOptions options;
  options.levelsPerWorld = 12;
  options.threads = 2;
  GeneratedLevels levels = GenerateLevels(options);
  for (int w = 0; w < kSinWorldCount; ++w) {
    LevelFileResult committed = ReadLevelFile(kAssets / ("world_" + std::to_string(w) + ".json"));
    ASSERT_TRUE(committed.ok) << committed.error;
    const auto& made = levels.worlds[static_cast<size_t>(w)];
    ASSERT_EQ(made.size(), 12u);
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(LevelToText(made[i]), LevelToText(committed.levels[i])) << w << ":" << i;
    }
  }
  // The tutorial does not shrink with levelsPerWorld, so the whole file is compared.
  LevelFileResult tutorial = ReadLevelFile(kAssets / "tutorial.json");
  ASSERT_TRUE(tutorial.ok);
  EXPECT_EQ(LevelsToFileText(levels.tutorial), LevelsToFileText(tutorial.levels));
}

// The levels made with one thread and with three must give the same text, so results must not
// depend on which thread finishes first.
TEST(LevelGenerateTest, ThreadCountDoesNotChangeTheLevels) {
  GeneratorOptions one, three;
  one.levelsPerWorld = three.levelsPerWorld = 5;
  one.threads = 1;
  three.threads = 3;
  GeneratedLevels a = GenerateLevels(one), b = GenerateLevels(three);
  for (int w = 0; w < kSinWorldCount; ++w) {
    EXPECT_EQ(LevelsToFileText(a.worlds[w]), LevelsToFileText(b.worlds[w]));
  }
  EXPECT_EQ(LevelsToFileText(a.test), LevelsToFileText(b.test));
}

TEST(LevelGenerateTest, ChallengeFilesAreTransposedWorldLevels) {
  std::array<std::vector<Level>, kSinWorldCount> worlds;
  for (int w = 0; w < kSinWorldCount; ++w) {
    LevelFileResult r = ReadLevelFile(kAssets / ("world_" + std::to_string(w) + ".json"));
    ASSERT_TRUE(r.ok);
    worlds[static_cast<size_t>(w)] = r.levels;
  }
  // Built from the committed worlds rather than from newly generated ones, so this checks that the
  // challenge files still match the world files they derive from.
  auto files = ChallengeLevels(worlds);
  for (int d = 0; d < kDailyChallengeDays; ++d) {
    LevelFileResult r = ReadLevelFile(kAssets / ("pride_" + std::to_string(d) + ".json"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(LevelsToFileText(r.levels), LevelsToFileText(files[static_cast<size_t>(d)]));
    ASSERT_EQ(r.levels.size(), static_cast<size_t>(kChallengeEntries));
    for (const Level& l : r.levels) {
      EXPECT_TRUE(std::all_of(l.hints.begin(), l.hints.end(), [](int h) { return h == -1; }));
    }
  }
  // Rotate transposes the copy in place. Day 0 opens with index 100 of world 0, and day 6 closes
  // with index 199 of world 5.
  Level monday = worlds[0][100];
  monday.Rotate();
  EXPECT_EQ(LevelToText(files[0][0]), LevelToText(monday));
  Level sunday = worlds[5][199];
  sunday.Rotate();
  EXPECT_EQ(LevelToText(files[6].back()), LevelToText(sunday));
}

TEST(LevelGenerateTest, PuzzleKeyIgnoresHintsPieceOrderAndTransposition) {
  Level a(3.0f, 2.0f, {{{1, 1, 1}}, {{1, 1}}}, {{0, 3, 0}, {1, 0, 0}}, {0, 4});
  Level b(3.0f, 2.0f, {{{1, 1}}, {{1, 1, 1}}}, {{0, 3, 0}, {1, 0, 0}}, {4, 0});
  Level c = a;
  c.Rotate();
  Level d = a;
  // Turns the Pawn at column 1, row 0 into a free cell; the shapes stay the same, so only the
  // characters can tell the keys apart.
  d.characters[0][1] = 0;
  EXPECT_EQ(PuzzleKey(a), PuzzleKey(b));
  EXPECT_EQ(PuzzleKey(a), PuzzleKey(c));
  EXPECT_NE(PuzzleKey(a), PuzzleKey(d));
}

// The drop table as level files: each case's pieces hinted at their origins. The checker
// refuses the drop in question exactly when the rules do (a hint off the board or over a
// Human or Obstacle is already a fault of the file).
TEST(LevelFileCheckTest, RefusesTheDropsTheRulesRefuse) {
  std::string dir = (std::filesystem::temp_directory_path() / "zirka_drops_XXXXXX").string();
  // mkdtemp replaces the X characters in dir itself, so dir holds the real folder name from here
  // on.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  for (const DropCase& c : DropCases()) {
    const std::filesystem::path file = std::filesystem::path(dir) / "drop.json";
    std::string error;
    ASSERT_TRUE(WriteTextFile(file, LevelsToFileText({c.MakeLevel()}), &error)) << error;
    FileCheckReport r = CheckLevelFile(file);
    // The space after the number keeps piece 1 from matching piece 10.
    const std::string piece = "piece " + std::to_string(c.PieceIndex()) + " ";
    std::string refusal;
    for (const std::string& f : r.faults) {
      // Faults that do not name this piece are passed over, for a case's level need not be solved
      // by its hints.
      if (f.find(piece) != std::string::npos) refusal = f;
    }
    EXPECT_EQ(refusal.empty(), c.allowed) << c.what << ": " << refusal;
  }
  std::filesystem::remove_all(dir);
}

TEST(LevelFileCheckTest, EditorFilesAndWorldFilesAreCheckedOnTheirOwn) {
  const std::filesystem::path dir = ZIRKA_TEST_FIXTURES;
  struct Case {
    std::filesystem::path file;
    bool editorForm;
    int levels;
    std::vector<std::string> faults;
  } cases[] = {
      {dir / "editor" / "editor_good.json", true, 2, {}},
      {dir / "editor" / "editor_two_solutions.json",
       true,
       2,
       {"editor_two_solutions.json: level 1: more than one solution"}},
      {dir / "good_two_levels.json", false, 2, {}},
      {dir / "bad_not_json.json", false, 0, {"bad_not_json.json: not valid JSON"}},
  };
  // Faults name the bare file, without its folder, and a level with a fault still counts among the
  // levels read.
  for (const Case& c : cases) {
    FileCheckReport r = CheckLevelFile(c.file);
    EXPECT_EQ(r.editorForm, c.editorForm) << c.file;
    EXPECT_EQ(r.levels, c.levels) << c.file;
    EXPECT_EQ(r.faults, c.faults) << c.file;
  }
  EXPECT_EQ(CheckLevelFile(dir / "editor" / "editor_good.json").Summary(),
            "editor_good.json (editor file): 2 levels; faults 0; unique 2; extra-piece 0");
}

}  // namespace
}  // namespace zk
