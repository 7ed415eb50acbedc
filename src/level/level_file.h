// Reading and writing level files: JSON arrays of level objects, fully validated.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "level/level.h"

namespace zk {

// Limits of a well-formed level.
inline constexpr int kMaxBoardSide = 8;
inline constexpr int kMaxPieceSide = 5;
// Level files larger than this are refused before parsing.
inline constexpr size_t kMaxLevelFileBytes = 16u << 20;

struct LevelFileResult {
  bool ok = false;
  std::vector<Level> levels;
  std::string error;  // one line: "<file>: level <i>: <fault>" or "<file>: <fault>"
};

// Parses the text of a level file. `fileName` only names the file in the message. A file
// that is not JSON, not an array, has a level lacking a key or breaking an invariant is
// rejected as a whole (no levels) with one message; the first fault found is reported.
LevelFileResult ParseLevelFile(std::string_view fileName, std::string_view text);

// Reads and parses a file; the message names the file by its file name.
LevelFileResult ReadLevelFile(const std::filesystem::path& path);

// The first broken invariant of a level as text ("piece 3 has 6 rows (at most 5)"), or ""
// when the level is well formed.
std::string ValidateLevel(const Level& level);

// The editor's level text form: keys "size", "hints", "pieces", "characters", a blank after
// each key's colon, none after commas. No trailing comma.
std::string LevelToText(const Level& level);
// A whole level file: a JSON array with one level text per line.
std::string LevelsToFileText(const std::vector<Level>& levels);
// Compact JSON with keys "size", "pieces", "characters", "hints" (the transposing aid's form).
std::string LevelToCompactJson(const Level& level);

// Reads a whole file into `out`; false with a message when it cannot be read or is larger
// than `maxBytes`.
bool ReadTextFile(const std::filesystem::path& path, std::string& out, std::string* error,
                  size_t maxBytes = kMaxLevelFileBytes);
// Writes a file through a temporary name and a rename; false with a message on failure.
bool WriteTextFile(const std::filesystem::path& path, std::string_view text, std::string* error);

}  // namespace zk
