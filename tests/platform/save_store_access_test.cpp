// Save store against files it may not read and folders it may not write: such files are left
// exactly as they are; the reader's size and depth limits; the cap on kept damaged copies.
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json_io.h"
#include "platform/storage/file_faults.h"
#include "platform/storage/files.h"
#include "platform/storage/save_store.h"

namespace zk {
namespace {
namespace fs = std::filesystem;

using Blocked = SaveStore::Blocked;

class SaveStoreAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zirka_access_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    file = dir / "save.dat";
    FileFaults::Clear();
  }
  void TearDown() override {
    FileFaults::Clear();
    fs::remove_all(dir);
  }
  void Put(const fs::path& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Every file of the folder with its bytes.
  static std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
      files[entry.path().filename().string()] = ReadWholeFile(entry.path()).value_or("?");
    return files;
  }
  // What a fresh start reads, with every file readable.
  std::optional<Json> Hints(const fs::path& at) const {
    SaveStore again(at);
    return again.Get("hints");
  }

  fs::path dir, file;
};

const std::string kMain = SaveStore::Encode({{"hints", 7}});
const std::string kBackup = SaveStore::Encode({{"hints", 6}});

// A save or backup that exists but cannot be opened or read may hold the progress: whatever
// the store does afterwards (play, save, quit, delete everything), every file stays as it was.
TEST_F(SaveStoreAccessTest, AFileThatCannotBeOpenedIsLeftAsItIsAndNothingIsWritten) {
  struct Case {
    const char* what;
    std::optional<std::string> main, backup;
    FileStep step;  // Open or Read
    int nth;        // which call of it fails: the main file's reads come first
    FileFaultKind kind;
    bool mainBlocked;  // the blocked path is the main file (else the backup)
    std::optional<int> hints;
    const char* why;
  };
  const Case cases[] = {
      {"main of another user, good backup", kMain, kBackup, FileStep::Open, 1,
       FileFaultKind::NoAccess, true, 6, "Permission denied"},
      {"main of another user, no backup", kMain, std::nullopt, FileStep::Open, 1,
       FileFaultKind::NoAccess, true, std::nullopt, "Permission denied"},
      {"damaged main, backup of another user", std::string("garbage"), kBackup, FileStep::Open, 2,
       FileFaultKind::NoAccess, false, std::nullopt, "Permission denied"},
      {"no main, backup of another user", std::nullopt, kBackup, FileStep::Open, 2,
       FileFaultKind::NoAccess, false, std::nullopt, "Permission denied"},
      {"disk fault reading the main file", kMain, kBackup, FileStep::Read, 1, FileFaultKind::Error,
       true, 6, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (c.main) Put(file, *c.main);
    if (c.backup) Put(dir / "save.dat.bak", *c.backup);
    const auto before = Snapshot(dir);
    {
      FileFaults::Clear();
      FileFaults::Arm(c.step, c.nth, c.kind);
      SaveStore store(file);
      FileFaults::Clear();
      const Blocked& blocked = store.WritesBlocked();
      EXPECT_EQ(blocked.kind, Blocked::Kind::CannotOpen);
      EXPECT_EQ(blocked.path, c.mainBlocked ? file : dir / "save.dat.bak");
      EXPECT_EQ(blocked.why, c.why);
      EXPECT_EQ(store.Get("hints"), c.hints ? std::optional<Json>(*c.hints) : std::nullopt);

      store.Save("hints", 9);
      EXPECT_FALSE(store.Flush());
      EXPECT_FALSE(store.FlushIfDirty());
      EXPECT_FALSE(store.IsFailing()) << "not a failing write that is tried again";
      store.KeepDamagedAside();
      store.DeleteAll();
      store.Save("hints", 10);
    }  // the store closes with a change pending
    EXPECT_EQ(Snapshot(dir), before);
  }
}

// The main file reads whole: it is saved as usual, and the backup that cannot be opened is
// neither replaced nor moved.
TEST_F(SaveStoreAccessTest, ABackupThatCannotBeOpenedStaysWhileTheMainFileIsSaved) {
  Put(file, kMain);
  Put(dir / "save.dat.bak", kBackup);
  FileFaults::Arm(FileStep::Open, 2, FileFaultKind::NoAccess);
  SaveStore store(file);
  FileFaults::Clear();
  EXPECT_FALSE(store.IsBlocked());
  EXPECT_EQ(store.Get("hints"), Json(7));
  for (int hints : {8, 9}) {
    store.Save("hints", hints);
    ASSERT_TRUE(store.Flush());
  }
  EXPECT_EQ(Hints(file), Json(9));
  EXPECT_EQ(ReadWholeFile(dir / "save.dat.bak"), kBackup);
}

// A read-only bind mount (root writes anywhere else), or a store told at its start that it
// may not write: the save is read, and nothing in the folder changes.
TEST_F(SaveStoreAccessTest, AReadOnlyFolderIsReadAndNeverWritten) {
  const fs::path data = dir / "data", mounted = dir / "ro";
  fs::create_directories(data);
  fs::create_directories(mounted);
  if (::mount(data.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "cannot bind-mount here (" << std::strerror(errno) << ")";
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mounted};
  ASSERT_EQ(::mount(nullptr, mounted.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
            0)
      << std::strerror(errno);

  struct Case {
    const char* what;
    fs::path folder;
    std::string readOnly;  // given to the store
    std::string why;
  };
  const Case cases[] = {
      {"read-only mount", mounted, "", "Read-only file system"},
      {"told so at the start", data, "the lock cannot be taken", "the lock cannot be taken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(data)) fs::remove_all(entry.path());
    Put(data / "save.dat", "damaged");
    Put(data / "save.dat.bak", kBackup);
    Put(data / "save.dat.1-1.tmp", "another game's write");
    const auto before = Snapshot(data);
    {
      SaveStore store(c.folder / "save.dat", {}, c.readOnly);
      EXPECT_EQ(store.WritesBlocked().kind, Blocked::Kind::ReadOnly);
      EXPECT_EQ(store.WritesBlocked().why, c.why);
      EXPECT_EQ(store.Get("hints"), Json(6)) << "the progress is there to play with";
      EXPECT_EQ(store.LoadedFrom(), SaveStore::Source::Backup);
      store.KeepDamagedAside();
      EXPECT_EQ(store.DamagedFiles(), std::vector<fs::path>{c.folder / "save.dat"});
      store.Save("hints", 9);
      EXPECT_FALSE(store.Flush());
      EXPECT_FALSE(store.IsFailing());
      store.DeleteAll();
      store.Save("hints", 10);
    }
    EXPECT_EQ(Snapshot(data), before);
  }
}

// Damaged copies pile up over the years; a thousand old ones must not stop saving, and only
// the newest ten stay, the new one last.
TEST_F(SaveStoreAccessTest, AtMostTenDamagedCopiesAreKeptTheNewestLast) {
  Put(dir / "save.dat.corrupt", "old 0");
  for (int n = 1; n < 1000; ++n) Put(dir / ("save.dat.corrupt." + std::to_string(n)), "old");
  Put(dir / "save.dat.corrupt.x", "not one of ours");
  Put(file, "new damage");
  Put(dir / "save.dat.bak", kBackup);

  SaveStore store(file);
  EXPECT_EQ(store.Get("hints"), Json(6));
  store.KeepDamagedAside();
  const fs::path newest = dir / "save.dat.corrupt.1000";
  EXPECT_EQ(store.DamagedFiles(), std::vector<fs::path>{newest});
  EXPECT_EQ(ReadWholeFile(newest), "new damage");
  store.Save("hints", 8);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(Hints(file), Json(8));

  std::vector<std::string> kept;
  for (const auto& [name, bytes] : Snapshot(dir))
    if (name.rfind("save.dat.corrupt", 0) == 0) kept.push_back(name);
  std::vector<std::string> expected = {"save.dat.corrupt.x"};
  for (int n = 991; n <= 1000; ++n) expected.push_back("save.dat.corrupt." + std::to_string(n));
  std::sort(kept.begin(), kept.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kept, expected);
}

// The reader refuses early what no real save is: more than the size limit once decompressed
// (a small file that inflates without end), or nesting deeper than the JSON limit. Brackets
// inside strings are text, not nesting.
TEST(SaveStoreReader, SizeAndDepthLimits) {
  std::string fault;
  const std::string bomb = SaveStore::Encode({{"a", std::string(16u << 20, ' ')}});
  ASSERT_LT(bomb.size(), 1u << 20) << "a small file";
  EXPECT_FALSE(SaveStore::Decode(bomb, &fault));
  EXPECT_EQ(fault, "too large when decompressed");

  const std::size_t frame = DumpJson({{"a", ""}}).size();
  const std::string fits(SaveStore::kMaxStoreBytes - frame, 'x');
  EXPECT_TRUE(SaveStore::Decode(SaveStore::Encode({{"a", fits}}), &fault)) << fault;
  EXPECT_FALSE(SaveStore::Decode(SaveStore::Encode({{"a", fits + "x"}}), &fault));

  auto nested = [](int depth, const std::string& inner) {
    return std::string(static_cast<std::size_t>(depth - 1), '[') + "{" + inner + "}" +
           std::string(static_cast<std::size_t>(depth - 1), ']');
  };
  EXPECT_TRUE(ParseJson(nested(kMaxJsonDepth, "")));
  std::string error;
  EXPECT_FALSE(ParseJson(nested(kMaxJsonDepth + 1, ""), &error));
  EXPECT_EQ(error, "nested deeper than 128 levels");
  const std::string brackets = "\"k\":\"" + std::string(1000, '[') + "\\\"{{\"";
  auto text = ParseJson(nested(kMaxJsonDepth, brackets), &error);
  ASSERT_TRUE(text) << error;
  EXPECT_EQ(text->size(), 1u);
}

}  // namespace
}  // namespace zk
