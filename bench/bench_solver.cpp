// Solver speed: uniqueness checks of shipped levels, the check of every world level, a full
// regeneration, and the instance export for the side-by-side run with dancing-links.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "level/level_solver.h"
#include "level/world_index.h"
#include "tools/levels/level_generator.h"

namespace fs = std::filesystem;
using namespace zk;

namespace {

// Times the solver on the levels in the asset folder and turns the results into an exit code, or
// else exports or serves the same checks for an outside solver. The levels are read once, on first
// use, and the filtered lists are copied from that set, so main must handle its options before
// anything asks for a level. A normal run does the registered benchmarks, then measures against
// fixed goals. Export and serve skip both and share one list of level indices, so position K means
// the same level in each.
fs::path gAssets = ZIRKA_SOURCE_ASSETS;

const std::vector<Level>& WorldLevels() {
  static const std::vector<Level> levels = [] {
    std::vector<Level> all;
    for (int w = 0; w < kSinWorldCount; ++w) {
      LevelFileResult r = ReadLevelFile(gAssets / ("world_" + std::to_string(w) + ".json"));
      // One unreadable world ends the process with code 2, because a gap would shift the index of
      // every later level.
      if (!r.ok) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        std::exit(2);
      }
      all.insert(all.end(), r.levels.begin(), r.levels.end());
    }
    return all;
  }();
  return levels;
}

bool HasFigure(const Level& level, CharacterType type) {
  for (const CharacterInfo& c : level.GetCharacters()) {
    if (c.type == type) return true;
  }
  return false;
}

bool IsPlain(const Level& level) {
  // Only these three figures disqualify a level; one with any other character still counts as
  // plain.
  return !HasFigure(level, CharacterType::Bishop) && !HasFigure(level, CharacterType::Knight) &&
         !HasFigure(level, CharacterType::King);
}

// Takes a plain function pointer, so the filters passed in must be lambdas without captures.
std::vector<Level> Select(bool (*keep)(const Level&)) {
  std::vector<Level> out;
  for (const Level& l : WorldLevels()) {
    if (keep(l)) out.push_back(l);
  }
  return out;
}

const std::vector<Level>& Plain8x8() {
  static const std::vector<Level> v =
      Select([](const Level& l) { return IsPlain(l) && l.GetColumns() == 8 && l.GetRows() == 8; });
  return v;
}

const std::vector<Level>& WithBishopsAndKnights() {
  static const std::vector<Level> v = Select([](const Level& l) {
    // The area limit lets 7 x 7 (49 cells) in and keeps 6 x 8 (48) out.
    return (HasFigure(l, CharacterType::Bishop) || HasFigure(l, CharacterType::Knight)) &&
           l.GetColumns() * l.GetRows() >= 49;
  });
  return v;
}

// Needs a non-empty list, since it reads levels[0] and wraps by the list's size. Callers build the
// list while making the argument, so the filtering stays outside the timed loop.
void RunUniqueness(benchmark::State& state, const std::vector<Level>& levels) {
  size_t i = 0;
  for (auto _ : state) {
    // The solver is built anew for each check, so its set-up is part of the measured time.
    SolveResult r = LevelSolver(levels[i]).Solve(2, false);
    benchmark::DoNotOptimize(r.solutions);
    i = (i + 1) % levels.size();
  }
  state.counters["levels"] = static_cast<double>(levels.size());
}

void BM_UniquenessPlain8x8(benchmark::State& state) {
  RunUniqueness(state, Plain8x8());
}
void BM_UniquenessBishopsKnights(benchmark::State& state) {
  RunUniqueness(state, WithBishopsAndKnights());
}

void BM_CheckAllWorldLevels(benchmark::State& state) {
  for (auto _ : state) {
    int unique = 0;
    for (const Level& l : WorldLevels()) unique += LevelSolver(l).Solve(2, false).solutions == 1;
    benchmark::DoNotOptimize(unique);
  }
  state.counters["levels"] = static_cast<double>(WorldLevels().size());
}

BENCHMARK(BM_UniquenessPlain8x8);
BENCHMARK(BM_UniquenessBishopsKnights);
BENCHMARK(BM_CheckAllWorldLevels)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

// Seconds per call of fn, the median of five batches of at least ~0.4 ms each.
template <typename Fn>
double TimePerCall(Fn fn) {
  // Doubles the batch until it outlasts the clock's noise. A 5 us call passes 64 reps (320 us) and
  // stops at 128 (640 us). The cap ends the doubling at 2^21 reps even for a call too short to
  // measure.
  int reps = 1;
  for (;;) {
    auto t0 = Clock::now();
    for (int i = 0; i < reps; ++i) fn();
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (s > 4e-4 || reps > (1 << 20)) break;
    reps *= 2;
  }
  std::vector<double> batches;
  for (int b = 0; b < 5; ++b) {
    auto t0 = Clock::now();
    for (int i = 0; i < reps; ++i) fn();
    batches.push_back(std::chrono::duration<double>(Clock::now() - t0).count() / reps);
  }
  std::sort(batches.begin(), batches.end());
  // Index 2 of five sorted values is the median, so one or two disturbed batches do not move the
  // result.
  return batches[2];
}

