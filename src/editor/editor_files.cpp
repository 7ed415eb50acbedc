// Editor file names, the safe append and the world-file form.
#include "editor/editor_files.h"

#include "level/editor_puzzle.h"
#include "level/level_file.h"
#include "platform/storage/files.h"
#include "text/text_format.h"

namespace zk {

namespace fs = std::filesystem;

std::string EditorFileName(int fileIndex) {
  return Format(kEditorFileName, fileIndex);
}

std::optional<fs::path> EditorFilePath(int fileIndex) {
  auto dir = DataFolder::Dir();
  if (!dir) return std::nullopt;
  fs::path folder = *dir / kEditorFolder;
  std::error_code ec;
  // The error code is not consulted here; the directory test below decides. A folder that already
  // exists passes, while a plain file of the same name gives no path.
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return std::nullopt;
  return folder / EditorFileName(fileIndex);
}

EditorSaveResult AppendEditorLevel(int fileIndex, std::string_view levelText) {
  EditorSaveResult r;
  auto path = EditorFilePath(fileIndex);
  if (!path) {
    r.error = "the data folder has no room for editor files";
    return r;
  }
  r.path = *path;
  const std::string name = path->filename().string();
  if (auto blocked = DataFolder::WritesBlocked()) {
    r.error = "the data folder cannot be written (" + *blocked + ")";
    return r;
  }
  std::string text;
  std::error_code ec;
  const auto status = fs::symlink_status(*path, ec);
  if (fs::is_symlink(status)) {
    // A link could lead anywhere: its target's text would be copied in, the link replaced.
    r.error = name + " is a link, not one of the editor's own files";
    return r;
  }
  if (fs::exists(status)) {
    std::string why;
    auto old = ReadWholeFile(*path, &why);
    if (!old) {
      r.error = name + " cannot be read (" + why + ")";
      return r;
    }
    text = std::move(*old);
    // What is there must read back as levels, or the appended one would be lost with it.
    if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
      const std::size_t last = text.find_last_not_of(" \t\r\n");
      LevelFileResult existing = ParseLevelFile(name, EditorTextToLevelFile(text));
      if (text[last] != ',' || !existing.ok) {
        r.error = name + " does not read back as editor levels (" +
                  (existing.ok ? std::string("not in the editor's form") : existing.error) +
                  "); nothing was added";
        return r;
      }
    }
  }
  text += levelText;
  std::string why;
  if (!WriteFileAtomic(*path, text, &why)) {
    r.error = path->filename().string() + " cannot be written (" + why + ")";
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace zk
