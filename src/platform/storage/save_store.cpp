// Save store: gzip coding, validation, backups and atomic writes.
#include "platform/storage/save_store.h"

#include <zlib.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/files.h"

namespace zk {
namespace fs = std::filesystem;

namespace {

// Keeps a JSON object in memory and mirrors it to one gzip file with a ".bak" beside it. Reading
// goes from file bytes through Gunzip, ParseJson and the optional validator to a verdict, and
// Reload picks main or backup by that verdict. Edits only mark the store dirty; Flush encodes the
// object, moves a bad file aside, copies the last good bytes to the backup and then replaces the
// main file. The flags set by Reload decide which of those steps Flush takes, so the two must
// change together. Failures feed a retry wait that Tick runs down and FlushIfDirty respects.
constexpr unsigned kPrivateFileMode = 0600;

// Larger stores are refused rather than inflated without bound.
std::optional<std::string> Gunzip(std::string_view bytes, std::string* fault,
                                  std::size_t maxBytes) {
  if (bytes.empty()) {
    *fault = "empty file";
    return std::nullopt;
  }
  // Checking the two gzip magic bytes first gives a plain "not gzip" instead of zlib's own message
  // for a bad header.
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0x1f ||
      static_cast<unsigned char>(bytes[1]) != 0x8b) {
    *fault = "not gzip";
    return std::nullopt;
  }
  z_stream zs{};
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) {
    *fault = "cannot start gzip decoder";
    return std::nullopt;
  }
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char chunk[16384];
  int rc = Z_OK;
  // Each pass inflates at most 16384 bytes, so the size check below runs often and `out` can pass
  // maxBytes by no more than one chunk before it is refused.
  while (rc != Z_STREAM_END) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof chunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    // The message is built before inflateEnd because zs.msg belongs to the stream state.
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR) {
      *fault = std::string("corrupt gzip data") + (zs.msg ? std::string(" (") + zs.msg + ")" : "");
      inflateEnd(&zs);
      return std::nullopt;
    }
    out.append(chunk, sizeof chunk - zs.avail_out);
    if (out.size() > maxBytes) {
      *fault = "too large when decompressed";
      inflateEnd(&zs);
      return std::nullopt;
    }
    // Input used up with room left in the chunk means the stream stopped before its end marker. If
    // the chunk was filled exactly, output may still be pending, so the loop runs again, and
    // Z_BUF_ERROR then reports that no progress was possible.
    if (rc == Z_BUF_ERROR || (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)) {
      *fault = "truncated gzip data";
      inflateEnd(&zs);
      return std::nullopt;
    }
  }
  // Decoding stops at the end of the first gzip member, so a second member appended to the file is
  // refused as well.
  bool trailing = zs.avail_in != 0;
  inflateEnd(&zs);
  if (trailing) {
    *fault = "unexpected bytes after the gzip data";
    return std::nullopt;
  }
  return out;
}

