// Folder resolution and crash-safe file writes.
#include "platform/storage/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/core/log.h"
#include "platform/storage/file_faults.h"
#include "platform/storage/web_storage.h"

namespace zk {
namespace fs = std::filesystem;

namespace {

// Finds the assets and data folders and reads and replaces whole files in them. ReadText and
// WriteText check the name, get the folder from Dir, then hand the full path to ReadWholeFile or
// WriteFileAtomic. Both folder classes share one FolderState behind a mutex, which Dir releases
// while it examines the disk. The main steps of a read or write ask FileFaults first, so a test
// can make them fail. Reasons are taken from errno, so they must be built before another system
// call can change it.
std::string SystemError(const char* step) {
  return std::string(step) + ": " + std::strerror(errno);
}

std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool IsDirectory(const std::string& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_directory(dir, ec);
}

// Resolved folders, cached until a setter changes the inputs.
struct FolderState {
  // Guards the fields below. It is not recursive, so a method that holds it must not call Dir,
  // DefaultCandidates or WritesBlocked.
  std::mutex mutex;
  std::string assetsCommandLine, dataCommandLine;
  std::optional<fs::path> assets, data;
  bool assetsResolved = false, dataResolved = false;
  std::string dataChosen, dataNamedBy;  // the data folder as named, and what it is good for
  FolderCheck dataCheck;
  std::string writesBlocked;
};
FolderState& State() {
  static FolderState state;
  return state;
}

// The system calls of a write, each through the test seam first.
bool Faulted(FileStep step) {
  // A positive fault becomes errno and the real call is skipped, so the caller sees what a failed
  // system call would leave.
  int fault = FileFaults::Next(step);
  if (fault > 0) errno = fault;
  return fault > 0;
}

int SeamOpen(const char* path, int flags, mode_t mode) {
  return Faulted(FileStep::Create) ? -1 : ::open(path, flags, mode);
}

ssize_t SeamWrite(int fd, const char* p, std::size_t n) {
  int fault = FileFaults::Next(FileStep::Write);
  if (fault > 0) {
    errno = fault;
    return -1;
  }
  // A single byte is not halved, because a write of 0 bytes would look like a full disk to
  // WriteAll. With 10 bytes, 5 go out now and WriteAll sends the other 5 in its next round.
  if (fault < 0 && n > 1) n /= 2;  // a short write: the rest is the caller's to send
  return ::write(fd, p, n);
}

int SeamFsync(int fd) {
  return Faulted(FileStep::Fsync) ? -1 : ::fsync(fd);
}

int SeamClose(int fd) {
  if (Faulted(FileStep::Close)) {
    // The real close may change errno, so the injected value is kept aside and put back.
    int saved = errno;
    ::close(fd);  // the descriptor is gone either way, as after a real failed close
    errno = saved;
    return -1;
  }
  return ::close(fd);
}

int SeamRename(const char* from, const char* to) {
  return Faulted(FileStep::Rename) ? -1 : ::rename(from, to);
}

// Sends the bytes in as many writes as it takes. An interrupted write is repeated from the same
// position, and each attempt counts as a Write step. Empty input succeeds without any write.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = SeamWrite(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      // A write that returns 0 sets no errno, so one is supplied for the caller's message; without
      // this return the loop could spin forever.
      errno = ENOSPC;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// "<path>.<pid>-<n>.tmp": two writers (two games, or two stores) never share a temp file.
std::string UniqueTempName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  return target + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
}

}  // namespace

