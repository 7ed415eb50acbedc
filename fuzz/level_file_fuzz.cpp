// Fuzz target: the level file reader on any text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "level/level_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  zk::LevelFileResult result = zk::ParseLevelFile("fuzz.json", text);
  if (!result.ok) {
    ZK_FUZZ_CHECK(result.levels.empty());
    ZK_FUZZ_CHECK(!result.error.empty());
    return 0;
  }
  // Every accepted level is well formed, and the writer's text reads back the same.
  for (const zk::Level& level : result.levels) ZK_FUZZ_CHECK(zk::ValidateLevel(level).empty());
  zk::LevelFileResult again = zk::ParseLevelFile("again.json", zk::LevelsToFileText(result.levels));
  ZK_FUZZ_CHECK(again.ok);
  ZK_FUZZ_CHECK(again.levels == result.levels);
  return 0;
}
