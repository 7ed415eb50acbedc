// The host's command-line flags, their checks, and the parser of a table of flags.
#include "platform/host/command_line.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/services/device.h"

namespace zk {
namespace {

std::string ParseInt(std::string_view text, long long lo, long long hi, long long& out) {
  return CommandLine::ReadWholeNumber(text, lo, hi, out);
}

}  // namespace

// Returns "" on success, otherwise a phrase that Parse puts after the flag's name and quoted
// value. The number goes into `out` before the range check, so a refused value such as 0 for a
// range from 1 is still stored there; callers must go by the returned text, not by `out`.
std::string CommandLine::ReadWholeNumber(std::string_view text, long long lo, long long hi,
                                         long long& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // from_chars stops at the first character it can't use, so "12x" parses as 12 but leaves p short
  // of end. A number too big for long long also ends here, through ec.
  if (ec != std::errc() || p != end || text.empty()) return "is not a whole number";
  if (out < lo || out > hi)
    return "must be from " + std::to_string(lo) + " to " + std::to_string(hi);
  return "";
}

// Makes typed text fit for a one-line error message: control bytes become '?', and text over 80
// bytes is cut and marked with "...".
std::string CommandLine::Printable(std::string_view text) {
  std::string out;
  // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
  // control bytes, turning UTF-8 letters into '?'.
  for (char c : text.substr(0, 80))
    out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
  if (text.size() > 80) out += "...";
  return out;
}

// Each lambda keeps a reference to `o`, so `o` must outlive the returned table. A lambda returns
// "" when it took the value and an error phrase otherwise, and writes to `o` only after its checks
// pass.
std::vector<CommandLineFlag> CommandLine::HostFlags(HostOptions& o) {
  return {
      {"--headless", "",
       "run without a window (ends after --frames or --seconds, default 60 frames)",
       [&o](std::string_view) {
         o.headless = true;
         return std::string();
       }},
      {"--seconds", "S", "end after S seconds of game time",
       [&o](std::string_view v) -> std::string {
         // strtod needs a terminating zero, which a string_view doesn't promise, hence the copy.
         std::string s(v);
         char* end = nullptr;
         double d = std::strtod(s.c_str(), &end);
         // Empty text needs its own test, because there `end` equals the end of the string as
         // well. isfinite turns away "inf" and "nan", which strtod accepts.
         if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(d))
           return "is not a number";
         if (d <= 0 || d > 86400) return "must be more than 0 and at most 86400";
         o.seconds = d;
         return "";
       }},
      {"--frames", "N", "end after N frames",
       [&o](std::string_view v) -> std::string {
         long long n = 0;
         std::string e = ParseInt(v, 1, 10000000, n);
         if (e.empty()) o.frames = static_cast<int>(n);
         return e;
       }},
      {"--screenshot", "FILE.png", "write the last frame as a PNG picture",
       [&o](std::string_view v) -> std::string {
         if (v.empty()) return "needs a file name";
         o.screenshot = std::string(v);
         return "";
       }},
      {"--size", "WxH",
       "window size in pixels (default: the last run's, else 540x960 fitted to the display)",
       [&o](std::string_view v) -> std::string {
         size_t x = v.find('x');
         if (x == std::string_view::npos) return "must look like 540x960";
         long long w = 0, h = 0;
         // For "540x960", x is 3 and the halves are "540" and "960"; a second 'x' stays in the
         // right half and fails there. ParseInt's own phrases are dropped for one message that
         // covers both halves.
         if (!ParseInt(v.substr(0, x), 64, 8192, w).empty() ||
             !ParseInt(v.substr(x + 1), 64, 8192, h).empty())
           return "must be two whole numbers from 64 to 8192, like 540x960";
         o.width = static_cast<int>(w);
         o.height = static_cast<int>(h);
         o.sizeGiven = true;
         return "";
       }},
      {"--data-dir", "DIR", "folder for the save file and other player data",
       [&o](std::string_view v) -> std::string {
         if (v.empty()) return "needs a folder";
         // A missing folder is made later; one that cannot be a folder is a mistake now.
         std::error_code ec;
         // The error_code overload doesn't throw. A missing path gives a status for which exists()
         // is false, so it passes.
         auto status = std::filesystem::status(std::string(v), ec);
         if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
           return "is a file, not a folder";
         o.dataDir = std::string(v);
         return "";
       }},
      {"--assets", "DIR", "folder of the game's data files",
       [&o](std::string_view v) -> std::string {
         if (v.empty()) return "needs a folder";
         // Never fall back to other assets than the ones asked for.
         std::error_code ec;
         if (!std::filesystem::is_directory(std::string(v), ec)) return "is not a folder";
         o.assetsDir = std::string(v);
         return "";
       }},
      {"--lang", "en|es", "language of the texts",
       [&o](std::string_view v) -> std::string {
         if (v != "en" && v != "es") return "must be en or es";
         o.lang = std::string(v);
         return "";
       }},
      {"--date", "YYYY-MM-DD[THH:MM]",
       "pretend the local date and time start here (a date alone starts at 00:00)",
       [&o](std::string_view v) -> std::string {
         std::string date(v);
         // A bare date has 10 characters, and the added "T00:00" brings it to the 16 that the next
         // check demands.
         if (date.size() == 10) date += "T00:00";
         if (date.size() != 16 || !DateTime::Parse(date))
           return "must be a real date like 2024-03-18 or 2024-03-18T09:30";
         o.date = date;
         return "";
       }},
      {"--seed", "N", "seed of the shared random source",
       [&o](std::string_view v) -> std::string {
         // Parsed here rather than with ParseInt, since long long can't hold the upper half of the
         // uint64_t range.
         uint64_t n = 0;
         const char* end = v.data() + v.size();
         auto [p, ec] = std::from_chars(v.data(), end, n);
         if (v.empty() || ec != std::errc() || p != end)
           return "must be a whole number from 0 to 18446744073709551615";
         o.seed = n;
         return "";
       }},
      {"--log", "FILE", "write the log to FILE (- = standard output)",
       [&o](std::string_view v) -> std::string {
         if (v.empty()) return "needs a file name or -";
         o.logFile = std::string(v);
         return "";
       }},
      {"--verbose", "", "also log debug lines",
       [&o](std::string_view) {
         o.verbose = true;
         return std::string();
       }},
  };
}

