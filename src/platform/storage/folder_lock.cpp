// The data folder's locks: the folder itself and its lock file.
#include "platform/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace zk {

namespace {

// Three outcomes, because Acquire treats them differently: Busy ends the whole attempt, while No
// still leaves the other lock to try.
enum class Taken { Yes, Busy, No };

// flock, not fcntl locks: two opens in one process also exclude each other, so tests can
// check the lock without a second process.
Taken Lock(int fd, std::string* why) {
  // LOCK_NB makes flock return at once with EWOULDBLOCK when another open has the lock. Other
  // errors become No, with the system's text in `why`.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Taken::Yes;
  if (errno == EWOULDBLOCK) return Taken::Busy;
  *why = std::strerror(errno);
  return Taken::No;
}

// Compares device and inode of the open descriptor with those the name has now. lstat does not
// follow a link at that name, in line with O_NOFOLLOW in Acquire; a missing name counts as
// different.
bool SameFile(int fd, const std::string& path) {
  struct stat held {
  }, named{};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

FolderLock::~FolderLock() {
  Release();
}

// The source is left with -1 in both fields, so its destructor closes nothing and each descriptor
// keeps one owner.
FolderLock::FolderLock(FolderLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _folderFd(std::exchange(other._folderFd, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    _fd = std::exchange(other._fd, -1);
    _folderFd = std::exchange(other._folderFd, -1);
  }
  return *this;
}

bool FolderLock::Acquire(const std::filesystem::path& folder, bool* busy, std::string* error) {
  if (busy) *busy = false;
  // flock belongs to the open, not the process: a lock still held by this object would make the
  // opens below report Busy.
  Release();
  const std::string path = (folder / kFileName).string();
  auto heldByAnother = [&] {
    Release();
    if (busy) *busy = true;
    if (error) *error = path + " is held by another game";
    return false;
  };

  std::string folderWhy;
  int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) {
    folderWhy = std::strerror(errno);
  } else {
    switch (Lock(folderFd, &folderWhy)) {
      case Taken::Yes:
        _folderFd = folderFd;
        break;
      case Taken::Busy:
        ::close(folderFd);
        return heldByAnother();
      case Taken::No:
        ::close(folderFd);
        break;
    }
  }

  std::string fileWhy;
  // A few tries: the name may be given to another file between the open and the lock.
  for (int attempt = 0; attempt < 3 && _fd < 0 && fileWhy.empty(); ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      fileWhy = "cannot open " + path + ": " + std::strerror(errno);
      break;
    }
    std::string why;
    switch (Lock(fd, &why)) {
      case Taken::Yes:
        // If the name was deleted or replaced after the open, this lock is on a file newcomers no
        // longer reach, so it is dropped and the name opened again.
        if (SameFile(fd, path)) {
          _fd = fd;
        } else {
          ::close(fd);
        }
        break;
      case Taken::Busy:
        ::close(fd);
        return heldByAnother();
      case Taken::No:
        ::close(fd);
        fileWhy = "cannot lock " + path + ": " + why;
        break;
    }
  }
  // No descriptor and no reason means all three attempts locked a file that had lost its name.
  if (_fd < 0 && fileWhy.empty()) fileWhy = path + " keeps being replaced";
  if (Held()) return true;
  if (error) *error = fileWhy + "; the folder cannot be locked either (" + folderWhy + ")";
  return false;
}

void FolderLock::Release() {
  for (int* fd : {&_fd, &_folderFd}) {
    if (*fd < 0) continue;
    ::flock(*fd, LOCK_UN);
    ::close(*fd);
    *fd = -1;
  }
}

}  // namespace zk
