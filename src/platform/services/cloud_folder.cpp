// Folder backend: account file, atomic saved-game files, and the sync clients' conflict copies.
#include "platform/services/cloud_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/core/json_io.h"
#include "platform/storage/files.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

// Each saved game may have two small companions beside its data file: "<name>.device" holds the
// name of the device that wrote it last, and "<name>.lock" exists while a device replaces the
// data.
constexpr const char* kDeviceSuffix = ".device";
constexpr const char* kLockSuffix = ".lock";

// Four 32-bit draws, each padded to eight hex digits, give 32 characters. They are letters and
// digits only, so the result passes IsSafeSavedGameName, which SignIn demands of an account id.
std::string RandomId() {
  std::random_device rd;
  std::string id;
  char buf[9];
  for (int i = 0; i < 4; ++i) {
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(rd()));
    id += buf;
  }
  return id;
}

std::string Lower(std::string s) {
  // std::tolower takes values of unsigned char (or EOF); a negative char, as in UTF-8 text, would
  // be undefined behaviour without the inner cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int64_t ModifiedSeconds(const fs::path& p) {
  struct stat st {};
  // A file that cannot be examined gives 0, the value SavedGame::modified uses for a copy never
  // written.
  if (::stat(p.c_str(), &st) != 0) return 0;
  return static_cast<int64_t>(st.st_mtime);
}

std::string Why(const std::string& step, const fs::path& p, const std::string& reason) {
  return step + " " + p.string() + ": " + reason;
}

}  // namespace

FolderCloudBackend::FolderCloudBackend(fs::path folder) : _folder(std::move(folder)) {}

std::string FolderCloudBackend::Describe() const {
  return "folder " + _folder.string();
}

fs::path FolderCloudBackend::DataPath(const std::string& name) const {
  return _folder / (name + kSavedGameSuffix);
}

// The version of a copy is computed from its content alone, so touching the file or syncing it
// with a new time does not count as a change. The text is the length in hex, a dash and 16 hex
// digits: 300 bytes give "12c-...". It is never empty, which leaves "" free to mean that no
// version is known.
std::string FolderCloudBackend::Stamp(const std::string& bytes) {
  // FNV-1a over the content, with its length: equal stamps mean the same bytes in practice.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%zx-%016llx", bytes.size(), static_cast<unsigned long long>(h));
  return buf;
}

bool FolderCloudBackend::IsConflictCopy(const std::string& fileName, const std::string& base,
                                        const std::string& ext) {
  // Leaves at least one character between base and ext, so the two cannot overlap in a short name
  // and middle[0] below exists.
  if (fileName.size() <= base.size() + ext.size()) return false;
  if (fileName.compare(0, base.size(), base) != 0) return false;
  if (fileName.compare(fileName.size() - ext.size(), ext.size(), ext) != 0) return false;
  const std::string middle =
      fileName.substr(base.size(), fileName.size() - base.size() - ext.size());
  // "<base>.sync-conflict-…", "<base> (conflicted copy …)", "<base>_conflict-…"
  const char first = middle[0];
  // The separator keeps another game's copies out: for base "abc", the file
  // "abc2.sync-conflict-1.zirkasave" has the middle "2.sync-conflict-1" and is rejected, while
  // "abc.sync-conflict-1.zirkasave" passes.
  if (first != '.' && first != ' ' && first != '_' && first != '-') return false;
  return Lower(middle).find("conflict") != std::string::npos;
}

