// Level checker: verifies a folder of level files against the quality rules.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct CheckReport {
  int world = 0;                    // levels in world_0..world_5
  int test = 0;                     // levels in world_test
  int challenge = 0;                // levels in pride_0..pride_6
  int tutorial = 0;                 // levels in tutorial.json
  int unique = 0;                   // world levels with exactly one solution
  int extra = 0;                    // world levels with an extra piece
  int files = 0;                    // known level files found in the folder
  std::vector<std::string> faults;  // "<file>: level <i>: <fault>"
  // Files that are not readable level files (cannot be read, not the level format, boards of
  // part cells); each is also among the faults.
  std::vector<std::string> refused;

  // "levels: 1200 world, 6 test, 385 challenge, 6 tutorial; faults 0; unique 1200; extra-piece 190"
  std::string Summary() const;
};

// One level file checked on its own: a world file (a JSON array of levels) or an editor file
// (a run of level objects each followed by a comma). Every level must be well formed, solved
// by its hints, have exactly one solution and repeat no other level of the file.
struct FileCheckReport {
  std::string name;         // the file's name
  bool editorForm = false;  // read as an editor file
  int levels = 0;
  int unique = 0;
  int extra = 0;
  std::vector<std::string> faults;  // "<file>: level <i>: <fault>"
  // Why the file is not a readable level file ("" when it is); also among the faults.
  std::string refused;

  // "editor_0.json (editor file): 3 levels; faults 0; unique 3; extra-piece 1"
  std::string Summary() const;
};
FileCheckReport CheckLevelFile(const std::filesystem::path& file);

// Boards whose size is not a whole number of cells, in the text of a world file (a JSON array
// of levels): "<file>: level <i>: board size 3.7 x 2.2 is not a whole number of cells". The
// game reads such a size cut down to whole cells; a level file must not hold one.
std::vector<std::string> PartCellSizes(const std::string& file, std::string_view worldText);

// Checks every known level file in `dir`. With `requireAll` every shipped file must be
// there with its full count of levels.
CheckReport CheckLevelFolder(const std::filesystem::path& dir, bool requireAll);

}  // namespace zk
