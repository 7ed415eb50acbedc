// Level model: characters listing, coordinates, extra-piece test, transposing, helpers.
#include "level/level.h"

#include <gtest/gtest.h>

#include "level/level_utils.h"

namespace zk {
namespace {

// 3 x 2: Pawn on (1, 0), Human on (0, 1); a bar of three and a bar of two.
Level WorkedExample() {
  return Level(3.0f, 2.0f, {{{1, 1, 1}}, {{1, 1}}}, {{0, 3, 0}, {1, 0, 0}}, {0, 4});
}

TEST(LevelTest, HasExtraBlockWorkedExample) {
  Level plain = WorkedExample();
  EXPECT_FALSE(plain.HasExtraBlock());

  Level withSpare = WorkedExample();
  withSpare.pieces.push_back({{1}});
  withSpare.hints.push_back(-1);
  EXPECT_TRUE(withSpare.HasExtraBlock());
  EXPECT_TRUE(withSpare.IsTrickyLevel());

  Level bishop = WorkedExample();
  bishop.characters[0][1] = 4;
  EXPECT_TRUE(bishop.HasExtraBlock()) << "a box is missing for the Bishop's second drop";

  bishop.pieces.push_back({{1}});
  bishop.hints.push_back(1);
  EXPECT_FALSE(bishop.HasExtraBlock());
}

TEST(LevelTest, HasExtraBlockCountsOnlyOnesAndComparesTotals) {
  Level twos = WorkedExample();
  twos.pieces[1] = {{1, 1, 2}};  // the 2 is no box
  EXPECT_FALSE(twos.HasExtraBlock());

  // One surplus box (piece of 3 instead of 2) and one missing box (Knight needing two
  // more drops, but the Human moved onto a free cell): totals agree, no extra piece.
  Level balanced(3.0f, 2.0f, {{{1, 1, 1}}, {{1, 1, 1}}}, {{0, 5, 0}, {1, 2, 0}}, {0, 4});
  // cells 6, blocked 2, free 4; boxes 6 - 2*1 = 4.
  EXPECT_FALSE(balanced.HasExtraBlock());
}

TEST(LevelTest, SizeTruncatesFloats) {
  Level level(3.9f, 2.2f, {}, {}, {});
  EXPECT_EQ(level.GetColumns(), 3);
  EXPECT_EQ(level.GetRows(), 2);
}

TEST(LevelTest, GetCharacters) {
  Level empty(2.0f, 2.0f, {}, {{0, 0}, {0, 0}}, {});
  EXPECT_TRUE(empty.GetCharacters().empty());

  Level two(2.0f, 2.0f, {}, {{0, 3}, {2, 0}}, {});
  std::vector<CharacterInfo> expected = {{1, 0, CharacterType::Pawn},
                                         {0, 1, CharacterType::Obstacle}};
  EXPECT_EQ(two.GetCharacters(), expected);
}

TEST(LevelTest, OriginAndIndex) {
  Level three(3.0f, 3.0f, {}, {}, {});
  EXPECT_EQ(three.GetOrigin(7), (BoardPos{1, 2}));
  EXPECT_EQ(three.GetOriginIndex(BoardPos{1, 2}), 7);
  Level four(4.0f, 2.0f, {}, {}, {});
  EXPECT_EQ(four.GetOrigin(-1), (BoardPos{-1, 0}));
  EXPECT_EQ(four.GetOriginIndex(2.0f, 1.0f), 6);
}

TEST(LevelTest, IsTrickyLevel) {
  struct Case {
    std::vector<int> hints;
    bool tricky;
  } cases[] = {{{0, 4}, false}, {{0, -1}, true}, {{-1, -1}, false}, {{}, false}, {{-1}, true}};
  for (const Case& c : cases) {
    Level level;
    level.hints = c.hints;
    EXPECT_EQ(level.IsTrickyLevel(), c.tricky) << ::testing::PrintToString(c.hints);
  }
}

TEST(LevelTest, RotateTransposesEverything) {
  Level level(3.0f, 2.0f, {{{1, 1, 1}}, {{1, 0}, {1, 1}}}, {{0, 3, 4}, {1, 0, 5}}, {0, 4});
  Level old = level;
  level.Rotate();
  EXPECT_EQ(level.GetColumns(), 2);
  EXPECT_EQ(level.GetRows(), 3);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(level.characters[x][y], old.characters[y][x]);
  }
  EXPECT_EQ(level.pieces[0], (PieceMatrix{{1}, {1}, {1}}));
  EXPECT_EQ(level.pieces[1], (PieceMatrix{{1, 1}, {0, 1}}));
  EXPECT_EQ(level.hints, (std::vector<int>{-1, -1}));
}

TEST(LevelUtilsTest, TransposeEdges) {
  using Rows = std::vector<std::vector<int>>;
  struct Case {
    Rows rows, expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{{1, 2}, {3, 4}}, {{1, 3}, {2, 4}}},
      // Only an empty first row is skipped: the next row sets the width.
      {{{}, {1, 2}, {3, 4}}, {{1, 3}, {2, 4}}},
      {{{}, {}, {1, 2}}, {}},
      {{{}}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Transpose(c.rows), c.expected) << ::testing::PrintToString(c.rows);
  }
}

// Records every draw so the tests can see the exact bounds asked for.
struct RecordingRng {
  std::vector<std::pair<int, int>> asked;
  int UniformInt(int lo, int hi) {
    asked.emplace_back(lo, hi);
    return lo;
  }
};

TEST(LevelUtilsTest, ShuffleDraws) {
  RecordingRng rng;
  std::vector<int> one = {7};
  Shuffle(rng, one);
  EXPECT_TRUE(rng.asked.empty());
  EXPECT_EQ(one, std::vector<int>{7});

  std::vector<int> two = {1, 2};
  Shuffle(rng, two);
  ASSERT_EQ(rng.asked.size(), 1u);
  EXPECT_EQ(rng.asked[0], (std::pair<int, int>{0, 1}));
  EXPECT_EQ(two, (std::vector<int>{2, 1}));  // k = 0: swap elements 1 and 0

  rng.asked.clear();
  std::vector<int> four = {1, 2, 3, 4};
  Shuffle(rng, four);
  EXPECT_EQ(rng.asked, (std::vector<std::pair<int, int>>{{0, 3}, {0, 2}, {0, 1}}));
}

TEST(LevelUtilsTest, SeededShuffleIsRepeatable) {
  std::vector<int> a(20), b(20);
  for (int i = 0; i < 20; ++i) a[i] = b[i] = i;
  SeededRandom r1(42), r2(42);
  Shuffle(r1, a);
  Shuffle(r2, b);
  EXPECT_EQ(a, b);
}

TEST(LevelUtilsTest, ContainsVector) {
  EXPECT_FALSE(ContainsVector({}, BoardPos{0, 0}));
  EXPECT_TRUE(ContainsVector({{1, 2}, {3, 4}}, BoardPos{3, 4}));
  EXPECT_FALSE(ContainsVector({{1, 2}}, BoardPos{2, 1}));
}

}  // namespace
}  // namespace zk
