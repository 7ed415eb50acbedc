// Fuzz target: the start-up configuration reader on any text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/startup_config.h"
#include "fuzz_check.h"
#include "level/world_index.h"

namespace {
// Feeds any text to the configuration reader and aborts unless it either rejects the text with a
// proper message or returns a configuration whose colours, block colour lists and addresses hold
// to their limits. A NaN channel fails both comparisons here, so it counts as out of range.
bool InRange(const zk::RgbaColor& c) {
  auto unit = [](float v) { return v >= 0 && v <= 1; };
  return unit(c.r) && unit(c.g) && unit(c.b) && unit(c.a);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto config = zk::ParseStartupConfig(text, "startup_config.json", error);
  if (!config) {
    // Every fault is a line naming the file, for the could-not-start screen.
    ZK_FUZZ_CHECK(error.rfind("startup_config.json: ", 0) == 0);
    return 0;
  }
  ZK_FUZZ_CHECK(error.empty());
  // The bound includes the daily world, so its colours are checked too.
  for (int w = 0; w < zk::kWorldCountWithDaily; ++w) {
    ZK_FUZZ_CHECK(InRange(config->demonColors[w]) && InRange(config->demonSecColors[w]) &&
                  InRange(config->demonMidColors[w]));
    // Fewer block colours than the minimum should have been rejected by the reader.
    ZK_FUZZ_CHECK(config->demonBlockColors[w].colors.size() >=
                  static_cast<size_t>(zk::StartupConfig::MinBlockColors));
  }
  ZK_FUZZ_CHECK(zk::IsWebAddress(config->storeURL) && zk::IsWebAddress(config->GameURL) &&
                zk::IsWebAddress(config->privacyPolicyURL));
  return 0;
}
