// The catalogue of the six map worlds: loads their level files at start and serves levels
// by world and position for the whole run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "level/level.h"
#include "level/world.h"
#include "platform/scene/node.h"

namespace zk {

class LevelManager : public Node {
 public:
  // The shared catalogue: the first one created.
  static inline LevelManager* Manager = nullptr;

  static constexpr const char* WorldPathName = "world_{0}.json";
  static constexpr const char* DailyPathName = "pride_{0}.json";
  static constexpr const char* WorldTestPathName = "world_test.json";
  static constexpr int LevelsPerRow = 8;

  // Registers itself (when no catalogue is shared yet) and loads the six worlds at once;
  // a later instance loads as well but is not shared.
  explicit LevelManager(std::string name = "LevelManager");
  ~LevelManager() override;

  bool isReady = false;
  bool TestMode = false;  // has no effect on loading

  bool GetIsReady() const { return isReady; }
  // Loads world_0.json .. world_5.json and appends them; ready after a complete load. A file
  // that fails leaves the catalogue as it was and marks the manager failed.
  void Setup();
  // Appends world_test.json as one more world.
  void SetupTest();

  // The level at that place; both indices must be in range (asserted).
  const Level& GetLevel(int world, int index) const;
  // 0 for a world past the loaded ones, else its level count. worldIndex must not be negative.
  int GetLevelsPerWorld(int worldIndex) const;
  // The world's level count; index must be in range (asserted).
  int GetTotalLevels(int index) const;
  int LoadedWorlds() const { return static_cast<int>(_worlds.size()); }

  // A level file could not be read or broke an invariant; the message names the file, the
  // level's position and the fault.
  bool HasFailed() const { return _failed; }
  const std::string& FailureMessage() const { return _failure; }

  // Development aids (run by hand). MixLevels reads "1.json" .. "10.json" from the assets,
  // interleaves their levels (level j of every file, pass after pass, until 200) and writes
  // the first one transposed to "0_prueba.json" in the data folder. CreateDailyFiles and
  // CreateWeekendFiles load the worlds again (appending) and write the transposed challenge
  // files pride_0..4.json and pride_5..6.json into the data folder. False (logged) on failure.
  bool MixLevels();
  bool CreateDailyFiles();
  bool CreateWeekendFiles();

  // -1 or +1 with equal chance, from the shared random source.
  static float RandomPositiveOrNegative();

  // Reads and validates one level file of the assets folder. False with `error` naming the
  // file (and the level's position and fault) when it is missing, not JSON or a level breaks
  // an invariant.
  static bool ReadAssetLevels(std::string_view fileName, std::vector<Level>& levels,
                              std::string* error);

 private:
  bool LoadFiles(const std::vector<std::string>& names, std::vector<World>& out);
  void Fail(const std::string& message);
  bool WriteChallengeFiles(bool weekend);

  std::vector<World> _worlds;
  bool _failed = false;
  std::string _failure;
};

}  // namespace zk
