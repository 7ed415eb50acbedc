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

// Read and write for the owner, nothing for others; used for both the main file and the backup.
constexpr unsigned kPrivateFileMode = 0600;

// Larger stores are refused rather than inflated without bound.
std::optional<std::string> Gunzip(std::string_view bytes, std::string* fault,
                                  std::size_t maxBytes) {
  if (bytes.empty()) {
    *fault = "empty file";
    return std::nullopt;
  }
  // The two gzip magic bytes are checked first, so a file of another kind is reported as "not
  // gzip" rather than as corrupt data.
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0x1f ||
      static_cast<unsigned char>(bytes[1]) != 0x8b) {
    *fault = "not gzip";
    return std::nullopt;
  }
  z_stream zs{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer, so a wrong checksum
  // or length comes back as Z_DATA_ERROR.
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) {
    *fault = "cannot start gzip decoder";
    return std::nullopt;
  }
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char chunk[16384];
  int rc = Z_OK;
  // The whole input is set before the loop; each pass only hands inflate an empty chunk and
  // appends the part it filled.
  while (rc != Z_STREAM_END) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof chunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR) {
      *fault = std::string("corrupt gzip data") + (zs.msg ? std::string(" (") + zs.msg + ")" : "");
      inflateEnd(&zs);
      return std::nullopt;
    }
    out.append(chunk, sizeof chunk - zs.avail_out);
    // Tested after each chunk, so `out` passes the limit by at most one chunk (16384 bytes) before
    // decoding stops.
    if (out.size() > maxBytes) {
      *fault = "too large when decompressed";
      inflateEnd(&zs);
      return std::nullopt;
    }
    // Input used up with room left in the chunk means the decoder wants bytes that are not there.
    // A full chunk proves nothing, since more output may be waiting, so that case goes round
    // again.
    if (rc == Z_BUF_ERROR || (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)) {
      *fault = "truncated gzip data";
      inflateEnd(&zs);
      return std::nullopt;
    }
  }
  // Read before inflateEnd. Anything after the first gzip stream counts as trailing, even a second
  // valid stream.
  bool trailing = zs.avail_in != 0;
  inflateEnd(&zs);
  if (trailing) {
    *fault = "unexpected bytes after the gzip data";
    return std::nullopt;
  }
  return out;
}

// "Permission denied" out of "cannot open (Permission denied)".
std::string SystemReason(const std::string& fault) {
  // From the first "(" to the last ")", so inner brackets survive: "cannot open (a (b))" gives "a
  // (b)". Without such a pair the fault comes back unchanged.
  const auto open = fault.find('(');
  const auto close = fault.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close <= open) return fault;
  return fault.substr(open + 1, close - open - 1);
}

