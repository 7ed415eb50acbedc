// zirka_levels: generate, check and derive the game's level files.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "level/level_aids.h"
#include "level/level_file.h"
#include "level/level_solver.h"
#include "tools/levels/level_checker.h"
#include "tools/levels/level_generator.h"

namespace fs = std::filesystem;
using namespace zk;

namespace {

// Printed on stderr after the reason when arguments are wrong, and on stdout for --help. The
// option names are matched by hand in main, so a new or renamed option has to change in both
// places.
constexpr const char* kUsage =
    "usage: zirka_levels --assets DIR COMMAND\n"
    "  --check [DIR|FILE]                  check a folder (default: the assets), or one world\n"
    "                                      file or editor file; exits 1 on faults, 2 when it is\n"
    "                                      not a readable level file or folder of them\n"
    "  --generate [--seed N] [--out DIR] [--threads N] [--levels N]\n"
    "                                      write every level file (default: the assets)\n"
    "  --stats [DIR]                       per-world table of sizes, pieces and effort\n"
    "  --rotate FILE:INDEX --out DIR       transposed level into DIR/0_prueba.json\n"
    "  --daily --out DIR                   weekday challenge files (comma-terminated)\n"
    "  --weekend --out DIR                 weekend challenge files (comma-terminated)\n"
    "  --mix --in DIR --out DIR            mix DIR/1.json .. 10.json\n";

// Returns the exit status so that main can stop with a single return statement. The 2 is the same
// number as kRefused, so after --check it can also mean a bad command line.
int Usage(const std::string& why) {
  std::cerr << "zirka_levels: " << why << "\n" << kUsage;
  return 2;
}

// Whole decimal number in [lo, hi], nothing else.
std::optional<long long> ParseNumber(const std::string& text, long long lo, long long hi) {
  // At most 18 digits, leading zeros included, keep v at or below 999999999999999999, so the
  // multiplication below cannot overflow a long long.
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long v = 0;
  for (char c : text) {
    // A sign, a space or a decimal point ends here as well, so "-5" and "1.5" give no number.
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// True when `dir` is `root` or lies inside it (both resolved, `dir` need not exist yet).
bool InsideFolder(const fs::path& dir, const fs::path& root) {
  std::error_code ec;
  fs::path d = fs::weakly_canonical(fs::absolute(dir), ec);
  fs::path r = fs::weakly_canonical(fs::absolute(root), ec);
  if (ec || r.empty()) return false;
  // Paths are compared part by part, not letter by letter: with root /g/assets, /g/assets/out uses
  // up every part of the root and counts as inside, while /g/assets2 differs at the last part and
  // does not.
  auto [end, ignored] = std::mismatch(r.begin(), r.end(), d.begin(), d.end());
  return end == r.end();
}

// The carriage return moves back to the start of the line, so each call overwrites the bar before
// it. Drawing on stderr keeps the bar out of redirected stdout.
void DrawProgress(int done, int total) {
  constexpr int kWidth = 40;
  // Whole-number division rounds down: 50 of 200 steps gives 50 * 40 / 200 = 10 marks. A total of
  // zero shows a full bar instead of dividing by zero.
  int filled = total > 0 ? done * kWidth / total : kWidth;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.resize(kWidth, '.');
  std::fprintf(stderr, "\r[%s] %d/%d", bar.c_str(), done, total);
  std::fflush(stderr);
}

// Exit status of --check: 0 all well, 1 levels with faults, 2 something that is not a
// readable level file (or folder of them) was given.
constexpr int kRefused = 2;

// Gives back kRefused so a caller can return it directly; Check also calls it in a loop just for
// the message.
int Refuse(const std::string& why) {
  std::cerr << "zirka_levels: --check " << why << "\n";
  return kRefused;
}

// With requireAll the folder is the default assets, and an empty one is left to the report of
// CheckLevelFolder. Without it the user named the folder, and finding no level file there is
// refused at once.
int Check(const fs::path& dir, bool requireAll) {
  CheckReport report = CheckLevelFolder(dir, requireAll);
  if (report.files == 0 && !requireAll) {
    return Refuse(dir.string() +
                  ": a folder with none of the level files (world_N.json, world_test.json, "
                  "pride_N.json, tutorial.json)");
  }
  for (const std::string& f : report.faults) std::cout << f << "\n";
  // The flush puts the summary out before the refusals go to stderr, so the two streams stay in
  // order on a terminal.
  std::cout << report.Summary() << std::endl;
  for (const std::string& f : report.refused) Refuse(f);
  // A refused file outranks faults: with both present the exit status is 2, not 1.
  if (!report.refused.empty()) return kRefused;
  return report.faults.empty() ? 0 : 1;
}

int CheckFile(const fs::path& file) {
  FileCheckReport report = CheckLevelFile(file);
  for (const std::string& f : report.faults) std::cout << f << "\n";
  std::cout << report.Summary() << std::endl;
  if (!report.refused.empty()) return Refuse(file.string() + ": " + report.refused);
  // A readable file that holds no levels also exits with 1, even though it has no faults to list.
  return report.faults.empty() && report.levels > 0 ? 0 : 1;
}

// --check DIR|FILE: a level file or a folder of them, nothing else.
int CheckTarget(const fs::path& target) {
  std::error_code ec;
  // This status follows links, so a link whose target is gone looks like a missing path. The
  // symlink_status call below looks at the link itself to tell the two apart.
  const auto status = fs::status(target, ec);
  if (!fs::exists(status)) {
    return Refuse(target.string() + ": " +
                  (fs::is_symlink(fs::symlink_status(target, ec)) ? "a link to nothing"
                                                                  : "no such file or folder"));
  }
  if (fs::is_regular_file(status)) return CheckFile(target);
  if (fs::is_directory(status)) return Check(target, false);
  return Refuse(target.string() + ": not a level file or a folder (a pipe, socket or device)");
}

int Stats(const fs::path& dir, bool verbose) {
  std::vector<World> worlds;
  std::string error;
  if (!LoadWorlds(dir, worlds, &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::cout << "world | boards | pieces | extra-piece | effort at 1 / 50 / 100 / 150 / 199 | check "
               "nodes\n";
  for (size_t w = 0; w < worlds.size(); ++w) {
    const auto& levels = worlds[w].levels;
    int minArea = 99, maxArea = 0, minP = 99, maxP = 0, extra = 0;
    std::string minBoard, maxBoard;
    for (const Level& l : levels) {
      int area = l.GetColumns() * l.GetRows();
      std::string board = std::to_string(l.GetColumns()) + "x" + std::to_string(l.GetRows());
      // The strict comparison keeps the first board among equal areas: if 4x6 comes before 6x4,
      // both of area 24, the table shows 4x6.
      if (area < minArea) minArea = area, minBoard = board;
      if (area > maxArea) maxArea = area, maxBoard = board;
      minP = std::min(minP, static_cast<int>(l.pieces.size()));
      maxP = std::max(maxP, static_cast<int>(l.pieces.size()));
      extra += l.HasExtraBlock();
    }
    std::cout << w << " | " << minBoard << " .. " << maxBoard << " | " << minP << " .. " << maxP
              << " | " << extra << "/" << levels.size() << " |";
    // These are zero-based positions, and those past the end are skipped, so a world of 60 levels
    // shows just the numbers for 1 and 50.
    for (size_t i : {1, 50, 100, 150, 199}) {
      if (i < levels.size()) std::cout << " " << LevelSolver(levels[i]).ArrangementEffort(0);
    }
    std::cout << " | check nodes";
    for (size_t i : {1, 50, 100, 150, 199}) {
      if (i < levels.size()) std::cout << " " << LevelSolver(levels[i]).Solve(2, false).nodes;
    }
    std::cout << "\n";
    // Measures every level of the world, not just the five samples, so it costs far more solver
    // work. Rows break before levels 0, 20, 40 and so on.
    if (verbose) {
      std::cout << "  effort by level:";
      for (size_t i = 0; i < levels.size(); ++i) {
        std::cout << (i % 20 == 0 ? "\n   " : " ") << LevelSolver(levels[i]).ArrangementEffort(0);
      }
      std::cout << "\n";
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  fs::path assets;
  std::optional<std::string> command, out, in, target, seedText, threadsText, levelsText;
  // All arguments are read before any command runs, so options may stand before or after the
  // command.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as a value and moves the loop index past it, unless it is absent or
    // begins with "--". In "--check --assets DIR" the check therefore gets no target and --assets
    // is read on the next round.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) return args[++i];
      return std::nullopt;
    };
    if (a == "--assets") {
      auto v = value();
      if (!v) return Usage("--assets needs a folder");
      assets = *v;
    } else if (a == "--check" || a == "--stats" || a == "--rotate" || a == "--generate" ||
               a == "--daily" || a == "--weekend" || a == "--mix") {
      if (command) return Usage("one command at a time");
      command = a;
      // A missing target is no error yet: --check and --stats fall back on the assets, and
      // --rotate reports it further down.
      if (a == "--check" || a == "--stats" || a == "--rotate") target = value();
    } else if (a == "--out" || a == "--in" || a == "--seed" || a == "--threads" ||
               a == "--levels") {
      // A repeated option replaces the earlier value, so the last one counts.
      auto v = value();
      if (!v) return Usage(a + " needs a value");
      (a == "--out"       ? out
       : a == "--in"      ? in
       : a == "--seed"    ? seedText
       : a == "--threads" ? threadsText
                          : levelsText) = v;
    } else if (a == "-h" || a == "--help") {
      std::cout << kUsage;
      return 0;
    } else {
      return Usage("unknown argument '" + a + "'");
    }
  }
  if (!command) return Usage("no command");

  if (*command == "--check") {
    fs::path dir = target ? fs::path(*target) : assets;
    if (dir.empty()) return Usage("--check needs a folder or --assets");
    // A named target may be a file or a partial folder; the default assets go to the strict check.
    if (target) return CheckTarget(dir);
    return Check(dir, true);
  }
  if (*command == "--stats") {
    fs::path dir = target ? fs::path(*target) : assets;
    if (dir.empty()) return Usage("--stats needs a folder or --assets");
    return Stats(dir, std::getenv("ZIRKA_LEVELS_VERBOSE") != nullptr);
  }
  if (*command == "--generate") {
    GeneratorOptions options;
    if (seedText) {
      auto v = ParseNumber(*seedText, 0, 999999999999999999LL);
      if (!v) return Usage("--seed takes a whole number");
      options.seed = static_cast<uint64_t>(*v);
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one thread.
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (threadsText) {
      auto v = ParseNumber(*threadsText, 1, 256);
      if (!v) return Usage("--threads takes 1 .. 256");
      options.threads = static_cast<int>(*v);
    }
    if (levelsText) {
      auto v = ParseNumber(*levelsText, 1, kLevelsPerWorld);
      if (!v) return Usage("--levels takes 1 .. 200");
      options.levelsPerWorld = static_cast<int>(*v);
    }
    fs::path dir = out ? fs::path(*out) : assets;
    if (dir.empty()) return Usage("--generate needs --out or --assets");
    // The worker uses this counter, the options and the result by reference, so they are declared
    // before it and must outlive the join.
    std::atomic<int> progress{0};
    options.progress = &progress;
    // The step count depends on the options, so it is taken after they are all set.
    int total = GeneratorSteps(options);
    auto started = std::chrono::steady_clock::now();
    GeneratedLevels levels;
    std::thread worker([&] { levels = GenerateLevels(options); });
    // Polls until the counter reaches the total, so GeneratorSteps must match the steps
    // GenerateLevels really reports: a counter that stays short would keep this loop running
    // forever.
    while (progress.load() < total) {
      DrawProgress(progress.load(), total);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The last step may be counted before GenerateLevels has returned; levels must not be read
    // until this join.
    worker.join();
    // The loop ends without drawing the final count, so the full bar is drawn here.
    DrawProgress(total, total);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "  %.1f s on %d threads\n", seconds, options.threads);
    std::string error;
    if (!WriteGeneratedLevels(levels, dir.string(), &error)) {
      std::cerr << error << "\n";
      return 1;
    }
    std::cout << "wrote level files to " << dir.string() << "\n";
    return 0;
  }

  // Authoring aids write only into the folder given with --out, never into the assets.
  if (!out) return Usage(*command + " needs --out DIR");
  fs::path outDir = *out;
  // Tested before the folder is created, so a refused --out leaves no new directory behind.
  if (!assets.empty() && InsideFolder(outDir, assets)) {
    return Usage("--out must lie outside the assets");
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  // Decides the outcome of the creation above: it fails both when nothing could be made and when
  // the path is a plain file.
  if (!fs::is_directory(outDir, ec)) return Usage("--out is not a folder");
  std::string error;
  if (*command == "--rotate") {
    if (!target) return Usage("--rotate needs FILE:INDEX");
    // Splitting at the last colon lets the path contain colons: "a:b/world_1.json:12" gives the
    // file "a:b/world_1.json" and index 12.
    size_t colon = target->rfind(':');
    if (colon == std::string::npos) return Usage("--rotate needs FILE:INDEX");
    fs::path file = target->substr(0, colon);
    auto index = ParseNumber(target->substr(colon + 1), 0, 1000000);
    if (!index) return Usage("INDEX is a whole number");
    // A path that exists as given wins; otherwise it is looked up in the assets, so
    // "world_2.json:5" works from any folder.
    if (!fs::exists(file, ec) && !assets.empty()) file = assets / file;
    LevelFileResult r = ReadLevelFile(file);
    if (!r.ok) {
      std::cerr << r.error << "\n";
      return 1;
    }
    // Indexes start at zero, so a file of 200 levels takes 0 to 199.
    if (*index >= static_cast<long long>(r.levels.size())) {
      std::cerr << file.filename().string() << ": no level " << *index << "\n";
      return 1;
    }
    auto print = [](std::string_view line) { std::cout << line << std::endl; };
    if (!RotateToFile(r.levels[static_cast<size_t>(*index)], outDir, &error, print)) {
      std::cerr << error << "\n";
      return 1;
    }
    return 0;
  }
  if (*command == "--mix") {
    if (!in) return Usage("--mix needs --in DIR");
    std::vector<Level> mixed = MixLevels(*in, outDir, &error);
    // An empty result is the sign of failure.
    if (mixed.empty()) {
      std::cerr << error << "\n";
      return 1;
    }
    std::cout << "mixed " << mixed.size() << " levels\nDone?" << std::endl;
    return 0;
  }
  std::vector<World> worlds;
  // Without --assets the load is skipped and error stays empty, which selects the message below.
  if (assets.empty() || !LoadWorlds(assets, worlds, &error)) {
    std::cerr << (error.empty() ? "--assets needed" : error) << "\n";
    return 1;
  }
  // Just --daily and --weekend get this far, since the other commands have returned above.
  bool ok = *command == "--daily" ? WriteDailyFiles(worlds, outDir, &error)
                                  : WriteWeekendFiles(worlds, outDir, &error);
  if (!ok) {
    std::cerr << error << "\n";
    return 1;
  }
  std::cout << "Done?" << std::endl;
  return 0;
}
