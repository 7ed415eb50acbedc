// Authoring aids: transposed copies of levels written as derived files.
#include "level/level_aids.h"

#include "level/level_file.h"

namespace zk {

namespace fs = std::filesystem;

bool RotateToFile(Level& level, const fs::path& outDir, std::string* error, const AidLog& log) {
  // Changes the caller's level before the write, so it stays transposed even when writing fails.
  level.Rotate();
  if (!WriteTextFile(outDir / kRotateFileName, LevelToCompactJson(level), error)) return false;
  if (log) log("Done?");
  return true;
}

bool LoadWorlds(const fs::path& dir, std::vector<World>& worlds, std::string* error) {
  for (int n = 0; n < 6; ++n) {
    LevelFileResult r = ReadLevelFile(dir / ("world_" + std::to_string(n) + ".json"));
    if (!r.ok) {
      if (error) *error = r.error;
      return false;
    }
    // Appended, not replaced: `worlds` must come in empty for index n to be world n, and worlds
    // read before a failure stay in it.
    worlds.emplace_back(std::move(r.levels));
  }
  return true;
}

namespace {

// Transposes each level, keeping 0_prueba.json as the last one written, and returns the
// comma-terminated text.
bool RotateAll(std::vector<Level> levels, const fs::path& outDir, std::string& text,
               std::string* error) {
  for (Level& level : levels) {
    if (!RotateToFile(level, outDir, error)) return false;
    // Built after the transpose, so the text has the swapped size and hints of -1. `levels` is a
    // copy, and the caller's worlds keep their orientation.
    text += LevelToCompactJson(level);
    text += ',';
  }
  return true;
}

}  // namespace

bool WriteDailyFiles(std::vector<World> worlds, const fs::path& outDir, std::string* error,
                     int count) {
  for (int i = 0; i < 5; ++i) {
    // Tested world by world inside the loop, so the files of earlier worlds are already written
    // when a later one falls short.
    if (i >= static_cast<int>(worlds.size()) ||
        worlds[static_cast<size_t>(i)].TotalLevels() < 100) {
      if (error) *error = "world " + std::to_string(i) + " holds fewer than 100 levels";
      return false;
    }
    const auto& levels = worlds[static_cast<size_t>(i)].levels;
    // With 130 levels and a count of 54, n is 30 (levels 100 to 129); with 200 levels it is 54
    // (levels 100 to 153).
    int n = std::min(count, static_cast<int>(levels.size()) - 100);
    std::string text;
    if (!RotateAll({levels.begin() + 100, levels.begin() + 100 + n}, outDir, text, error)) {
      return false;
    }
    if (!WriteTextFile(outDir / ("pride_" + std::to_string(i) + ".json"), text, error))
      return false;
  }
  return true;
}

bool WriteWeekendFiles(std::vector<World> worlds, const fs::path& outDir, std::string* error,
                       int count) {
  if (worlds.size() < 6 || worlds[5].TotalLevels() < 2 * count) {
    if (error) *error = "world 5 holds fewer than " + std::to_string(2 * count) + " levels";
    return false;
  }
  const auto& levels = worlds[5].levels;
  // With 200 levels and a count of 54, `from` is level 92: levels 92 to 145 go to the first file
  // and 146 to 199 to the second. Both texts are complete before either file is written.
  auto from = levels.end() - 2 * count;
  std::string saturday, sunday;
  if (!RotateAll({from, from + count}, outDir, saturday, error)) return false;
  if (!RotateAll({from + count, levels.end()}, outDir, sunday, error)) return false;
  return WriteTextFile(outDir / "pride_5.json", saturday, error) &&
         WriteTextFile(outDir / "pride_6.json", sunday, error);
}

std::vector<Level> MixLevels(const fs::path& inDir, const fs::path& outDir, std::string* error) {
  std::vector<World> worlds;
  for (int n = 1; n <= 10; ++n) {
    fs::path path = inDir / (std::to_string(n) + ".json");
    std::error_code ec;
    if (!fs::exists(path, ec)) continue;
    LevelFileResult r = ReadLevelFile(path);
    if (!r.ok) {
      if (error) *error = r.error;
      return {};
    }
    worlds.emplace_back(std::move(r.levels));
  }
  std::vector<Level> combined;
  // The limit is tested between passes, so a pass is always finished: three long worlds give 198
  // levels after 66 passes, and the 67th brings 201.
  for (size_t j = 0; combined.size() < 200; ++j) {
    bool any = false;
    for (const World& w : worlds) {
      if (j < w.levels.size()) {
        combined.push_back(w.levels[j]);
        any = true;
      }
    }
    // Ends the loop when the worlds together hold fewer than 200 levels; `combined` would stop
    // growing and the loop would not end.
    if (!any) break;
  }
  if (combined.empty()) {
    if (error) *error = "no levels in 1.json .. 10.json";
    return {};
  }
  // A copy is transposed, so the returned list keeps its first level as it was read.
  Level first = combined.front();
  if (!RotateToFile(first, outDir, error)) return {};
  return combined;
}

}  // namespace zk