// The number of a kept copy's name: "<file>.corrupt" is 0, "<file>.corrupt.7" is 7; -1 for
// any other name.
long long KeptCopyNumber(const std::string& name, const std::string& prefix) {
  // With the prefix "save.dat.corrupt", the name "save.dat.corrupt.12" gives 12, while
  // "save.dat.corrupt." and "save.dat.corruptx" give -1.
  if (name.compare(0, prefix.size(), prefix) != 0) return -1;
  if (name.size() == prefix.size()) return 0;
  if (name[prefix.size()] != '.' || name.size() == prefix.size() + 1) return -1;
  // At most 15 digits, so neither the sum below nor the "+ 1" in MoveAside can overflow a long
  // long.
  if (name.size() > prefix.size() + 1 + 15) return -1;
  long long n = 0;
  for (std::size_t i = prefix.size() + 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

std::string Gzip(std::string_view text) {
  z_stream zs{};
  // Window bits 15 + 16: a gzip wrapper with a zero time stamp, so equal stores give equal bytes.
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound is the worst case for compressing this much text in one call, which lets the
  // single Z_FINISH below do all the work; the string is then cut to the bytes really produced.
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

// Three gates in order: gzip, JSON, and an object at the root, which the key lookups in Find and
// Save rely on. The reason is collected in a local string because `fault` may be null.
std::optional<Json> SaveStore::Decode(std::string_view bytes, std::string* fault,
                                      std::size_t maxBytes) {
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
  // Built on first use, inside the first store's constructor. It is therefore complete before that
  // store is, and outlives even a store with static lifetime.
  static std::vector<SaveStore*> stores;
  return stores;
}
}  // namespace

SaveStore::SaveStore(fs::path file, Validator validator, std::string readOnly)
    : _file(std::move(file)), _validator(std::move(validator)), _readOnly(std::move(readOnly)) {
  // Another game may be writing when this one may not: its temp files are not stale then.
  if (!_file.empty() && _readOnly.empty()) RemoveTempFilesOf(_file);
#ifdef __EMSCRIPTEN__
  _confirmedWrites = true;  // the browser's storage keeps the file only once it says so
#endif
  // Registered by address, which holds because a store can be neither copied nor moved; the
  // destructor takes it out again.
  LiveStores().push_back(this);
  Reload();
}

SaveStore::~SaveStore() {
  // Flush, not FlushIfDirty: a retry wait still running would otherwise make the store drop its
  // last changes.
  if (_dirty) Flush();
  std::erase(LiveStores(), this);
}

// Settles the writes that Flush marked as awaiting. On a refusal _goodOnMain must be cleared as
// well as _dirty set: otherwise the retry would find the same bytes in _goodBytes and return
// without writing. It also keeps the refused bytes from being copied to the backup.
void SaveStore::ConfirmWrites(bool kept) {
  for (SaveStore* store : LiveStores()) {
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
  // Appends to the full name, so "save.dat" with ".bak" becomes "save.dat.bak"; replacing the
  // extension would give "save.bak".
  fs::path p = _file;
  p += suffix;
  return p;
}

void SaveStore::LogFault(const std::string& what) const {
  Log("Save store: " + _file.string() + ": " + what);
}

// One file as read: missing, not to be opened, bad (with the fault), or decoded with its check.
struct SaveStore::FileRead {
  enum class State { Missing, Unopenable, Bad, Decoded } state = State::Missing;
  std::string bytes;
  Json tree;
  Check check;
  std::string fault;
  std::string reason;  // Unopenable: the system's words alone ("Permission denied")

  // Without a validator `check` keeps its default verdict, Whole, so any file that decodes to an
  // object counts as whole.
  bool Whole() const { return state == State::Decoded && check.verdict == Check::Verdict::Whole; }
  bool Partial() const {
    return state == State::Decoded && check.verdict == Check::Verdict::Partial;
  }
  bool Exists() const { return state != State::Missing; }
  bool Unopenable() const { return state == State::Unopenable; }
  std::string Describe() const {
    if (state == State::Missing) return "missing";
    if (state == State::Unopenable) return fault;
    if (state == State::Bad) return "corrupt (" + fault + ")";
    if (check.verdict == Check::Verdict::Unreadable) return "unreadable (" + check.fault + ")";
    if (check.verdict == Check::Verdict::Partial) return "partly readable (" + check.fault + ")";
    return "whole";
  }
};

// Sorts a file into one of the four states. The line between Unopenable and Bad matters most:
// Reload marks a Bad file to be moved aside before it is replaced, but leaves an Unopenable one
// alone. A missing file keeps the default state.
SaveStore::FileRead SaveStore::ReadOne(const fs::path& path) const {
  FileRead read;
  std::string error;
  ReadFault kind = ReadFault::None;
  auto bytes = ReadWholeFile(path, &error, _maxBytes, &kind);
  if (!bytes) {
    if (kind == ReadFault::CannotOpen || kind == ReadFault::ReadError) {
      read.state = FileRead::State::Unopenable;
      read.fault = error;
      read.reason = SystemReason(error);
    } else if (kind != ReadFault::Missing) {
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
  // The raw bytes travel with the tree, because Reload keeps them as _goodBytes, the content Flush
  // later writes to the backup.
  read.bytes = std::move(*bytes);
  read.tree = std::move(*tree);
  if (_validator) read.check = _validator(read.tree);
  return read;
}

// Starts from an empty, unblocked store and then picks the best source: whole main, whole backup,
// partial main, partial backup, nothing. The flags set on the way tell the next Flush what it has
// to move aside and what it must leave alone.
void SaveStore::Reload() {
  _data = Json::object();
  _goodBytes.clear();
  _goodOnMain = false;
  _mainIsBad = false;
  _backupIsBad = false;
  _backupUnopenable = false;
  _damagedMain.clear();
  _damagedBackup.clear();
  _blocked = {};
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
    // _damagedBackup stays empty here, so DamagedFiles does not report a backup that was not
    // needed; Flush still moves it aside before replacing it.
    _backupIsBad = backup.Exists() && !backup.Whole() && !backup.Unopenable();
    _backupUnopenable = backup.Unopenable();
    if (_backupUnopenable)
      LogFault("the backup " + backupPath.filename().string() + ": " + backup.fault +
               "; it is left as it is");
    CheckFolderWritable();
    return;
  }
  FileRead backup = ReadOne(backupPath);
  // The main file is not whole at this point, so one that exists and could be read is either
  // corrupt, unreadable to the validator or partial. All three are kept aside before a write.
  _mainIsBad = main.Exists() && !main.Unopenable();
  _backupIsBad = backup.Exists() && !backup.Whole() && !backup.Unopenable();
  _backupUnopenable = backup.Unopenable();
  if (_mainIsBad) _damagedMain = _file;
  if (_backupIsBad) _damagedBackup = backupPath;
  const std::string mainText = main.Describe();
  const std::string backupName = backupPath.filename().string();
  // A file that may hold the progress but cannot be opened: read what can be, write nothing.
  if (main.Unopenable() || backup.Unopenable()) {
    // When neither file can be opened, the main one is named as the cause.
    const FileRead& locked = main.Unopenable() ? main : backup;
    _blocked = {Blocked::Kind::CannotOpen, main.Unopenable() ? _file : backupPath, locked.reason};
    std::string used = "starting empty";
    if (backup.Whole()) {
      // _goodBytes is left empty, unlike in the unblocked case below: a blocked store writes
      // nothing, so it needs no content for a backup.
      _data = std::move(backup.tree);
      _source = Source::Backup;
      used = "using the backup " + backupName;
    } else if (main.Partial() || backup.Partial()) {
      FileRead& partial = main.Partial() ? main : backup;
      _source = main.Partial() ? Source::PartialMain : Source::PartialBackup;
      _data = std::move(partial.tree);
      used = "using what " + (main.Partial() ? _file.filename().string() : backupName) + " holds";
    }
    LogFault(mainText + "; backup " + backupName + " " + backup.Describe() + "; " + used +
             "; nothing is written until it can be read");
    return;
  }
  CheckFolderWritable();
  // _goodOnMain stays false, since these bytes are the backup's. The next Flush then writes the
  // main file even if the content is unchanged, and does not rewrite the backup with its own
  // content.
  if (backup.Whole()) {
    _data = std::move(backup.tree);
    _goodBytes = std::move(backup.bytes);
    _source = Source::Backup;
    LogFault(mainText + "; using the backup " + backupName);
    return;
  }
  // Nothing whole: the better of the partly readable files, kept aside before any write.
  if (main.Partial() || backup.Partial()) {
    // Main wins when both are partial. _goodBytes stays empty, so the next Flush has nothing to
    // put in the backup and leaves the partial one there.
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

void SaveStore::CheckFolderWritable() {
  // A reason given to the constructor comes first and skips the probe of the folder.
  if (!_readOnly.empty()) {
    _blocked = {Blocked::Kind::ReadOnly, _file.parent_path(), _readOnly};
    LogFault("nothing is written: " + _readOnly);
    return;
  }
  std::string why;
  fs::path folder = _file.parent_path();
  // A bare file name such as "save.dat" has an empty parent path; it means the current folder.
  if (folder.empty()) folder = ".";
  // A missing folder is a failing write (retried), not a read-only one.
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  if (FolderWritable(folder, &why)) return;
  _blocked = {Blocked::Kind::ReadOnly, folder, why};
  LogFault("the folder cannot be written (" + why + "); nothing is written");
}

std::vector<fs::path> SaveStore::DamagedFiles() const {
  std::vector<fs::path> files;
  for (const fs::path* p : {&_damagedMain, &_damagedBackup})
    if (!p->empty()) files.push_back(*p);
  return files;
}

// Does early what Flush would do before its write. Clearing _mainIsBad stops Flush from moving the
// file a second time; if the move fails the flag stays and Flush tries again.
void SaveStore::KeepDamagedAside() {
  if (IsBlocked() || !_mainIsBad) return;
  fs::path keptAt;
  if (!MoveAside(_file, &keptAt)) return;
  _mainIsBad = false;
  // If the file has vanished meanwhile, MoveAside succeeds without setting `keptAt`, and
  // DamagedFiles no longer lists it.
  _damagedMain = keptAt;
}

const Json* SaveStore::Find(const std::string& key) const {
  auto it = _data.find(key);
  return it == _data.end() ? nullptr : &*it;
}

void SaveStore::Save(const std::string& key, Json value) {
  _data[key] = std::move(value);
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
  // Deleting a key that is not there leaves the store clean and causes no write.
  if (_data.erase(key) > 0) _dirty = true;
}

void SaveStore::DeleteAll() {
  if (IsBlocked()) {
    // The files may hold the progress this run could not read: they stay.
    _data = Json::object();
    _dirty = false;
    return;
  }
  _data = Json::object();
  _goodBytes.clear();
  _goodOnMain = false;
  _mainIsBad = false;
  _backupIsBad = false;
  _backupUnopenable = false;
  _damagedMain.clear();
  _damagedBackup.clear();
  _dirty = false;
  _source = Source::Nothing;
  // With the fault memory and the retry wait gone, a failure after this is logged afresh and the
  // next change is written without delay.
  _loggedFaults.clear();
  _backupFault.clear();
  _failing = false;
  _failures = 0;
  _retryIn = 0;
  if (_file.empty()) return;
  std::error_code ec;
  for (const fs::path& p : {_file, Sibling(".bak")}) {
    // A file that does not exist is no error for remove, so deleting a store that was never
    // written logs nothing.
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
  // Reached only once the bytes have decoded, so a rejected import leaves the current values as
  // they were.
  _data = std::move(*tree);
  _dirty = true;
  // The return value speaks of the bytes, not of this write. If the write fails, the imported
  // values stay in memory with _dirty set, and FlushIfDirty tries again after the wait.
  Flush();
  return true;
}

bool SaveStore::MoveAside(const fs::path& path, fs::path* keptAt) {
  std::error_code ec;
  // symlink_status looks at the name itself, so a link whose target is gone still counts as
  // present.
  if (!fs::exists(fs::symlink_status(path, ec))) return true;
  fs::path folder = _file.parent_path();
  if (folder.empty()) folder = ".";
  const std::string prefix = _file.filename().string() + ".corrupt";
  std::vector<std::pair<long long, fs::path>> kept;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const long long n = KeptCopyNumber(it->path().filename().string(), prefix);
    if (n >= 0) kept.emplace_back(n, it->path());
  }
  std::sort(kept.begin(), kept.end());
  // One past the highest number, not the first gap: with copies 0, 1 and 4 the next is 5. Sorting
  // by number therefore also sorts by age, which the removal below depends on.
  const long long next = kept.empty() ? 0 : kept.back().first + 1;
  // Room for the new copy: the oldest kept ones go.
  std::size_t dropped = 0;
  // Leaves one place below the limit: with kMaxKeptCopies at 10, ten copies lose one and twelve
  // lose three. `dropped` rises whatever remove reports, so a copy that cannot be deleted does not
  // hold up the loop.
  while (kept.size() - dropped >= static_cast<std::size_t>(kMaxKeptCopies)) {
    std::error_code removeError;
    fs::remove(kept[dropped].second, removeError);
    ++dropped;
  }
  if (dropped > 0) LogFault("removed the " + std::to_string(dropped) + " oldest damaged copies");
  fs::path aside = _file;
  aside += next == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(next);
  // On POSIX systems rename silently replaces an existing file. The name can be taken when the
  // listing above stopped on an error and missed some copies, so it is checked here.
  if (fs::exists(fs::symlink_status(aside, ec))) {
    NoteFault("cannot keep " + path.filename().string() + " (" + aside.filename().string() +
              " is in the way)");
    return false;
  }
  fs::rename(path, aside, ec);
  if (ec) {
    NoteFault("cannot keep " + path.filename().string() + " as " + aside.filename().string() +
              " (" + ec.message() + ")");
    return false;
  }
  LogFault("kept " + path.filename().string() + " as " + aside.filename().string());
  if (keptAt) *keptAt = aside;
  return true;
}

void SaveStore::NoteFault(const std::string& why) {
  // insert reports whether the text is new, so the same message is logged once until a successful
  // Flush or DeleteAll empties the set. A different reason gives a different text and its own
  // line.
  if (_loggedFaults.insert(why).second) LogFault(why);
}

// Returns false so that Flush can end with it directly. _dirty is not touched, which keeps the
// changes pending for the next try.
bool SaveStore::WriteFailed(const std::string& why) {
  NoteFault("cannot write (" + why + ")");
  _failing = true;
  ++_failures;
  float wait = kFirstRetryWait;
  // One doubling per failure after the first: 0.5, 1, 2, 4, 8, 16 seconds, then 32, which is cut
  // to 30. The loop stops once the cap is passed, so a long run of failures cannot overflow
  // `wait`.
  for (int i = 1; i < _failures && wait < kLastRetryWait; ++i) wait *= 2;
  _retryIn = std::min(wait, kLastRetryWait);
  return false;
}

void SaveStore::Tick(float seconds) {
  if (_retryIn > 0) _retryIn = std::max(0.f, _retryIn - seconds);
}

bool SaveStore::FlushIfDirty() {
  if (!_dirty) return true;
  // Only this path respects the wait; a direct call to Flush tries at once.
  if (_retryIn > 0) return false;
  return Flush();
}

// The order protects the old content: a bad main file is moved aside, the last good content goes
// to the backup, and the main file is replaced last. A failure on the way returns through
// WriteFailed before the main file is touched, except for a backup that cannot be written, which
// does not stop the save.
bool SaveStore::Flush() {
  if (IsBlocked()) {
    NoteFault("not written: " +
              (_blocked.kind == Blocked::Kind::CannotOpen
                   ? _blocked.path.string() + " cannot be opened"
                   : _blocked.path.string() + " cannot be written") +
              " (" + _blocked.why + ")");
    return false;
  }
  if (_file.empty()) return WriteFailed("no data folder");
  const std::string text = DumpJson(_data);
  if (text.size() > _maxBytes) {
    // The reader would refuse it: the next start would begin empty.
    return WriteFailed("the store would be " + std::to_string(text.size()) +
                       " bytes, more than the " + std::to_string(_maxBytes) + " a save may hold");
  }
  std::string bytes = Gzip(text);
  // Equal stores give equal bytes, so a value changed and changed back costs no write. _goodOnMain
  // is needed too: content read from the backup may match while the main file is missing or bad.
  if (bytes == _goodBytes && _goodOnMain) {
    _dirty = false;
    return true;
  }
  if (_mainIsBad) {
    // Keep the bad file as it was read; nothing may replace it before that.
    fs::path keptAt;
    if (!MoveAside(_file, &keptAt))
      return WriteFailed("the unreadable save could not be kept aside");
    _mainIsBad = false;
    _damagedMain = keptAt;
  }
  // The backup takes only a file that was read whole or written here, and never replaces one
  // that could not be opened.
  if (_goodOnMain && !_goodBytes.empty() && !_backupUnopenable) {
    // When `keep` turns false the bad backup stays where it is, and the main file is still written
    // below.
    bool keep = true;
    if (_backupIsBad) {
      fs::path keptAt;
      keep = MoveAside(Sibling(".bak"), &keptAt);
      if (keep) {
        _backupIsBad = false;
        // Updated only if the last read reported this backup as damaged; one found beside a whole
        // main file stays unreported.
        if (!_damagedBackup.empty()) _damagedBackup = keptAt;
      }
    }
    std::string why;
    if (keep && !WriteFileAtomic(Sibling(".bak"), _goodBytes, &why, kPrivateFileMode)) {
      // Logged once until the backup can be written again, even while the main file can.
      if (why != _backupFault) LogFault("cannot write the backup (" + why + ")");
      _backupFault = why;
    } else if (keep) {
      _backupFault.clear();
    }
  }
  std::string why;
  // The state below changes only after this succeeds. On failure _goodBytes still describes the
  // old main file, so the next try backs up the right content.
  if (!WriteFileAtomic(_file, bytes, &why, kPrivateFileMode)) return WriteFailed(why);
  _goodBytes = std::move(bytes);
  _goodOnMain = true;
  _dirty = false;
  // _dirty is already false, but IsDirty stays true through _awaiting until ConfirmWrites settles
  // it.
  if (_confirmedWrites) _awaiting = true;
  // Logged before the reset below, which clears the count it reports. Emptying _loggedFaults lets
  // the same fault be logged again if it returns later.
  if (_failing) LogFault("writing again after " + std::to_string(_failures) + " failed tries");
  _loggedFaults.clear();
  _failing = false;
  _failures = 0;
  _retryIn = 0;
  return true;
}

}  // namespace zk
