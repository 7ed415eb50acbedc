// Editor file names, the safe append and the world-file form.
#include "editor/editor_files.h"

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
  std::string text;
  std::error_code ec;
  if (fs::exists(*path, ec)) {
    std::string why;
    auto old = ReadWholeFile(*path, &why);
    if (!old) {
      r.error = path->filename().string() + " cannot be read (" + why + ")";
      return r;
    }
    text = std::move(*old);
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