// Only sets a flag: parsing goes on, so a bad option after --help is still reported.
CommandLineFlag CommandLine::HelpFlag(HostOptions& o) {
  return {"--help", "", "show this help", [&o](std::string_view) {
            o.help = true;
            return std::string();
          }};
}

// Applies flags from left to right and stops at the first error, leaving the earlier ones applied.
// Every argument must be a flag or a flag's value, so `args` must not include the program's name.
ParseResult CommandLine::Parse(const std::vector<std::string>& args,
                               const std::vector<CommandLineFlag>& flags) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name = arg, value;
    bool inlineValue = false;
    // Only the first '=' splits, so "--log=a=b" gives the value "a=b".
    if (size_t eq = arg.find('='); arg.substr(0, 2) == "--" && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inlineValue = true;
    }
    if (name == "-h") name = "--help";
    const CommandLineFlag* flag = nullptr;
    // There is no break, so if two entries share a name, the later one wins.
    for (const auto& f : flags)
      if (f.name == name) flag = &f;
    if (!flag) return {false, "unknown option '" + Printable(arg) + "'"};
    if (flag->value.empty()) {
      // Tests inlineValue rather than the value, so "--headless=" is refused too.
      if (inlineValue) return {false, flag->name + " takes no value"};
    } else if (!inlineValue) {
      if (i + 1 >= args.size()) return {false, flag->name + " needs a value (" + flag->value + ")"};
      // The next argument is taken even if it starts with a dash, which lets "--log -" work; the
      // increment keeps it from being read as a flag.
      value = args[++i];
    }
    std::string error = flag->apply(value);
    // Reads, for example, "--frames '0' must be from 1 to 10000000".
    if (!error.empty()) return {false, flag->name + " '" + Printable(value) + "' " + error};
  }
  return {};
}

std::string CommandLine::Usage(const std::vector<CommandLineFlag>& flags) {
  std::string text = "usage: zirka [OPTIONS]\n";
  for (const auto& f : flags) {
    std::string left = "  " + f.name + (f.value.empty() ? "" : " " + f.value);
    // Lines up the help texts; a longer left part isn't cut, and the space added below still
    // separates it from its help.
    if (left.size() < 30) left.resize(30, ' ');
    text += left + " " + f.help + "\n";
  }
  return text;
}

}  // namespace zk