double MedianMicros(const std::vector<Level>& levels) {
  std::vector<double> t;
  for (const Level& l : levels) {
    t.push_back(1e6 * TimePerCall([&] {
                  benchmark::DoNotOptimize(LevelSolver(l).Solve(2, false).solutions);
                }));
  }
  std::sort(t.begin(), t.end());
  // With an even count this is the upper of the two middle values: four levels give t[2].
  return t.empty() ? 0.0 : t[t.size() / 2];
}

bool DistinctShapes(const Level& l) {
  // Sorts a copy, because the order of the pieces is what their indices in the level refer to;
  // equal shapes then lie side by side.
  std::vector<PieceMatrix> p = l.pieces;
  std::sort(p.begin(), p.end());
  return std::adjacent_find(p.begin(), p.end()) == p.end();
}

// The level as an exact-cover matrix: one column per cell that needs a piece and per piece
// (and one for "a piece stays in the tray" on a level with an extra piece); one row per
// place of a piece, and per piece that may stay in the tray.
std::string ExactCoverJson(const Level& l) {
  std::map<int, int> cellColumn;
  uint64_t demonCells = 0;
  for (int y = 0; y < l.GetRows(); ++y) {
    for (int x = 0; x < l.GetColumns(); ++x) {
      CharacterType t = l.CharacterAt(x, y);
      if (IsBlocking(t)) continue;
      // The size is read before the insertion below, so columns run 0, 1, 2 in reading order, with
      // blocking cells skipped.
      int column = static_cast<int>(cellColumn.size());
      cellColumn[y * 8 + x] = column;
      if (IsDemon(t)) demonCells |= uint64_t{1} << (y * 8 + x);
    }
  }
  const int cells = static_cast<int>(cellColumn.size());
  const int pieces = static_cast<int>(l.pieces.size());
  LevelSolver solver(l);
  // Boxes left over once the board is full; above zero, one piece must stay in the tray.
  int surplus = solver.TotalBoxes() - solver.NeededBoxes();
  std::string rows;
  auto addRow = [&](const std::vector<int>& cols) {
    rows += rows.empty() ? "[" : ",[";
    for (size_t i = 0; i < cols.size(); ++i) rows += (i ? "," : "") + std::to_string(cols[i]);
    rows += "]";
  };
  for (int k = 0; k < pieces; ++k) {
    const int boxes = static_cast<int>(l.PiecePositions(k, {0, 0}).size());
    for (int oy = 0; oy < l.GetRows(); ++oy) {
      for (int ox = 0; ox < l.GetColumns(); ++ox) {
        std::vector<int> cols;
        bool fits = true;
        int demons = 0;
        for (BoardPos p : l.PiecePositions(k, {ox, oy})) {
          auto it = cellColumn.find(p.y * 8 + p.x);
          // The bounds are tested as well as the lookup, because keys run on from row to row: x =
          // 8, y = 0 has key 8, the same as x = 0, y = 1.
          if (p.x >= l.GetColumns() || p.y >= l.GetRows() || it == cellColumn.end()) {
            fits = false;
            break;
          }
          demons += (demonCells >> (p.y * 8 + p.x)) & 1;
          cols.push_back(it->second);
        }
        // A place covering two demon cells gets no row, which carries the one-demon-per-piece rule
        // into the matrix.
        if (!fits || demons > 1) continue;
        // Piece columns follow the cell columns: with 60 cells, piece 2 has column 62.
        cols.push_back(cells + k);
        addRow(cols);
      }
    }
    // Only a piece of exactly the surplus size may stay out. Its row takes the shared tray column,
    // so an exact cover leaves out one piece and no more.
    if (surplus > 0 && boxes == surplus) addRow({cells + k, cells + pieces});
  }
  int columns = cells + pieces + (surplus > 0 ? 1 : 0);
  // The object is left open, so that the caller can add its own fields and the closing brace.
  return "{\"columns\":" + std::to_string(columns) + ",\"rows\":[" + rows + "]";
}

// The timed side-by-side set: plain 8 x 8 world levels whose pieces all differ (the peer
// cannot tell equal pieces apart, so it would count their swaps as other solutions).
std::vector<size_t> PeerLevels() {
  std::vector<size_t> out;
  for (size_t i = 0; i < WorldLevels().size(); ++i) {
    const Level& l = WorldLevels()[i];
    if (IsPlain(l) && DistinctShapes(l) && l.GetColumns() == 8 && l.GetRows() == 8)
      out.push_back(i);
  }
  return out;
}

