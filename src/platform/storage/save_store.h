// The keyed save store: one gzip-compressed JSON object from keys to values in the data folder.
//
// `zcat save.dat` shows the object. Changes are kept in memory and written by Flush() (or
// FlushIfDirty(), at most once per frame); each write is atomic and keeps the previous good
// file as "<file>.bak". A main file that is truncated, not gzip, not JSON or not an object is
// reported in one log line, the backup is used instead, and the bad file is moved aside to
// "<file>.corrupt" before anything replaces it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json_io.h"

namespace zk {

class SaveStore {
 public:
  static constexpr const char* kDefaultFileName = "save.dat";

  // A store over `file`; reads it (or its backup) at once. The folder must exist.
  explicit SaveStore(std::filesystem::path file);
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
  bool HasKey(const std::string& key) const { return Find(key) != nullptr; }
  std::vector<std::string> Keys() const;
  void Delete(const std::string& key);
  // Deletes the store: memory, the file, its backup and any temp file.
  void DeleteAll();

  // --- the whole store as bytes (the file's content: gzip of the JSON object)
  std::string ExportBytes() const;
  // Replaces the whole store with `bytes` and writes it, when they decode to a JSON object.
  // Bad bytes change nothing, are logged, and give false with `error` naming the fault.
  bool ImportBytes(std::string_view bytes, std::string* error = nullptr);

  // --- writing
  bool IsDirty() const { return _dirty; }
  // Writes now. False (logged once per distinct reason) when the file cannot be written; the
  // changes stay pending.
  bool Flush();
  bool FlushIfDirty() { return _dirty ? Flush() : true; }
  // Reads the file again, dropping unwritten changes.
  void Reload();

  // Decodes store bytes into the JSON object, or nullopt and the fault ("not gzip",
  // "truncated gzip data", "not JSON: ...", "not an object (array)", ...).
  static std::optional<Json> Decode(std::string_view bytes, std::string* fault);
  static std::string Encode(const Json& object);

 private:
  const Json* Find(const std::string& key) const;
  void LogFault(const std::string& what) const;
  std::filesystem::path Sibling(const char* suffix) const;

  std::filesystem::path _file;
  Json _data = Json::object();
  std::string _goodBytes;       // content of the last good file we read or wrote
  bool _goodOnMain = false;     // the main file holds _goodBytes (else they came from the backup)
  bool _mainIsCorrupt = false;  // the main file on disk is bad: move it aside before writing
  bool _dirty = false;
  std::string _lastWriteError;
};

}  // namespace zk
