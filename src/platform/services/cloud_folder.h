// Cloud saves in a folder that a sync client or a network share keeps in step between devices.
#pragma once

#include <filesystem>
#include <string>

#include "platform/services/cloud_backend.h"

namespace zk {

// The account is the folder: "zirka-account.json" in it holds the account's stable id and
// name (made at the first sign-in). A saved game is "<name>.zirkasave" (written atomically)
// with the writing device's name in "<name>.device". Conflict copies that sync clients leave
// beside a saved game ("<name>.sync-conflict-…", "<name> (conflicted copy …)",
// "<name>_conflict-…") are folded into it by the resolver when it is opened, and removed once
// the result is safely written.
class FolderCloudBackend : public CloudBackend {
 public:
  static constexpr const char* kAccountFileName = "zirka-account.json";

  explicit FolderCloudBackend(std::filesystem::path folder);

  std::string Describe() const override;
  std::string SignIn(CloudUser& user) override;
  std::string Open(const std::string& name, const ConflictResolver& resolve,
                   SavedGame& game) override;
  std::string Read(SavedGame& game, std::string& bytes) override;
  std::string Write(SavedGame& game, const std::string& bytes,
                    const ConflictResolver& resolve) override;
  std::string FetchAll(std::vector<SavedGame>& games) override;
  std::string Delete(const SavedGame& game) override;

  // Whether `fileName` is a sync client's conflict copy of "<base><ext>".
  static bool IsConflictCopy(const std::string& fileName, const std::string& base,
                             const std::string& ext);
  // A stamp of a copy's content (its version).
  static std::string Stamp(const std::string& bytes);

 private:
  std::filesystem::path DataPath(const std::string& name) const;
  std::string ReadCurrent(const std::string& name, std::string& bytes, bool& exists) const;
  void Describe(SavedGame& game) const;

  std::filesystem::path _folder;
};

}  // namespace zk
