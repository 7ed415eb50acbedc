// The game's own command-line flags and the whole table they join.
#include "app/game_command_line.h"

#include <cctype>

namespace zk {

// Builds one flag table from the host's flags, the game's own and the help flag, and both Parse
// and Usage work from it, so a flag added here is parsed and listed alike. Each game flag is a
// lambda that holds a reference to the options, checks its value and then stores it. A lambda
// returns an empty string on success, otherwise the error text.
std::vector<CommandLineFlag> GameCommandLine::Flags(Options& o) {
  std::vector<CommandLineFlag> flags = CommandLine::HostFlags(o);
  std::vector<CommandLineFlag> game = {
      {"--open", "SCREEN[:world[:level]]",
       "open this screen after start-up instead of the first one (Menu, World:2, Map:0, Daily, "
       "Gameplay:2:5, Tutorial:3, LevelComplete:1:39)",
       [&o](std::string_view v) -> std::string {
         // "Gameplay:2:5" splits at 8 into the screen "Gameplay" and the rest "2:5", giving world
         // 2 and level 5. "Menu" has no colon, so substr takes the whole text and both numbers
         // stay -1.
         size_t colon = v.find(':');
         std::string_view screen = v.substr(0, colon);
         if (screen.empty() || screen.size() > 40) return "needs a screen name";
         // The cast matters: isalpha is undefined for a negative char, which a non-ASCII byte can
         // be.
         for (char c : screen) {
           if (!std::isalpha(static_cast<unsigned char>(c))) return "needs a screen name";
         }
         long long world = -1, level = -1;
         if (colon != std::string_view::npos) {
           std::string_view rest = v.substr(colon + 1);
           size_t second = rest.find(':');
           const char* form =
               "must be SCREEN, SCREEN:world or SCREEN:world:level with world 0-6 and level 0-9999";
           // Without a second colon, substr(0, npos) passes the whole rest as the world.
           if (!CommandLine::ReadWholeNumber(rest.substr(0, second), 0, 6, world).empty())
             return form;
           if (second != std::string_view::npos &&
               !CommandLine::ReadWholeNumber(rest.substr(second + 1), 0, 9999, level).empty())
             return form;
         }
         // Stored only after every part has passed, so a refused value leaves the options
         // untouched.
         o.openScreen = std::string(screen);
         o.openWorld = static_cast<int>(world);
         o.openLevel = static_cast<int>(level);
         return "";
       }},
      {"--autoplay", "N",
       "a bot plays N levels in a row from the opened level (with --open Gameplay:W:L), then quits",
       [&o](std::string_view v) -> std::string {
         long long n = 0;
         std::string e = CommandLine::ReadWholeNumber(v, 1, 10000, n);
         if (e.empty()) o.autoplay = static_cast<int>(n);
         return e;
       }},
      {"--autoplay-keys", "",
       "the --autoplay bot plays by keys (the level cursor and Enter) instead of touches",
       [&o](std::string_view) {
         o.autoplayKeys = true;
         return std::string();
       }},
      {"--no-ads-fill", "", "rewarded videos never load (the ad network has no fill)",
       [&o](std::string_view) {
         o.noAdsFill = true;
         return std::string();
       }},
  };
  flags.insert(flags.end(), game.begin(), game.end());
  flags.push_back(CommandLine::HelpFlag(o));
  return flags;
}

ParseResult GameCommandLine::Parse(const std::vector<std::string>& args, Options& options) {
  return CommandLine::Parse(args, Flags(options));
}

ParseResult GameCommandLine::Parse(int argc, char** argv, Options& options) {
  std::vector<std::string> args;
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args, options);
}

std::string GameCommandLine::Usage() {
  // The flags need an object to refer to; this one lives until the usage text is built.
  Options unused;
  return CommandLine::Usage(Flags(unused));
}

}  // namespace zk
