// Reading the save at start-up, as the player progress controller does (file, gzip, JSON,
// the record's check and load), on records far larger than play makes: a hundred thousand
// weeks of daily results or junk keys (refused by the size limit), and the largest ones the
// limit lets through. Goal: each read or refused in under 50 ms of CPU.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/json_io.h"
#include "platform/core/log.h"
#include "platform/scene/scene_tree.h"
#include "platform/storage/files.h"
#include "platform/storage/save_store.h"
#include "progress/player_info_controller.h"

namespace {

namespace fs = std::filesystem;

constexpr double kGoalMs = 50;

// A returning player's store with more entries, one after another, while `more` says so.
std::string StoreText(const std::function<bool(int, std::size_t)>& more, bool weeks) {
  zk::PlayerData record;
  record.info.firstTime = false;
  record.info.worldStates = {{"0", 7}, {"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", 0}};
  std::string text = zk::DumpJson(zk::Json{{"PlayerData", zk::Json(record)}});
  std::string entries;
  for (int i = 0; more(i, text.size() + entries.size()); ++i) {
    if (weeks) {
      entries += (i ? ",\"" : "\"") + std::to_string(2000 + i / 53) + "-" + std::to_string(i % 53) +
                 "\":{\"dayScores\":[";
      for (int d = 0; d < 7; ++d)
        entries += std::string(d ? "," : "") + "{\"score\":0.0,\"isFinish\":false}";
      entries += "]}";
    } else {
      entries += "\"k" + std::to_string(i) + "\":0,";
    }
  }
  if (weeks) {
    const std::string empty = "\"weekScores\":{}";
    text.replace(text.find(empty), empty.size(), "\"weekScores\":{" + entries + "}");
  } else {
    text.insert(1, entries);
  }
  return text;
}

struct Record {
  const char* what;
  std::string text;
};

std::vector<Record> Records() {
  const std::size_t limit = zk::SaveStore::kMaxStoreBytes;
  constexpr std::size_t kWeek = 260, kKey = 12;  // room for one more entry of each kind
  return {
      {"100 k weeks of daily results",
       StoreText([](int i, std::size_t) { return i < 100000; }, true)},
      {"100 k junk keys", StoreText([](int i, std::size_t) { return i < 100000; }, false)},
      {"weeks up to the size limit",
       StoreText([&](int, std::size_t size) { return size + kWeek < limit; }, true)},
      {"junk keys up to the size limit",
       StoreText([&](int, std::size_t size) { return size + kKey < limit; }, false)},
  };
}

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The start-up read: a player progress controller over the file. True when it read the record.
bool ReadAtStart(const fs::path& file) {
  zk::SceneTree tree;
  auto* player = tree.Root().AddChild<zk::PlayerInfoController>(file);
  return player->GetLevel(0) == 7;
}

// The record as a save file's bytes.
std::string Packed(const fs::path& dir, const Record& r) {
  const fs::path file = dir / "packed.gz";
  gzFile out = gzopen(file.c_str(), "wb");
  gzwrite(out, r.text.data(), static_cast<unsigned>(r.text.size()));
  gzclose(out);
  std::string bytes = zk::ReadWholeFile(file).value_or("");
  fs::remove(file);
  return bytes;
}

// A fresh save file each time: a refused one is moved aside by the read.
fs::path PutSave(const fs::path& dir, const std::string& bytes) {
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("save.dat", 0) == 0) fs::remove(entry.path());
  const fs::path file = dir / "save.dat";
  zk::WriteFileAtomic(file, bytes);
  return file;
}

void BM_ReadSaveAtStart(benchmark::State& state, const std::string* bytes, const fs::path* dir) {
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path file = PutSave(*dir, *bytes);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ReadAtStart(file));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("zirka_bench_save_" + std::to_string(rd()));
  fs::create_directories(dir);
  zk::SetLogSink((dir / "log.txt").string());
  const std::vector<Record> records = Records();
  std::vector<std::string> packed;
  for (const Record& r : records) packed.push_back(Packed(dir, r));
  for (std::size_t i = 0; i < records.size(); ++i) {
    benchmark::RegisterBenchmark(("BM_ReadSaveAtStart/" + std::string(records[i].what)).c_str(),
                                 BM_ReadSaveAtStart, &packed[i], &dir)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  bool ok = true;
  for (std::size_t k = 0; k < records.size(); ++k) {
    const Record& r = records[k];
    std::vector<double> ms;
    bool read = false;
    for (int i = 0; i < 11; ++i) {
      const fs::path file = PutSave(dir, packed[k]);
      const double t0 = CpuMs();
      read = ReadAtStart(file);
      ms.push_back(CpuMs() - t0);
    }
    std::sort(ms.begin(), ms.end());
    const bool fast = ms[5] < kGoalMs;
    ok = ok && fast;
    std::printf(
        "goal: %s (%zu KB, %ju KB packed) %s in %.2f ms of CPU, median of 11 (< %.0f): %s\n",
        r.what, r.text.size() / 1024, static_cast<std::uintmax_t>(packed[k].size() / 1024),
        read ? "read" : "refused", ms[5], kGoalMs, fast ? "ok" : "MISSED");
  }
  zk::SetLogSink("");
  std::error_code ec;
  fs::remove_all(dir, ec);
  return ok ? 0 : 1;
}
