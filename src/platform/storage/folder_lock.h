// One game per data folder: an exclusive lock on a file in the folder, held for the whole run.
#pragma once

#include <filesystem>
#include <string>

namespace zk {

// The lock is the system's advisory lock on "<folder>/zirka.lock": it ends with the process,
// so a game that dies (even by kill -9) never leaves the folder locked.
class FolderLock {
 public:
  static constexpr const char* kFileName = "zirka.lock";

  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock without waiting. False when another holder has it (`busy` true) or the
  // lock file cannot be opened (`error` says why).
  bool Acquire(const std::filesystem::path& folder, bool* busy = nullptr,
               std::string* error = nullptr);
  void Release();
  bool Held() const { return _fd >= 0; }

 private:
  int _fd = -1;
};

}  // namespace zk
