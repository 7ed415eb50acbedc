// Level catalogue: loading the six worlds from an assets folder, serving levels, appending
// loads, registration, and rejecting broken world files with one clear line.
#include "catalogue/level_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "level/world_index.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"
#include "support/level_text.h"
#include "support/temp_asset_folder.h"

namespace zk {
namespace {
namespace fs = std::filesystem;

// World n holds n + 2 levels; level i has its pawn on cell i and n + 1 pieces.
std::string WorldText(int world) {
  std::string text = "[\n";
  // The separator goes before each level but the first, since JSON allows no trailing comma.
  for (int i = 0; i < world + 2; ++i) text += (i ? ",\n" : "") + LevelText(i, world + 1);
  return text + "\n]";
}

// Gives each test a fresh temporary folder with a valid file for each of the six worlds. The
// managers are created inside the tests, after SetUp, because constructing one already loads the
// files; a test that wants a broken or extra file writes it before the load.
class LevelManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n = 0; n < kSinWorldCount; ++n) {
      Write("world_" + std::to_string(n) + ".json", WorldText(n));
    }
  }
  void Write(const std::string& name, const std::string& text) { assets.Write(name, text); }
  TempAssetFolder assets{"zirka_levels"};
};

TEST_F(LevelManagerTest, LoadsTheSixWorldsInFileOrder) {
  // Has to exist before the manager, whose constructor logs the line counted below.
  LogCapture log;
  LevelManager manager;
  EXPECT_TRUE(manager.GetIsReady());
  EXPECT_FALSE(manager.HasFailed());
  EXPECT_EQ(LevelManager::Manager, &manager);
  EXPECT_EQ(log.Count("Finish loading Worlds"), 1);

  // 6 is one past the last world and gives 0 levels instead of an error.
  EXPECT_EQ(manager.GetLevelsPerWorld(6), 0);
  EXPECT_EQ(manager.GetLevelsPerWorld(5), 7);
  EXPECT_EQ(manager.GetTotalLevels(0), 2);

  // GetLevel(2, 0) is the first object of world_2.json.
  LevelFileResult world2 = ParseLevelFile("world_2.json", WorldText(2));
  // Ends the test if the reference text does not parse, as front() on an empty list is undefined.
  ASSERT_TRUE(world2.ok) << world2.error;
  EXPECT_EQ(manager.GetLevel(2, 0), world2.levels.front());
  EXPECT_EQ(manager.GetLevel(2, 3), world2.levels[3]);
  // The first levels of worlds 1 and 2 have 2 and 3 pieces, so a mix-up of worlds cannot pass
  // unnoticed.
  EXPECT_NE(manager.GetLevel(1, 0), world2.levels.front());
}

TEST_F(LevelManagerTest, SetupAgainAppendsCopiesAfterTheFirstLoad) {
  LevelManager manager;
  std::vector<Level> firsts;
  // Copies are taken before the second load, so the comparison does not depend on the manager's
  // storage staying in place.
  for (int w = 0; w < 6; ++w) firsts.push_back(manager.GetLevel(w, 1));
  manager.Setup();
  ASSERT_EQ(manager.LoadedWorlds(), 12);
  for (int w = 0; w < 6; ++w) {
    EXPECT_EQ(manager.GetLevel(w, 1), firsts[static_cast<size_t>(w)]) << w;
    // The second load lands six places further on: world 2 appears again as world 8.
    EXPECT_EQ(manager.GetLevel(w + 6, 1), firsts[static_cast<size_t>(w)]) << w;
    EXPECT_EQ(manager.GetLevelsPerWorld(w + 6), manager.GetLevelsPerWorld(w));
  }
  EXPECT_EQ(manager.GetLevelsPerWorld(12), 0);

  // The test world repeats world 0's text and is appended after the twelve loaded worlds, at index
  // 12.
  Write("world_test.json", WorldText(0));
  manager.SetupTest();
  EXPECT_EQ(manager.LoadedWorlds(), 13);
  EXPECT_EQ(manager.GetLevel(12, 0), manager.GetLevel(0, 0));
}

TEST_F(LevelManagerTest, FirstInstanceIsSharedUntilItIsGone) {
  {
    // Locals die in reverse order, so the second manager goes first and the shared pointer is
    // cleared by the end of the block.
    LevelManager first;
    LevelManager second("Second");
    EXPECT_EQ(LevelManager::Manager, &first);
    EXPECT_TRUE(second.GetIsReady());  // a later instance still loads
  }
  EXPECT_EQ(LevelManager::Manager, nullptr);
  LevelManager again;
  EXPECT_EQ(LevelManager::Manager, &again);
}

TEST_F(LevelManagerTest, BrokenWorldFileFailsWithOneLineNamingFileAndFault) {
  struct Case {
    const char* label;
    std::string text;         // empty = the file is missing
    std::string mustContain;  // besides the file name
  };
  // The first level is sound and the second breaks the rules, so the message must give the
  // position counted from zero, "level 1".
  std::string badLevel =
      "[" + LevelText(0, 1) + ",\n" +
      "{\"size\": {\"x\": 9, \"y\": 9}, \"pieces\": [[[1]]], \"characters\": [], "
      "\"hints\": [-1]}]";
  std::string noKey =
      "[{\"size\": {\"x\": 1, \"y\": 1}, \"pieces\": [[[1]]], \"characters\": [[0]]}]";
  const std::vector<Case> cases = {
      {"missing", "", "world_3.json"},
      {"not JSON", "[{\"size\": ", "JSON"},
      {"lacks a key", noKey, "hints"},
      {"breaks an invariant", badLevel, "level 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.text.empty()) {
      fs::remove(assets.dir / "world_3.json");
    } else {
      Write("world_3.json", c.text);
    }
    // Fresh in each pass, so the count of one line below belongs to this case alone.
    LogCapture log;
    // Destroyed at the end of each pass, so the next case starts with a new load.
    LevelManager manager;
    EXPECT_FALSE(manager.GetIsReady());
    EXPECT_TRUE(manager.HasFailed());
    EXPECT_NE(manager.FailureMessage().find("world_3.json"), std::string::npos)
        << manager.FailureMessage();
    EXPECT_NE(manager.FailureMessage().find(c.mustContain), std::string::npos)
        << manager.FailureMessage();
    // World 3 is read after three good worlds, yet the fault must be reported once and not again
    // by a later step.
    EXPECT_EQ(log.Count("world_3.json"), 1);
    EXPECT_FALSE(log.Contains("Finish loading Worlds"));
    // Nothing of a failed load is kept: world indices never shift.
    EXPECT_EQ(manager.LoadedWorlds(), 0);
    EXPECT_EQ(manager.GetLevelsPerWorld(0), 0);
    // Restores a good file, so the folder is complete again when the next case spoils it.
    Write("world_3.json", WorldText(3));
  }
}

TEST(LevelManagerUtils, RandomPositiveOrNegativeGivesBothSigns) {
  bool seen[2] = {false, false};
  // With equally likely signs, 200 draws that miss one of them are practically impossible, so no
  // seed is needed.
  for (int i = 0; i < 200; ++i) {
    float v = LevelManager::RandomPositiveOrNegative();
    ASSERT_TRUE(v == 1.f || v == -1.f) << v;
    // The comparison serves as the index: -1 marks slot 0 and 1 marks slot 1.
    seen[v > 0] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

}  // namespace
}  // namespace zk
