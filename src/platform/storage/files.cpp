// Folder resolution and crash-safe file writes.
#include "platform/storage/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include "platform/core/log.h"

namespace zk {
namespace fs = std::filesystem;

namespace {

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
  std::mutex mutex;
  std::string assetsCommandLine, dataCommandLine;
  std::optional<fs::path> assets, data;
  bool assetsResolved = false, dataResolved = false;
};
FolderState& State() {
  static FolderState state;
  return state;
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool IsSafeRelativeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::string* error,
                                         std::size_t maxBytes) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::error_code ec;
  auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return fail("missing");
  if (!fs::is_regular_file(status)) return fail("not a regular file");
  auto size = fs::file_size(path, ec);
  if (ec) return fail("cannot read size");
  if (size > maxBytes) return fail("too large (" + std::to_string(size) + " bytes)");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open");
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return fail("read error");
  return text;
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, std::string* error,
                     unsigned mode) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  const std::string target = path.string();
  const std::string temp = target + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                  static_cast<mode_t>(mode));
  if (fd < 0) return fail(SystemError("create temp file"));
  if (!WriteAll(fd, bytes)) {
    std::string why = SystemError("write temp file");
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(why);
  }
  if (::fsync(fd) != 0) {
    std::string why = SystemError("fsync temp file");
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(why);
  }
  if (::close(fd) != 0) {
    std::string why = SystemError("close temp file");
    ::unlink(temp.c_str());
    return fail(why);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    std::string why = SystemError("rename");
    ::unlink(temp.c_str());
    return fail(why);
  }
  // The rename is only durable once the folder's entry is on disk.
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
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
#ifdef ZIRKA_INSTALL_ASSETS
  c.installed = ZIRKA_INSTALL_ASSETS;
#endif
#ifdef ZIRKA_SOURCE_ASSETS
  c.sourceTree = ZIRKA_SOURCE_ASSETS;
#endif
  return c;
}

std::optional<fs::path> AssetFolder::Resolve(const Candidates& c) {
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
  auto dir = Resolve(DefaultCandidates());
  if (!dir) Log("Assets: no assets folder found (--assets DIR or ZIRKA_ASSETS_DIR)");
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
}

std::optional<fs::path> DataFolder::Dir() {
  auto& s = State();
  std::string chosen;
  {
    std::lock_guard lock(s.mutex);
    if (s.dataResolved) return s.data;
    chosen = s.dataCommandLine;
  }
  if (chosen.empty()) chosen = EnvOrEmpty("ZIRKA_DATA_DIR");
  std::optional<fs::path> result;
  if (chosen.empty()) {
    // SDL creates the folder itself.
    if (char* pref = SDL_GetPrefPath("", "zirka")) {
      chosen = pref;
      SDL_free(pref);
    }
  }
  if (chosen.empty()) {
    Log(std::string("Data folder: no user data folder (") + SDL_GetError() + ")");
  } else {
    std::error_code ec;
    fs::create_directories(chosen, ec);
    if (fs::is_directory(chosen, ec)) {
      result = fs::path(chosen);
    } else {
      Log("Data folder: cannot create " + chosen + " (" + ec.message() + ")");
    }
  }
  std::lock_guard lock(s.mutex);
  s.data = result;
  s.dataResolved = true;
  return result;
}

std::optional<fs::path> DataFolder::PathOf(std::string_view name) {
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
  std::error_code ec;
  fs::create_directories(path->parent_path(), ec);
  std::string why;
  if (!WriteFileAtomic(*path, text, &why)) {
    Log("Data folder: cannot write " + path->string() + " (" + why + ")");
    return false;
  }
  return true;
}

}  // namespace zk
