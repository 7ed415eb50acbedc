// The data folder's lock file.
#include "platform/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace zk {

FolderLock::~FolderLock() {
  Release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    _fd = std::exchange(other._fd, -1);
  }
  return *this;
}

bool FolderLock::Acquire(const std::filesystem::path& folder, bool* busy, std::string* error) {
  if (busy) *busy = false;
  Release();
  const std::string path = (folder / kFileName).string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  // flock, not fcntl locks: two opens in one process also exclude each other, so tests can
  // check the lock without a second process.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      if (busy) *busy = true;
      if (error) *error = path + " is held by another game";
    } else if (error) {
      *error = "cannot lock " + path + ": " + std::strerror(why);
    }
    return false;
  }
  _fd = fd;
  return true;
}

void FolderLock::Release() {
  if (_fd < 0) return;
  ::flock(_fd, LOCK_UN);
  ::close(_fd);
  _fd = -1;
}

}  // namespace zk