std::string Gzip(std::string_view text) {
  z_stream zs{};
  // Window bits 15 + 16: a gzip wrapper with a zero time stamp, so equal stores give equal bytes.
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // The output is sized for the worst case up front, which lets a single deflate call with
  // Z_FINISH complete the stream; total_out then trims the string.
  std::string out(deflateBound(&zs, static_cast<uLong>(text.size())) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

}  // namespace

std::optional<Json> SaveStore::Decode(std::string_view bytes, std::string* fault,
                                      std::size_t maxBytes) {
  // Gunzip and ParseJson write their fault without a null check here, so they get this local
  // string and the caller's `fault` may be null.
  std::string why;
  auto text = Gunzip(bytes, &why, maxBytes);
  if (!text) {
    if (fault) *fault = why;
    return std::nullopt;
  }
  auto tree = ParseJson(*text, &why);
  if (!tree) {
    if (fault) *fault = "not JSON: " + why;
    return std::nullopt;
  }
  if (!tree->is_object()) {
    if (fault) *fault = std::string("not an object (") + tree->type_name() + ")";
    return std::nullopt;
  }
  return tree;
}

std::string SaveStore::Encode(const Json& object) {
  return Gzip(DumpJson(object));
}

fs::path SaveStore::DefaultPath() {
  auto path = DataFolder::PathOf(kDefaultFileName);
  return path ? *path : fs::path();
}

namespace {
// The stores alive, for ConfirmWrites.
std::vector<SaveStore*>& LiveStores() {
  static std::vector<SaveStore*> stores;
  return stores;
}
}  // namespace

// The first read uses the default size limit, since SetSizeLimit can only be called once the
// constructor has returned.
SaveStore::SaveStore(fs::path file, Validator validator)
    : _file(std::move(file)), _validator(std::move(validator)) {
  if (!_file.empty()) RemoveTempFilesOf(_file);
#ifdef __EMSCRIPTEN__
  _confirmedWrites = true;  // the browser's storage keeps the file only once it says so
#endif
  LiveStores().push_back(this);
  Reload();
}

SaveStore::~SaveStore() {
  // Calls Flush directly, so a running retry wait does not hold back this last attempt.
  if (_dirty) Flush();
  std::erase(LiveStores(), this);
}

void SaveStore::ConfirmWrites(bool kept) {
  for (SaveStore* store : LiveStores()) {
    // A store with no write outstanding ignores the answer, so one call can serve every live
    // store.
    if (!store->_awaiting) continue;
    store->_awaiting = false;
    if (kept) continue;
    // Written again from the record, as after any failed write.
    store->_goodOnMain = false;
    store->_dirty = true;
    store->WriteFailed("the browser's storage did not keep it");
  }
}

fs::path SaveStore::Sibling(const char* suffix) const {
  fs::path p = _file;
  p += suffix;
  return p;
}

void SaveStore::LogFault(const std::string& what) const {
  Log("Save store: " + _file.string() + ": " + what);
}

// One file as read: missing, bad (with the fault), or decoded with its check.
struct SaveStore::FileRead {
  enum class State { Missing, Bad, Decoded } state = State::Missing;
  std::string bytes;
  Json tree;
  Check check;
  std::string fault;

  // Without a validator the check keeps its default verdict, so any file that decodes to an object
  // counts as whole.
  bool Whole() const { return state == State::Decoded && check.verdict == Check::Verdict::Whole; }
  bool Partial() const {
    return state == State::Decoded && check.verdict == Check::Verdict::Partial;
  }
  bool Exists() const { return state != State::Missing; }
  std::string Describe() const {
    if (state == State::Missing) return "missing";
    if (state == State::Bad) return "corrupt (" + fault + ")";
    if (check.verdict == Check::Verdict::Unreadable) return "unreadable (" + check.fault + ")";
    if (check.verdict == Check::Verdict::Partial) return "partly readable (" + check.fault + ")";
    return "whole";
  }
};

SaveStore::FileRead SaveStore::ReadOne(const fs::path& path) const {
  FileRead read;
  std::string error;
  auto bytes = ReadWholeFile(path, &error, _maxBytes);
  if (!bytes) {
    // ReadWholeFile's error text "missing" is compared literally. Any other error makes the file
    // Bad, so it counts as existing and gets moved aside before a write.
    if (error != "missing") {
      read.state = FileRead::State::Bad;
      read.fault = error;
    }
    return read;
  }
  auto tree = Decode(*bytes, &read.fault, _maxBytes);
  if (!tree) {
    read.state = FileRead::State::Bad;
    return read;
  }
  read.state = FileRead::State::Decoded;
  read.bytes = std::move(*bytes);
  read.tree = std::move(*tree);
  if (_validator) read.check = _validator(read.tree);
  return read;
}

void SaveStore::Reload() {
  _data = Json::object();
  _goodBytes.clear();
  _goodOnMain = false;
  _mainIsBad = false;
  _backupIsBad = false;
  _dirty = false;
  _source = Source::Nothing;
  if (_file.empty()) return;

  FileRead main = ReadOne(_file);
  const fs::path backupPath = Sibling(".bak");
  if (main.Whole()) {
    _data = std::move(main.tree);
    _goodBytes = std::move(main.bytes);
    _goodOnMain = true;
    _source = Source::Main;
    // A bad backup is only looked at when it is about to be replaced.
    FileRead backup = ReadOne(backupPath);
    _backupIsBad = backup.Exists() && !backup.Whole();
    return;
  }
  FileRead backup = ReadOne(backupPath);
  // A missing main file is not bad, as there is nothing to keep. A partly readable one is, even
  // when its values are used below.
  _mainIsBad = main.Exists();
  _backupIsBad = backup.Exists() && !backup.Whole();
  const std::string mainText = main.Describe();
  const std::string backupName = backupPath.filename().string();
  if (backup.Whole()) {
    _data = std::move(backup.tree);
    _goodBytes = std::move(backup.bytes);
    // _goodOnMain stays false here, so the next Flush writes the main file without touching the
    // backup, which is still the only whole copy.
    _source = Source::Backup;
    LogFault(mainText + "; using the backup " + backupName);
    return;
  }
  // Nothing whole: the better of the partly readable files, kept aside before any write.
  if (main.Partial() || backup.Partial()) {
    // The main file wins when both are partly readable. _goodBytes stays empty, so these bytes can
    // never be copied over the backup.
    FileRead& used = main.Partial() ? main : backup;
    _source = main.Partial() ? Source::PartialMain : Source::PartialBackup;
    _data = std::move(used.tree);
    LogFault(mainText + "; backup " + backupName + " " + backup.Describe() + "; using what " +
             (main.Partial() ? std::string("the main file") : backupName) + " holds");
    return;
  }
  if (!main.Exists() && !backup.Exists()) return;  // a new player: nothing stored yet
  LogFault(mainText + "; backup " + backupName + " " + backup.Describe() + "; starting empty");
}

// The pointer refers into _data, so use it before anything changes or reloads the store.
const Json* SaveStore::Find(const std::string& key) const {
  auto it = _data.find(key);
  return it == _data.end() ? nullptr : &*it;
}

void SaveStore::Save(const std::string& key, Json value) {
  _data[key] = std::move(value);
  // Set even when the value is unchanged; Flush then finds equal bytes and clears the flag without
  // writing.
  _dirty = true;
}

std::optional<Json> SaveStore::Get(const std::string& key) const {
  const Json* value = Find(key);
  if (!value) return std::nullopt;
  return *value;
}

std::vector<std::string> SaveStore::Keys() const {
  std::vector<std::string> keys;
  for (auto it = _data.begin(); it != _data.end(); ++it) keys.push_back(it.key());
  return keys;
}

void SaveStore::Delete(const std::string& key) {
  if (_data.erase(key) > 0) _dirty = true;
}

void SaveStore::DeleteAll() {
  _data = Json::object();
  // Forgetting the good bytes keeps the next Flush from writing the deleted content back as a
  // backup. Files already moved to ".corrupt" names are left in place.
  _goodBytes.clear();
  _goodOnMain = false;
  _mainIsBad = false;
  _backupIsBad = false;
  _dirty = false;
  _source = Source::Nothing;
  _loggedFaults.clear();
  _backupFault.clear();
  _failing = false;
  _failures = 0;
  _retryIn = 0;
  if (_file.empty()) return;
  std::error_code ec;
  for (const fs::path& p : {_file, Sibling(".bak")}) {
    // Removing a file that does not exist sets no error, so a missing backup is not logged.
    fs::remove(p, ec);
    if (ec) LogFault("cannot delete " + p.string() + " (" + ec.message() + ")");
  }
  RemoveTempFilesOf(_file);
}

std::string SaveStore::ExportBytes() const {
  return Encode(_data);
}

bool SaveStore::ImportBytes(std::string_view bytes, std::string* error) {
  std::string fault;
  auto tree = Decode(bytes, &fault, _maxBytes);
  if (!tree) {
    LogFault("import rejected (" + fault + ")");
    if (error) *error = fault;
    return false;
  }
  _data = std::move(*tree);
  _dirty = true;
  // The return value tells only whether the bytes decoded. If this write fails, the imported data
  // stays in memory and dirty for FlushIfDirty to retry.
  Flush();
  return true;
}

bool SaveStore::MoveAside(const fs::path& path) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link also counts as present, here and
  // for the names tried below.
  if (!fs::exists(fs::symlink_status(path, ec))) return true;
  for (int n = 0; n < 1000; ++n) {
    // Names derive from _file even when the backup is moved. With "save.dat.corrupt" taken, a bad
    // "save.dat.bak" becomes "save.dat.corrupt.1"; the last name tried ends in ".999".
    fs::path aside = _file;
    aside += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    fs::rename(path, aside, ec);
    if (!ec) {
      LogFault("kept " + path.filename().string() + " as " + aside.filename().string());
      return true;
    }
    NoteFault("cannot keep " + path.filename().string() + " as " + aside.filename().string() +
              " (" + ec.message() + ")");
    return false;
  }
  NoteFault("cannot keep " + path.filename().string() + " (too many kept files)");
  return false;
}

