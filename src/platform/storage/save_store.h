// The keyed save store: one gzip-compressed JSON object from keys to values in the data folder.
//
// `zcat save.dat` shows the object. Changes are kept in memory and written by Flush() (or
// FlushIfDirty(), at most once per frame); each write is atomic and keeps the previous good
// file as "<file>.bak". A main file that is truncated, not gzip, not JSON, not an object, or
// whose content the store's check finds unreadable or only partly readable, is reported in
// one log line and the backup is used instead when it is whole. Such a file is moved aside
// to "<file>.corrupt" (then ".corrupt.1", ".corrupt.2", ...: none is ever overwritten; the
// kMaxKeptCopies newest are kept) before anything replaces it, and the backup is only ever
// replaced by a file that was read whole or written by the store itself.
//
// A file that exists but cannot be opened or read (another user's file, a disk fault) says
// nothing about the save: it is never moved, replaced or deleted. When the main file is such
// a file, or the backup is while the main file is not whole, the store reads what it can and
// writes nothing for the rest of its life (see Blocked); so does a store whose folder is not
// writable, or that is told so at its start.
//
// A failing write is retried with a growing wait (see Tick), each kind of failure is logged
// once, and the recovery once.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json_io.h"

namespace zk {

class SaveStore {
 public:
  static constexpr const char* kDefaultFileName = "save.dat";
  // Largest store the reader accepts, compressed or decompressed; the writer refuses to make
  // a larger one.
  // A whole record is a few KB: 1 MiB is room for centuries of daily results, and reads in a
  // few milliseconds. The decompressed size is counted as it comes, so a small file that
  // would inflate without end stops early.
  static constexpr std::size_t kMaxStoreBytes = 1u << 20;
  // Damaged files kept aside at most; the oldest go when a new one is kept.
  static constexpr int kMaxKeptCopies = 10;
  // Waits between retries of a failing write: doubling from the first to the last, seconds.
  static constexpr float kFirstRetryWait = 0.5f;
  static constexpr float kLastRetryWait = 30.f;

  // What a decoded store holds for its owner (the player record, say).
  struct Check {
    enum class Verdict { Whole, Partial, Unreadable };
    Verdict verdict = Verdict::Whole;
    std::string fault;  // what is wrong, for the log ("" when whole)
  };
  using Validator = std::function<Check(const Json& store)>;
  // Where the values in memory came from at the last read.
  enum class Source { Nothing, Main, Backup, PartialMain, PartialBackup };
  // What keeps the store from writing its files. While blocked, Flush writes nothing and
  // DeleteAll removes nothing: changes live in memory only.
  struct Blocked {
    enum class Kind { None, CannotOpen, ReadOnly };
    Kind kind = Kind::None;
    std::filesystem::path path;  // the file that cannot be opened, or the folder
    std::string why;             // the system's reason ("Permission denied", ...)
  };

  // A store over `file`; reads it (or its backup) at once. The folder must exist. Stale temp
  // files of earlier runs are removed. `validator` (optional) judges each decoded file. A
  // non-empty `readOnly` says why this store must never write (another game may be writing
  // the file): it only reads.
  explicit SaveStore(std::filesystem::path file, Validator validator = {},
                     std::string readOnly = {});
  // "save.dat" in the data folder; empty when there is no data folder (a store over an empty
  // path lives in memory only and its Flush fails).
  static std::filesystem::path DefaultPath();
  // Writes pending changes (FlushIfDirty) so nothing is lost at exit.
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  const std::filesystem::path& FilePath() const { return _file; }

  // --- values
  // Stores a JSON value, or a record through its to_json, under `key` (pending until Flush).
  void Save(const std::string& key, Json value);
  template <class T>
  void Save(const std::string& key, const T& record) {
    std::string error;
    if (auto tree = ToJson(record, &error)) {
      Save(key, std::move(*tree));
    } else {
      LogFault("cannot store key \"" + key + "\": " + error);
    }
  }
  // Fills `into` from the value under `key`: members the stored tree lacks keep the values
  // `into` has; wrong-typed members are skipped and logged. False when the key is missing or
  // any member could not be read.
  template <class T>
  bool Load(const std::string& key, T& into) const {
    const Json* value = Find(key);
    if (!value) return false;
    JsonFaults faults = ReadInto(*value, into);
    if (faults.Empty()) return true;
    LogFault("key \"" + key + "\": " + faults.Text());
    return false;
  }
  std::optional<Json> Get(const std::string& key) const;
  // The value under `key` without a copy (nullptr when missing); valid until the store
  // changes.
  const Json* Find(const std::string& key) const;
  bool HasKey(const std::string& key) const { return Find(key) != nullptr; }
  std::vector<std::string> Keys() const;
  void Delete(const std::string& key);
  // Deletes the store: memory, the file, its backup and any temp file (memory only while
  // blocked).
  void DeleteAll();

