// Level checker: parse, invariants, solved by hints, one solution, no repeats, tutorial drops.
#include "tools/levels/level_checker.h"
#include "level/world_index.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "level/board_rules.h"
#include "level/editor_puzzle.h"
#include "level/level_file.h"
#include "level/level_solver.h"
#include "tools/levels/level_generator.h"

namespace zk {

namespace {

// Checks level files from disk and gathers what it finds as fault texts in a report, so a bad
// level does not stop the run. A folder check and a single-file check both read text, parse it,
// look for part-cell board sizes in the raw JSON and then test the levels one by one. World levels
// get the strictest test: their hints are replayed, the solver looks for a second solution and a
// puzzle key exposes repeats. Challenge and tutorial levels share only the common checks and add a
// lighter test of their own. A text that fails to parse ends the work on that file alone.
constexpr int kMaxTray = 8;
constexpr int kMaxTutorialDrops = 3;

std::string Where(const std::string& file, size_t index) {
  return file + ": level " + std::to_string(index) + ": ";
}

// Faults every shipped level can have, whatever the file.
void CheckCommon(const Level& level, const std::string& where, std::vector<std::string>& faults) {
  if (level.pieces.size() > static_cast<size_t>(kMaxTray)) {
    faults.push_back(where + std::to_string(level.pieces.size()) + " pieces (the tray holds 8)");
  }
  for (const CharacterInfo& c : level.GetCharacters()) {
    if (c.type == CharacterType::King) {
      faults.push_back(where + "a King at (" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                       ") (no Kings in shipped levels)");
    }
  }
  if (!OnlyOnePieceCanBeLeftOut(level)) {
    faults.push_back(where +
                     "a piece is smaller than the surplus of boxes, so several pieces "
                     "could stay in the tray");
  }
}

// Gives the tray index of the first piece whose hint is negative, or -1 when all hints name a
// place. Callers must test for -1 before they index the pieces.
int ExtraPieceIndex(const Level& level) {
  for (size_t k = 0; k < level.hints.size(); ++k) {
    if (level.hints[k] < 0) return static_cast<int>(k);
  }
  return -1;
}

// Returns true when the level has exactly one solution.
bool CheckWorldLevel(const Level& level, size_t index, const std::string& where,
                     std::vector<std::string>& faults) {
  CheckCommon(level, where, faults);
  // The hints and the piece count must tell the same story: a level with an extra piece has
  // exactly one hint of -1, any other level has none. A hint of -2 counts as negative here and
  // also gets a fault of its own.
  int negative = 0;
  for (int h : level.hints) {
    if (h < 0) ++negative;
    if (h < -1) faults.push_back(where + "hint " + std::to_string(h) + " (only -1 marks no place)");
  }
  bool extra = level.HasExtraBlock();
  if (negative > 1)
    faults.push_back(where + std::to_string(negative) + " hints are -1 (at most 1)");
  if (extra && negative == 0) faults.push_back(where + "an extra piece but no hint is -1");
  if (!extra && negative > 0) faults.push_back(where + "a hint is -1 but no piece is extra");

  ReplayResult replay = ReplayHints(level);
  if (!replay.complete) faults.push_back(where + "the hints do not solve it: " + replay.fault);

  // Two solutions are enough to prove a level ambiguous, so the search is told to stop there.
  SolveResult r = LevelSolver(level).Solve(2);
  if (r.solutions == 0) {
    faults.push_back(where + "no solution");
    return false;
  }
  int hinted = ExtraPieceIndex(level);
  for (const LevelSolution& s : r.found) {
    // Shapes are compared, not indices. Two pieces of the same shape are interchangeable, so
    // leaving out the twin of the hinted piece is no fault.
    if (s.leftOut >= 0 && hinted >= 0 &&
        level.pieces[static_cast<size_t>(s.leftOut)] != level.pieces[static_cast<size_t>(hinted)]) {
      faults.push_back(where + "piece " + std::to_string(s.leftOut) +
                       " can be left out instead of the extra piece " + std::to_string(hinted));
    }
  }
  // Index 0 may have several solutions, because the generator opens each world with a hand-made
  // tutorial level. The return value still tells the truth for it, so such a level is not counted
  // as unique.
  if (r.solutions > 1 && index >= 1) faults.push_back(where + "more than one solution");
  return r.solutions == 1;
}

}  // namespace

std::string CheckReport::Summary() const {
  return "levels: " + std::to_string(world) + " world, " + std::to_string(test) + " test, " +
         std::to_string(challenge) + " challenge, " + std::to_string(tutorial) +
         " tutorial; faults " + std::to_string(faults.size()) + "; unique " +
         std::to_string(unique) + "; extra-piece " + std::to_string(extra);
}

std::string FileCheckReport::Summary() const {
  return name + (editorForm ? " (editor file)" : " (world file)") + ": " + std::to_string(levels) +
         " levels; faults " + std::to_string(faults.size()) + "; unique " + std::to_string(unique) +
         "; extra-piece " + std::to_string(extra);
}

std::vector<std::string> PartCellSizes(const std::string& file, std::string_view worldText) {
  std::vector<std::string> faults;
  // With exceptions turned off, broken JSON gives a discarded value, which is no array. The empty
  // result then leaves it to ParseLevelFile to report the broken text.
  nlohmann::json doc = nlohmann::json::parse(worldText, nullptr, false);
  if (!doc.is_array()) return faults;
  // A float without a fraction passes: 3.0 equals its truncated value, while 3.7 is cut to 3 and
  // differs.
  auto whole = [](const nlohmann::json& v) {
    return v.is_number_integer() || v.is_number_unsigned() ||
           (v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>());
  };
  for (size_t i = 0; i < doc.size(); ++i) {
    if (!doc[i].is_object()) continue;
    auto size = doc[i].find("size");
    if (size == doc[i].end() || !size->is_object()) continue;
    auto x = size->find("x"), y = size->find("y");
    if (x == size->end() || y == size->end() || !x->is_number() || !y->is_number()) continue;
    if (whole(*x) && whole(*y)) continue;
    std::ostringstream words;
    words << Where(file, i) << "board size " << x->get<double>() << " x " << y->get<double>()
          << " is not a whole number of cells";
    faults.push_back(words.str());
  }
  return faults;
}

FileCheckReport CheckLevelFile(const std::filesystem::path& file) {
  FileCheckReport report;
  report.name = file.filename().string();
  // Every reason goes into the faults, but refused keeps only the first, so later part-cell sizes
  // do not overwrite it.
  auto refuse = [&](const std::string& why) {
    report.faults.push_back(why);
    if (report.refused.empty()) report.refused = why;
  };
  std::string text, error;
  if (!ReadTextFile(file, text, &error)) {
    refuse(error);
    return report;
  }
  // A world file opens with '['; anything else is read as the editor's comma-terminated run.
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Blank text has no first character. The npos test must come first, or text[first] would read
  // out of range.
  report.editorForm = first == std::string::npos || text[first] != '[';
  const std::string worldText = report.editorForm ? EditorTextToLevelFile(text) : text;
  LevelFileResult r = ParseLevelFile(report.name, worldText);
  if (!r.ok) {
    refuse(r.error);
    return report;
  }
  for (const std::string& f : PartCellSizes(report.name, worldText)) refuse(f);
  if (r.levels.empty()) report.faults.push_back(report.name + ": no levels");
  std::map<std::string, size_t> seen;
  for (size_t i = 0; i < r.levels.size(); ++i) {
    const Level& level = r.levels[i];
    std::string where = Where(report.name, i);
    // Every level of a file checked alone must be unique (index 1 and on).
    report.unique += CheckWorldLevel(level, i + 1, where, report.faults);
    report.extra += level.HasExtraBlock();
    // try_emplace leaves an existing entry alone, so a third copy of a puzzle is still reported
    // against the first level that held it.
    auto [it, inserted] = seen.try_emplace(PuzzleKey(level), i);
    if (!inserted)
      report.faults.push_back(where + "the same puzzle as level " + std::to_string(it->second));
    ++report.levels;
  }
  return report;
}

CheckReport CheckLevelFolder(const std::filesystem::path& dir, bool requireAll) {
  namespace fs = std::filesystem;
  CheckReport report;
  auto& faults = report.faults;
  auto refuse = [&](const std::string& why) {
    faults.push_back(why);
    report.refused.push_back(why);
  };
  auto load = [&](const std::string& name, std::vector<Level>& out) {
    std::error_code ec;
    // symlink_status looks at the link itself. A link to nothing therefore counts as present and
    // is reported as unreadable by the read below, not as missing or silently skipped.
    if (!fs::exists(fs::symlink_status(dir / name, ec))) {
      if (requireAll) faults.push_back(name + ": missing");
      return false;
    }
    // Counted before the read, so a file that exists but cannot be read or parsed is still
    // included.
    ++report.files;
    std::string text, error;
    if (!ReadTextFile(dir / name, text, &error)) {
      refuse(error);
      return false;
    }
    LevelFileResult r = ParseLevelFile(name, text);
    if (!r.ok) {
      refuse(r.error);
      return false;
    }
    for (const std::string& f : PartCellSizes(name, text)) refuse(f);
    out = std::move(r.levels);
    return true;
  };

  // One map serves all world files and the test file, so a puzzle repeated in another world is
  // found too. The order of the calls below decides which copy is named as the first.
  std::map<std::string, std::string> seen;  // puzzle key -> "file level i"
  auto checkWorldFile = [&](const std::string& name, bool shipped) {
    std::vector<Level> levels;
    if (!load(name, levels)) return;
    if (requireAll && shipped && levels.size() != static_cast<size_t>(kLevelsPerWorld)) {
      faults.push_back(name + ": " + std::to_string(levels.size()) + " levels (200 expected)");
    }
    for (size_t i = 0; i < levels.size(); ++i) {
      const Level& level = levels[i];
      std::string where = Where(name, i);
      // The real index is passed here, so level 0 keeps its exemption from the single-solution
      // rule. CheckLevelFile passes i + 1 and grants none.
      bool unique = CheckWorldLevel(level, i, where, faults);
      auto [it, inserted] =
          seen.try_emplace(PuzzleKey(level), name + " level " + std::to_string(i));
      if (!inserted) faults.push_back(where + "the same puzzle as " + it->second);
      if (shipped) {
        ++report.world;
        report.unique += unique;
        report.extra += level.HasExtraBlock();
      } else {
        ++report.test;
      }
    }
  };
  for (int w = 0; w < kSinWorldCount; ++w)
    checkWorldFile("world_" + std::to_string(w) + ".json", true);
  checkWorldFile("world_test.json", false);

  for (int d = 0; d < kDailyChallengeDays; ++d) {
    std::string name = "pride_" + std::to_string(d) + ".json";
    std::vector<Level> levels;
    if (!load(name, levels)) continue;
    if (requireAll && levels.size() < 54) {
      faults.push_back(name + ": " + std::to_string(levels.size()) + " levels (at least 54)");
    }
    for (size_t i = 0; i < levels.size(); ++i) {
      std::string where = Where(name, i);
      CheckCommon(levels[i], where, faults);
      // A challenge level needs only some solution, so the search may stop at the first. Its hints
      // are not replayed and repeats are not looked for.
      if (LevelSolver(levels[i]).Solve(1, false).solutions < 1) {
        faults.push_back(where + "no solution");
      }
      ++report.challenge;
    }
  }

  std::vector<Level> tutorial;
  if (load("tutorial.json", tutorial)) {
    if (requireAll && tutorial.size() != 6) {
      faults.push_back("tutorial.json: " + std::to_string(tutorial.size()) +
                       " levels (6 expected)");
    }
    // Tutorial levels are kept out of the repeat check on purpose: the generator also uses them as
    // level 0 of the worlds, so each would be reported as a copy.
    for (size_t i = 0; i < tutorial.size(); ++i) {
      std::string where = Where("tutorial.json", i);
      CheckCommon(tutorial[i], where, faults);
      ReplayResult replay = ReplayHints(tutorial[i]);
      if (!replay.complete) {
        faults.push_back(where + "the hints do not solve it: " + replay.fault);
      } else if (replay.drops > kMaxTutorialDrops) {
        faults.push_back(where + std::to_string(replay.drops) + " drops (at most 3)");
      }
      ++report.tutorial;
    }
  }
  return report;
}

}  // namespace zk
