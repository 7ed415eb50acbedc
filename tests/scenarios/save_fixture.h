// Helpers of the tests that run the game binary on a data folder: a temp folder, starting and
// waiting for a game, and the progress a save holds.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/files.h"
#include "platform/storage/save_store.h"
#include "record/player_data.h"

namespace zk::testing {

namespace fs = std::filesystem;

struct TempFolder {
  TempFolder() {
    char pattern[] = "/tmp/zirka_crash_XXXXXX";
    if (mkdtemp(pattern)) path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// Starts the game headless; returns its process id.
inline pid_t StartGame(const fs::path& data, const std::vector<std::string>& extra,
                       const fs::path& log) {
  std::vector<std::string> args = {ZIRKA_BINARY,  "--headless", "--data-dir",
                                   data.string(), "--log",      log.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

inline int WaitGame(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline std::string ReadText(const fs::path& p) {
  return ReadWholeFile(p).value_or("");
}

inline int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The save file as the next start reads it: -1 when there is none yet; fails the test when
// it is there but not a whole record.
inline int StoredProgress(const fs::path& data) {
  auto bytes = ReadWholeFile(data / "save.dat");
  if (!bytes) return -1;
  std::string fault;
  auto store = SaveStore::Decode(*bytes, &fault);
  EXPECT_TRUE(store) << fault;
  if (!store) return -2;
  auto it = store->find(PlayerData::StoreKey);
  std::vector<std::string> faults;
  EXPECT_EQ(CheckStoredPlayerData(it == store->end() ? nullptr : &*it, &faults),
            StoredRecord::Whole)
      << (faults.empty() ? "" : faults.front());
  if (it == store->end()) return -2;
  return (*it)["info"]["worldStates"].value("0", 0);
}

}  // namespace zk::testing
