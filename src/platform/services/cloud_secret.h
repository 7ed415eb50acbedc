// Where the cloud password lives: the desktop's secret service, else a file only the user reads.
#pragma once

#include <optional>
#include <string>

namespace zk {

// Secrets by account key. The desktop's secret service (libsecret) is used when a session
// bus is there; otherwise, or when ZIRKA_SECRET_STORE=file, the file "cloud_secret" in the
// data folder, created with mode 0600. Secrets are never logged.
class SecretStore {
 public:
  static constexpr const char* kFileName = "cloud_secret";

  // `where` (optional) says which store took it ("the desktop's secret service" or the
  // file's path). False with `error` when neither could.
  static bool Store(const std::string& key, const std::string& secret, std::string* where,
                    std::string* error);
  static std::optional<std::string> Lookup(const std::string& key);
  static void Erase(const std::string& key);
};

}  // namespace zk