// Our side of the comparison: for each "batch K N" on stdin, the nanoseconds that N "exactly
// one solution?" checks of the K-th timed level take.
int ServePeer() {
  const std::vector<size_t> levels = PeerLevels();
  char line[64];
  size_t k = 0;
  long reps = 0;
  // End of input, a malformed line, K past the list or a count below one ends the loop, and the
  // exit code is still 0.
  while (std::fgets(line, sizeof line, stdin) &&
         std::sscanf(line, "batch %zu %ld", &k, &reps) == 2 && k < levels.size() && reps > 0) {
    const Level& l = WorldLevels()[levels[k]];
    const auto t0 = Clock::now();
    for (long i = 0; i < reps; ++i)
      benchmark::DoNotOptimize(LevelSolver(l).Solve(2, false).solutions);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0);
    std::printf("%lld\n", static_cast<long long>(ns.count()));
    // A piped stdout is buffered, so without the flush the other side could wait for its answer
    // forever.
    std::fflush(stdout);
  }
  return 0;
}

int ExportPeer(const fs::path& file) {
  std::ofstream out(file);
  out << "{\"bench\":[";
  int n = 0;
  for (size_t i : PeerLevels()) {
    const Level& l = WorldLevels()[i];
    // The name assumes 200 levels in each world file: index 437 becomes world_2:37.
    out << (n++ ? ",\n" : "\n") << ExactCoverJson(l) << ",\"name\":\"world_" << i / 200 << ":"
        << i % 200 << "\",\"count\":" << LevelSolver(l).Solve(2, false).solutions << "}";
  }
  out << "],\n\"diff\":[";
  int d = 0;
  for (const Level& l : RandomLevels(kCommittedSeed, 3000, true)) {
    if (!DistinctShapes(l)) continue;
    out << (d++ ? ",\n" : "\n") << ExactCoverJson(l)
        << ",\"count\":" << LevelSolver(l).Solve(2, false).solutions << "}";
  }
  out << "]}\n";
  std::printf("exported %d timed instances and %d counted instances\n", n, d);
  // A file that could not be opened leaves the stream failed, which gives exit code 1.
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest = {argv[0]};
  const char* exportFile = nullptr;
  bool serve = false;
  for (int i = 1; i < argc; ++i) {
    // An option that lacks its value falls through to the benchmark library's arguments.
    if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
      gAssets = argv[++i];
    } else if (std::strcmp(argv[i], "--export-peer") == 0 && i + 1 < argc) {
      exportFile = argv[++i];
    } else if (std::strcmp(argv[i], "--serve-peer") == 0) {
      serve = true;
    } else if (std::strcmp(argv[i], "--plain-copy") == 0) {
      UseSolverBitInstructions(false);  // the solver's copy for processors without them
    } else {
      rest.push_back(argv[i]);
    }
  }
  // Export wins when both modes are asked for.
  if (exportFile) return ExportPeer(exportFile);
  if (serve) return ServePeer();
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // The goals, by the median over instances.
  double plain = MedianMicros(Plain8x8());
  double figures = MedianMicros(WithBishopsAndKnights());
  // The medians above have already loaded the levels, so this time holds no file reading.
  auto t0 = Clock::now();
  int unique = 0;
  for (const Level& l : WorldLevels()) unique += LevelSolver(l).Solve(2, false).solutions == 1;
  double allMs = 1e3 * std::chrono::duration<double>(Clock::now() - t0).count();
  GeneratorOptions options;
  options.threads = 2;
  auto g0 = Clock::now();
  GeneratedLevels generated = GenerateLevels(options);
  double regenerate = std::chrono::duration<double>(Clock::now() - g0).count();
  // One missed goal is enough for exit code 1.
  bool ok = plain <= 5.0 && figures <= 20.0 && allMs < 50.0 && regenerate < 120.0;
  std::printf("goal: uniqueness of a plain 8x8 level, median %.2f us over %zu (<= 5): %s\n", plain,
              Plain8x8().size(), plain <= 5.0 ? "ok" : "MISSED");
  std::printf("goal: uniqueness with Bishops and Knights, median %.2f us over %zu (<= 20): %s\n",
              figures, WithBishopsAndKnights().size(), figures <= 20.0 ? "ok" : "MISSED");
  std::printf("goal: all %zu world levels checked in %.1f ms, %d unique (< 50 ms): %s\n",
              WorldLevels().size(), allMs, unique, allMs < 50.0 ? "ok" : "MISSED");
  std::printf(
      "goal: full regeneration (%zu + %zu world levels) on 2 threads in %.1f s (< 120): %s\n",
      generated.worlds.size() * generated.worlds[0].size(), generated.test.size(), regenerate,
      regenerate < 120.0 ? "ok" : "MISSED");
  return ok ? 0 : 1;
}
