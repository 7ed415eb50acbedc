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

// Why a whole-file read gave nothing. `CannotOpen` and `ReadError` say nothing about the
// content (another user's file, a disk fault): such a file must be left as it is.
enum class ReadFault { None, Missing, NotRegular, TooLarge, CannotOpen, ReadError };

// Reads a whole regular file (at most `maxBytes`). Returns nullopt when it is missing, not a
// regular file, larger than the limit or unreadable; `error` (optional) then says which
// ("missing", "not a regular file", "too large (N bytes)", "cannot open (Permission denied)",
// "read error (Input/output error)") and `fault` (optional) gives the kind.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::string* error = nullptr,
                                         std::size_t maxBytes = 64u << 20,
                                         ReadFault* fault = nullptr);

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

// What a folder is good for.
struct FolderCheck {
  enum class Kind { Writable, ReadOnly, Unusable };
  Kind kind = Kind::Unusable;
  // ReadOnly: what stops writing ("Read-only file system"); Unusable: why it is no folder
  // ("it is a file, not a folder", "/a/b is a file, not a folder", "it is a link to /x, which
  // does not exist", "Permission denied").
  std::string why;
};
// Creates `dir` (and its parents) when missing, then tells whether files can be made in it.
FolderCheck CheckFolder(const std::filesystem::path& dir);

// True when a file can be made in the existing folder `dir`: it tries (a file of its own,
// removed at once). A full disk counts as writable (writes fail and are retried then); a
// read-only disk or a folder of another user does not, and `why` says so.
bool FolderWritable(const std::filesystem::path& dir, std::string* why = nullptr);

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

// The persistent data folder: --data-dir DIR, env ZIRKA_DATA_DIR, or the user's data folder
// from SDL (which honours XDG_DATA_HOME). Created when missing. One that exists but cannot be
// written is still used, for reading: the game then plays without saving.
class DataFolder {
 public:
  // Called by the command line for --data-dir DIR ("" clears it). Forgets the cached choice.
  static void SetCommandLineDir(std::string dir);
  // The folder, created if needed; nullopt (and one log line) when it cannot be made.
  static std::optional<std::filesystem::path> Dir();
  // The folder as chosen (whichever way it was named) and what it is good for; resolves it
  // as Dir() does. The game refuses to start on an Unusable one.
  struct Choice {
    std::string path;     // empty when no way named one (no user data folder)
    std::string namedBy;  // "--data-dir", "ZIRKA_DATA_DIR" or "the user data folder"
    FolderCheck check;
  };
  static Choice Chosen();
  // Nothing may be written into the folder this run (its lock cannot be taken, say): `why`
  // is kept for the save store. "" lifts it. Forgotten with the cached choice.
  static void BlockWrites(std::string why);
  // Why nothing may be written: the folder is not writable, or BlockWrites said so.
  static std::optional<std::string> WritesBlocked();
  // Full path of a file inside the folder, or nullopt for an unsafe name / no folder.
  static std::optional<std::filesystem::path> PathOf(std::string_view name);
  static std::optional<std::string> ReadText(std::string_view name);
  // Atomic replacement of a file inside the folder (see WriteFileAtomic). Logs failures.
  static bool WriteText(std::string_view name, std::string_view text);
};

}  // namespace zk
