// The folder the picture programs draw into: $ZIRKA_SHOTS_DIR, which ./zirka shots sets.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zk::testing {

// The path of picture `name` (without .png) in that folder; fails the program when none is named.
inline std::string ShotPath(const std::string& name) {
  const char* dir = std::getenv("ZIRKA_SHOTS_DIR");
  EXPECT_TRUE(dir && *dir) << "ZIRKA_SHOTS_DIR names no folder: run ./zirka shots";
  return std::string(dir && *dir ? dir : ".") + "/" + name + ".png";
}

}  // namespace zk::testing
