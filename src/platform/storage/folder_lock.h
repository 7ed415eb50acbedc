// One game per data folder: exclusive locks on the folder and on a file in it, held for the
// whole run.
#pragma once

#include <filesystem>
#include <string>

namespace zk {

// The locks are the system's advisory locks (flock) on the data folder itself and on
// "<folder>/zirka.lock": they end with the process, so a game that dies (even by kill -9)
// never leaves the folder locked. The folder's lock is the one that counts: deleting or
// replacing the lock file does not undo it. The file's lock serves where folders cannot be
// locked (network file systems); it is checked to be the file the name leads to, so a file
// replaced while it was being taken is not mistaken for the lock.
class FolderLock {
 public:
  static constexpr const char* kFileName = "zirka.lock";

  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the locks without waiting. Succeeds when at least one of them is held and neither
  // is held by another. False when another holder has one (`busy` true), or when neither can
  // be taken (`error` says why: the lock file cannot be opened, the folder cannot be locked).
  bool Acquire(const std::filesystem::path& folder, bool* busy = nullptr,
               std::string* error = nullptr);
  void Release();
  bool Held() const { return _fd >= 0 || _folderFd >= 0; }
  bool HoldsFolder() const { return _folderFd >= 0; }
  bool HoldsFile() const { return _fd >= 0; }

 private:
  int _fd = -1;        // the lock file
  int _folderFd = -1;  // the folder
};

}  // namespace zk