bool FolderWritable(const fs::path& dir, std::string* why) {
  auto no = [&](int error) {
    if (why) *why = std::strerror(error);
    return false;
  };
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return no(errno);
  // access() trusts the permission bits; some folders refuse new files all the same.
  static std::atomic<unsigned> counter{0};
  const fs::path probe =
      dir / (".zirka-probe." + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  // O_EXCL and O_NOFOLLOW make sure the probe is a new file, so an existing file or link of that
  // name is neither opened nor removed.
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    const int error = errno;
    // A full disk is a failing write, tried again later; the folder itself is fine.
    if (error == ENOSPC || error == EDQUOT || error == EEXIST) return true;
    return no(error);
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

// Looks for the cause of a failure before creating anything, because the error from
// create_directories would not name the part of the path at fault. If /a/b is a file, checking
// /a/b/c walks up one step and reports "/a/b is a file, not a folder".
FolderCheck CheckFolder(const fs::path& dir) {
  FolderCheck check;
  auto unusable = [&](std::string why) {
    check.kind = FolderCheck::Kind::Unusable;
    check.why = std::move(why);
    return check;
  };
  std::error_code ec;
  // Walk up to the first part that exists: a file or a dangling link there is the real cause.
  for (fs::path p = dir; !p.empty(); p = p.parent_path()) {
    auto status = fs::status(p, ec);
    if (fs::exists(status)) {
      if (!fs::is_directory(status)) {
        return unusable(p == dir ? "it is a file, not a folder"
                                 : p.string() + " is a file, not a folder");
      }
      break;
    }
    // fs::status follows links, so a dangling link looks missing to it; symlink_status examines
    // the link itself.
    if (fs::is_symlink(fs::symlink_status(p, ec))) {
      const std::string target = fs::read_symlink(p, ec).string();
      return unusable((p == dir ? std::string("it") : p.string()) + " is a link to " + target +
                      ", which does not exist");
    }
    // The parent of the root is the root itself, so without this the walk would not end. A
    // relative path ends at an empty parent instead.
    if (p == p.parent_path()) break;
  }
  fs::create_directories(dir, ec);
  if (ec) return unusable(ec.message());
  if (!fs::is_directory(dir, ec)) return unusable(ec ? ec.message() : "it is not a folder");
  std::string why;
  if (FolderWritable(dir, &why)) {
    check.kind = FolderCheck::Kind::Writable;
  } else {
    check.kind = FolderCheck::Kind::ReadOnly;
    check.why = why;
  }
  return check;
}

bool EnsureFolder(const fs::path& dir, std::string* error) {
  const FolderCheck check = CheckFolder(dir);
  if (check.kind == FolderCheck::Kind::Writable) return true;
  if (error)
    *error = check.kind == FolderCheck::Kind::ReadOnly ? "not writable: " + check.why : check.why;
  return false;
}

bool IsSafeRelativeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  // Checks one component at a time, so "a..b" passes while "a/../b" fails at its second part. The
  // <= admits the empty part after a trailing slash, which is harmless to substr.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::string* error,
                                         std::size_t maxBytes, ReadFault* fault) {
  auto fail = [&](ReadFault kind, std::string why) -> std::optional<std::string> {
    if (fault) *fault = kind;
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (fault) *fault = ReadFault::None;
  // Not blocking: a FIFO in the file's place must not stall the game.
  int fd = Faulted(FileStep::Open) ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // Saved at once, as building the messages below could change errno.
    const int why = errno;
    if (why == ENOENT || why == ENOTDIR) return fail(ReadFault::Missing, "missing");
    // A link that leads round in circles, or a device without a reader: no file at all.
    if (why == ENXIO || why == ELOOP) return fail(ReadFault::NotRegular, "not a regular file");
    return fail(ReadFault::CannotOpen, std::string("cannot open (") + std::strerror(why) + ")");
  }
  // Closes the descriptor on every return from here on; the messages are built before it runs.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // Asks the open descriptor rather than the path, so the type and size belong to the file being
  // read even if the path is replaced meanwhile.
  struct stat info {};
  if (::fstat(fd, &info) != 0)
    return fail(ReadFault::ReadError, SystemError("read error (fstat") + ")");
  if (!S_ISREG(info.st_mode)) return fail(ReadFault::NotRegular, "not a regular file");
  const auto size = static_cast<std::uint64_t>(info.st_size);
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > maxBytes)
    return fail(ReadFault::TooLarge, "too large (" + std::to_string(size) + " bytes)");
  std::string text(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    ssize_t n = Faulted(FileStep::Read) ? -1 : ::read(fd, text.data() + got, text.size() - got);
    if (n < 0) {
      // Both mean that nothing was read yet; EAGAIN can arise because the file was opened
      // non-blocking. The same position is tried again.
      if (errno == EINTR || errno == EAGAIN) continue;
      return fail(ReadFault::ReadError, std::string("read error (") + std::strerror(errno) + ")");
    }
    if (n == 0) break;  // shorter than it was a moment ago
    got += static_cast<std::size_t>(n);
  }
  // Drops the zero bytes left over when the file shrank during the read. Bytes added after the
  // fstat are not read.
  text.resize(got);
  return text;
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, std::string* error,
                     unsigned mode) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  const std::string target = path.string();
  const std::string temp = UniqueTempName(target);
  // O_EXCL fails on a name that already exists instead of writing into that file, and the temp
  // file sits beside the target because rename cannot cross file systems.
  int fd = SeamOpen(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    static_cast<mode_t>(mode));
  if (fd < 0) return fail(SystemError("create temp file"));
  if (!WriteAll(fd, bytes)) {
    // The reason is taken before close and unlink, which may overwrite errno.
    std::string why = SystemError("write temp file");
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(why);
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the new name on
  // an empty or partial file.
  if (SeamFsync(fd) != 0) {
    std::string why = SystemError("fsync temp file");
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(why);
  }
  // After a failed close the descriptor must not be closed again: its number may already belong to
  // another file.
  if (SeamClose(fd) != 0) {
    std::string why = SystemError("close temp file");
    ::unlink(temp.c_str());
    return fail(why);
  }
  if (SeamRename(temp.c_str(), target.c_str()) != 0) {
    std::string why = SystemError("rename");
    ::unlink(temp.c_str());
    return fail(why);
  }
  // The rename is only durable once the folder's entry is on disk.
  fs::path folder = path.parent_path();
  // A bare name such as "save.json" has no parent path; its folder is the current one.
  if (folder.empty()) folder = ".";
  if (Faulted(FileStep::SyncFolder)) return fail(SystemError("sync folder"));
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
#ifdef __EMSCRIPTEN__
  PersistDataFolderToBrowser();  // in a browser the file lasts once its storage has it
#endif
  return true;
}

