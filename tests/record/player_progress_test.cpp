// Tests of the progress rules: unlocking, recording solved levels, level states, the
// percentage text, hints, daily results and the rate counter.
#include "record/player_progress.h"

#include <limits>

#include <gtest/gtest.h>

namespace zk {
namespace {

using P = PlayerProgress;

// A record as start-up leaves it, with an entry of 0 for each of worlds 0 to 5. Tests about
// missing entries use a plain PlayerData instead.
PlayerData StartedRecord() {
  PlayerData data;
  P::InitSaveData(data);
  return data;
}

TEST(PlayerProgress, FreshPlayerAfterStartUp) {
  PlayerData data;
  EXPECT_FALSE(P::HasSaveData(data));
  P::InitSaveData(data);
  EXPECT_TRUE(P::HasSaveData(data));
  ASSERT_EQ(data.info.worldStates.size(), 6u);
  for (int w = 0; w < 6; ++w) EXPECT_EQ(data.info.worldStates.at(std::to_string(w)), 0);
  for (int w = 0; w < 5; ++w) EXPECT_TRUE(P::IsUnlockWorld(data, w)) << w;
  EXPECT_FALSE(P::IsUnlockWorld(data, 5));
  for (int d = 0; d < 7; ++d) EXPECT_FALSE(P::IsUnlockChallenge(data, d)) << d;

  // Filling again keeps what a player already has.
  data.info.worldStates["2"] = 9;
  P::InitSaveData(data);
  EXPECT_EQ(data.info.worldStates["2"], 9);
}

TEST(PlayerProgress, StartWorldsOpenTheirDayAndAllFiveOpenTheSixthWorldAndWeekend) {
  PlayerData data = StartedRecord();
  for (int w = 0; w < 5; ++w) {
    EXPECT_FALSE(P::IsUnlockWorld(data, 5)) << "after " << w << " worlds";
    EXPECT_FALSE(P::IsUnlockChallenge(data, w));
    EXPECT_TRUE(P::RecordSolvedLevel(data, w, 0));
    EXPECT_TRUE(P::IsUnlockChallenge(data, w)) << "day " << w;
    // Up to w = 3 the days after w must still be locked, so w = 1 checks days 2 to 6. At w = 4 the
    // fifth world has just opened days 5 and 6 as well, and -1 makes the loop run zero times.
    int lastStillLocked = w < 4 ? 6 : -1;  // the weekend opens with the fifth world
    for (int later = w + 1; later <= lastStillLocked; ++later) {
      EXPECT_FALSE(P::IsUnlockChallenge(data, later)) << "day " << later;
    }
  }
  EXPECT_TRUE(P::IsUnlockWorld(data, 5));
  EXPECT_TRUE(P::IsUnlockChallenge(data, 5));
  EXPECT_TRUE(P::IsUnlockChallenge(data, 6));
}

TEST(PlayerProgress, MissingWorldEntriesReadAsZero) {
  PlayerData data;  // no entries at all
  data.info.worldStates["1"] = 4;
  EXPECT_EQ(P::GetLevel(data, 0), 0);
  EXPECT_EQ(P::GetLevel(data, 1), 4);
  EXPECT_FALSE(P::IsUnlockWorld(data, 5));
  EXPECT_FALSE(P::IsUnlockChallenge(data, 0));
  // A corrupt negative value is no progress, and cannot lock a world's first level.
  data.info.worldStates["3"] = -7;
  EXPECT_EQ(P::GetLevel(data, 3), 0);
  // A level is open when it equals the progress and locked when it is above it, so a raw -7 would
  // read as Lock here.
  EXPECT_EQ(P::GetLevelState(P::GetLevel(data, 3), 0), Level::State::Unlock);
}

TEST(PlayerProgress, LockedSixthWorldReadsLevelZeroWhateverIsStored) {
  PlayerData data = StartedRecord();
  data.info.worldStates["5"] = 9;
  // The lock is applied when reading and the stored 9 is left alone, so it shows again below once
  // worlds 0 to 4 each have a solved level.
  EXPECT_EQ(P::GetLevel(data, 5), 0);
  for (int w = 0; w < 5; ++w) data.info.worldStates[std::to_string(w)] = 1;
  EXPECT_EQ(P::GetLevel(data, 5), 9);
}

TEST(PlayerProgress, SolvingALevelNeverLowersProgress) {
  struct Case {
    int stored;
    int solved;
    bool changed;
    int after;
  };
  // The stored value is the number of solved levels and also the index of the next open one.
  // Solving level n means progress n + 1, stored only if that is higher: with 7 stored, level 6
  // changes nothing and level 7 gives 8. The result tells whether the record changed.
  const Case cases[] = {
      {7, 3, false, 7}, {7, 6, false, 7}, {7, 7, true, 8}, {0, 0, true, 1}, {199, 199, true, 200},
  };
  for (const Case& c : cases) {
    PlayerData data = StartedRecord();
    data.info.worldStates["2"] = c.stored;
    EXPECT_EQ(P::RecordSolvedLevel(data, 2, c.solved), c.changed) << c.stored << " " << c.solved;
    EXPECT_EQ(P::GetLevel(data, 2), c.after);
  }
  // A missing entry is added.
  PlayerData empty;
  EXPECT_TRUE(P::RecordSolvedLevel(empty, 4, 0));
  EXPECT_EQ(empty.info.worldStates.at("4"), 1);
}

TEST(PlayerProgress, DailyWorldAndBadIndicesNeverTouchWorldStates) {
  PlayerData data = StartedRecord();
  // The whole record is compared with this copy, so a stray entry for "6" or "-1" left by a
  // refused call would be found too.
  PlayerData before = data;
  EXPECT_FALSE(P::SaveLevel(data, 6, 3));
  EXPECT_FALSE(P::SaveLevel(data, -1, 3));
  EXPECT_FALSE(P::SaveLevel(data, 0, -1));
  EXPECT_FALSE(P::RecordSolvedLevel(data, 6, 0));
  EXPECT_EQ(data, before);
}

TEST(PlayerProgress, LevelStatesFollowTheProgressValue) {
  const Level::State expected[] = {Level::State::Complete, Level::State::Complete,
                                   Level::State::Complete, Level::State::Unlock,
                                   Level::State::Lock,     Level::State::Lock};
  for (int level = 0; level < 6; ++level)
    EXPECT_EQ(P::GetLevelState(3, level), expected[level]) << level;
  EXPECT_EQ(P::GetLevelState(0, 0), Level::State::Unlock);
  EXPECT_TRUE(P::IsWorldComplete(200, 200));
  EXPECT_FALSE(P::IsWorldComplete(199, 200));
  // Progress equals the total here, so a comparison alone would call a world without levels
  // complete.
  EXPECT_FALSE(P::IsWorldComplete(0, 0));
}

TEST(PlayerProgress, PercentageText) {
  struct Case {
    int progress;
    int total;
    const char* text;
  };
  // One decimal is kept, rounded and not cut off, and a trailing .0 is dropped: 2 of 3 is
  // 66.666..., shown as 66.7%, while 80 of 200 is plain 40%. A total of 0 gives 0% rather than a
  // division by zero.
  const Case cases[] = {
      {80, 200, "40%"},   {1, 3, "33.3%"},  {2, 3, "66.7%"}, {0, 200, "0%"},
      {200, 200, "100%"}, {1, 200, "0.5%"}, {1, 7, "14.3%"}, {5, 0, "0%"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(P::GetProgressText(c.progress, c.total), c.text) << c.progress << "/" << c.total;
}

TEST(PlayerProgress, HintsStayInRange) {
  PlayerData data;
  EXPECT_EQ(data.info.hints, 3);
  P::AddHints(data, 3);
  EXPECT_EQ(data.info.hints, 6);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(P::RemoveHint(data));
  EXPECT_FALSE(P::RemoveHint(data));
  EXPECT_EQ(data.info.hints, 0);
  // One below the largest value, so a plain signed addition of 3 would overflow, which is
  // undefined behaviour. The count has to stop at the maximum.
  data.info.hints = std::numeric_limits<int32_t>::max() - 1;
  P::AddHints(data, 3);
  EXPECT_EQ(data.info.hints, std::numeric_limits<int32_t>::max());
}

TEST(PlayerProgress, DailyResultsPerWeekKey) {
  PlayerData data;
  // Asking for an unknown week creates it with default days, which is why the map has one entry
  // afterwards.
  WeekScore& fresh = P::GetWeekScore(data, "2025-53");
  for (const ScoreData& day : fresh.dayScores) EXPECT_EQ(day, ScoreData(0, false));
  EXPECT_EQ(data.info.weekScores.size(), 1u);

  // Each save replaces the slot: no best-of rule.
  EXPECT_TRUE(P::SaveDailyScore(data, "2025-53", 0, {30, true}));
  // The later, unfinished 50 replaces the finished 30. It is Merge that lets a finished day win
  // over an unfinished one.
  EXPECT_TRUE(P::SaveDailyScore(data, "2025-53", 0, {50, false}));
  EXPECT_EQ(P::GetDailyScore(data, "2025-53", 0), ScoreData(50, false));
  // The other half of the New Year week lives under its own key.
  EXPECT_TRUE(P::SaveDailyScore(data, "2026-1", 3, {75, true}));
  EXPECT_EQ(P::GetDailyScore(data, "2026-1", 3), ScoreData(75, true));
  EXPECT_EQ(P::GetDailyScore(data, "2025-53", 3), ScoreData(0, false));
  // Days outside the week are refused, not written past the end.
  EXPECT_FALSE(P::SaveDailyScore(data, "2026-1", 7, {1, true}));
  EXPECT_FALSE(P::SaveDailyScore(data, "2026-1", -1, {1, true}));
  EXPECT_EQ(P::GetDailyScore(data, "2026-1", 7), ScoreData());
}

TEST(PlayerProgress, RateCounter) {
  PlayerData data;
  // The threshold is 40: 39 counts are not enough and the next one is.
  for (int i = 0; i < 39; ++i) P::IncreaseRateCount(data);
  EXPECT_FALSE(P::ShouldShowRateMe(data));
  P::IncreaseRateCount(data);
  EXPECT_TRUE(P::ShouldShowRateMe(data));
  P::ResetRateCount(data);
  EXPECT_FALSE(P::ShouldShowRateMe(data));
  EXPECT_FALSE(data.info.isRateDone);
  P::UserRatedGame(data, "1.2");
  EXPECT_TRUE(data.info.isRateDone);
  EXPECT_EQ(data.info.ratedVersion, "1.2");
}

TEST(PlayerProgress, PlayTimeCountsSeconds) {
  PlayerData data;
  for (int i = 0; i < 3; ++i) P::UpdateTime(data);
  EXPECT_EQ(data.info.totalPlayTime, 3);
  data.info.totalPlayTime = std::numeric_limits<int32_t>::max();
  P::UpdateTime(data);
  EXPECT_EQ(data.info.totalPlayTime, std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

// Two devices' copies of one record, as the cloud merge meets them.
struct Side {
  // Passed with each hint change so that it is counted under its device, which lets Merge tell
  // what one side earned or spent from what the other did.
  std::string id;
  PlayerData data;
  void Earn(int n) { PlayerProgress::AddHints(data, n, id); }
  void Spend(int n) {
    for (int i = 0; i < n; ++i) PlayerProgress::RemoveHint(data, id);
  }
};

TEST(PlayerProgressMerge, HintsEarnedOnEitherDeviceAreKeptAndSpentOnesStaySpent) {
  struct Case {
    const char* what;
    int aStart, bStart;  // hints before either counted (a record from before counts)
    int aEarn, aSpend, bEarn, bSpend;
    int merged;
  };
  // The expected count is the larger starting count plus what both earned minus what both spent,
  // but at least 0. Earned on one and spent on the other: 3 + 6 - 2 = 7. The last case would be 1
  // - 1 - 1 = -1 and is held at 0.
  const Case cases[] = {
      {"an older record: the larger count (local 7, cloud 3)", 7, 3, 0, 0, 0, 0, 7},
      {"both earned since: both kept", 3, 3, 3, 0, 3, 0, 9},
      {"spent on one: stays spent", 3, 3, 0, 2, 0, 0, 1},
      {"earned on one, spent on the other", 3, 3, 6, 0, 0, 2, 7},
      {"both spent the same last hint: none left, never below 0", 1, 1, 0, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Side a{"device-a", {}}, b{"device-b", {}};
    a.data.info.hints = c.aStart;
    b.data.info.hints = c.bStart;
    a.Earn(c.aEarn);
    a.Spend(c.aSpend);
    b.Earn(c.bEarn);
    b.Spend(c.bSpend);
    b.data.info.totalPlayTime = 100;  // b wins on play time: its count alone would lose a's
    const PlayerData ab = PlayerProgress::Merge(a.data, b.data);
    EXPECT_EQ(ab.info.hints, c.merged);
    EXPECT_EQ(PlayerProgress::Merge(b.data, a.data).info.hints, c.merged) << "either way round";
    // Merging the merge again with either side, or itself, changes nothing.
    EXPECT_EQ(PlayerProgress::Merge(ab, a.data).info.hints, c.merged);
    // Adding up plain totals would count b's gains twice: in the second case 9 would become 12.
    EXPECT_EQ(PlayerProgress::Merge(b.data, ab).info.hints, c.merged);
    EXPECT_EQ(PlayerProgress::Merge(ab, ab), ab);
  }
  // A device that goes on after a merge adds to it, whichever copy it meets next.
  Side a{"device-a", {}}, b{"device-b", {}};
  // Both start from the default 3 hints. After the merge b goes down to 5 and a up to 8. Merged
  // again they give 3 + 5 - 2 = 6, with the first 4 that a earned counted once although both
  // copies contain them.
  a.Earn(4);
  b.data = PlayerProgress::Merge(b.data, a.data);  // 7 on both
  b.Spend(2);
  a.Earn(1);
  EXPECT_EQ(PlayerProgress::Merge(a.data, b.data).info.hints, 6);
}

TEST(PlayerProgressMerge, EachSideKeepsWhatItHasWhicheverPlayedLonger) {
  PlayerData mine;
  mine.info.totalPlayTime = 100;
  mine.info.worldStates = {{"0", 9}, {"1", 2}};
  // Scores are times, so lower is better, but only between finished days. Day 0 goes to mine (40
  // against 55), day 1 to theirs because the 12 is unfinished, and day 2 to mine because the 80 is
  // unfinished.
  mine.info.weekScores["2024-20"].dayScores[0] = ScoreData(40, true);
  mine.info.weekScores["2024-20"].dayScores[1] = ScoreData(12, false);
  mine.info.weekScores["2024-20"].dayScores[2] = ScoreData(50, true);
  mine.info.firstTime = false;
  mine.info.isRateDone = true;
  mine.info.ratedVersion = "1.2";
  mine.info.name = "Here";
  PlayerData theirs;
  theirs.info.totalPlayTime = 900;
  theirs.info.worldStates = {{"1", 7}, {"2", 4}};
  theirs.info.weekScores["2024-20"].dayScores[0] = ScoreData(55, true);
  theirs.info.weekScores["2024-20"].dayScores[1] = ScoreData(30, true);
  theirs.info.weekScores["2024-20"].dayScores[2] = ScoreData(80, false);
  theirs.info.weekScores["2024-21"].dayScores[4] = ScoreData(20, true);
  theirs.info.privacyPolicy = true;
  theirs.info.name = "There";
  theirs.settings.music = false;

  // Both argument orders must give the same values, so that two devices merging in opposite
  // directions agree. No rule checked here may depend on which copy is local.
  for (bool mineFirst : {true, false}) {
    SCOPED_TRACE(mineFirst ? "local is mine" : "local is theirs");
    const PlayerData m =
        mineFirst ? PlayerProgress::Merge(mine, theirs) : PlayerProgress::Merge(theirs, mine);
    EXPECT_EQ(m.info.worldStates, (std::map<std::string, int32_t>{{"0", 9}, {"1", 7}, {"2", 4}}));
    const auto& week = m.info.weekScores.at("2024-20").dayScores;
    EXPECT_EQ(week[0], ScoreData(40, true)) << "the better time of two finished days";
    EXPECT_EQ(week[1], ScoreData(30, true)) << "a finished day over an unfinished one";
    EXPECT_EQ(week[2], ScoreData(50, true));
    EXPECT_EQ(m.info.weekScores.at("2024-21").dayScores[4], ScoreData(20, true));
    // These are kept if either copy has them: mine has been started and rated, theirs accepted the
    // policy. The rated version comes from mine although theirs played longer.
    EXPECT_FALSE(m.info.firstTime);
    EXPECT_TRUE(m.info.privacyPolicy);
    EXPECT_TRUE(m.info.isRateDone);
    EXPECT_EQ(m.info.ratedVersion, "1.2");
    // The larger time and not the sum of 1000, so merging again adds nothing.
    EXPECT_EQ(m.info.totalPlayTime, 900);
    EXPECT_EQ(m.info.name, "There") << "name and switches: the copy that played longer";
    EXPECT_FALSE(m.settings.music);
  }
}

}  // namespace
}  // namespace zk
