// Cloud saves in a folder that a sync client or a network share keeps in step between devices.
#pragma once

#include <filesystem>
#include <string>

#include "platform/services/cloud_backend.h"

namespace zk {

// The account is the folder: "zirka-account.json" in it holds the account's stable id and
// name (made at the first sign-in). A saved game is "<name>.zirkasave" (written atomically)
// with the writing device's name in "<name>.device". Writes hold "<name>.lock" (made
// exclusively; one left by a process that died is broken after kStaleLockSeconds, or at once
// when its process on this machine is gone) and go through only while the copy's content
// stamp is the one that was read. Conflict copies that sync clients leave beside a saved game
// ("<name>.sync-conflict-…", "<name> (conflicted copy …)", "<name>_conflict-…") are merged
// into it when it is read, and removed once the result is written; one that does not read is
// left where it is.
class FolderCloudBackend : public CloudBackend {
 public:
  static constexpr const char* kAccountFileName = "zirka-account.json";
  // How long a write waits for another device's lock, and when a lock counts as left behind.
  static constexpr double kLockWaitSeconds = 2.0;
  static constexpr double kStaleLockSeconds = 10.0;

  explicit FolderCloudBackend(std::filesystem::path folder);

  std::string Describe() const override;
  std::string SignIn(CloudUser& user) override;
  std::string Open(const std::string& name, SavedGame& game) override;
  std::string Read(SavedGame& game, std::string& bytes, const ConflictResolver& resolve) override;
  std::string Write(SavedGame& game, const std::string& bytes, const ConflictResolver& resolve,
                    std::string* written) override;
  std::string FetchAll(std::vector<SavedGame>& games) override;
  std::string Delete(const SavedGame& game) override;

  // Whether `fileName` is a sync client's conflict copy of "<base><ext>".
  static bool IsConflictCopy(const std::string& fileName, const std::string& base,
                             const std::string& ext);
  // A stamp of a copy's content (its version).
  static std::string Stamp(const std::string& bytes);

 private:
  class Lock;
  std::filesystem::path DataPath(const std::string& name) const;
  std::string ReadCurrent(const std::string& name, std::string& bytes, bool& exists) const;
  void Describe(SavedGame& game) const;
  // Replaces the copy with `bytes` under the lock while it still holds `expected` (absent when
  // !expectedExists). `moved` is set when it did not.
  std::string ReplaceIfUnchanged(const std::string& name, bool expectedExists,
                                 const std::string& expected, const std::string& bytes,
                                 const std::string& device, bool& moved);

  std::filesystem::path _folder;
};

}  // namespace zk
