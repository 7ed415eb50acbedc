// The editor's live check on the shipped 8 x 8 levels with 8 pieces, each painted as its hints
// lay it: the check alone, and the whole refresh the panel runs after a tap (puzzle read from
// the board's cells and slots, check, panel texts). Goal: under 1 ms, median and worst.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_controller.h"
#include "editor/editor_screen.h"
#include "level/editor_puzzle.h"
#include "level/level_file.h"
#include "platform/draw/camera.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"

namespace fs = std::filesystem;
using namespace zk;

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<Level>& FullLevels() {
  static const std::vector<Level> levels = [] {
    std::vector<Level> out;
    for (int w = 0; w < 6; ++w) {
      LevelFileResult r =
          ReadLevelFile(fs::path(ZIRKA_SOURCE_ASSETS) / ("world_" + std::to_string(w) + ".json"));
      if (!r.ok) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        std::exit(2);
      }
      for (Level& l : r.levels) {
        if (l.GetColumns() == 8 && l.GetRows() == 8 && l.pieces.size() == 8) out.push_back(l);
      }
    }
    if (out.empty()) {
      std::fprintf(stderr, "no 8 x 8 level with 8 pieces in the worlds\n");
      std::exit(2);
    }
    return out;
  }();
  return levels;
}

// A shipped level as the author would have painted it: every piece on its hint, the extra
// piece anywhere (its own corner).
EditorPuzzle Painted(const Level& level) {
  EditorPuzzle p;
  p.columns = level.GetColumns();
  p.rows = level.GetRows();
  p.characters = level.characters;
  for (size_t k = 0; k < level.pieces.size(); ++k) {
    PaintedPiece piece;
    piece.slot = static_cast<int>(k);
    piece.tricky = level.hints[k] < 0;
    BoardPos origin = piece.tricky ? BoardPos{0, 0} : level.GetOrigin(level.hints[k]);
    piece.cells = MatrixPositions(level.pieces[k], origin);
    p.pieces.push_back(std::move(piece));
  }
  return p;
}

EditorSnapshot SnapshotOf(const EditorPuzzle& p) {
  EditorSnapshot s;
  s.rows = p.rows;
  s.columns = p.columns;
  s.characters.assign(8, std::vector<int>(8, 0));
  for (int y = 0; y < p.rows; ++y) {
    for (int x = 0; x < p.columns; ++x) {
      s.characters[static_cast<size_t>(y)][static_cast<size_t>(x)] =
          p.characters[static_cast<size_t>(y)][static_cast<size_t>(x)];
    }
  }
  s.slots.resize(EditorController::kSlotCount);
  for (const PaintedPiece& piece : p.pieces) {
    auto& slot = s.slots[static_cast<size_t>(piece.slot)];
    slot.open = true;
    slot.tricky = piece.tricky;
    for (BoardPos c : piece.cells) slot.cells.push_back({c.y, c.x});
  }
  s.numBoxes = EditorController::kSlotCount - 1;
  s.selectedSlot = 0;
  return s;
}

// The editor screen on a headless host, without the rest of the game.
struct EditorBench {
  Host host{std::make_unique<HeadlessBackend>(540, 960)};
  EditorController* editor = nullptr;
  EditorBench() {
    auto* camera = host.Tree().Root().AddChild<Camera>();
    camera->orthographicSize = 4.9f;
    camera->localPosition = {0, 0, -10};
    host.Tree().Root().Attach(EditorScreen::Build());
    host.StepFrames(2);
    editor = EditorController::Current;
  }
  void Load(const EditorPuzzle& p) {
    editor->Clear();
    editor->Restore(SnapshotOf(p));
  }
};

double Micros(Clock::duration d) {
  return 1e6 * std::chrono::duration<double>(d).count();
}

// Per level the median of `reps` runs; the median and the worst over the levels.
template <typename Run>
std::pair<double, double> MedianWorst(size_t count, int reps, Run run) {
  std::vector<double> us;
  for (size_t i = 0; i < count; ++i) {
    run(i);  // warm
    std::vector<double> runs;
    for (int r = 0; r < reps; ++r) {
      auto t0 = Clock::now();
      run(i);
      runs.push_back(Micros(Clock::now() - t0));
    }
    std::sort(runs.begin(), runs.end());
    us.push_back(runs[runs.size() / 2]);  // the level's own median: one preemption is no figure
  }
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us.back()};
}

