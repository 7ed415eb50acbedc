// Level files: reading, rejecting broken files with one message, and the written forms.
#include "level/level_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zk {
namespace {

// Feeds level text to the parser from fixtures, inline strings and the shipped assets, then checks
// the levels or the single error message that comes back. A failed read leaves the level list
// empty. ParseLevelFile has a quick path and a full JSON reader behind one call, and
// WithIgnoredKey forces the full one so that both can be compared on the same input. The last
// tests pin the two written forms and send one back through the parser.
const std::filesystem::path kFixtures = ZIRKA_TEST_FIXTURES;

TEST(LevelFileTest, ReadsLevelsWithFreeKeyOrder) {
  LevelFileResult r = ReadLevelFile(kFixtures / "good_two_levels.json");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.levels.size(), 2u);
  EXPECT_EQ(r.levels[0].GetColumns(), 3);
  // Characters are indexed by row, then column, while messages name cells as (column, row).
  EXPECT_EQ(r.levels[0].characters[1][0], 1);
  EXPECT_EQ(r.levels[0].hints, (std::vector<int>{0, 4}));
  EXPECT_EQ(r.levels[1].GetColumns(), 1);
  EXPECT_EQ(r.levels[1].pieces, (std::vector<PieceMatrix>{{{1}}}));
}

TEST(LevelFileTest, BrokenFilesAreRejectedWithOneMessage) {
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"bad_not_json.json", "bad_not_json.json: not valid JSON"},
      {"bad_missing_key.json", "bad_missing_key.json: level 1: missing key \"characters\""},
      {"bad_board_9x9.json", "bad_board_9x9.json: level 2: board 9 x 9 is outside 1 x 1 .. 8 x 8"},
      {"bad_hint_off_board.json",
       "bad_hint_off_board.json: level 0: hint 1 (5) puts piece 1 off the board at (3, 1)"},
      {"bad_piece_6_rows.json", "bad_piece_6_rows.json: level 3: piece 3 has 6 rows (at most 5)"},
      {"no_such_file.json", "no_such_file.json: missing or not a file"},
  };
  for (const Case& c : cases) {
    LevelFileResult r = ReadLevelFile(kFixtures / c.file);
    EXPECT_FALSE(r.ok) << c.file;
    // One bad level rejects the whole file, even when the levels before it are fine, so a caller
    // gets no partial list.
    EXPECT_TRUE(r.levels.empty()) << c.file;
    EXPECT_EQ(r.error, c.message);
  }
}