void SaveStore::NoteFault(const std::string& why) {
  if (_loggedFaults.insert(why).second) LogFault(why);
}

bool SaveStore::WriteFailed(const std::string& why) {
  NoteFault("cannot write (" + why + ")");
  _failing = true;
  ++_failures;
  float wait = kFirstRetryWait;
  // The wait doubles once per earlier failure in the row: 0.5, 1, 2, 4, 8, 16, then 32 cut to 30
  // seconds from the seventh on.
  for (int i = 1; i < _failures && wait < kLastRetryWait; ++i) wait *= 2;
  _retryIn = std::min(wait, kLastRetryWait);
  return false;
}

void SaveStore::Tick(float seconds) {
  if (_retryIn > 0) _retryIn = std::max(0.f, _retryIn - seconds);
}

bool SaveStore::FlushIfDirty() {
  if (!_dirty) return true;
  if (_retryIn > 0) return false;
  return Flush();
}

bool SaveStore::Flush() {
  if (_file.empty()) return WriteFailed("no data folder");
  const std::string text = DumpJson(_data);
  if (text.size() > _maxBytes) {
    // The reader would refuse it: the next start would begin empty.
    return WriteFailed("the store would be " + std::to_string(text.size()) +
                       " bytes, more than the " + std::to_string(_maxBytes) + " a save may hold");
  }
  std::string bytes = Gzip(text);
  // Equal bytes are not enough: after a load from the backup or a refused confirmation the main
  // file still has to be written.
  if (bytes == _goodBytes && _goodOnMain) {
    _dirty = false;
    return true;
  }
  if (_mainIsBad) {
    // Keep the bad file as it was read; nothing may replace it before that.
    if (!MoveAside(_file)) return WriteFailed("the unreadable save could not be kept aside");
    _mainIsBad = false;
  }
  // The backup takes only a file that was read whole or written here.
  if (_goodOnMain && !_goodBytes.empty()) {
    bool keep = true;
    if (_backupIsBad) {
      keep = MoveAside(Sibling(".bak"));
      if (keep) _backupIsBad = false;
    }
    std::string why;
    // The backup goes first, while main still holds the same bytes. With A on disk and B to save,
    // ".bak" becomes A, then main becomes B. A failed backup does not stop the main write.
    if (keep && !WriteFileAtomic(Sibling(".bak"), _goodBytes, &why, kPrivateFileMode)) {
      // Logged once until the backup can be written again, even while the main file can.
      if (why != _backupFault) LogFault("cannot write the backup (" + why + ")");
      _backupFault = why;
    } else if (keep) {
      _backupFault.clear();
    }
  }
  std::string why;
  if (!WriteFileAtomic(_file, bytes, &why, kPrivateFileMode)) return WriteFailed(why);
  // Updated only after the write succeeded, so _goodBytes never describes content that failed to
  // reach the main file.
  _goodBytes = std::move(bytes);
  _goodOnMain = true;
  _dirty = false;
  if (_confirmedWrites) _awaiting = true;
  if (_failing) LogFault("writing again after " + std::to_string(_failures) + " failed tries");
  _loggedFaults.clear();
  _failing = false;
  _failures = 0;
  _retryIn = 0;
  return true;
}

}  // namespace zk