int RemoveTempFilesOf(const fs::path& path) {
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  // For "save.json" the prefix is "save.json.", 10 characters. "save.json.tmp" matches at exactly
  // 13; a longer name needs a dot before "tmp", so "save.json.77-2.tmp" goes and "save.json.xtmp"
  // stays.
  const std::string prefix = path.filename().string() + ".";
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // "<name>.tmp" (older games), "<name>.<pid>-<n>.tmp", "<name>.bak.<pid>-<n>.tmp".
    const bool ours =
        name.size() >= prefix.size() + 3 && name.compare(0, prefix.size(), prefix) == 0 &&
        name.compare(name.size() - 3, 3, "tmp") == 0 &&
        (name.size() == prefix.size() + 3 || name.compare(name.size() - 4, 1, ".") == 0);
    // Separate from `ec`, which ends the loop: a file that cannot be removed is left uncounted and
    // the scan goes on.
    std::error_code removeError;
    if (ours && fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

// ---- AssetFolder

void AssetFolder::SetCommandLineDir(std::string dir) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.assetsCommandLine = std::move(dir);
  s.assetsResolved = false;
}

AssetFolder::Candidates AssetFolder::DefaultCandidates() {
  Candidates c;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    c.commandLine = s.assetsCommandLine;
  }
  c.environment = EnvOrEmpty("ZIRKA_ASSETS_DIR");
#ifdef ZIRKA_ASSETS_FROM_BINARY
  // An installed game finds its assets beside its binary (bin/../share/zirka), wherever the
  // prefix it was installed to.
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty())
    c.installed = (exe.parent_path() / ZIRKA_ASSETS_FROM_BINARY).lexically_normal().string();
#endif
#ifdef ZIRKA_SOURCE_ASSETS
  c.sourceTree = ZIRKA_SOURCE_ASSETS;
#endif
  return c;
}

std::optional<fs::path> AssetFolder::Resolve(const Candidates& c) {
  // The order sets the preference: if only the environment's folder and the source tree exist, the
  // environment's wins. A named folder that does not exist falls through to the next.
  for (const std::string* dir : {&c.commandLine, &c.environment, &c.installed, &c.sourceTree}) {
    if (IsDirectory(*dir)) return fs::path(*dir);
  }
  return std::nullopt;
}

std::optional<fs::path> AssetFolder::Dir() {
  auto& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (s.assetsResolved) return s.assets;
  }
  // Runs without the lock, because DefaultCandidates takes the same mutex. Two threads may both
  // resolve here; the later result is kept. A failed search is cached too, so its log line is not
  // repeated on each call.
  auto dir = Resolve(DefaultCandidates());
  if (!dir)
    Log("Assets: no assets folder found (--assets DIR or ZIRKA_ASSETS_DIR)");
  else
    LogDebug("Assets: " + dir->string());
  std::lock_guard lock(s.mutex);
  s.assets = dir;
  s.assetsResolved = true;
  return dir;
}

std::optional<std::string> AssetFolder::ReadText(std::string_view name) {
  if (!IsSafeRelativeName(name)) {
    Log("Assets: rejected file name \"" + std::string(name) + "\"");
    return std::nullopt;
  }
  auto dir = Dir();
  if (!dir) return std::nullopt;
  std::string why;
  auto text = ReadWholeFile(*dir / std::string(name), &why);
  if (!text) Log("Assets: cannot read " + std::string(name) + " (" + why + ")");
  return text;
}

