// The editor's level files: editor_N.json in the "editor" folder of the player's data folder,
// a run of level objects each followed by a comma, appended so a crash leaves the earlier
// levels readable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zk {

inline constexpr const char* kEditorFolder = "editor";
inline constexpr const char* kEditorFileName = "editor_{0}.json";

// "editor_3.json" for file 3 (fileIndex >= 0).
std::string EditorFileName(int fileIndex);
// The file's path in the data folder (the folder is created when missing); none when the data
// folder is not available.
std::optional<std::filesystem::path> EditorFilePath(int fileIndex);

struct EditorSaveResult {
  bool ok = false;
  std::filesystem::path path;
  std::string error;  // why nothing was written
};

// Appends `levelText` to editor file `fileIndex`: the whole new file is written under a
// temporary name and renamed over the old one. A file that exists but cannot be read, does not
// read back as editor levels, or is a link is left alone and nothing is written; so is every
// file while the data folder may not be written.
EditorSaveResult AppendEditorLevel(int fileIndex, std::string_view levelText);

}  // namespace zk
