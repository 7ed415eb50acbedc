// Folder backend: account file, atomic saved-game files, and the sync clients' conflict copies.
#include "platform/services/cloud_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "platform/core/json_io.h"
#include "platform/storage/files.h"

namespace fs = std::filesystem;

namespace zk {
namespace {

// Keeps every saved game as a data file plus a small device note in one shared folder, and uses a
// stamp of the content as the game's version. Open merges waiting conflict copies into the data
// file before it hands out a version; Read and Write renew that version, and Write compares it
// with the file on disk to notice another device's change. The three share ReadCurrent for the
// bytes and the private Describe for the details taken from disk. Errors travel back as text, so
// the file system calls here mostly use the error_code forms that do not throw.
constexpr const char* kDeviceSuffix = ".device";

// Joins four draws of eight hex digits into 32 characters. The zero padding keeps the length fixed
// (a draw of 42 gives "0000002a"), and hex digits alone pass IsSafeSavedGameName, which SignIn
// demands when it reads the id back.
std::string RandomId() {
  std::random_device rd;
  std::string id;
  char buf[9];
  for (int i = 0; i < 4; ++i) {
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(rd()));
    id += buf;
  }
  return id;
}

std::string Lower(std::string s) {
  // The inner cast matters: tolower is undefined for a negative char, which a UTF-8 byte in a file
  // name can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Uses stat because st_mtime already counts from 1970, as SavedGame::modified requires. A failure
// gives 0, the same value as a game never written.
int64_t ModifiedSeconds(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return 0;
  return static_cast<int64_t>(st.st_mtime);
}

std::string Why(const std::string& step, const fs::path& p, const std::string& reason) {
  return step + " " + p.string() + ": " + reason;
}

}  // namespace

FolderCloudBackend::FolderCloudBackend(fs::path folder) : _folder(std::move(folder)) {}

std::string FolderCloudBackend::Describe() const {
  return "folder " + _folder.string();
}

// Appends the name as it stands, so it has to be checked before it gets here: CloudSaves::Open and
// Delete below do that with IsSafeSavedGameName.
fs::path FolderCloudBackend::DataPath(const std::string& name) const {
  return _folder / (name + kSavedGameSuffix);
}

std::string FolderCloudBackend::Stamp(const std::string& bytes) {
  // FNV-1a over the content, with its length: equal stamps mean the same bytes in practice.
  uint64_t h = 1469598103934665603ull;
  // Reading the bytes as unsigned keeps values above 0x7f from being sign-extended into the upper
  // bits of the hash.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[40];
  // The length comes first in hex, so 26 bytes give a stamp that starts with "1a-". A stamp is
  // never empty, even for an empty file, which leaves "" free to mean that no data file was there.
  std::snprintf(buf, sizeof buf, "%zx-%016llx", bytes.size(), static_cast<unsigned long long>(h));
  return buf;
}

bool FolderCloudBackend::IsConflictCopy(const std::string& fileName, const std::string& base,
                                        const std::string& ext) {
  // Rejects the plain "<base><ext>" file itself and guarantees that prefix and suffix do not
  // overlap, so `middle` below has at least one character.
  if (fileName.size() <= base.size() + ext.size()) return false;
  if (fileName.compare(0, base.size(), base) != 0) return false;
  if (fileName.compare(fileName.size() - ext.size(), ext.size(), ext) != 0) return false;
  const std::string middle =
      fileName.substr(base.size(), fileName.size() - base.size() - ext.size());
  // "<base>.sync-conflict-…", "<base> (conflicted copy …)", "<base>_conflict-…"
  const char first = middle[0];
  // The separator keeps apart names that share a prefix. For base "slot1",
  // "slot1.sync-conflict-2.zirkasave" leaves ".sync-conflict-2" and goes on, while
  // "slot10.sync-conflict-2.zirkasave" leaves "0.sync-conflict-2" and is refused.
  if (first != '.' && first != ' ' && first != '_' && first != '-') return false;
  return Lower(middle).find("conflict") != std::string::npos;
}

std::string FolderCloudBackend::SignIn(CloudUser& user) {
  std::error_code ec;
  // A missing folder is reported and not created, so an unmounted share does not turn into a new,
  // empty account.
  if (!fs::is_directory(_folder, ec)) return "the folder " + _folder.string() + " is not there";
  const fs::path accountFile = _folder / kAccountFileName;
  std::string readError;
  if (auto text = ReadWholeFile(accountFile, &readError, 1 << 16)) {
    // With exceptions switched off, malformed text becomes a discarded value that fails is_object,
    // and so ends in the same refusal as a missing or unusable id.
    Json j = Json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("id") || !j["id"].is_string() ||
        !IsSafeSavedGameName(j["id"].get<std::string>())) {
      // Never overwritten: a sync client may still be bringing it in.
      return "the account file " + accountFile.string() + " cannot be read as an account";
    }
    user.id = j["id"].get<std::string>();
    user.userName = j.contains("userName") && j["userName"].is_string()
                        ? j["userName"].get<std::string>()
                        : std::string("Player");
    return "";
  }
  // A new identity is made only when there is no account file. One that exists but cannot be read
  // must keep its id, since other devices use it too.
  if (fs::exists(accountFile, ec)) return Why("cannot read", accountFile, readError);
  const char* login = std::getenv("USER");
  user.id = RandomId();
  user.userName = login && *login ? login : "Player";
  Json j = {{"id", user.id}, {"userName", user.userName}};
  std::string writeError;
  if (!WriteFileAtomic(accountFile, j.dump(2) + "\n", &writeError)) return writeError;
  return "";
}