// Uses the identity in the account file, or creates one when that file does not exist. Devices
// sharing the folder thus get the same id, and with it the same name for the first saved game.
std::string FolderCloudBackend::SignIn(CloudUser& user) {
  std::error_code ec;
  if (!fs::is_directory(_folder, ec)) return "the folder " + _folder.string() + " is not there";
  const fs::path accountFile = _folder / kAccountFileName;
  std::string readError;
  if (auto text = ReadWholeFile(accountFile, &readError, 1 << 16)) {
    // With exceptions turned off, text that does not parse yields a discarded value, which fails
    // the is_object test below.
    Json j = Json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("id") || !j["id"].is_string() ||
        !IsSafeSavedGameName(j["id"].get<std::string>())) {
      // Never overwritten: a sync client may still be bringing it in.
      return "the account file " + accountFile.string() + " cannot be read as an account";
    }
    user.id = j["id"].get<std::string>();
    user.userName = j.contains("userName") && j["userName"].is_string()
                        ? j["userName"].get<std::string>()
                        : std::string("Player");
    return "";
  }
  // Only a missing file may lead on to a new identity. One that exists but could not be read must
  // stop here, or the write below would replace the account's id.
  if (fs::exists(accountFile, ec)) return Why("cannot read", accountFile, readError);
  const char* login = std::getenv("USER");
  user.id = RandomId();
  user.userName = login && *login ? login : "Player";
  Json j = {{"id", user.id}, {"userName", user.userName}};
  std::string writeError;
  if (!WriteFileAtomic(accountFile, j.dump(2) + "\n", &writeError)) return writeError;
  return "";
}

// A missing file is a success, with `exists` false and no bytes. When the read fails, `exists`
// stays true and an error is returned, so callers can tell an absent copy from an unreadable one.
std::string FolderCloudBackend::ReadCurrent(const std::string& name, std::string& bytes,
                                            bool& exists) const {
  const fs::path p = DataPath(name);
  std::error_code ec;
  exists = fs::exists(p, ec);
  bytes.clear();
  if (!exists) return "";
  std::string error;
  auto data = ReadWholeFile(p, &error, kMaxReplyBytes);
  if (!data) {
    const bool tooLarge = error.rfind("too large", 0) == 0;
    return CloudError(tooLarge ? CloudFault::Unreadable : CloudFault::Other,
                      Why("cannot read", p, error));
  }
  bytes = std::move(*data);
  return "";
}

// Fills in what the folder shows now: existence, time and last device. It leaves `version` alone,
// because that must come from the very bytes the caller read or wrote; callers set it afterwards.
void FolderCloudBackend::Describe(SavedGame& game) const {
  const fs::path p = DataPath(game.name);
  std::error_code ec;
  game.exists = fs::exists(p, ec);
  game.modified = game.exists ? ModifiedSeconds(p) : 0;
  game.deviceName.clear();
  if (auto device = ReadWholeFile(_folder / (game.name + kDeviceSuffix), nullptr, 256)) {
    game.deviceName = *device;
    // ReplaceIfUnchanged ends the note with a newline, which is not part of the device name.
    while (!game.deviceName.empty() &&
           (game.deviceName.back() == '\n' || game.deviceName.back() == '\r'))
      game.deviceName.pop_back();
  }
}

// --- the lock file

