// Save store under faults: every step of a save failing in every way, retries and their
// log lines, stores too large to read back, kept-aside files, two writers, the folder lock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/file_faults.h"
#include "platform/storage/files.h"
#include "platform/storage/folder_lock.h"
#include "platform/storage/save_store.h"

namespace zk {
namespace {
namespace fs = std::filesystem;

class SaveStoreFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zirka_faults_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    file = dir / "save.dat";
    FileFaults::Clear();
  }
  void TearDown() override {
    FileFaults::Clear();
    fs::remove_all(dir);
  }
  // What a fresh start reads from the folder.
  Json Reloaded() const {
    SaveStore again(file);
    Json all = Json::object();
    for (const auto& key : again.Keys()) all[key] = *again.Get(key);
    return all;
  }
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name.size() > 4 && name.substr(name.size() - 4) == ".tmp") found.push_back(name);
    }
    return found;
  }

  fs::path dir, file;
};

const Json kOld = {{"PlayerData", {{"hints", 3}, {"worlds", {1, 2, 3}}}}, {"hints", 3}};
const Json kNew = {{"PlayerData", {{"hints", 2}, {"worlds", {1, 2, 4}}}}, {"hints", 2}};

void Fill(SaveStore& store, const Json& all) {
  for (auto it = all.begin(); it != all.end(); ++it) store.Save(it.key(), it.value());
}

// Every call of every step of one save (backup, then main file), failing in each way: a
// restart must find exactly the old store or exactly the new one, and once the fault is
// gone the pending change reaches the disk.
TEST_F(SaveStoreFaultsTest, EveryStepOfASaveFailingLeavesTheOldOrTheNewStore) {
  // How many calls of each step one save makes (with a backup to write).
  std::map<FileStep, int> perSave;
  {
    SaveStore store(file);
    Fill(store, kOld);
    ASSERT_TRUE(store.Flush());
    store.Save("warm", 1);
    ASSERT_TRUE(store.Flush());
    FileFaults::Clear();
    Fill(store, kNew);
    ASSERT_TRUE(store.Flush());
    for (FileStep step : kAllFileSteps) perSave[step] = FileFaults::Calls(step);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  EXPECT_EQ(perSave[FileStep::Rename], 2) << "a save writes the backup and the main file";
  EXPECT_GE(perSave[FileStep::Write], 2);

  int walked = 0;
  for (FileStep step : kAllFileSteps) {
    for (FileFaultKind kind :
         {FileFaultKind::Error, FileFaultKind::NoSpace, FileFaultKind::ShortWrite}) {
      if (kind == FileFaultKind::ShortWrite && step != FileStep::Write) continue;
      for (int nth = 1; nth <= perSave[step]; ++nth) {
        SCOPED_TRACE(std::string(FileFaults::StepName(step)) + " call " + std::to_string(nth) +
                     " kind " + std::to_string(static_cast<int>(kind)));
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
          SaveStore store(file);
          Fill(store, kOld);
          ASSERT_TRUE(store.Flush());
          store.Save("warm", 1);
          store.Delete("warm");
          ASSERT_TRUE(store.Flush());  // the backup now exists too
        }
        ASSERT_EQ(Reloaded(), kOld);
        SaveStore store(file);
        Fill(store, kNew);
        FileFaults::Clear();
        FileFaults::Arm(step, nth, kind);
        LogCapture log;
        const bool ok = store.Flush();
        EXPECT_TRUE(FileFaults::Fired());
        FileFaults::Clear();
        const Json after = Reloaded();
        EXPECT_TRUE(after == kOld || after == kNew) << after.dump();
        if (kind == FileFaultKind::ShortWrite) {
          EXPECT_TRUE(ok) << "a short write is finished by the next call";
          EXPECT_EQ(after, kNew);
        }
        EXPECT_TRUE(TempFiles().empty()) << TempFiles().front();
        // The fault is gone: the retry brings the new store.
        store.Tick(SaveStore::kLastRetryWait);
        EXPECT_TRUE(store.FlushIfDirty());
        EXPECT_EQ(Reloaded(), kNew);
        ++walked;
      }
    }
  }
  EXPECT_GE(walked, 14);
}

