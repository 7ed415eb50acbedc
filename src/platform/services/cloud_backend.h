// Cloud saved games: what one copy is, and the blocking operations a storage backend offers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zk {

// One saved game of the account. A handle is made by Open (or listed by FetchAll) and handed
// back to Read, Write and Delete.
struct SavedGame {
  std::string name;        // the saved game's name (safe file name characters only)
  std::string deviceName;  // the device that wrote it last ("" when never written)
  int64_t modified = 0;    // last change, seconds since 1970 (UTC); 0 when never written
  bool isOpen = false;     // opened by this run (listed copies are not open)
  // The version seen at open or at the last read or write: an ETag on WebDAV, a content
  // stamp on a folder. A write is refused when the copy has moved on since.
  std::string version;
  bool exists = false;  // the copy has data in the account

  bool IsOpen() const { return isOpen; }
  const std::string& Name() const { return name; }
  const std::string& DeviceName() const { return deviceName; }
};
using SavedGameRef = std::shared_ptr<SavedGame>;

// The account a backend is signed in to.
struct CloudUser {
  std::string id;        // stable: names the first saved game
  std::string userName;  // shown to the player
};

// Picks what survives when two copies of one saved game differ (a conflict copy left by a sync
// client, or a write that lost a race). Gets the two copies' bytes and returns the bytes to
// keep; an empty result keeps `current`. Must be a pure function: backends may call it on
// their worker thread.
using ConflictResolver =
    std::function<std::string(const std::string& current, const std::string& incoming)>;

// A storage backend. Every call blocks and runs on the cloud service's worker thread, one at
// a time; errors are returned as text ("" = success) and never contain a secret.
class CloudBackend {
 public:
  virtual ~CloudBackend() = default;
  // A short description for logs and --status (never a password).
  virtual std::string Describe() const = 0;
  // Reaches the account and reads (or creates) its identity.
  virtual std::string SignIn(CloudUser& user) = 0;
  // Opens `name`, resolving conflict copies first with `resolve`. A copy never written opens
  // too (exists false).
  virtual std::string Open(const std::string& name, const ConflictResolver& resolve,
                           SavedGame& game) = 0;
  virtual std::string Read(SavedGame& game, std::string& bytes) = 0;
  // Writes `bytes`. When the copy changed since `game.version`, reads it again, lets `resolve`
  // decide, and writes the result (a few rounds at most).
  virtual std::string Write(SavedGame& game, const std::string& bytes,
                            const ConflictResolver& resolve) = 0;
  virtual std::string FetchAll(std::vector<SavedGame>& games) = 0;
  virtual std::string Delete(const SavedGame& game) = 0;
};

// Saved-game names are used as file names: letters, digits, '-', '_' and '.', not starting
// with '.', at most 100 characters.
bool IsSafeSavedGameName(const std::string& name);

// The suffix of a saved game's data file in an account ("<name>.zirkasave").
inline constexpr const char* kSavedGameSuffix = ".zirkasave";

}  // namespace zk