std::string FolderCloudBackend::ReadCurrent(const std::string& name, std::string& bytes,
                                            bool& exists) const {
  // A missing file is a normal result here: `exists` is false, `bytes` is empty and no error is
  // returned. Callers must look at `exists` to tell it from an empty file.
  const fs::path p = DataPath(name);
  std::error_code ec;
  exists = fs::exists(p, ec);
  bytes.clear();
  if (!exists) return "";
  std::string error;
  auto data = ReadWholeFile(p, &error);
  if (!data) return Why("cannot read", p, error);
  bytes = std::move(*data);
  return "";
}

// Refreshes everything except `version`, which needs the file's bytes and is therefore set by the
// caller. A missing device note just leaves the device name empty.
void FolderCloudBackend::Describe(SavedGame& game) const {
  const fs::path p = DataPath(game.name);
  std::error_code ec;
  game.exists = fs::exists(p, ec);
  game.modified = game.exists ? ModifiedSeconds(p) : 0;
  game.deviceName.clear();
  if (auto device = ReadWholeFile(_folder / (game.name + kDeviceSuffix), nullptr, 256)) {
    game.deviceName = *device;
    while (!game.deviceName.empty() &&
           (game.deviceName.back() == '\n' || game.deviceName.back() == '\r'))
      game.deviceName.pop_back();
  }
}

std::string FolderCloudBackend::Open(const std::string& name, const ConflictResolver& resolve,
                                     SavedGame& game) {
  game = SavedGame{};
  game.name = name;
  std::string current;
  bool exists = false;
  if (std::string e = ReadCurrent(name, current, exists); !e.empty()) return e;

  // Conflict copies of the data (folded in) and of the device note (dropped).
  const std::string ext = kSavedGameSuffix;
  std::vector<fs::path> copies, notes;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(_folder, ec)) {
    const std::string file = entry.path().filename().string();
    if (IsConflictCopy(file, name, ext)) copies.push_back(entry.path());
    if (IsConflictCopy(file, name, kDeviceSuffix)) notes.push_back(entry.path());
  }
  // Directory order is unspecified; sorting makes the resolver meet the copies in the same order
  // on each run.
  std::sort(copies.begin(), copies.end());
  if (!copies.empty()) {
    std::string merged = current;
    std::vector<fs::path> folded;
    for (const fs::path& copy : copies) {
      auto bytes = ReadWholeFile(copy);
      if (!bytes) continue;  // unreadable now: left for a later open
      // With no data yet, the first copy is taken without asking. If the main file is missing and
      // copies A and B exist, `merged` becomes A and the resolver is then called with A and B.
      if (merged.empty()) {
        merged = *bytes;
      } else if (!bytes->empty() && resolve) {
        std::string winner = resolve(merged, *bytes);
        if (!winner.empty()) merged = std::move(winner);
      }
      // An empty copy also counts as folded: it has nothing to add, and is removed with the
      // others.
      folded.push_back(copy);
    }
    // Skipping an unchanged result keeps the file's modification time and gives the sync client
    // nothing new to upload.
    if (merged != current) {
      std::string error;
      if (!WriteFileAtomic(DataPath(name), merged, &error)) return error;
      current = merged;
    }
    // Only now that the result is on disk are the copies it holds removed.
    for (const fs::path& copy : folded) fs::remove(copy, ec);
  }
  for (const fs::path& note : notes) fs::remove(note, ec);

  Describe(game);
  // `current` holds the bytes read or just merged, so the stamp describes the content this open
  // settled on without another read.
  game.version = game.exists ? Stamp(current) : "";
  return "";
}

