// Loading the world files into the catalogue and serving their levels.
#include "catalogue/level_manager.h"

#include <cassert>
#include <utility>

#include "level/level_aids.h"
#include "level/level_file.h"
#include "level/world_index.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/storage/files.h"
#include "text/text_format.h"

namespace zk {

namespace {
// Reads level files into a list of worlds and answers lookups by world and position. The
// constructor runs Setup at once, which has LoadFiles read the files through ReadAssetLevels into
// a local list and appends that list only when the whole load succeeded. A load failure goes
// through Fail, which records and logs it. Lookups assert their indices and, where asserts are
// compiled out, fall back to a shared empty level or a count of 0. The challenge writers run Setup
// again, so the list grows while worlds already loaded keep their indices.
const Level& EmptyLevel() {
  static const Level empty;
  return empty;
}
}  // namespace

LevelManager::LevelManager(std::string name) : Node(std::move(name)) {
  if (!Manager) Manager = this;
  Setup();
}

LevelManager::~LevelManager() {
  // Only the shared instance clears the pointer, so destroying a later one leaves the catalogue in
  // use. No other instance is promoted: the pointer stays null until a new one is constructed.
  if (Manager == this) Manager = nullptr;
}

bool LevelManager::ReadAssetLevels(std::string_view fileName, std::vector<Level>& levels,
                                   std::string* error) {
  auto dir = AssetFolder::Dir();
  if (!dir || !IsSafeRelativeName(fileName)) {
    if (error)
      *error = std::string(fileName) + (dir ? ": not a file name" : ": no assets folder found");
    return false;
  }
  LevelFileResult result = ReadLevelFile(*dir / std::string(fileName));
  if (!result.ok) {
    if (error) *error = result.error;
    return false;
  }
  // Reached only on success; after a failure the caller's `levels` is untouched.
  levels = std::move(result.levels);
  return true;
}

bool LevelManager::LoadFiles(const std::vector<std::string>& names, std::vector<World>& out) {
  for (const auto& name : names) {
    std::vector<Level> levels;
    std::string error;
    // On a failure `out` may already hold the worlds of earlier names, so callers pass a local
    // list and drop it.
    if (!ReadAssetLevels(name, levels, &error)) {
      Fail(error);
      return false;
    }
    // A world without levels would open an empty board that cannot be won.
    if (levels.empty()) {
      Fail(name + ": holds no level");
      return false;
    }
    out.emplace_back(std::move(levels));
  }
  return true;
}

void LevelManager::Fail(const std::string& message) {
  // Nothing sets this back: a later complete load sets isReady but leaves the failure on record.
  _failed = true;
  _failure = message;
  Log("LevelManager: " + message);
}

void LevelManager::Setup() {
  std::vector<std::string> names;
  for (int n = 0; n < kSinWorldCount; ++n) names.push_back(Format(WorldPathName, n));
  std::vector<World> loaded;
  // All six or none: a partial load would shift the world indices.
  if (!LoadFiles(names, loaded)) return;
  for (auto& w : loaded) _worlds.push_back(std::move(w));
  Log("Finish loading Worlds");
  isReady = true;
}

void LevelManager::SetupTest() {
  std::vector<World> loaded;
  if (!LoadFiles({WorldTestPathName}, loaded)) return;
  // LoadFiles yields one world per name, so front() exists here. Loaded after the six map worlds,
  // this one gets index 6.
  _worlds.push_back(std::move(loaded.front()));
  Log("Finish loading Worlds");
  isReady = true;
}

const Level& LevelManager::GetLevel(int world, int index) const {
  assert(world >= 0 && world < LoadedWorlds());
  if (world < 0 || world >= LoadedWorlds()) return EmptyLevel();
  const auto& levels = _worlds[static_cast<size_t>(world)].levels;
  assert(index >= 0 && index < static_cast<int>(levels.size()));
  if (index < 0 || index >= static_cast<int>(levels.size())) return EmptyLevel();
  return levels[static_cast<size_t>(index)];
}

int LevelManager::GetLevelsPerWorld(int worldIndex) const {
  assert(worldIndex >= 0);
  // Unlike GetLevel, asking past the last world is allowed and does not assert, so a caller can
  // probe for the end.
  if (worldIndex < 0 || worldIndex > LoadedWorlds() - 1) return 0;
  return _worlds[static_cast<size_t>(worldIndex)].TotalLevels();
}

int LevelManager::GetTotalLevels(int index) const {
  assert(index >= 0 && index < LoadedWorlds());
  if (index < 0 || index >= LoadedWorlds()) return 0;
  return _worlds[static_cast<size_t>(index)].TotalLevels();
}

bool LevelManager::MixLevels() {
  auto assets = AssetFolder::Dir();
  auto data = DataFolder::Dir();
  std::string error = "no assets or data folder";
  if (assets && data) {
    // The zk:: prefix is needed: the plain name would find this member function, which takes no
    // arguments.
    std::vector<Level> mixed = zk::MixLevels(*assets, *data, &error);
    if (!mixed.empty()) {
      Log("LevelManager: mixed " + std::to_string(mixed.size()) + " levels");
      return true;
    }
  }
  Log("LevelManager: MixLevels: " + error);
  return false;
}

bool LevelManager::CreateDailyFiles() {
  return WriteChallengeFiles(false);
}

bool LevelManager::CreateWeekendFiles() {
  return WriteChallengeFiles(true);
}

bool LevelManager::WriteChallengeFiles(bool weekend) {
  // The size before loading shows whether this load worked. With 6 worlds present, success gives
  // 12, while a failed load leaves 6 and fails the check below.
  const size_t first = _worlds.size();
  Setup();  // appending: the first load keeps indices 0 to 5
  auto data = DataFolder::Dir();
  std::string error = "no data folder";
  if (_worlds.size() >= first + kSinWorldCount && data) {
    // A copy, because it is moved into the writer; the catalogue keeps its own worlds.
    std::vector<World> worlds(_worlds.begin(), _worlds.begin() + kSinWorldCount);
    bool ok = weekend ? WriteWeekendFiles(std::move(worlds), *data, &error)
                      : WriteDailyFiles(std::move(worlds), *data, &error);
    if (ok) return true;
  } else if (_failed) {
    error = _failure;
  }
  Log("LevelManager: challenge files not written: " + error);
  return false;
}

float LevelManager::RandomPositiveOrNegative() {
  return Random::Shared().Bool() ? 1.f : -1.f;
}

}  // namespace zk
