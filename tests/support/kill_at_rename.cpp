// Test helper: a library preloaded into the game binary that kills the process at its N-th
// rename onto one of a list of files, the way a crash or a power cut would stop it there.
// ZIRKA_KILL_AT_RENAME=N, ZIRKA_KILL_RENAME_TARGETS=path:path:... (the renames counted),
// counted across all threads of the process in the order they happen.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace {

std::atomic<int> calls{0};

bool IsTarget(const char* to) {
  const char* list = std::getenv("ZIRKA_KILL_RENAME_TARGETS");
  if (!list || !to) return false;
  std::string_view rest(list);
  while (!rest.empty()) {
    const size_t end = rest.find(':');
    if (rest.substr(0, end) == to) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  using Rename = int (*)(const char*, const char*);
  static Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
  const char* at = std::getenv("ZIRKA_KILL_AT_RENAME");
  if (at && IsTarget(to) && calls.fetch_add(1) + 1 == std::atoi(at)) kill(getpid(), SIGKILL);
  return real(from, to);
}
