// The shared random source: fixed sequences per seed, ranges and their ends.
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace zk {
namespace {

// Pins the generator's output for a seed, then checks range limits and shuffling. Draws share one
// running state, so the order and number of calls decide every later value.
TEST(Random, SameSeedSameSequenceOnEveryBuild) {
  // Pinned values: a change here means saved seeds (and replays) no longer reproduce.
  Random r(42);
  std::vector<uint32_t> raw;
  for (int i = 0; i < 4; ++i) raw.push_back(r.Next());
  EXPECT_EQ(raw, (std::vector<uint32_t>{1758847351u, 207635247u, 1139348665u, 1090123982u}));
  std::vector<int> ints;
  // These continue after the four raw draws above; adding or removing a draw there changes this
  // list.
  for (int i = 0; i < 8; ++i) ints.push_back(r.Range(0, 10));
  EXPECT_EQ(ints, (std::vector<int>{7, 4, 2, 0, 4, 0, 4, 4}));

  Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 200; ++i) {
    const float fa = a.Range(-1.0f, 1.0f);
    EXPECT_EQ(fa, b.Range(-1.0f, 1.0f));
    EXPECT_EQ(a.Bool(), b.Bool());
    differs |= fa != c.Range(-1.0f, 1.0f);
    // Keeps c at the same draw position as a and b, so a difference comes from the seed and not
    // from a shift.
    c.Bool();
  }
  EXPECT_TRUE(differs);

  // Reseeding must drop the state left by 400 draws. Seed still reports 7 after a further draw.
  a.SetSeed(7);
  Random fresh(7);
  EXPECT_EQ(a.Next(), fresh.Next());
  EXPECT_EQ(a.Seed(), 7u);
}

TEST(Random, RangesStayInsideTheirBounds) {
  Random r(1);
  std::vector<int> counts(6, 0);
  for (int i = 0; i < 60000; ++i) {
    const int v = r.Range(0, 6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    ++counts[static_cast<std::size_t>(v)];
  }
  // Each value is expected 60000 / 6 = 10000 times.
  for (int n : counts) EXPECT_NEAR(n, 10000, 500);

  EXPECT_EQ(r.Range(5, 5), 5);  // empty ranges give the minimum
  EXPECT_EQ(r.Range(5, 2), 5);
  for (int i = 0; i < 1000; ++i) {
    // The width of this range does not fit in an int, so it catches overflow in the range
    // arithmetic.
    const int wide = r.Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
    const int neg = r.Range(-3, -1);
    EXPECT_TRUE(neg == -3 || neg == -2);
    const float f = r.Range(0.05f, 0.5f);
    EXPECT_GE(f, 0.05f);
    EXPECT_LE(f, 0.5f);
    const float v = r.Value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, ShuffleIsAPermutation) {
  Random r(3);
  std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7};
  r.Shuffle(items);
  std::vector<int> sorted = items;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace zk
