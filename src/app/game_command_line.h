// The game's command line: the host's flags, then the game's own (the screen to open, the
// autoplay bot, the ad network's fill), then --help. The platform parses; the game declares.
#pragma once

#include <string>
#include <vector>

#include "platform/host/command_line.h"

namespace zk {

// What the whole command line sets: the host's options and the game's.
struct Options : HostOptions {
  // --open SCREEN[:world:level]: the screen's name as typed (the game checks it), -1 = keep.
  std::string openScreen;
  int openWorld = -1, openLevel = -1;
  // --autoplay N: a bot plays N levels in a row from the opened one, then the run ends.
  int autoplay = 0;
  // --autoplay-keys: the bot plays by keys instead of touches.
  bool autoplayKeys = false;
  bool noAdsFill = false;  // rewarded videos never load (to see the failure path)
};

struct GameCommandLine {
  // Every flag in the order the usage lists them, storing into `options` (which must outlive
  // the table). Add the game's new flags here.
  static std::vector<CommandLineFlag> Flags(Options& options);
  static ParseResult Parse(const std::vector<std::string>& args, Options& options);
  static ParseResult Parse(int argc, char** argv, Options& options);
  static std::string Usage();
};

}  // namespace zk
