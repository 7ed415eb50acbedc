// Cloud saved games: what one copy is, and the blocking operations a storage backend offers.
#pragma once

#include <atomic>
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
  // The version of the bytes last read (or written) through this handle: an ETag on WebDAV, a
  // content stamp on a folder. A write goes through only while the copy still is this version.
  std::string version;
  bool exists = false;  // the copy has data in the account (as of that read or write)
  // Rounds the last write took: 1 when it went straight through, more when the copy had moved
  // on and was merged again.
  int writeRounds = 0;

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

// Merges two copies of one saved game (a conflict copy left by a sync client, or a copy that
// another device wrote since this one read). Gets the bytes in the account now and the bytes
// this device means to write, and returns the bytes to write; an empty result means the two
// cannot be merged (one does not read), and then nothing is written. Must be a pure function:
// backends call it on their worker thread.
using ConflictResolver =
    std::function<std::string(const std::string& current, const std::string& incoming)>;

// What kind of fault an error text of a backend is, for the message the player sees. Errors
// begin with the kind's word ("unreachable: ...") so that a log line says it too.
enum class CloudFault {
  None,         // ""
  Unreachable,  // no answer, a network fault, a deadline passed, the server's own fault (5xx)
  Refused,      // the user name or password (401, 403), or a folder that may not be written
  Unreadable,   // the copy in the account cannot be read or is too large: it was left as it is
  SignedOut,    // no account, or not signed in
  Other,        // anything else
};
// "unreachable: " + text, and so on; None gives `text` alone.
std::string CloudError(CloudFault fault, const std::string& text);
CloudFault CloudFaultOf(const std::string& error);

// A storage backend. Every call blocks and runs on the cloud service's worker thread, one at
// a time; errors are returned as text ("" = success, see CloudError) and never contain a
// secret. Each network request is given up after kRequestSeconds, and a reply larger than
// kMaxReplyBytes is refused while it comes in.
class CloudBackend {
 public:
  // One request, from connecting to the last byte of its reply.
  static constexpr long kRequestSeconds = 10;
  // A player record is a few kilobytes; nothing the account holds for the game is larger.
  static constexpr std::size_t kMaxReplyBytes = 1u << 20;
  // Rounds of a write whose copy keeps changing under it (each merges what it finds).
  static constexpr int kWriteRounds = 4;

  virtual ~CloudBackend() = default;
  // A short description for logs and --status (never a password).
  virtual std::string Describe() const = 0;
  // Reaches the account and reads (or creates) its identity.
  virtual std::string SignIn(CloudUser& user) = 0;
  // Opens `name`: looks at it without reading its data. A copy never written opens too
  // (exists false).
  virtual std::string Open(const std::string& name, SavedGame& game) = 0;
  // Reads the copy: `bytes` and, in `game`, the version of exactly these bytes (exists false and
  // no bytes when there is none). Conflict copies that sync clients leave are first merged into
  // it with `resolve` where the backend has them.
  virtual std::string Read(SavedGame& game, std::string& bytes,
                           const ConflictResolver& resolve) = 0;
  // Writes `bytes` while the copy still is `game.version` (still absent when !game.exists). When
  // it has moved on, reads it again, merges with `resolve` and tries again, kWriteRounds at
  // most; a copy that does not merge (unreadable) is left as it is and the write fails.
  // `written` (optional) gets what the copy holds afterwards.
  virtual std::string Write(SavedGame& game, const std::string& bytes,
                            const ConflictResolver& resolve, std::string* written) = 0;
  virtual std::string FetchAll(std::vector<SavedGame>& games) = 0;
  virtual std::string Delete(const SavedGame& game) = 0;

  // Ends the call in progress soon (quitting); every call after it fails. Any thread.
  void Cancel() { _cancelled = true; }
  bool IsCancelled() const { return _cancelled; }

 private:
  std::atomic<bool> _cancelled{false};
};

// Saved-game names are used as file names: letters, digits, '-', '_' and '.', not starting
// with '.', at most 100 characters.
bool IsSafeSavedGameName(const std::string& name);

// The suffix of a saved game's data file in an account ("<name>.zirkasave").
inline constexpr const char* kSavedGameSuffix = ".zirkasave";

}  // namespace zk