TEST(LevelFileTest, InvariantFaults) {
  // Wraps one level in an array, which is why the messages below say level 0.
  auto fault = [](const std::string& level) {
    LevelFileResult r = ParseLevelFile("t.json", "[" + level + "]");
    EXPECT_FALSE(r.ok) << level;
    return r.error;
  };
  // The text is valid JSON, so the fault lies in the level and not in the file.
  EXPECT_EQ(fault("3"), "t.json: level 0: not a JSON object");
  EXPECT_EQ(
      fault(R"({"size":{"x":2,"y":1},"pieces":[[[1,1]]],"characters":[[0,0,0]],"hints":[0]})"),
      "t.json: level 0: characters row 0 has 3 entries (size says 2)");
  // The second entry of row 0 is reported as (1, 0), column first.
  EXPECT_EQ(fault(R"({"size":{"x":2,"y":1},"pieces":[[[1,1]]],"characters":[[0,7]],"hints":[0]})"),
            "t.json: level 0: character code 7 at (1, 0) (codes are 0..6)");
  EXPECT_EQ(
      fault(R"({"size":{"x":2,"y":1},"pieces":[[[1,1],[1]]],"characters":[[0,0]],"hints":[0]})"),
      "t.json: level 0: piece 0 is not rectangular (row 1 has 1 entries, row 0 has 2)");
  EXPECT_EQ(fault(R"({"size":{"x":2,"y":1},"pieces":[[[1,2]]],"characters":[[0,0]],"hints":[0]})"),
            "t.json: level 0: piece 0 holds 2 (only 0 and 1)");
  EXPECT_EQ(fault(R"({"size":{"x":2,"y":1},"pieces":[[[0,0]]],"characters":[[0,0]],"hints":[0]})"),
            "t.json: level 0: piece 0 has no box");
  // Each piece needs a hint; one left in the tray has -1 instead of no entry.
  EXPECT_EQ(fault(R"({"size":{"x":2,"y":1},"pieces":[[[1,1]]],"characters":[[0,0]],"hints":[]})"),
            "t.json: level 0: 0 hints for 1 pieces");
  // The origin (0, 0) is free, but the bar of two reaches the human at (1, 0), so each covered
  // cell counts and not just the origin.
  EXPECT_EQ(fault(R"({"size":{"x":2,"y":1},"pieces":[[[1,1]]],"characters":[[0,1]],"hints":[0]})"),
            "t.json: level 0: hint 0 (0) puts piece 0 over a human at (1, 0)");
  // A 2 x 1 board has cells 0 and 1 only.
  EXPECT_EQ(fault(R"({"size":{"x":2,"y":1},"pieces":[[[1]]],"characters":[[0,0]],"hints":[9]})"),
            "t.json: level 0: hint 0 (9) is off the 2 x 1 board");
  // This number does not fit a 32-bit int. It is refused as a value instead of wrapping to some
  // cell that might be on the board.
  EXPECT_EQ(
      fault(
          R"({"size":{"x":2,"y":1},"pieces":[[[1]]],"characters":[[0,0]],"hints":[99999999999]})"),
      "t.json: level 0: a hint is not an integer");
  EXPECT_EQ(ParseLevelFile("t.json", R"({"size":1})").error, "t.json: not a JSON array of levels");
}

// A level key the reader ignores: its presence sends a file down the full JSON reader.
std::string WithIgnoredKey(std::string text) {
  // The insertion is 9 characters long and pushes the found key to at + 9, where it ends before at
  // + 16. Searching from at + 20 skips it; a start at or before at + 9 would find the same key
  // again and loop without end.
  for (size_t at = text.find("\"hints\""); at != std::string::npos;
       at = text.find("\"hints\"", at + 20)) {
    text.insert(at, "\"note\":0,");
  }
  return text;
}

TEST(LevelFileTest, EveryShippedFileReadsTheSameByBothReaders) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ZIRKA_SOURCE_ASSETS)) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (name.rfind("world_", 0) != 0 && name.rfind("pride_", 0) != 0) continue;
    std::string text, error;
    ASSERT_TRUE(ReadTextFile(entry.path(), text, &error)) << error;
    LevelFileResult fast = ParseLevelFile(name, text);
    // The same text parsed again with the ignored key added, so a difference can come only from
    // the reader used.
    LevelFileResult full = ParseLevelFile(name, WithIgnoredKey(text));
    ASSERT_TRUE(fast.ok) << fast.error;
    ASSERT_TRUE(full.ok) << full.error;
    // Two empty lists would compare equal and prove nothing.
    EXPECT_FALSE(fast.levels.empty()) << name;
    EXPECT_EQ(fast.levels, full.levels) << name;
    ++files;
  }
  // Guards against a wrong folder or renamed files, where the loop would pass without comparing
  // anything.
  EXPECT_GE(files, 14);  // six worlds, the test world, seven challenge days
}

