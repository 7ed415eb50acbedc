// Authoring aids that derive level files: the transposed test file, the challenge files
// in the comma-terminated form, and the mixed file. They write only into a given folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "level/world.h"

namespace zk {

inline constexpr const char* kRotateFileName = "0_prueba.json";
inline constexpr int kAidChallengeLevels = 54;

using AidLog = std::function<void(std::string_view)>;

// Transposes the level (Level::Rotate) and writes its compact JSON to outDir/0_prueba.json,
// replacing the file; logs "Done?" to `log` once the file is written (not when it fails).
bool RotateToFile(Level& level, const std::filesystem::path& outDir, std::string* error,
                  const AidLog& log = {});

// Weekday files: for d = 0..4, world d's levels from 100 on, the first `count`, each
// transposed and written as compact JSON followed by "," to outDir/pride_d.json.
bool WriteDailyFiles(std::vector<World> worlds, const std::filesystem::path& outDir,
                     std::string* error, int count = kAidChallengeLevels);
// Weekend files: the last 2 * count levels of world 5, transposed; the first half to
// pride_5.json, the second to pride_6.json.
bool WriteWeekendFiles(std::vector<World> worlds, const std::filesystem::path& outDir,
                       std::string* error, int count = kAidChallengeLevels);

// Reads inDir/1.json .. 10.json (missing ones are skipped), interleaves their levels pass by
// pass until 200 or more, and transposes the first into outDir/0_prueba.json. Returns the
// combined list (empty with `error` set on failure).
std::vector<Level> MixLevels(const std::filesystem::path& inDir,
                             const std::filesystem::path& outDir, std::string* error);

// Loads world_0.json .. world_5.json from a folder; false with the reader's message.
bool LoadWorlds(const std::filesystem::path& dir, std::vector<World>& worlds, std::string* error);

}  // namespace zk
