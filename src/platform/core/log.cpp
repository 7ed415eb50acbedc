// Log sink and test captures.
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zk {
namespace {
// Fans each log line out to the live captures first and then to one output stream, flushed per
// line. The stream, its ownership flag and the verbose switch are process-wide state: SetLogSink
// replaces the first two together, and lines go to stderr while no sink is set. Captures enter and
// leave the shared list through their constructor and destructor.
FILE* g_sink = nullptr;  // nullptr = stderr
bool g_ownsSink = false;
bool g_verbose = std::getenv("ZIRKA_DEBUG") != nullptr;
// A function-local static is built on first use, so logging during another file's static
// initialisation finds a ready list.
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}
void Write(std::string_view line) {
  FILE* out = g_sink ? g_sink : stderr;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}
}  // namespace

void Log(std::string_view line) {
  for (LogCapture* c : Captures()) c->Add(std::string(line));
  Write(line);
}

void LogDebug(std::string_view line) {
  for (LogCapture* c : Captures()) c->Add(std::string(line));
  if (g_verbose) Write(line);
}

bool SetLogSink(const std::string& target) {
  FILE* next = nullptr;
  bool owns = false;
  if (target == "-") {
    next = stdout;
  } else if (!target.empty()) {
    next = std::fopen(target.c_str(), "a");
    if (!next) return false;
    owns = true;
  }
  // Reached only after a new file has opened, so a failed open leaves the old sink in use.
  if (g_ownsSink && g_sink) std::fclose(g_sink);
  g_sink = next;
  g_ownsSink = owns;
  return true;
}

void SetLogVerbose(bool verbose) {
  g_verbose = verbose;
}

LogCapture::LogCapture() {
  Captures().push_back(this);
}
LogCapture::~LogCapture() {
  auto& c = Captures();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
bool LogCapture::Contains(std::string_view text) const {
  return Count(text) > 0;
}
int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const std::string& l) {
    return l.find(text) != std::string::npos;
  }));
}

}  // namespace zk