// Unlike ReadText, rejects an unsafe name without a log line.
bool AssetFolder::Exists(std::string_view name) {
  if (!IsSafeRelativeName(name)) return false;
  auto dir = Dir();
  std::error_code ec;
  return dir && fs::is_regular_file(*dir / std::string(name), ec);
}

// ---- DataFolder

void DataFolder::SetCommandLineDir(std::string dir) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.dataCommandLine = std::move(dir);
  s.dataResolved = false;
  // A block belongs to the folder it was set for, so choosing a folder again lifts it.
  s.writesBlocked.clear();
}

std::optional<fs::path> DataFolder::Dir() {
  auto& s = State();
  std::string chosen;
  {
    std::lock_guard lock(s.mutex);
    if (s.dataResolved) return s.data;
    chosen = s.dataCommandLine;
  }
  std::string namedBy = "--data-dir";
  // The first way that names a folder decides. Unlike the assets search, an unusable --data-dir
  // does not fall back to the environment or the user folder, so saves never land somewhere
  // unexpected.
  if (chosen.empty()) {
    chosen = EnvOrEmpty("ZIRKA_DATA_DIR");
    namedBy = "ZIRKA_DATA_DIR";
  }
  std::optional<fs::path> result;
  if (chosen.empty()) {
    namedBy = "the user data folder";
    // SDL creates the folder itself.
    if (char* pref = SDL_GetPrefPath("", "zirka")) {
      chosen = pref;
      // SDL allocated the string, so it is copied first and then released with SDL's own function.
      SDL_free(pref);
    }
  }
  FolderCheck check;
  // The check keeps its default kind, Unusable, so Chosen reports this case like any other folder
  // that cannot be used.
  if (chosen.empty()) {
    check.why = std::string("no user data folder (") + SDL_GetError() + ")";
    Log("Data folder: " + check.why);
  } else {
    check = CheckFolder(chosen);
    if (check.kind == FolderCheck::Kind::Unusable) {
      Log("Data folder: cannot use " + chosen + " (" + check.why + ")");
    } else {
      result = fs::path(chosen);
      if (check.kind == FolderCheck::Kind::ReadOnly)
        Log("Data folder: " + chosen + " cannot be written (" + check.why +
            "); nothing will be saved");
    }
  }
  std::lock_guard lock(s.mutex);
  s.data = result;
  s.dataChosen = chosen;
  s.dataNamedBy = namedBy;
  s.dataCheck = check;
  s.dataResolved = true;
  return result;
}

DataFolder::Choice DataFolder::Chosen() {
  // Fills the cached fields first; it must come before the lock, since Dir takes the same mutex.
  Dir();
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return {s.dataChosen, s.dataNamedBy, s.dataCheck};
}

void DataFolder::BlockWrites(std::string why) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.writesBlocked = std::move(why);
}

std::optional<std::string> DataFolder::WritesBlocked() {
  Dir();
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // A reason given to BlockWrites comes before the folder's own. An Unusable folder gives nullopt
  // here; WriteText has already stopped at PathOf in that case.
  if (!s.writesBlocked.empty()) return s.writesBlocked;
  if (s.dataCheck.kind == FolderCheck::Kind::ReadOnly) return s.dataCheck.why;
  return std::nullopt;
}

std::optional<fs::path> DataFolder::PathOf(std::string_view name) {
  // Must come before the join below: the path operator / drops the folder when the right side is
  // absolute, and ".." would climb out of it.
  if (!IsSafeRelativeName(name)) {
    Log("Data folder: rejected file name \"" + std::string(name) + "\"");
    return std::nullopt;
  }
  auto dir = Dir();
  if (!dir) return std::nullopt;
  return *dir / std::string(name);
}

std::optional<std::string> DataFolder::ReadText(std::string_view name) {
  auto path = PathOf(name);
  if (!path) return std::nullopt;
  return ReadWholeFile(*path);
}

bool DataFolder::WriteText(std::string_view name, std::string_view text) {
  auto path = PathOf(name);
  if (!path) return false;
  // Logged at debug level only, as Dir has already reported a read-only folder and each later save
  // would repeat it.
  if (auto blocked = WritesBlocked()) {
    LogDebug("Data folder: " + path->string() + " not written (" + *blocked + ")");
    return false;
  }
  std::error_code ec;
  // A name like "levels/a.json" needs its subfolder first. An error here is not reported itself;
  // creating the temp file then fails and gives the reason.
  fs::create_directories(path->parent_path(), ec);
  std::string why;
  if (!WriteFileAtomic(*path, text, &why)) {
    Log("Data folder: cannot write " + path->string() + " (" + why + ")");
    return false;
  }
  return true;
}

}  // namespace zk
