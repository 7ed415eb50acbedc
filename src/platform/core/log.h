// The game's log: plain text lines, to standard error or a file, capturable by tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zk {

// Writes one line to the log (and to every active capture).
void Log(std::string_view line);
// Debug-level line: shown with --verbose / ZIRKA_DEBUG=1, always captured.
void LogDebug(std::string_view line);

// Where log lines go: "" = standard error (default), "-" = standard output, else a file path.
// Returns false (and keeps the old sink) when the file cannot be opened.
bool SetLogSink(const std::string& target);
void SetLogVerbose(bool verbose);

// Collects every line logged while it lives (nested captures all receive lines).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& Lines() const { return _lines; }
  bool Contains(std::string_view text) const;  // some line contains text
  int Count(std::string_view text) const;      // lines containing text
  void Clear() { _lines.clear(); }
  void Add(std::string line) { _lines.push_back(std::move(line)); }

 private:
  std::vector<std::string> _lines;
};

}  // namespace zk
