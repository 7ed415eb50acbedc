// The command line: a table of flags, each parsing and checking its own value. The host
// declares its own flags (window, headless run, folders, log, ...); the game adds its flags to
// the table it parses.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// What the host's flags set.
struct HostOptions {
  bool headless = false;
  double seconds = 0;  // 0 = no limit
  int frames = 0;      // 0 = no limit
  std::string screenshot;
  int width = 540, height = 960;
  bool sizeGiven = false;  // --size was given
  std::string dataDir, assetsDir, lang, date;
  std::optional<uint64_t> seed;
  std::string logFile;  // "" = standard error, "-" = standard output
  bool verbose = false;
  bool help = false;
};

struct ParseResult {
  bool ok = true;
  std::string error;  // one line naming the flag and what is wrong
};

// One flag of a table. `value` names its argument ("" = the flag takes none); `apply` checks
// and stores it (wherever the flag's owner keeps it), returning an error text ("" = fine).
struct CommandLineFlag {
  std::string name;
  std::string value;
  std::string help;
  std::function<std::string(std::string_view)> apply;
};

class CommandLine {
 public:
  // The host's flags in the order the usage lists them, storing into `options` (which must
  // outlive the table). --help is not among them: HelpFlag, listed last.
  static std::vector<CommandLineFlag> HostFlags(HostOptions& options);
  // --help (also -h): sets options.help.
  static CommandLineFlag HelpFlag(HostOptions& options);

  // Parses arguments after the program name against `flags`; "--flag value" and
  // "--flag=value" both work, "-h" is "--help".
  static ParseResult Parse(const std::vector<std::string>& args,
                           const std::vector<CommandLineFlag>& flags);
  static std::string Usage(const std::vector<CommandLineFlag>& flags);
  // A piece of outside text fit to print on one line (control bytes shown as '?', cut to 80).
  static std::string Printable(std::string_view text);
  // A whole number from lo to hi: "" and `out` set, else what is wrong with `text`.
  static std::string ReadWholeNumber(std::string_view text, long long lo, long long hi,
                                     long long& out);
  // Frames a headless run lasts when neither --frames nor --seconds is given.
  static constexpr int kDefaultHeadlessFrames = 60;
};

}  // namespace zk