std::string FolderCloudBackend::Read(SavedGame& game, std::string& bytes) {
  bool exists = false;
  if (std::string e = ReadCurrent(game.name, bytes, exists); !e.empty()) return e;
  Describe(game);
  // This makes the content just read the base for the next Write, which will then not treat it as
  // another device's change.
  game.version = exists ? Stamp(bytes) : "";
  return "";
}

std::string FolderCloudBackend::Write(SavedGame& game, const std::string& bytes,
                                      const ConflictResolver& resolve) {
  std::string current;
  bool exists = false;
  // A failed read ends the write, because data that could not be compared must not be replaced.
  if (std::string e = ReadCurrent(game.name, current, exists); !e.empty()) return e;
  // Example: a game opened before it had data carries version "". If a 120-byte file has arrived
  // since, its stamp starts with "78-" and differs, so the resolver chooses between the two; an
  // empty answer here keeps the new bytes.
  std::string out = bytes;
  // Another device wrote since this one looked: both sides are kept by the resolver.
  if (exists && Stamp(current) != game.version && !current.empty() && resolve) {
    std::string winner = resolve(current, bytes);
    if (!winner.empty()) out = std::move(winner);
  }
  std::string error;
  if (!WriteFileAtomic(DataPath(game.name), out, &error)) return error;
  const std::string device = game.deviceName.empty() ? std::string("Linux PC") : game.deviceName;
  // The note's result is ignored: the data is already stored, and only the device label would be
  // lost.
  WriteFileAtomic(_folder / (game.name + kDeviceSuffix), device + "\n", nullptr);
  Describe(game);
  // Stamps `out`, not `bytes`, because the resolver may have replaced them. The caller sees merged
  // content only by reading again.
  game.version = Stamp(out);
  return "";
}

std::string FolderCloudBackend::FetchAll(std::vector<SavedGame>& games) {
  games.clear();
  std::error_code ec;
  if (!fs::is_directory(_folder, ec)) return "the folder " + _folder.string() + " is not there";
  const std::string ext = kSavedGameSuffix;
  for (const auto& entry : fs::directory_iterator(_folder, ec)) {
    const std::string file = entry.path().filename().string();
    if (file.size() <= ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0)
      continue;
    SavedGame game;
    game.name = file.substr(0, file.size() - ext.size());
    // A conflict copy waiting for its open, or a stranger's file.
    if (!IsSafeSavedGameName(game.name) || Lower(game.name).find("conflict") != std::string::npos)
      continue;
    // Listed games get no version, as their content is not read. A Write through such a handle
    // therefore treats existing non-empty data as changed and consults the resolver, if there is
    // one.
    Describe(game);
    games.push_back(game);
  }
  std::sort(games.begin(), games.end(),
            [](const SavedGame& a, const SavedGame& b) { return a.name < b.name; });
  return ec ? "cannot list " + _folder.string() + ": " + ec.message() : "";
}

std::string FolderCloudBackend::Delete(const SavedGame& game) {
  // Paths are built from this name, so one such as "../x" has to be stopped before anything is
  // removed.
  if (!IsSafeSavedGameName(game.name)) return "no such saved game";
  std::error_code ec;
  const std::string ext = kSavedGameSuffix;
  // Conflict copies must go as well; one left behind would be folded in by the next Open and bring
  // the deleted game back.
  for (const auto& entry : fs::directory_iterator(_folder, ec)) {
    const std::string file = entry.path().filename().string();
    if (IsConflictCopy(file, game.name, ext) || IsConflictCopy(file, game.name, kDeviceSuffix))
      fs::remove(entry.path(), ec);
  }
  fs::remove(_folder / (game.name + kDeviceSuffix), ec);
  // remove returns false with a clear error code when the file was already gone, so deleting an
  // absent game succeeds.
  if (!fs::remove(DataPath(game.name), ec) && ec)
    return Why("cannot delete", DataPath(game.name), ec.message());
  return "";
}

}  // namespace zk