TEST(LevelFileTest, TheQuickPathAcceptsOnlyWhatTheFullReaderAccepts) {
  // Left open after the comma: the cases add the hints and the closing brackets, so what varies is
  // mostly the hints.
  const std::string good = R"({"size":{"x":2,"y":1},"pieces":[[[1,1]]],"characters":[[0,0]],)";
  // Malformed numbers such as 00 or a lone minus are not JSON at all, while 0.5 and 1e0 are valid
  // JSON but not integers, and the messages keep the two apart. 1234567890 fits a 32-bit int, so
  // it gets as far as the board check. A size of 2.9 passes with rows of two entries.
  struct Case {
    std::string text;
    bool ok;
    std::string error;  // when not ok
  } cases[] = {
      {"[" + good + R"("hints":[0]})" + "]", true, ""},
      {" \r\n\t[ ]\n", true, ""},
      {"[" + good + R"("hints":[0]}] x)", false, "t.json: not valid JSON"},
      {"[" + good + R"("hints":[00]}])", false, "t.json: not valid JSON"},
      {"[" + good + R"("hints":[0,]}])", false, "t.json: not valid JSON"},
      {"[" + good + R"("hints":[-]}])", false, "t.json: not valid JSON"},
      {"[" + good + R"("hints":[0.5]}])", false, "t.json: level 0: a hint is not an integer"},
      {"[" + good + R"("hints":[1e0]}])", false, "t.json: level 0: a hint is not an integer"},
      {"[" + good + R"("hints":[1234567890]}])", false,
       "t.json: level 0: hint 0 (1234567890) is off the 2 x 1 board"},
      // A repeated key: the last one counts, as in the full reader.
      {"[" + good + R"("hints":[0],"hints":[5]}])", false,
       "t.json: level 0: hint 0 (5) is off the 2 x 1 board"},
      {R"([{"size":{"x":2.9,"y":1},"pieces":[[[1,1]]],"characters":[[0,0]],"hints":[0]}])", true,
       ""},
      {R"([{"size":{"x":2,"y":1},"pieces":[[[1,1]]],"characters":[[0,0]]}])", false,
       "t.json: level 0: missing key \"hints\""},
  };
  for (const Case& c : cases) {
    LevelFileResult r = ParseLevelFile("t.json", c.text);
    EXPECT_EQ(r.ok, c.ok) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
    if (r.ok) {
      // Accepted text has to give the same levels through the full reader. The empty array has no
      // hints key, so the helper returns it unchanged.
      EXPECT_EQ(r.levels, ParseLevelFile("t.json", WithIgnoredKey(c.text)).levels) << c.text;
    } else {
      EXPECT_TRUE(r.levels.empty()) << c.text;
    }
  }
}

TEST(LevelFileTest, TextFormMatchesTheEditorForm) {
  Level level(3.0f, 2.0f, {{{1, 1, 1}}, {{1, 1, 1}}}, {{0, 0, 0}, {3, 0, 0}}, {0, 3});
  // Two forms with different key order: this one has spaces and puts hints second, the compact one
  // has none and puts them last. The float sizes are written without a fraction.
  EXPECT_EQ(LevelToText(level),
            R"({"size": {"x": 3,"y": 2},"hints": [0,3],"pieces": [[[1,1,1]],[[1,1,1]]],)"
            R"("characters": [[0,0,0],[3,0,0]]})");
  EXPECT_EQ(LevelToCompactJson(level), R"({"size":{"x":3,"y":2},"pieces":[[[1,1,1]],[[1,1,1]]],)"
                                       R"("characters":[[0,0,0],[3,0,0]],"hints":[0,3]})");
}

TEST(LevelFileTest, FileTextRoundTrips) {
  std::vector<Level> levels = {
      Level(3.0f, 2.0f, {{{1, 1, 1}}, {{1, 1}}}, {{0, 3, 0}, {1, 0, 0}}, {0, 4}),
      Level(1.0f, 1.0f, {{{1}}, {{1}}}, {{0}}, {0, -1})};
  std::string text = LevelsToFileText(levels);
  // Two levels give four newlines, so the array's layout is pinned as well as its content.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  LevelFileResult r = ParseLevelFile("round.json", text);
  ASSERT_TRUE(r.ok) << r.error;
  // The second level has a hint of -1, so the extra piece has to survive reading too.
  EXPECT_EQ(r.levels, levels);
  // Writing the parsed levels again gives identical text, so rewriting an unchanged file makes no
  // difference.
  EXPECT_EQ(LevelsToFileText(r.levels), text);
}

}  // namespace
}  // namespace zk