  // --- the whole store as bytes (the file's content: gzip of the JSON object)
  std::string ExportBytes() const;
  // Replaces the whole store with `bytes` and writes it, when they decode to a JSON object.
  // Bad bytes change nothing, are logged, and give false with `error` naming the fault.
  bool ImportBytes(std::string_view bytes, std::string* error = nullptr);

  // --- writing
  // True also while a written file waits for its confirmation (see ConfirmWrites).
  bool IsDirty() const { return _dirty || _awaiting; }
  // Writes now. False when the file cannot be written (each kind of failure is logged once
  // until a write succeeds again) or the store is blocked; the changes stay pending.
  bool Flush();
  // Writes when there are changes and no retry wait is running. Called once per frame.
  bool FlushIfDirty();
  // Lets `seconds` of the retry wait pass.
  void Tick(float seconds);
  // The last write failed and the changes are not on disk.
  bool IsFailing() const { return _failing; }
  // Seconds until FlushIfDirty tries again (0 when not waiting).
  float RetryWait() const { return _retryIn; }
  // Where a written file lasts only once something else has it (the browser copies the data
  // folder into its own storage after each write), a write is done when that is confirmed:
  // until then the store stays dirty.
  void SetConfirmedWrites(bool on) { _confirmedWrites = on; }
  bool IsAwaitingConfirmation() const { return _awaiting; }
  // Every store waiting for a confirmation gets it: kept, or refused, which counts as a failed
  // write (logged, retried after the wait, reported failing). Main thread only.
  static void ConfirmWrites(bool kept);
  // Tests: a smaller size limit for writing (and reading), in bytes.
  void SetSizeLimit(std::size_t bytes) { _maxBytes = bytes; }
  // Reads the file again, dropping unwritten changes.
  void Reload();
  Source LoadedFrom() const { return _source; }
  // Set at each read; stays until the next one.
  const Blocked& WritesBlocked() const { return _blocked; }
  bool IsBlocked() const { return _blocked.kind != Blocked::Kind::None; }
  // The files the last read found damaged, where they are now (after KeepDamagedAside: the
  // "<file>.corrupt..." copy). Empty when every file that exists read whole.
  std::vector<std::filesystem::path> DamagedFiles() const;
  // Moves a damaged main file aside now rather than at the next write, so that the player
  // can be told where it is. Nothing happens while blocked.
  void KeepDamagedAside();

  // Decodes store bytes into the JSON object, or nullopt and the fault ("not gzip",
  // "truncated gzip data", "not JSON: ...", "not an object (array)", ...).
  static std::optional<Json> Decode(std::string_view bytes, std::string* fault,
                                    std::size_t maxBytes = kMaxStoreBytes);
  static std::string Encode(const Json& object);

 private:
  struct FileRead;
  FileRead ReadOne(const std::filesystem::path& path) const;
  void LogFault(const std::string& what) const;
  std::filesystem::path Sibling(const char* suffix) const;
  // Moves a bad file to "<file>.corrupt[.n]" numbered after the newest kept copy, dropping
  // the oldest beyond kMaxKeptCopies; false (logged) when it stays. `keptAt` gets the new name.
  bool MoveAside(const std::filesystem::path& path, std::filesystem::path* keptAt = nullptr);
  // Blocks writing when the folder cannot be written.
  void CheckFolderWritable();
  bool WriteFailed(const std::string& why);
  void NoteFault(const std::string& why);

  std::filesystem::path _file;
  Validator _validator;
  Json _data = Json::object();
  std::string _goodBytes;    // content of the last whole file we read or wrote
  bool _goodOnMain = false;  // the main file holds _goodBytes (else they came from the backup)
  bool _confirmedWrites = false;
  bool _awaiting = false;     // written, the confirmation not yet in
  bool _mainIsBad = false;    // the main file on disk is bad: move it aside before writing
  bool _backupIsBad = false;  // the same for the backup, before it is replaced
  // The backup cannot be opened: it is left as it is and not refreshed.
  bool _backupUnopenable = false;
  std::filesystem::path _damagedMain, _damagedBackup;  // where the damaged files are
  std::string _readOnly;  // given at the start: why this store never writes
  Blocked _blocked;
  bool _dirty = false;
  Source _source = Source::Nothing;
  std::size_t _maxBytes = kMaxStoreBytes;
  // Write failures: kinds logged since the last good write, and the retry wait.
  std::set<std::string> _loggedFaults;
  std::string _backupFault;
  bool _failing = false;
  int _failures = 0;
  float _retryIn = 0;
};

}  // namespace zk
