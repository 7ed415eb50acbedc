// Secret store: libsecret over the session bus, or a 0600 file in the data folder.
#include "platform/services/cloud_secret.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/json_io.h"
#include "platform/storage/files.h"

namespace zk {
namespace {

// Keeps secrets as key and value pairs in one of two places: the desktop's secret service, or a
// JSON object in a file. Store, Lookup and Erase ask UseDesktopService on entry, and Store and
// Lookup go on to the file when the service gives no result. Schema names the one attribute,
// "account", by which the service finds an entry again, so the three calls have to pass the same
// key. The file is read whole, changed in memory and written back whole.
const SecretSchema* Schema() {
  static const SecretSchema schema = {
      "org.zirka.CloudAccount",
      SECRET_SCHEMA_NONE,
      {{"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

// The secret service is only tried with a session bus: without one, GLib would try to start
// a bus of its own.
bool UseDesktopService() {
  // Just the exact value "file" rules the service out; other values leave the choice to the bus
  // address, which has to be set and not empty.
  const char* forced = std::getenv("ZIRKA_SECRET_STORE");
  if (forced && std::strcmp(forced, "file") == 0) return false;
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return bus && *bus;
}

std::optional<std::filesystem::path> SecretFile() {
  return DataFolder::PathOf(SecretStore::kFileName);
}

Json ReadFileSecrets() {
  auto path = SecretFile();
  if (!path) return Json::object();
  auto text = ReadWholeFile(*path);
  if (!text) return Json::object();
  // With exceptions turned off, bad JSON gives a discarded value, which is not an object, so
  // callers get an empty object they can index.
  Json j = Json::parse(*text, nullptr, false);
  return j.is_object() ? j : Json::object();
}

bool WriteFileSecrets(const Json& secrets, std::string* where, std::string* error) {
  auto path = SecretFile();
  if (!path) {
    if (error) *error = "there is no data folder for the secret file";
    return false;
  }
  if (!WriteFileAtomic(*path, secrets.dump(), error, 0600)) return false;
  // An older file may have been made with wider rights.
  ::chmod(path->c_str(), 0600);
  if (where) *where = path->string() + " (readable by you only)";
  return true;
}

}  // namespace

bool SecretStore::Store(const std::string& key, const std::string& secret, std::string* where,
                        std::string* error) {
  if (UseDesktopService()) {
    GError* gerror = nullptr;
    gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT,
                                             ("Zirka cloud saves: " + key).c_str(), secret.c_str(),
                                             nullptr, &gerror, "account", key.c_str(), nullptr);
    // A failed call falls through to the file, so the service's message is dropped and `error` can
    // tell only of the file.
    if (gerror) g_error_free(gerror);
    if (ok) {
      if (where) *where = "the desktop's secret service";
      return true;
    }
  }
  Json secrets = ReadFileSecrets();
  secrets[key] = secret;
  return WriteFileSecrets(secrets, where, error);
}

std::optional<std::string> SecretStore::Lookup(const std::string& key) {
  if (UseDesktopService()) {
    GError* gerror = nullptr;
    gchar* found =
        secret_password_lookup_sync(Schema(), nullptr, &gerror, "account", key.c_str(), nullptr);
    if (gerror) g_error_free(gerror);
    // No match and a failed call both leave `found` null, and the file is tried next: Store may
    // have put the secret there.
    if (found) {
      std::string value(found);
      // The string belongs to libsecret's caller; this call wipes it before freeing it.
      secret_password_free(found);
      return value;
    }
  }
  Json secrets = ReadFileSecrets();
  auto it = secrets.find(key);
  if (it != secrets.end() && it->is_string()) return it->get<std::string>();
  return std::nullopt;
}

void SecretStore::Erase(const std::string& key) {
  if (UseDesktopService()) {
    GError* gerror = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &gerror, "account", key.c_str(), nullptr);
    if (gerror) g_error_free(gerror);
  }
  // The file is cleared as well, or Lookup would fall back to a copy left there. It is rewritten
  // only if it held the key.
  Json secrets = ReadFileSecrets();
  if (secrets.erase(key) > 0) WriteFileSecrets(secrets, nullptr, nullptr);
}

}  // namespace zk
