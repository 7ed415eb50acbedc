// Play-flow rules: the mascot's remarks, the level complete screen and finished worlds.
#include "flow/play_flow.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(PlayFlow, RemarksAndLevelCompleteComeAtTheirMilestonesOnly) {
  for (int i = -1; i <= 240; ++i) {
    const bool remark = i == 19 || i == 59 || i == 99 || i == 139 || i == 179;
    const bool complete = i > 0 && i % 40 == 0 && i <= 200;
    EXPECT_EQ(PlayFlow::HasRemarkAfter(i), remark) << i;
    EXPECT_EQ(PlayFlow::ShowsLevelCompleteAt(i), complete) << i;
  }
}

TEST(PlayFlow, WhatFollowsASolvedLevel) {
  using Next = PlayFlow::Next;
  struct Case {
    int level, perWorld;
    Next next;
  } cases[] = {
      {0, 200, Next::Level},
      {38, 200, Next::Level},
      {39, 200, Next::LevelComplete},  // level number 40
      {40, 200, Next::Level},
      {198, 200, Next::Level},
      {199, 200, Next::LevelComplete},  // the last level: level complete before the world
      {58, 60, Next::Level},
      {59, 60, Next::World},
      {5, 3, Next::World},  // past the end (a shorter world than the record says)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayFlow::AfterSolving(c.level, c.perWorld), c.next) << c.level << "/" << c.perWorld;
  }
  EXPECT_TRUE(PlayFlow::IsLastLevel(59, 60));
  EXPECT_FALSE(PlayFlow::IsLastLevel(58, 60));
  EXPECT_TRUE(PlayFlow::IsWorldFinished(60, 60));
  EXPECT_FALSE(PlayFlow::IsWorldFinished(59, 60));
}

}  // namespace
}  // namespace zk
