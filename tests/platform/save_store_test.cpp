// Save store: round trips, defaults, corrupt files, crash safety, export and import.
#include "platform/storage/save_store.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/log.h"
#include "platform/storage/files.h"

namespace zk {
namespace {
namespace fs = std::filesystem;

// Checks the save store against real files in a temporary folder made anew for each test. Saves
// stay in memory until a flush or the closing of the store writes them, and the constructor reads
// the disk, so tests put damaged or leftover files in place first and then open a store on them.
// Results are read back through a second store, as raw bytes, or by Zcat, which goes through zlib
// and not through the store's own reader. Progress stands in for a game's record, and its defaults
// show which members a load left alone.
struct Progress {
  int hints = 3;
  std::string name = "player";
  std::map<std::string, int> worldStates;
  float totalPlayTime = 0;
};
// By itself the generated from_json takes a missing member from a default-constructed Progress,
// which would turn name into "player". The tests expect Load to keep the caller's value, so Load
// has to see to that. The macro must stay in Progress's namespace for its functions to be found.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Progress, hints, name, worldStates, totalPlayTime)

// gzip of any text, valid JSON or not.
std::string GzipText(std::string text) {
  z_stream zs{};
  // Window bits 31 are 15 for the largest window plus 16, which makes zlib write a gzip header and
  // trailer in place of its own.
  deflateInit2(&zs, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives room for the whole result, so the single deflate call with Z_FINISH can
  // complete the stream.
  std::string out(deflateBound(&zs, static_cast<uLong>(text.size())) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(text.data());
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  // Cuts off the unused zero bytes; left in place they would count as data after the gzip stream.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/zirka_save_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    file = dir / "save.dat";
  }
  void TearDown() override { fs::remove_all(dir); }

  // A missing file gives "<missing>" and not an empty string, so it can't be mistaken for the
  // empty file that one corruption case writes.
  static std::string ReadFile(const fs::path& p) { return ReadWholeFile(p).value_or("<missing>"); }
  static void WriteFile(const fs::path& p, const std::string& bytes) {
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // a store opens it.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // The stored object as an independent gzip reader (what zcat shows) sees it.
  static Json Zcat(const fs::path& p) {
    // gzopen also passes plain files through unchanged, so a good result proves the content and
    // not the compression.
    gzFile gz = gzopen(p.c_str(), "rb");
    EXPECT_NE(gz, nullptr);
    std::string text;
    char buf[4096];
    int n;
    while ((n = gzread(gz, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    gzclose(gz);
    return Json::parse(text);
  }
  // Bytes of a valid store holding `object`.
  static std::string StoreBytes(const Json& object) { return SaveStore::Encode(object); }

  fs::path dir, file;
};

TEST_F(SaveStoreTest, RoundTripThroughTheGzipFile) {
  Progress p;
  p.hints = 9;
  p.name = "Ana";
  p.worldStates = {{"0", 12}, {"3", 1}};
  p.totalPlayTime = 512.5f;
  {
    SaveStore store(file);
    EXPECT_FALSE(store.HasKey("PlayerData"));
    store.Save("PlayerData", p);
    store.Save("hints", 9);
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.IsDirty());
  }
  Json onDisk = Zcat(file);
  EXPECT_EQ(onDisk["hints"], 9);
  EXPECT_EQ(onDisk["PlayerData"]["name"], "Ana");

  SaveStore again(file);
  Progress loaded;
  ASSERT_TRUE(again.Load("PlayerData", loaded));
  EXPECT_EQ(loaded.hints, 9);
  EXPECT_EQ(loaded.name, "Ana");
  EXPECT_EQ(loaded.worldStates, p.worldStates);
  EXPECT_FLOAT_EQ(loaded.totalPlayTime, 512.5f);
  EXPECT_EQ(again.Keys(), (std::vector<std::string>{"PlayerData", "hints"}));

  again.Delete("hints");
  again.Flush();
  EXPECT_FALSE(Zcat(file).contains("hints"));
}

// In the browser a written file lasts only once the browser's storage has it: the store stays
// dirty until that is confirmed, and a refusal is a failed write, tried again after its wait.
TEST_F(SaveStoreTest, AWriteThatNeedsConfirmingIsDoneOnlyWhenConfirmed) {
  LogCapture log;
  SaveStore store(file);
  store.SetConfirmedWrites(true);
  // ConfirmWrites is static and reaches the stores as a group, so this second store shows that one
  // without confirmed writes is left alone by both answers.
  SaveStore plain(dir / "other.dat");  // not waiting for anything: untouched by confirmations
  plain.Save("hints", 1);
  ASSERT_TRUE(plain.Flush());

  store.Save("hints", 4);
  // Flush reports that the file was written; whether the change counts as kept is a separate
  // matter, which IsDirty shows until the confirmation comes.
  ASSERT_TRUE(store.Flush());
  EXPECT_TRUE(store.IsAwaitingConfirmation());
  EXPECT_TRUE(store.IsDirty()) << "written, not yet kept";
  SaveStore::ConfirmWrites(true);
  EXPECT_FALSE(store.IsDirty());
  EXPECT_FALSE(store.IsFailing());

  store.Save("hints", 5);
  ASSERT_TRUE(store.Flush());
  SaveStore::ConfirmWrites(false);
  EXPECT_TRUE(store.IsFailing());
  EXPECT_TRUE(store.IsDirty());
  EXPECT_TRUE(log.Contains("the browser's storage did not keep it"));
  EXPECT_FALSE(store.FlushIfDirty()) << "the retry waits";
  // No real time passes in the test. Ticking by the last retry wait makes the next attempt due.
  store.Tick(SaveStore::kLastRetryWait);
  EXPECT_TRUE(store.FlushIfDirty()) << "written again";
  EXPECT_TRUE(store.IsAwaitingConfirmation());
  SaveStore::ConfirmWrites(true);
  EXPECT_FALSE(store.IsDirty());
  EXPECT_FALSE(store.IsFailing());
  EXPECT_EQ(Zcat(file)["hints"], 5);
  EXPECT_FALSE(plain.IsDirty());
  EXPECT_FALSE(plain.IsFailing());
}

TEST_F(SaveStoreTest, MissingMembersKeepTheirValuesAndWrongTypesAreReported) {
  WriteFile(file, StoreBytes({{"PlayerData", {{"hints", 7}}},
                              {"Broken", {{"hints", "lots"}, {"name", "Eva"}}}}));
  SaveStore store(file);

  Progress p;
  p.name = "kept";
  p.worldStates = {{"1", 4}};
  // The stored record has only hints, so name and worldStates must come through with the values
  // set above.
  ASSERT_TRUE(store.Load("PlayerData", p));
  EXPECT_EQ(p.hints, 7);
  EXPECT_EQ(p.name, "kept");
  EXPECT_EQ(p.worldStates.at("1"), 4);

  LogCapture log;
  Progress q;
  // A false result does not mean that nothing was loaded: "lots" can't become an int, yet name is
  // still filled in.
  EXPECT_FALSE(store.Load("Broken", q));
  EXPECT_EQ(q.name, "Eva");  // the readable member still arrives
  EXPECT_EQ(q.hints, 3);     // the unreadable one keeps its value
  ASSERT_EQ(log.Count("Broken"), 1);
  EXPECT_TRUE(log.Contains("hints"));

  int single = 0;
  EXPECT_FALSE(store.Load("nothing", single));
}

TEST_F(SaveStoreTest, CorruptMainFileFallsBackToTheBackupAndIsKeptAside) {
  // The values 5, 6 and later 8 differ so that a check can tell the backup, the damaged main file
  // and the new save apart.
  const std::string good = StoreBytes({{"hints", 5}});
  const std::string valid = StoreBytes({{"hints", 6}});
  struct Case {
    const char* what;
    std::string bytes;
    const char* fault;
  };
  const Case cases[] = {
      {"truncated", valid.substr(0, valid.size() / 2), "truncated gzip"},
      {"not gzip", "{\"hints\": 6}", "not gzip"},
      {"empty", "", "empty"},
      {"not JSON", GzipText("{oops"), "not JSON"},
      {"not an object", StoreBytes(Json::array({1, 2})), "not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Kept-aside files never overwrite each other, so a copy left from the previous case would
    // send this one to a numbered name.
    fs::remove(dir / "save.dat.corrupt");
    WriteFile(file, c.bytes);
    WriteFile(dir / "save.dat.bak", good);

    LogCapture log;
    SaveStore store(file);
    // Falling back to the backup is reported together with the fault, in a single line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_TRUE(log.Contains(c.fault)) << log.Lines()[0];
    EXPECT_EQ(store.Get("hints"), Json(5));
    EXPECT_EQ(ReadFile(file), c.bytes);  // reading alone changes nothing

    store.Save("hints", 8);
    // The bad file is moved aside only now, by the first write after the load. It must not become
    // the backup, or the only readable copy would be lost.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadFile(dir / "save.dat.corrupt"), c.bytes);
    EXPECT_EQ(ReadFile(dir / "save.dat.bak"),
              good);  // the good file is never replaced by a bad one
    EXPECT_EQ(Zcat(file)["hints"], 8);
  }
}

TEST_F(SaveStoreTest, CorruptFileWithoutBackupStartsEmptyWithOneLine) {
  WriteFile(file, "garbage");
  LogCapture log;
  SaveStore store(file);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(store.Keys().empty());
  store.Save("hints", 1);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(ReadFile(dir / "save.dat.corrupt"), "garbage");
  EXPECT_FALSE(fs::exists(dir / "save.dat.bak"));  // there was nothing good to back up
}

TEST_F(SaveStoreTest, EveryWriteKeepsThePreviousGoodFileAsBackup) {
  SaveStore store(file);
  store.Save("v", 1);
  store.Flush();
  store.Save("v", 2);
  store.Flush();
  EXPECT_EQ(Zcat(file)["v"], 2);
  EXPECT_EQ(Zcat(dir / "save.dat.bak")["v"], 1);
  // If this flush did write, it would first copy the main file with v = 2 over the backup, and v =
  // 1 would be gone.
  store.Flush();  // nothing changed: the backup still holds the version before
  EXPECT_EQ(Zcat(dir / "save.dat.bak")["v"], 1);
  // With nothing pending the answer is true: false is for changes that are still not written.
  EXPECT_TRUE(store.FlushIfDirty());
}

TEST_F(SaveStoreTest, CrashBeforeTheRenameLeavesTheOldFile) {
  {
    SaveStore store(file);
    store.Save("hints", 4);
    store.Flush();
  }
  // A write that died after its temp file and before the rename.
  const std::string half = StoreBytes({{"hints", 99}}).substr(0, 10);
  WriteFile(dir / "save.dat.tmp", half);

  LogCapture log;
  SaveStore store(file);
  // A leftover temp file is no damage to the store, so opening it must log nothing.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(store.Get("hints"), Json(4));
  store.Save("hints", 5);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(Zcat(file)["hints"], 5);
  EXPECT_FALSE(fs::exists(dir / "save.dat.tmp"));
}

TEST_F(SaveStoreTest, UnwritableFolderKeepsChangesPendingAndLogsOnce) {
  const fs::path gone = dir / "missing" / "save.dat";
  SaveStore store(gone);
  store.Save("hints", 1);
  LogCapture log;
  EXPECT_FALSE(store.FlushIfDirty());
  // No Tick lies between the two calls, so this one falls within the wait for a retry; it returns
  // false and adds no second log line.
  EXPECT_FALSE(store.FlushIfDirty());
  EXPECT_TRUE(store.IsDirty());
  EXPECT_EQ(log.Lines().size(), 1u);
  fs::create_directories(gone.parent_path());
  store.Tick(SaveStore::kLastRetryWait);  // the retry comes after its wait
  EXPECT_TRUE(store.FlushIfDirty());
  EXPECT_EQ(Zcat(gone)["hints"], 1);
}

TEST_F(SaveStoreTest, ExportImportRoundTripAndBadBytesAreRejected) {
  SaveStore source(file);
  source.Save("PlayerData", Progress{});
  source.Save("saveGameName", "abc");
  // Taken before the flush, so the export has to include changes that are still only in memory.
  const std::string bytes = source.ExportBytes();
  source.Flush();
  EXPECT_EQ(bytes, ReadFile(file));  // the export is the file's content

  SaveStore target(dir / "other.dat");
  target.Save("hints", 1);
  target.Flush();
  // An import replaces the whole store and does not merge: hints, saved above, is gone afterwards.
  ASSERT_TRUE(target.ImportBytes(bytes));
  EXPECT_FALSE(target.HasKey("hints"));
  EXPECT_EQ(target.Get("saveGameName"), Json("abc"));
  EXPECT_EQ(Zcat(dir / "other.dat")["saveGameName"], "abc");  // written at once

  const std::string before = ReadFile(dir / "other.dat");
  // Well-formed JSON, nested 100000 arrays deep, so it must be turned down for its depth and not
  // for its syntax.
  std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // Each name is also the text looked for in the error message. The truncated case loses 6 bytes
  // of the 8-byte gzip trailer, so its compressed data is complete and only the missing end gives
  // it away.
  const std::pair<const char*, std::string> bad[] = {
      {"empty", ""},
      {"not gzip", "PK\x03\x04 zip"},
      {"truncated", bytes.substr(0, bytes.size() - 6)},
      {"not an object", SaveStore::Encode(Json("text"))},
      {"nested deeper", GzipText(deep)},
      {"after the gzip", bytes + "xx"},
  };
  for (const auto& [fault, data] : bad) {
    SCOPED_TRACE(fault);
    LogCapture log;
    std::string error;
    EXPECT_FALSE(target.ImportBytes(data, &error));
    EXPECT_NE(error.find(fault), std::string::npos) << error;
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(target.Get("saveGameName"), Json("abc"));
    // A rejected import must leave the file byte for byte as it was, not just the values in
    // memory.
    EXPECT_EQ(ReadFile(dir / "other.dat"), before);
  }
}

TEST_F(SaveStoreTest, DeleteAllRemovesTheStoreAndItsBackup) {
  {
    SaveStore store(file);
    store.Save("a", 1);
    store.Flush();
    // The second save and flush create the backup; without them DeleteAll would have only the main
    // file to remove.
    store.Save("a", 2);
    store.Flush();
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
  }
  // Looked at after the store has closed, since closing writes pending changes and must not bring
  // the deleted file back.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(dir / "save.dat.bak"));
  LogCapture log;
  SaveStore fresh(file);  // nothing comes back from a backup
  EXPECT_TRUE(fresh.Keys().empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveStoreTest, PendingChangesAreWrittenWhenTheStoreCloses) {
  {
    SaveStore store(file);
    store.Save("hints", 2);
  }
  // There was no Flush, so the value can only have been written when the store was destroyed at
  // the end of the block.
  EXPECT_EQ(Zcat(file)["hints"], 2);
}

}  // namespace
}  // namespace zk