void BM_EditorLiveCheck8x8(benchmark::State& state) {
  std::vector<EditorPuzzle> puzzles;
  for (const Level& l : FullLevels()) puzzles.push_back(Painted(l));
  size_t i = 0;
  for (auto _ : state) {
    PuzzleCheck c = CheckPuzzle(puzzles[i]);
    benchmark::DoNotOptimize(c.count);
    i = (i + 1) % puzzles.size();
  }
}
BENCHMARK(BM_EditorLiveCheck8x8)->Unit(benchmark::kMicrosecond);

void BM_EditorPanelRefresh8x8(benchmark::State& state) {
  EditorBench bench;
  bench.Load(Painted(FullLevels()[0]));
  for (auto _ : state) bench.editor->RefreshCheck();
  if (bench.editor->LastCheck().count != SolutionCount::One) {
    state.SkipWithError("the shipped level did not read as one solution");
  }
}
BENCHMARK(BM_EditorPanelRefresh8x8)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const auto& levels = FullLevels();
  std::vector<EditorPuzzle> puzzles;
  int legal = 0, unique = 0;
  for (const Level& l : levels) {
    puzzles.push_back(Painted(l));
    PuzzleCheck c = CheckPuzzle(puzzles.back());
    legal += c.Legal();
    unique += c.count == SolutionCount::One;
  }
  auto [checkMedian, checkWorst] = MedianWorst(
      puzzles.size(), 20, [&](size_t i) { benchmark::DoNotOptimize(CheckPuzzle(puzzles[i])); });

  EditorBench bench;
  double panelMedian = 0, panelWorst = 0;
  {
    std::vector<double> us;
    for (const EditorPuzzle& p : puzzles) {
      bench.Load(p);
      bench.editor->RefreshCheck();  // warm
      std::vector<double> runs;
      for (int r = 0; r < 21; ++r) {
        auto t0 = Clock::now();
        bench.editor->RefreshCheck();
        runs.push_back(Micros(Clock::now() - t0));
      }
      std::sort(runs.begin(), runs.end());
      us.push_back(runs[runs.size() / 2]);
    }
    std::sort(us.begin(), us.end());
    panelMedian = us[us.size() / 2];
    panelWorst = us.back();
  }
  // A puzzle made to be slow: an open 8 x 8 board tiled by four flat and four upright
  // rectangles of eight, where the difficulty search runs to its limit.
  EditorPuzzle open;
  open.columns = open.rows = 8;
  open.characters.assign(8, std::vector<int>(8, 0));
  auto rect = [&](int slot, int x0, int y0, int w, int h) {
    PaintedPiece p{slot, {}, false};
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) p.cells.push_back({x, y});
    }
    open.pieces.push_back(p);
  };
  rect(0, 0, 0, 4, 2);
  rect(1, 4, 0, 4, 2);
  for (int k = 0; k < 4; ++k) rect(2 + k, 2 * k, 2, 2, 4);
  rect(6, 0, 6, 4, 2);
  rect(7, 4, 6, 4, 2);
  PuzzleCheck slow = CheckPuzzle(open);
  auto [slowMedian, slowWorst] =
      MedianWorst(1, 5, [&](size_t) { benchmark::DoNotOptimize(CheckPuzzle(open)); });
  (void)slowWorst;
  const bool ok = panelMedian < 1000 && panelWorst < 1000;
  std::printf("shipped 8 x 8 levels with 8 pieces: %zu (painted legal %d, one solution %d)\n",
              levels.size(), legal, unique);
  std::printf("live check alone: median %.1f us, worst %.1f us\n", checkMedian, checkWorst);
  std::printf("open 8 x 8 board of eight rectangles (%s, difficulty %s%llu): %.1f us\n",
              slow.count == SolutionCount::Many ? "two or more solutions" : "?",
              slow.effortCapped ? "over " : "", static_cast<unsigned long long>(slow.effort),
              slowMedian);
  std::printf("goal: panel refresh after a tap, median %.1f us, worst %.1f us (< 1000): %s\n",
              panelMedian, panelWorst, ok ? "ok" : "MISSED");
  return ok && legal == static_cast<int>(levels.size()) ? 0 : 1;
}
