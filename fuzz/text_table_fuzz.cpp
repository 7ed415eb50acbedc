// Fuzz target: the localized text table reader on any text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "localization/localization_manager.h"

// Treats the input bytes as one table text and checks the parser's reporting contract: a false
// result must come with a non-empty error. The table and the warnings are filled but not compared
// with anything.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::optional<std::string>> table;
  std::string error;
  std::vector<std::string> warnings;
  const bool ok =
      zk::LocalizationManager::ParseTable("localizedText_en.json", text, table, &error, &warnings);
  ZK_FUZZ_CHECK(ok || !error.empty());
  // rfind with position 0 can match only at the start, so the error must begin with the file name
  // passed in.
  if (!ok) ZK_FUZZ_CHECK(error.rfind("localizedText_en.json", 0) == 0);
  return 0;
}
