// The game's command line: a table of flags, each parsing and checking its own value.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct Options {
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
  bool noAdsFill = false;  // rewarded videos never load (to see the failure path)
  bool help = false;
  // --open SCREEN[:world:level]: the screen's name as typed (the game checks it), -1 = keep.
  std::string openScreen;
  int openWorld = -1, openLevel = -1;
  // --autoplay N: a bot plays N levels in a row from the opened one, then the run ends.
  int autoplay = 0;
  // --autoplay-keys: the bot plays by keys instead of touches.
  bool autoplayKeys = false;
};

struct ParseResult {
  bool ok = true;
  std::string error;  // one line naming the flag and what is wrong
};

// One flag of the table. `value` names its argument ("" = the flag takes none); `apply`
// checks and stores it, returning an error text ("" = fine).
struct CommandLineFlag {
  std::string name;
  std::string value;
  std::string help;
  std::function<std::string(Options&, std::string_view)> apply;
};

class CommandLine {
 public:
  // The flags in the order the usage lists them. Add new flags here.
  static const std::vector<CommandLineFlag>& Flags();
  // Parses arguments after the program name; "--flag value" and "--flag=value" both work.
  static ParseResult Parse(const std::vector<std::string>& args, Options& options);
  static ParseResult Parse(int argc, char** argv, Options& options);
  static std::string Usage();
  // A piece of outside text fit to print on one line (control bytes shown as '?', cut to 80).
  static std::string Printable(std::string_view text);
  // Frames a headless run lasts when neither --frames nor --seconds is given.
  static constexpr int kDefaultHeadlessFrames = 60;
};

}  // namespace zk
