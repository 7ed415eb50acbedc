// The connected cloud account: the data folder's "cloud.json", its backend, and the
// `zirka cloud` sub-command that connects, shows and forgets it.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/cloud_backend.h"

namespace zk {

struct CloudAccountConfig {
  enum class Kind { Folder, WebDav };
  Kind kind = Kind::Folder;
  std::string folder;  // Folder: absolute path
  std::string url;     // WebDav: the account folder's address
  std::string user;    // WebDav: user name (the password is in the SecretStore)

  // The SecretStore key of the WebDAV password.
  std::string SecretKey() const { return "webdav:" + user + "@" + url; }
};

class CloudAccount {
 public:
  static constexpr const char* kFileName = "cloud.json";

  // The account file of the data folder; nullopt when none is connected, or (with `error`)
  // when the file cannot be used.
  static std::optional<CloudAccountConfig> Read(std::string* error);
  static bool Save(const CloudAccountConfig& config, std::string* error);
  // Removes the account file and its password.
  static void Forget();
  // A backend for the connected account; null when none (or `error` says why not).
  static std::unique_ptr<CloudBackend> MakeBackend(std::string* error);
  static std::unique_ptr<CloudBackend> MakeBackend(const CloudAccountConfig& config,
                                                   const std::string& password);

  // `zirka cloud ARGS`: --folder PATH | --webdav URL --user NAME | --status | --forget, with
  // --data-dir DIR before them. The WebDAV password is read from the terminal without echo
  // (from standard input when that is not a terminal). Messages go to `out`, faults to
  // `err`. Returns the exit status.
  static int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace zk
