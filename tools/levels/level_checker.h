// Level checker: verifies a folder of level files against the quality rules.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zk {

struct CheckReport {
  int world = 0;                    // levels in world_0..world_5
  int test = 0;                     // levels in world_test
  int challenge = 0;                // levels in pride_0..pride_6
  int tutorial = 0;                 // levels in tutorial.json
  int unique = 0;                   // world levels with exactly one solution
  int extra = 0;                    // world levels with an extra piece
  std::vector<std::string> faults;  // "<file>: level <i>: <fault>"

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

  // "editor_0.json (editor file): 3 levels; faults 0; unique 3; extra-piece 1"
  std::string Summary() const;
};
FileCheckReport CheckLevelFile(const std::filesystem::path& file);

// Checks every known level file in `dir`. With `requireAll` every shipped file must be
// there with its full count of levels.
CheckReport CheckLevelFolder(const std::filesystem::path& dir, bool requireAll);

}  // namespace zk
