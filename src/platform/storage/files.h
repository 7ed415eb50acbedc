// The read-only assets folder, the persistent data folder, and safe whole-file reads and writes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// True when `name` is a safe relative name inside a folder: not empty, not absolute, no ".."
// component, no NUL byte. "levels/world_0.json" passes; "/etc/passwd" and "a/../../b" fail.
bool IsSafeRelativeName(std::string_view name);

// Reads a whole regular file (at most `maxBytes`). Returns nullopt when it is missing, not a
// regular file, larger than the limit or unreadable; `error` (optional) then says which.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::string* error = nullptr,
                                         std::size_t maxBytes = 64u << 20);

// Replaces `path` with `bytes` so that a crash leaves either the old or the new file: writes
// a temp file "<path>.<pid>-<n>.tmp" of its own in the same folder, fsyncs it, renames it
// over `path`, then fsyncs the folder. `mode` is the permission of a newly created file. On
// failure the temp file is removed and `error` (optional) names the step and the system's
// reason ("rename: No space left on device"); the old file is untouched unless the failure
// came after the rename (then `path` holds the new bytes, not yet known to be on disk).
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::string* error = nullptr, unsigned mode = 0644);

// Removes the temp files WriteFileAtomic leaves behind for `path` when a process dies in
// mid-write. Only safe while no other writer of `path` runs. Returns how many went.
int RemoveTempFilesOf(const std::filesystem::path& path);

// Creates `dir` (and its parents) when missing. False with `error` naming the real cause ("it
// is a file, not a folder", "Permission denied", "not writable: ...") when it is not a
// writable folder afterwards.
bool EnsureFolder(const std::filesystem::path& dir, std::string* error = nullptr);

// The read-only assets folder. The first existing folder of: the --assets directory, env
// ZIRKA_ASSETS_DIR, the installed share folder, the source tree's assets.
class AssetFolder {
 public:
  // Called by the command line for --assets DIR ("" clears it). Forgets the cached choice.
  static void SetCommandLineDir(std::string dir);
  // The folder in use, resolved on first use; nullopt when no candidate exists.
  static std::optional<std::filesystem::path> Dir();
  // Text of a file inside the folder. `name` must pass IsSafeRelativeName; a rejected name, a
  // missing folder or a missing file give nullopt and a log line naming the file.
  static std::optional<std::string> ReadText(std::string_view name);
  static bool Exists(std::string_view name);

  // The candidate folders in order of preference (empty entries are skipped).
  struct Candidates {
    std::string commandLine, environment, installed, sourceTree;
  };
  static Candidates DefaultCandidates();
  // First candidate that is an existing directory.
  static std::optional<std::filesystem::path> Resolve(const Candidates& candidates);
};

// The persistent, writable data folder: --data-dir DIR, env ZIRKA_DATA_DIR, or the user's data
// folder from SDL (which honours XDG_DATA_HOME). Created when missing.
class DataFolder {
 public:
  // Called by the command line for --data-dir DIR ("" clears it). Forgets the cached choice.
  static void SetCommandLineDir(std::string dir);
  // The folder, created if needed; nullopt (and one log line) when it cannot be made.
  static std::optional<std::filesystem::path> Dir();
  // Full path of a file inside the folder, or nullopt for an unsafe name / no folder.
  static std::optional<std::filesystem::path> PathOf(std::string_view name);
  static std::optional<std::string> ReadText(std::string_view name);
  // Atomic replacement of a file inside the folder (see WriteFileAtomic). Logs failures.
  static bool WriteText(std::string_view name, std::string_view text);
};

}  // namespace zk
