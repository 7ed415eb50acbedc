// Save store: gzip coding, validation, backups and atomic writes.
#include "platform/storage/save_store.h"

#include <zlib.h>

#include <system_error>

#include "platform/core/log.h"
#include "platform/storage/files.h"

namespace zk {
namespace fs = std::filesystem;

namespace {

// Larger stores are refused rather than inflated without bound.
constexpr std::size_t kMaxStoreBytes = 64u << 20;
constexpr unsigned kPrivateFileMode = 0600;

std::optional<std::string> Gunzip(std::string_view bytes, std::string* fault) {
  if (bytes.empty()) {
    *fault = "empty file";
    return std::nullopt;
  }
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
    if (out.size() > kMaxStoreBytes) {
      *fault = "too large when decompressed";
      inflateEnd(&zs);
      return std::nullopt;
    }
    if (rc == Z_BUF_ERROR || (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)) {
      *fault = "truncated gzip data";
      inflateEnd(&zs);
      return std::nullopt;
    }
  }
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

std::optional<Json> SaveStore::Decode(std::string_view bytes, std::string* fault) {
  std::string why;
  auto text = Gunzip(bytes, &why);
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

SaveStore::SaveStore(fs::path file) : _file(std::move(file)) {
  Reload();
}

SaveStore::~SaveStore() {
  FlushIfDirty();
}

fs::path SaveStore::Sibling(const char* suffix) const {
  fs::path p = _file;
  p += suffix;
  return p;
}

void SaveStore::LogFault(const std::string& what) const {
  Log("Save store: " + _file.string() + ": " + what);
}

void SaveStore::Reload() {
  _data = Json::object();
  _goodBytes.clear();
  _goodOnMain = false;
  _mainIsCorrupt = false;
  _dirty = false;
  if (_file.empty()) return;

  std::string mainFault;
  bool mainMissing = false;
  std::string readError;
  if (auto bytes = ReadWholeFile(_file, &readError, kMaxStoreBytes)) {
    if (auto tree = Decode(*bytes, &mainFault)) {
      _data = std::move(*tree);
      _goodBytes = std::move(*bytes);
      _goodOnMain = true;
      return;
    }
  } else if (readError == "missing") {
    mainMissing = true;
  } else {
    mainFault = readError;
  }
  _mainIsCorrupt = !mainMissing;

  const fs::path backup = Sibling(".bak");
  std::string backupFault;
  bool backupMissing = false;
  if (auto bytes = ReadWholeFile(backup, &readError, kMaxStoreBytes)) {
    if (auto tree = Decode(*bytes, &backupFault)) {
      _data = std::move(*tree);
      _goodBytes = std::move(*bytes);
      LogFault((mainMissing ? std::string("missing") : "corrupt (" + mainFault + ")") +
               "; using the backup " + backup.filename().string());
      return;
    }
  } else if (readError == "missing") {
    backupMissing = true;
  } else {
    backupFault = readError;
  }
  if (mainMissing && backupMissing) return;  // a new player: nothing stored yet
  LogFault((mainMissing ? std::string("missing") : "corrupt (" + mainFault + ")") + "; backup " +
           backup.filename().string() +
           (backupMissing ? " missing" : " unusable (" + backupFault + ")") + "; starting empty");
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
  if (_data.erase(key) > 0) _dirty = true;
}

void SaveStore::DeleteAll() {
  _data = Json::object();
  _goodBytes.clear();
  _goodOnMain = false;
  _mainIsCorrupt = false;
  _dirty = false;
  _lastWriteError.clear();
  if (_file.empty()) return;
  std::error_code ec;
  for (const fs::path& p : {_file, Sibling(".bak"), Sibling(".tmp"), Sibling(".bak.tmp")}) {
    fs::remove(p, ec);
    if (ec) LogFault("cannot delete " + p.string() + " (" + ec.message() + ")");
  }
}

std::string SaveStore::ExportBytes() const {
  return Encode(_data);
}

bool SaveStore::ImportBytes(std::string_view bytes, std::string* error) {
  std::string fault;
  auto tree = Decode(bytes, &fault);
  if (!tree) {
    LogFault("import rejected (" + fault + ")");
    if (error) *error = fault;
    return false;
  }
  _data = std::move(*tree);
  _dirty = true;
  Flush();
  return true;
}

bool SaveStore::Flush() {
  auto fail = [&](const std::string& why) {
    if (why != _lastWriteError) LogFault("cannot write (" + why + ")");
    _lastWriteError = why;
    return false;
  };
  if (_file.empty()) return fail("no data folder");
  std::string bytes = Encode(_data);
  if (bytes == _goodBytes && _goodOnMain) {
    _dirty = false;
    return true;
  }
  std::error_code ec;
  if (_mainIsCorrupt) {
    // Keep the bad file for inspection instead of destroying it.
    const fs::path aside = Sibling(".corrupt");
    fs::rename(_file, aside, ec);
    if (ec && fs::exists(_file)) {
      LogFault("cannot move the corrupt file to " + aside.string() + " (" + ec.message() + ")");
    }
    _mainIsCorrupt = false;
  }
  if (_goodOnMain && !_goodBytes.empty()) {
    std::string why;
    if (!WriteFileAtomic(Sibling(".bak"), _goodBytes, &why, kPrivateFileMode)) {
      LogFault("cannot write the backup (" + why + ")");
    }
  }
  std::string why;
  if (!WriteFileAtomic(_file, bytes, &why, kPrivateFileMode)) return fail(why);
  _goodBytes = std::move(bytes);
  _goodOnMain = true;
  _dirty = false;
  _lastWriteError.clear();
  return true;
}

}  // namespace zk
