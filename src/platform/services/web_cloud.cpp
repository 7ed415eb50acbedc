// The cloud account's WebDAV client and secret store in a browser tab, where neither exists:
// an account of that kind is refused with a clear reason and nothing is stored.
#include "platform/services/cloud_secret.h"
#include "platform/services/cloud_webdav.h"

namespace zk {

namespace {
// Answers the cloud backend's and secret store's calls with a fixed refusal and contacts no
// server. The calls that report a reason return this one text, so whichever step a caller tries
// first gives the same explanation. Request puts the text into a Response, and Fault turns such a
// Response into a message. The secret store refuses to store and finds nothing on lookup.
constexpr const char* kNoWebDav = "WebDAV cloud saves are not available in the browser";
}  // namespace

WebDavCloudBackend::WebDavCloudBackend(std::string url, std::string user, std::string password)
    : _url(std::move(url)), _user(std::move(user)), _password(std::move(password)) {}

// The URL is not looked at, so a well-formed one is refused too; `why` may be null.
bool WebDavCloudBackend::IsAcceptableUrl(const std::string&, std::string* why) {
  if (why) *why = kNoWebDav;
  return false;
}

std::string WebDavCloudBackend::Describe() const {
  return "WebDAV (not available in the browser)";
}

std::string WebDavCloudBackend::SignIn(CloudUser&) {
  return kNoWebDav;
}

std::string WebDavCloudBackend::Open(const std::string&, SavedGame&) {
  return kNoWebDav;
}

std::string WebDavCloudBackend::Read(SavedGame&, std::string&, const ConflictResolver&) {
  return kNoWebDav;
}

std::string WebDavCloudBackend::Write(SavedGame&, const std::string&, const ConflictResolver&,
                                      std::string*) {
  return kNoWebDav;
}

std::string WebDavCloudBackend::FetchAll(std::vector<SavedGame>&) {
  return kNoWebDav;
}

std::string WebDavCloudBackend::Delete(const SavedGame&) {
  return kNoWebDav;
}

WebDavCloudBackend::Response WebDavCloudBackend::Request(const std::string&, const std::string&,
                                                         const std::string&,
                                                         const std::vector<std::string>&) const {
  Response r;
  r.error = kNoWebDav;
  return r;
}

// Fault("PUT", r) with an r from Request gives "PUT: WebDAV cloud saves are not available in the
// browser".
std::string WebDavCloudBackend::Fault(const std::string& what, const Response& r) const {
  return what + ": " + r.error;
}

// `found` is cleared as well, so a caller's old value cannot pass for a hit.
std::string WebDavCloudBackend::Stat(SavedGame&, bool& found) const {
  found = false;
  return kNoWebDav;
}

std::string WebDavCloudBackend::DeviceOf(const std::string& name) const {
  return name;
}

bool SecretStore::Store(const std::string&, const std::string&, std::string*, std::string* error) {
  if (error) *error = "no secret store in the browser";
  return false;
}

// Store keeps nothing, so each key counts as missing and Erase has nothing to remove.
std::optional<std::string> SecretStore::Lookup(const std::string&) {
  return std::nullopt;
}

void SecretStore::Erase(const std::string&) {}

}  // namespace zk
