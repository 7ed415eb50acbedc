// Authoring aids: the transposed test file, the comma-terminated challenge files and the
// mixed file, written only into the folder given.
#include "level/level_aids.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "level/level_file.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Runs the writers against a temporary folder of their own and compares what lands on disk with
// levels transposed or ordered by hand. SetUp empties and creates the folder before each test and
// TearDown deletes it, so inputs placed below it vanish too. Comma-terminated output goes back
// through ReadCommaFile and the normal level parser, while the compact file is compared as exact
// text.
class LevelAidsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name keeps the tests apart. The seed can repeat between runs, so leftovers are
    // removed before the folder is created.
    _out = fs::temp_directory_path() /
           ("zirka_aids_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_out);
    fs::create_directories(_out);
  }
  void TearDown() override { fs::remove_all(_out); }

  // A comma-terminated file read back as a level file.
  std::vector<Level> ReadCommaFile(const fs::path& path) {
    std::string text;
    // EXPECT is used because ASSERT cannot return from a function that yields a value.
    EXPECT_TRUE(ReadTextFile(path, text, nullptr));
    EXPECT_EQ(text.back(), ',');
    // Dropping the last comma and adding brackets turns the run of objects into the JSON array
    // ParseLevelFile needs.
    text.pop_back();
    LevelFileResult r = ParseLevelFile(path.filename().string(), "[" + text + "]");
    EXPECT_TRUE(r.ok) << r.error;
    return r.levels;
  }

  fs::path _out;
};

TEST_F(LevelAidsTest, RotateWritesTheTransposedLevelCompactly) {
  Level level(3.0f, 2.0f, {{{1, 1, 1}}, {{1, 1}}}, {{0, 3, 0}, {1, 0, 0}}, {0, 4});
  std::string error;
  std::vector<std::string> logged;
  auto log = [&logged](std::string_view line) { logged.emplace_back(line); };
  ASSERT_TRUE(RotateToFile(level, _out, &error, log)) << error;
  EXPECT_EQ(logged, std::vector<std::string>{"Done?"});
  // A file that cannot be written is reported, not announced as done.
  logged.clear();
  Level again = level;
  // The target folder does not exist, and the call is expected to fail rather than create it.
  EXPECT_FALSE(RotateToFile(again, _out / "missing" / "folder", &error, log));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(logged.empty());
  std::string text;
  // The failed call aimed at another folder, so this file still comes from the first one.
  // Transposing moves the 3 from row 0, column 1 to row 1, column 0, and both hints become -1.
  ASSERT_TRUE(ReadTextFile(_out / "0_prueba.json", text, nullptr));
  EXPECT_EQ(text, R"({"size":{"x":2,"y":3},"pieces":[[[1],[1],[1]],[[1],[1]]],)"
                  R"("characters":[[0,1],[3,0],[0,0]],"hints":[-1,-1]})");
}

TEST_F(LevelAidsTest, ChallengeFilesFromWorlds) {
  std::vector<World> worlds;
  std::string error;
  ASSERT_TRUE(LoadWorlds(ZIRKA_SOURCE_ASSETS, worlds, &error)) << error;
  ASSERT_TRUE(WriteDailyFiles(worlds, _out, &error)) << error;
  ASSERT_TRUE(WriteWeekendFiles(worlds, _out, &error)) << error;
  for (int d = 0; d < 7; ++d) {
    std::vector<Level> levels = ReadCommaFile(_out / ("pride_" + std::to_string(d) + ".json"));
    ASSERT_EQ(levels.size(), 54u) << d;
    // Files 0 to 4 start at level 100 of the world with the same number. Files 5 and 6 share world
    // 5, starting at 92 and 92 + 54 = 146, and 146 + 54 = 200 reaches that world's end.
    Level first = d < 5 ? worlds[static_cast<size_t>(d)].levels[100]
                        : worlds[5].levels[static_cast<size_t>(92 + (d - 5) * 54)];
    first.Rotate();
    EXPECT_EQ(levels[0], first) << d;
  }
  // Running an aid again replaces its files instead of appending to them.
  ASSERT_TRUE(WriteDailyFiles(worlds, _out, &error));
  // Appending would have given 108 levels.
  EXPECT_EQ(ReadCommaFile(_out / "pride_0.json").size(), 54u);

  // Six worlds without levels: the error names the first one that is too short.
  std::vector<World> short_worlds(6);
  EXPECT_FALSE(WriteDailyFiles(short_worlds, _out, &error));
  EXPECT_EQ(error, "world 0 holds fewer than 100 levels");
}

TEST_F(LevelAidsTest, MixInterleavesTheNumberedFiles) {
  fs::path in = _out / "in";
  fs::create_directories(in);
  std::string error;
  Level a(1.0f, 1.0f, {{{1}}}, {{0}}, {0});
  Level b(1.0f, 1.0f, {{{1}}}, {{3}}, {0});
  ASSERT_TRUE(WriteTextFile(in / "1.json", LevelsToFileText({a, a, a}), &error));
  ASSERT_TRUE(WriteTextFile(in / "3.json", LevelsToFileText({b}), &error));
  std::vector<Level> mixed = MixLevels(in, _out, &error);
  // Three levels from 1.json and one from 3.json. The missing 2.json is skipped, and one level is
  // taken from each file in turn: a, b, a, then the remaining a.
  ASSERT_EQ(mixed.size(), 4u) << error;
  EXPECT_EQ(mixed[0], a);
  EXPECT_EQ(mixed[1], b);
  EXPECT_EQ(mixed[2], a);
  EXPECT_TRUE(fs::exists(_out / "0_prueba.json"));

  ASSERT_TRUE(WriteTextFile(in / "2.json", "[{]", &error));
  // One unreadable file fails the whole mix. The empty result signals it and the error names the
  // file.
  EXPECT_TRUE(MixLevels(in, _out, &error).empty());
  EXPECT_EQ(error, "2.json: not valid JSON");
}

}  // namespace
}  // namespace zk
