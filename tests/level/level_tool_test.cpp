// The level tool's --check on what is not a level file or a folder of them: refused with the
// reason and status 2, never read as "faults 0"; boards of part cells are refused too.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_command.h"

namespace zk {
namespace {
namespace fs = std::filesystem;

// Builds a temporary folder of unsuitable targets, then runs the levels binary with --check on
// them one at a time. A case passes when the exit status is 2, the output gives the expected
// reason and "faults 0" does not appear.
TEST(LevelToolCheck, WhatIsNoLevelFileIsRefusedWithTheReason) {
  char pattern[] = "/tmp/zirka_levels_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  fs::create_directories(dir / "empty");
  fs::create_directories(dir / "a.json");
  // Opening a pipe with no writer for reading blocks, so a tool that went by the .json name alone
  // would hang here.
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  fs::create_symlink(dir / "gone.json", dir / "link.json");
  // Truncated, 3.7 x 2.2 becomes 3 x 2, which is just what the characters rows hold, so a tool
  // that cut the size down would find nothing odd.
  const std::string level =
      "{\"size\": {\"x\": 3.7,\"y\": 2.2},\"hints\": [0],\"pieces\": [[[1]]],"
      "\"characters\": [[0,0,0],[0,0,0]]}";
  std::ofstream(dir / "part_cells.json") << "[\n" << level << "\n]\n";
  fs::create_directories(dir / "folder");
  std::ofstream(dir / "folder" / "world_0.json") << "[\n" << level << "\n]\n";

  const struct {
    const char* what;
    fs::path target;
    std::string says;
  } cases[] = {
      {"missing", dir / "missing.json", "no such file or folder"},
      {"a link to nothing", dir / "link.json", "a link to nothing"},
      {"a pipe", dir / "pipe.json", "not a level file or a folder"},
      {"an empty folder", dir / "empty", "a folder with none of the level files"},
      {"a folder named a.json", dir / "a.json", "a folder with none of the level files"},
      {"a board of part cells", dir / "part_cells.json",
       "level 0: board size 3.7 x 2.2 is not a whole number of cells"},
      {"a folder with a board of part cells", dir / "folder",
       "world_0.json: level 0: board size 3.7 x 2.2 is not a whole number of cells"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int status = -1;
    // If the tool hangs, timeout stops it after 20 seconds and exits with 124, so the status check
    // fails rather than the run stalling.
    const std::string out = testing::RunCommand(
        "timeout 20 " ZIRKA_LEVELS_BINARY " --check '" + c.target.string() + "' 2>&1", status);
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(out.find("faults 0"), std::string::npos) << out;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zk