// A full disk for a while: the writes are retried at a falling rate, each kind of failure
// is logged once, the recovery once, and the change arrives.
TEST_F(SaveStoreFaultsTest, FailingWritesBackOffAndAreLoggedOncePerKind) {
  SaveStore store(file);
  Fill(store, kOld);
  ASSERT_TRUE(store.Flush());
  FileFaults::Clear();
  FileFaults::Arm(FileStep::Write, 1, FileFaultKind::NoSpace, -1);
  LogCapture log;
  constexpr float kFrame = 1.f / 60;
  for (int frame = 0; frame < 60 * 60; ++frame) {  // a minute of play, a change every frame
    store.Save("hints", frame);
    store.Tick(kFrame);
    store.FlushIfDirty();
  }
  EXPECT_TRUE(store.IsFailing());
  const int tries = FileFaults::Calls(FileStep::Create);
  EXPECT_GE(tries, 4);
  EXPECT_LE(tries, 2 * 12) << "retries back off instead of running every frame";
  EXPECT_EQ(log.Count("cannot write (write temp file: No space left on device)"), 1);
  EXPECT_EQ(log.Count("cannot write the backup"), 1);
  EXPECT_EQ(Reloaded(), kOld);

  FileFaults::Clear();
  for (int frame = 0; frame < 60 * 31 && store.IsDirty(); ++frame) {
    store.Tick(kFrame);
    store.FlushIfDirty();
  }
  EXPECT_FALSE(store.IsFailing());
  EXPECT_EQ(log.Count("writing again"), 1);
  EXPECT_EQ(Reloaded()["hints"], 60 * 60 - 1);
}

// A backup that can never be written while the main file can is logged once, not per save.
TEST_F(SaveStoreFaultsTest, ABackupThatCannotBeWrittenIsLoggedOnce) {
  SaveStore store(file);
  store.Save("v", -1);
  ASSERT_TRUE(store.Flush());
  LogCapture log;
  for (int i = 0; i < 50; ++i) {
    store.Save("v", i);
    FileFaults::Arm(FileStep::Rename, 1);  // the backup's rename, the first of each save
    EXPECT_TRUE(store.Flush());
  }
  EXPECT_EQ(log.Count("cannot write the backup"), 1);
  EXPECT_EQ(Reloaded()["v"], 49);
}

TEST_F(SaveStoreFaultsTest, TheWriterRefusesAStoreTheReaderWouldRefuse) {
  SaveStore store(file);
  store.SetSizeLimit(4096);
  Fill(store, kOld);
  ASSERT_TRUE(store.Flush());
  LogCapture log;
  store.Save("huge", std::string(8000, 'x'));
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(log.Contains("more than the 4096"));
  EXPECT_TRUE(store.IsFailing());
  SaveStore again(file);
  again.SetSizeLimit(4096);
  again.Reload();
  EXPECT_EQ(again.Get("hints"), Json(3)) << "the last readable store stays";
}

// Unreadable files are kept as they were read, each under its own number.
TEST_F(SaveStoreFaultsTest, BadFilesAreKeptAsideWithoutOverwritingEarlierOnes) {
  SaveStore::Validator needsRecord = [](const Json& store) {
    SaveStore::Check check;
    if (!store.contains("PlayerData")) check.verdict = SaveStore::Check::Verdict::Unreadable;
    return check;
  };
  const std::string good = SaveStore::Encode(kOld);
  std::ofstream(dir / "save.dat.bak", std::ios::binary) << good;
  const std::string first = "first bad file", second = SaveStore::Encode(Json::object());
  for (const std::string& bad : {first, second}) {
    std::ofstream(file, std::ios::binary) << bad;
    SaveStore store(file, needsRecord);
    EXPECT_EQ(store.LoadedFrom(), SaveStore::Source::Backup);
    EXPECT_EQ(store.Get("hints"), Json(3));
    store.Save("hints", 4);
    ASSERT_TRUE(store.Flush());
    store.Save("hints", 5);
    ASSERT_TRUE(store.Flush());
    // Put the old good state back as the backup for the next round.
    std::ofstream(dir / "save.dat.bak", std::ios::binary) << good;
  }
  EXPECT_EQ(ReadWholeFile(dir / "save.dat.corrupt"), first);
  EXPECT_EQ(ReadWholeFile(dir / "save.dat.corrupt.1"), second);
}

