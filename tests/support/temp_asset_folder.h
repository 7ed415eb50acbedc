// A fresh temporary folder that the game reads its assets from for as long as it lives.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/storage/files.h"

namespace zk {

class TempAssetFolder {
 public:
  // Makes /tmp/<prefix>_XXXXXX and points AssetFolder at it.
  explicit TempAssetFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    dir = pattern;
    AssetFolder::SetCommandLineDir(dir.string());
  }
  ~TempAssetFolder() {
    AssetFolder::SetCommandLineDir("");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  TempAssetFolder(const TempAssetFolder&) = delete;
  TempAssetFolder& operator=(const TempAssetFolder&) = delete;

  // Writes (or replaces) the file `name` in the folder.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
  }

  std::filesystem::path dir;
};

}  // namespace zk