// "<name>.lock", made exclusively and holding a token of this process; released when it goes.
class FolderCloudBackend::Lock {
 public:
  Lock(fs::path path, const CloudBackend& owner) : _path(std::move(path)), _owner(owner) {
    // IsStale reads the host and process id back from the lock file. The random part tells apart
    // two locks made by the same process.
    _token = HostName() + " " + std::to_string(::getpid()) + " " + RandomId();
  }
  ~Lock() {
    // If the lock was broken as stale and taken by another device, the file at this path is that
    // device's and must stay.
    if (_held && StillHeld()) ::unlink(_path.c_str());
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  // Returns "" once the lock is held. It tries every 20 ms until kLockWaitSeconds have passed, and
  // looks for a cancel before each try so that quitting does not wait for the full time.
  std::string Acquire() {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration<double>(FolderCloudBackend::kLockWaitSeconds);
    while (true) {
      if (_owner.IsCancelled()) return CloudError(CloudFault::Unreachable, "stopped by the quit");
      // O_EXCL makes the test for an existing file and its creation one step, so of two processes
      // trying at once only one succeeds.
      int fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
      if (fd >= 0) {
        const std::string line = _token + "\n";
        const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        ::close(fd);
        if (!ok) {
          ::unlink(_path.c_str());
          return CloudError(CloudFault::Other, Why("cannot write", _path, std::strerror(errno)));
        }
        _held = true;
        return "";
      }
      // Only an existing lock file is worth waiting for; any other fault, such as a folder without
      // write permission, is reported at once.
      if (errno != EEXIST) {
        const bool refused = errno == EACCES || errno == EPERM || errno == EROFS;
        return CloudError(refused ? CloudFault::Refused : CloudFault::Other,
                          Why("cannot make", _path, std::strerror(errno)));
      }
      if (IsStale()) {
        // Moved away first, so that two devices breaking it at once remove one file only.
        fs::path broken = _path;
        broken += ".stale-" + RandomId();
        if (::rename(_path.c_str(), broken.c_str()) == 0) ::unlink(broken.c_str());
        continue;
      }
      if (std::chrono::steady_clock::now() >= until)
        return CloudError(CloudFault::Unreachable,
                          "the saved game stays locked by another device (" + _path.string() + ")");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // The lock file is still the one this process made (nobody broke it as stale).
  bool StillHeld() const {
    auto text = ReadWholeFile(_path, nullptr, 512);
    return text && *text == _token + "\n";
  }

 private:
  static std::string HostName() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return "unknown";
    // IsStale splits the line at white space: with a host "my pc" left as it is, "pc" would be
    // read where the process id belongs.
    for (char* c = host; *c; ++c)
      if (*c == ' ') *c = '_';
    return host;
  }

  // Left by a process that died: its process on this machine is gone, or it is old.
  bool IsStale() const {
    std::error_code ec;
    const auto written = fs::last_write_time(_path, ec);
    if (ec) return false;  // gone meanwhile: the next try makes it
    const auto age = fs::file_time_type::clock::now() - written;
    // Age alone is enough, whichever machine made the lock. It is the only test that can free a
    // lock left by another machine, whose processes cannot be checked from here.
    if (age > std::chrono::duration<double>(FolderCloudBackend::kStaleLockSeconds)) return true;
    auto text = ReadWholeFile(_path, nullptr, 512);
    if (!text) return false;
    std::istringstream in(*text);
    std::string host;
    long pid = 0;
    // A process id means something only on its own host. Zero and negative values are excluded
    // because kill would take them as process groups.
    if (!(in >> host >> pid) || pid <= 0 || host != HostName()) return false;
    // Signal 0 sends nothing and only checks that the process exists. A failure with EPERM still
    // means it is running, so only ESRCH counts as gone.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
  }

  fs::path _path;
  const CloudBackend& _owner;
  std::string _token;
  bool _held = false;
};

// Compares and writes under the lock, so no other device that honours the lock can write in
// between. There are three outcomes: an error text; "" with `moved` set, when nothing was written
// and the caller must read again; or "" with `moved` clear, when `bytes` are in place.
std::string FolderCloudBackend::ReplaceIfUnchanged(const std::string& name, bool expectedExists,
                                                   const std::string& expected,
                                                   const std::string& bytes,
                                                   const std::string& device, bool& moved) {
  moved = false;
  Lock lock(_folder / (name + kLockSuffix), *this);
  if (std::string e = lock.Acquire(); !e.empty()) return e;
  std::string current;
  bool exists = false;
  if (std::string e = ReadCurrent(name, current, exists); !e.empty()) return e;
  // An expected copy must still have the expected stamp; when none was expected, there must still
  // be none, so a first write cannot cover one that another device made meanwhile.
  const bool stands = expectedExists ? exists && Stamp(current) == expected : !exists;
  // Another device wrote since the read, or broke this lock as stale: read and merge again.
  if (!stands || !lock.StillHeld()) {
    moved = true;
    return "";
  }
  std::string error;
  if (!WriteFileAtomic(DataPath(name), bytes, &error)) {
    const bool refused = error.find("Permission denied") != std::string::npos ||
                         error.find("Read-only") != std::string::npos;
    return CloudError(refused ? CloudFault::Refused : CloudFault::Other, error);
  }
  // The note is only for display, so failing to write it does not fail the save. Read passes an
  // empty device when it folds in conflict copies, which leaves the last writer's name standing.
  if (!device.empty()) WriteFileAtomic(_folder / (name + kDeviceSuffix), device + "\n", nullptr);
  return "";
}

// --- saved games

std::string FolderCloudBackend::Open(const std::string& name, SavedGame& game) {
  game = SavedGame{};
  game.name = name;
  std::string current;
  bool exists = false;
  // A copy that cannot be read still opens; its read says what is wrong.
  const bool read = ReadCurrent(name, current, exists).empty();
  Describe(game);
  // An unreadable copy keeps exists true with version "". No stamp equals "", so a write through
  // this handle cannot replace the copy without reading and merging it first.
  game.version = exists && read ? Stamp(current) : "";
  return "";
}

// `main` stays what the data file held, while `bytes` takes in one conflict copy after another.
// Comparing the two later shows whether the file needs writing at all.
std::string FolderCloudBackend::Read(SavedGame& game, std::string& bytes,
                                     const ConflictResolver& resolve) {
  if (IsCancelled()) return CloudError(CloudFault::Unreachable, "stopped by the quit");
  std::string main;
  bool exists = false;
  if (std::string e = ReadCurrent(game.name, main, exists); !e.empty()) return e;
  bytes = main;

  // Conflict copies of the data (merged in) and of the device note (dropped).
  const std::string ext = kSavedGameSuffix;
  std::vector<fs::path> copies, notes;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(_folder, ec)) {
    const std::string file = entry.path().filename().string();
    if (IsConflictCopy(file, game.name, ext)) copies.push_back(entry.path());
    if (IsConflictCopy(file, game.name, kDeviceSuffix)) notes.push_back(entry.path());
  }
  // Directory order is unspecified; sorting makes the copies merge in the same order on each read.
  std::sort(copies.begin(), copies.end());
  std::vector<fs::path> folded;
  if (resolve) {
    for (const fs::path& copy : copies) {
      auto other = ReadWholeFile(copy, nullptr, kMaxReplyBytes);
      if (!other) continue;  // unreadable now: left for a later read
      std::string merged = resolve(bytes, *other);
      if (merged.empty()) continue;  // one of the two does not read: both stay as they are
      bytes = std::move(merged);
      folded.push_back(copy);
    }
  }
  std::string version = exists ? Stamp(main) : "";
  if (!folded.empty()) {
    // Starts as true so that, when the bytes differ, the copies are removed only after a replace
    // has reported that it really wrote.
    bool moved = true;
    std::string error;
    if (bytes != main) error = ReplaceIfUnchanged(game.name, exists, version, bytes, "", moved);
    // Only once the result is on disk are the copies it holds removed; else they wait for
    // the next read, and the merged bytes go up with this device's write.
    if (bytes == main || (error.empty() && !moved)) {
      for (const fs::path& copy : folded) fs::remove(copy, ec);
      exists = true;
      version = Stamp(bytes);
    }
  }
  for (const fs::path& note : notes) fs::remove(note, ec);

  Describe(game);
  // Describe looked at the folder again, perhaps after another device wrote. These two must match
  // the data read above, so that the next write notices such a change and merges.
  game.exists = exists;
  game.version = version;
  return "";
}

// Each round tries to replace the version it knows; if the copy has moved on, it merges and
// expects the newer one. For example, a handle at version A finds B on disk: round 1 writes
// nothing, merges with B and expects B; round 2 writes if B still stands, leaving writeRounds at
// 2.
std::string FolderCloudBackend::Write(SavedGame& game, const std::string& bytes,
                                      const ConflictResolver& resolve, std::string* written) {
  const std::string device = game.deviceName.empty() ? std::string("Linux PC") : game.deviceName;
  std::string out = bytes;
  bool expectedExists = game.exists;
  std::string expected = game.version;
  for (int round = 1; round <= kWriteRounds; ++round) {
    game.writeRounds = round;
    if (IsCancelled()) return CloudError(CloudFault::Unreachable, "stopped by the quit");
    bool moved = false;
    if (std::string e = ReplaceIfUnchanged(game.name, expectedExists, expected, out, device, moved);
        !e.empty())
      return e;
    if (!moved) {
      Describe(game);
      game.exists = true;
      game.version = Stamp(out);
      game.deviceName = device;
      if (written) *written = out;
      return "";
    }
    // The copy moved on since it was read: merge with what it holds now.
    std::string current;
    bool exists = false;
    if (std::string e = ReadCurrent(game.name, current, exists); !e.empty()) return e;
    // If the copy has vanished or is empty there is nothing to merge, and `out` is tried again
    // unchanged against that new state.
    if (exists && !current.empty()) {
      if (!resolve)
        return CloudError(CloudFault::Other, "the saved game changed while this device wrote it");
      std::string merged = resolve(current, out);
      if (merged.empty())
        return CloudError(CloudFault::Unreadable, "the copy " + DataPath(game.name).string() +
                                                      " does not read; it was left as it is");
      out = std::move(merged);
    }
    // The next round must expect exactly the state that was just merged; keeping the old stamp
    // would make every later round fail the comparison.
    expectedExists = exists;
    expected = exists ? Stamp(current) : "";
  }
  return CloudError(CloudFault::Unreachable,
                    "the saved game kept changing while this device wrote");
}

// Lists the data files by name without reading their content. `version` therefore stays empty, and
// a write through a listed handle of an existing copy merges before it replaces anything.
std::string FolderCloudBackend::FetchAll(std::vector<SavedGame>& games) {
  games.clear();
  std::error_code ec;
  if (!fs::is_directory(_folder, ec)) return "the folder " + _folder.string() + " is not there";
  const std::string ext = kSavedGameSuffix;
  for (const auto& entry : fs::directory_iterator(_folder, ec)) {
    const std::string file = entry.path().filename().string();
    if (file.size() <= ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0)
      continue;
    SavedGame game;
    game.name = file.substr(0, file.size() - ext.size());
    // A conflict copy waiting for its open, or a stranger's file.
    if (!IsSafeSavedGameName(game.name) || Lower(game.name).find("conflict") != std::string::npos)
      continue;
    Describe(game);
    games.push_back(game);
  }
  std::sort(games.begin(), games.end(),
            [](const SavedGame& a, const SavedGame& b) { return a.name < b.name; });
  return ec ? "cannot list " + _folder.string() + ": " + ec.message() : "";
}

// Conflict copies go along with the data file; one left behind would be merged in by a later Read
// and bring the deleted game back.
std::string FolderCloudBackend::Delete(const SavedGame& game) {
  if (!IsSafeSavedGameName(game.name)) return "no such saved game";
  std::error_code ec;
  const std::string ext = kSavedGameSuffix;
  for (const auto& entry : fs::directory_iterator(_folder, ec)) {
    const std::string file = entry.path().filename().string();
    if (IsConflictCopy(file, game.name, ext) || IsConflictCopy(file, game.name, kDeviceSuffix))
      fs::remove(entry.path(), ec);
  }
  fs::remove(_folder / (game.name + kDeviceSuffix), ec);
  // fs::remove also returns false when there was no file, but then sets no error, so deleting a
  // game that has no data file succeeds.
  if (!fs::remove(DataPath(game.name), ec) && ec)
    return Why("cannot delete", DataPath(game.name), ec.message());
  return "";
}

}  // namespace zk