// Two writers of one file at once (two games on one folder) each use a temp file of their
// own: every write lands whole.
TEST_F(SaveStoreFaultsTest, ConcurrentWritersNeverShareATempFile) {
  const std::string a(20000, 'a'), b(20000, 'b');
  std::vector<std::string> errors[2];
  auto writer = [&](int who) {
    for (int i = 0; i < 200; ++i) {
      std::string error;
      if (!WriteFileAtomic(file, who == 0 ? a : b, &error)) errors[who].push_back(error);
    }
  };
  std::thread t0(writer, 0), t1(writer, 1);
  t0.join();
  t1.join();
  EXPECT_TRUE(errors[0].empty()) << errors[0].front();
  EXPECT_TRUE(errors[1].empty()) << errors[1].front();
  const auto content = ReadWholeFile(file);
  ASSERT_TRUE(content);
  EXPECT_TRUE(*content == a || *content == b);
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(SaveStoreFaultsTest, StaleTempFilesOfADeadGameAreRemovedAtStart) {
  for (const char* name : {"save.dat.tmp", "save.dat.123-4.tmp", "save.dat.bak.77-1.tmp"})
    std::ofstream(dir / name) << "half";
  std::ofstream(dir / "other.tmp") << "not ours";
  SaveStore store(file);
  EXPECT_EQ(TempFiles(), std::vector<std::string>{"other.tmp"});
}

TEST_F(SaveStoreFaultsTest, OneLockPerFolderUntilReleased) {
  FolderLock first, second;
  ASSERT_TRUE(first.Acquire(dir));
  bool busy = false;
  std::string why;
  EXPECT_FALSE(second.Acquire(dir, &busy, &why));
  EXPECT_TRUE(busy);
  EXPECT_NE(why.find("held by another game"), std::string::npos) << why;
  first.Release();
  EXPECT_TRUE(second.Acquire(dir, &busy));
  EXPECT_FALSE(busy);
  FolderLock moved = std::move(second);
  EXPECT_TRUE(moved.Held());
  EXPECT_FALSE(first.Acquire(dir, &busy));
  EXPECT_TRUE(busy);
}

// The lock file deleted, replaced by a new file or by a folder while the first game runs:
// the folder stays locked, and a lock file that cannot be used does not stop the first game.
TEST_F(SaveStoreFaultsTest, ALockFileDeletedOrReplacedDoesNotFreeTheFolder) {
  const fs::path lockFile = dir / FolderLock::kFileName;
  const std::pair<const char*, void (*)(const fs::path&)> replacements[] = {
      {"deleted", [](const fs::path& p) { fs::remove(p); }},
      {"a new file",
       [](const fs::path& p) {
         fs::remove(p);
         std::ofstream(p) << "";
       }},
      {"a folder",
       [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
       }},
  };
  for (const auto& [what, replace] : replacements) {
    SCOPED_TRACE(what);
    fs::remove_all(lockFile);
    FolderLock first, second;
    ASSERT_TRUE(first.Acquire(dir));
    replace(lockFile);
    bool busy = false;
    EXPECT_FALSE(second.Acquire(dir, &busy));
    EXPECT_TRUE(busy);
    first.Release();
    // With a folder in the lock file's place, the folder's own lock is enough.
    std::string why;
    EXPECT_TRUE(second.Acquire(dir, &busy, &why)) << why;
    EXPECT_TRUE(second.HoldsFolder());
  }
}

TEST_F(SaveStoreFaultsTest, AFolderThatCannotBeMadeNamesTheRealCause) {
  std::ofstream(dir / "plain") << "x";
  std::string why;
  EXPECT_FALSE(EnsureFolder(dir / "plain", &why));
  EXPECT_EQ(why, "it is a file, not a folder");
  EXPECT_FALSE(EnsureFolder(dir / "plain" / "below", &why));
  EXPECT_NE(why.find("plain is a file, not a folder"), std::string::npos) << why;
  EXPECT_TRUE(EnsureFolder(dir / "new" / "nested", &why)) << why;

  DataFolder::SetCommandLineDir((dir / "plain").string());
  LogCapture log;
  EXPECT_FALSE(DataFolder::Dir());
  EXPECT_TRUE(log.Contains("it is a file, not a folder")) << log.Lines().front();
  EXPECT_FALSE(log.Contains("Success"));
  DataFolder::SetCommandLineDir("");
}

}  // namespace
}  // namespace zk
