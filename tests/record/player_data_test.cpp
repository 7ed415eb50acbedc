// Tests of the player record's stored form: member names, round trip, and reading trees
// that lack members or hold wrong values.
#include "record/player_data.h"

#include <set>

#include <gtest/gtest.h>

namespace zk {
namespace {

using nlohmann::json;

// The info members set here differ from the defaults that FreshRecordDefaults checks, so one that
// gets lost on the way shows up as a difference. Of the switches, music keeps its default of true,
// and hintCounts is not set. Give a new member a non-default value here, or the round trip cannot
// notice its loss.
PlayerData PlayedRecord() {
  PlayerData data;
  data.info.name = "Ana";
  data.info.firstTime = false;
  data.info.hints = 7;
  data.info.privacyPolicy = true;
  data.info.isRateDone = true;
  data.info.ratedVersion = "1.4";
  data.info.rateCount = 12;
  data.info.worldStates = {{"0", 12}, {"1", 0}, {"5", 200}};
  WeekScore week;
  week.dayScores[0] = {75, true};
  week.dayScores[6] = {9, false};
  data.info.weekScores["2026-1"] = week;
  data.info.totalPlayTime = 500;
  data.info.savedGameName = "account-42";
  data.settings = {false, true, false};
  return data;
}

TEST(PlayerData, FreshRecordDefaults) {
  PlayerData data;
  EXPECT_EQ(data.info.name, "Player");
  EXPECT_TRUE(data.info.firstTime);
  EXPECT_EQ(data.info.hints, 3);
  EXPECT_FALSE(data.info.privacyPolicy);
  EXPECT_FALSE(data.info.isRateDone);
  EXPECT_EQ(data.info.ratedVersion, "0.0");
  EXPECT_EQ(data.info.rateCount, 0);
  EXPECT_TRUE(data.info.worldStates.empty());
  EXPECT_TRUE(data.info.weekScores.empty());
  EXPECT_EQ(data.info.totalPlayTime, 0);
  EXPECT_TRUE(data.info.savedGameName.empty());
  EXPECT_TRUE(data.settings.sfx && data.settings.music && data.settings.vibration);
}

TEST(PlayerData, StoredFormUsesTheMemberNames) {
  json j = PlayedRecord();
  // Comparing the whole set of keys fails on a missing member as well as on an added one, so a new
  // info member has to be listed here.
  std::set<std::string> infoKeys;
  for (auto it = j["info"].begin(); it != j["info"].end(); ++it) infoKeys.insert(it.key());
  EXPECT_EQ(infoKeys,
            (std::set<std::string>{"name", "firstTime", "hints", "privacyPolicy", "isRateDone",
                                   "ratedVersion", "rateCount", "worldStates", "weekScores",
                                   "totalPlayTime", "savedGameName", "hintCounts"}));
  EXPECT_EQ(j["settings"], (json{{"sfx", false}, {"music", true}, {"vibration", false}}));
  EXPECT_EQ(j["info"]["worldStates"]["5"], 200);
  const json& days = j["info"]["weekScores"]["2026-1"]["dayScores"];
  // ASSERT and not EXPECT: reading a const json array past its end is undefined behaviour, so the
  // test has to stop before days[0] and days[3].
  ASSERT_TRUE(days.is_array());
  ASSERT_EQ(days.size(), 7u);
  EXPECT_EQ(days[0], (json{{"score", 75.0}, {"isFinish", true}}));
  EXPECT_EQ(days[3], (json{{"score", 0.0}, {"isFinish", false}}));
}

TEST(PlayerData, SingleValueKeys) {
  using K = PlayerData::Keys;
  const std::set<std::string> keys = {
      K::Info::name,       K::Info::firstTime,     K::Info::hints,        K::Info::privacyPolicy,
      K::Info::isRateDone, K::Info::ratedVersion,  K::Info::rateCount,    K::Info::worldStates,
      K::Info::weekScores, K::Info::totalPlayTime, K::Info::saveGameName, K::Info::hintCounts};
  // Every key is its member's name, except the cloud name's, which has no "d".
  json info = PlayedRecord().info;
  for (const std::string& key : keys) {
    if (key == "saveGameName") continue;
    EXPECT_TRUE(info.contains(key)) << key;
  }
  EXPECT_EQ(std::string(K::Info::saveGameName), "saveGameName");
  // Eleven of the twelve keys were found in info, so equal sizes leave room for just one member
  // without a key of the same name, savedGameName.
  EXPECT_EQ(keys.size(), info.size());
  EXPECT_EQ(std::string(K::Settings::sfx) + K::Settings::music + K::Settings::vibration,
            "sfxmusicvibration");
  EXPECT_EQ(std::string(PlayerData::StoreKey), "PlayerData");
}

TEST(PlayerData, RoundTripKeepsEverything) {
  PlayerData original = PlayedRecord();
  PlayerData loaded;
  std::vector<std::string> faults;
  LoadPlayerData(json(original), loaded, &faults);
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_EQ(loaded, original);
  // Through text as well (the save file holds text).
  EXPECT_EQ(json::parse(json(original).dump()).get<PlayerData>(), original);
}

TEST(PlayerData, MissingMembersKeepTheirDefaults) {
  // The three erased parts are a map, a number and a whole section. PlayedRecord holds other
  // values for them, so a default found after loading shows that nothing was read.
  json stored = PlayedRecord();
  stored["info"].erase("weekScores");
  stored["info"].erase("hints");
  stored.erase("settings");
  PlayerData loaded;
  std::vector<std::string> faults;
  LoadPlayerData(stored, loaded, &faults);
  EXPECT_TRUE(faults.empty());
  EXPECT_TRUE(loaded.info.weekScores.empty());
  EXPECT_EQ(loaded.info.hints, 3);
  EXPECT_EQ(loaded.settings, PlayerData::Settings{});
  EXPECT_EQ(loaded.info.name, "Ana");
  EXPECT_EQ(loaded.info.totalPlayTime, 500);
  EXPECT_EQ(loaded.info.worldStates.at("0"), 12);

  // Loading is in place: what the tree lacks keeps what the record held.
  PlayerData live = PlayedRecord();
  LoadPlayerData(json{{"info", {{"hints", 1}}}}, live);
  EXPECT_EQ(live.info.hints, 1);
  EXPECT_EQ(live.info.name, "Ana");
}

TEST(PlayerData, WrongValuesAreReportedAndKeepTheMember) {
  struct Case {
    const char* member;
    json value;
  };
  // The values are of another type, a fraction, or a number beyond 32 bits. 4294967296 is 2^32,
  // which would become a plausible 0 if it were simply cut to 32 bits. The 1 for firstTime shows
  // that a number does not pass as a bool.
  const Case cases[] = {
      {"hints", "many"},
      {"hints", 1e12},
      {"hints", 2.5},
      {"hints", 4294967296LL},
      {"firstTime", 1},
      {"name", 5},
      {"ratedVersion", nullptr},
      {"worldStates", "x"},
      {"weekScores", json::array()},
      {"totalPlayTime", -1e300},
      {"rateCount", json::object()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " = " + c.value.dump());
    json stored = PlayedRecord();
    stored["info"][c.member] = c.value;
    PlayerData loaded;
    std::vector<std::string> faults;
    EXPECT_NO_THROW(LoadPlayerData(stored, loaded, &faults));
    // ASSERT, because faults[0] is read next. Exactly one fault also shows that the wrong member
    // does not disturb its neighbours.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find(std::string("PlayerData.info.") + c.member), std::string::npos)
        << faults[0];
    // The faulty member keeps its default, the rest is loaded.
    PlayerData expected = PlayedRecord();
    // The expected record is the good one with only the faulty member back at its fresh value: for
    // hints = "many" that is 3 hints, with the name still "Ana". The tree is loaded over
    // PlayedRecord, so in the worldStates and weekScores cases a stored empty map has to clear the
    // entries already there.
    json fresh = PlayerData().info;
    json good = json(expected.info);
    good[c.member] = fresh[c.member];
    LoadPlayerData(json{{"info", good}}, expected);
    EXPECT_EQ(loaded.info, expected.info);
  }
}

TEST(PlayerData, BadEntriesInsideMapsStayContained) {
  json stored = PlayedRecord();
  stored["info"]["worldStates"]["1"] = "oops";
  // Two entries instead of seven: day 0 is valid, day 1 is a number where an object belongs, and
  // days 2 to 6 are absent. Day 0 is still read and the other six stay at their defaults.
  stored["info"]["weekScores"]["2026-1"]["dayScores"] =
      json::array({{{"score", 12}, {"isFinish", true}}, 3});
  PlayerData loaded;
  loaded.info.worldStates["1"] = 4;  // the value in memory survives a bad stored one
  std::vector<std::string> faults;
  LoadPlayerData(stored, loaded, &faults);
  EXPECT_EQ(faults.size(), 3u);  // the bad world entry, the short week, the bad day
  EXPECT_EQ(loaded.info.worldStates.at("0"), 12);
  EXPECT_EQ(loaded.info.worldStates.at("1"), 4);
  EXPECT_EQ(loaded.info.worldStates.at("5"), 200);
  const WeekScore& week = loaded.info.weekScores.at("2026-1");
  EXPECT_EQ(week.dayScores[0], ScoreData(12, true));
  for (int d = 1; d < 7; ++d) EXPECT_EQ(week.dayScores[d], ScoreData()) << d;
}

TEST(PlayerData, ForeignTreesNeverThrow) {
  for (const json& tree : {json(nullptr), json::array({1, 2}), json("PlayerData"), json(3),
                           json{{"info", 5}, {"settings", "on"}}}) {
    PlayerData loaded;
    std::vector<std::string> faults;
    EXPECT_NO_THROW(LoadPlayerData(tree, loaded, &faults)) << tree.dump();
    EXPECT_FALSE(faults.empty()) << tree.dump();
    EXPECT_EQ(loaded, PlayerData());
    // The conversion behind get and get_to takes no fault list, so it has to accept the same trees
    // quietly.
    EXPECT_NO_THROW(tree.get_to(loaded));
  }
}

// A null here counts as an empty name and is not reported, while the same null in ratedVersion is
// a fault.
TEST(PlayerData, CloudNameStoredAsNullReadsEmpty) {
  json stored = PlayedRecord();
  stored["info"]["savedGameName"] = nullptr;
  PlayerData loaded;
  std::vector<std::string> faults;
  LoadPlayerData(stored, loaded, &faults);
  EXPECT_TRUE(faults.empty());
  EXPECT_TRUE(loaded.info.savedGameName.empty());
}

}  // namespace
}  // namespace zk
