// Cloud saves on a WebDAV server (Nextcloud, ownCloud, any WebDAV share) over libcurl.
#pragma once

#include <map>
#include <string>

#include "platform/services/cloud_backend.h"

namespace zk {

// The account is a folder on the server (made when missing); "zirka-account.json" in it holds
// the account's stable id. A saved game is "<name>.zirkasave" beside "<name>.device". A read
// records the ETag of the bytes it got (asked for by PROPFIND before and after the download); a
// write sends If-Match with it (If-None-Match: * for a copy that was absent), and on 412 reads
// the copy again, lets the resolver merge, and writes once more. Each request ends within
// kRequestSeconds and takes at most kMaxReplyBytes of reply. TLS certificates are verified;
// plain http is refused unless the host is a loopback address. The password is sent only to
// the server and never appears in a log line or an error.
class WebDavCloudBackend : public CloudBackend {
 public:
  static constexpr const char* kAccountFileName = "zirka-account.json";

  WebDavCloudBackend(std::string url, std::string user, std::string password);

  // https, or http to localhost / 127.0.0.0/8 / ::1; no user or password inside the address.
  // `why` says what is wrong.
  static bool IsAcceptableUrl(const std::string& url, std::string* why);

  std::string Describe() const override;
  std::string SignIn(CloudUser& user) override;
  std::string Open(const std::string& name, SavedGame& game) override;
  std::string Read(SavedGame& game, std::string& bytes, const ConflictResolver& resolve) override;
  std::string Write(SavedGame& game, const std::string& bytes, const ConflictResolver& resolve,
                    std::string* written) override;
  std::string FetchAll(std::vector<SavedGame>& games) override;
  std::string Delete(const SavedGame& game) override;

  struct Response {
    long status = 0;
    std::string body;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string error;                           // transport fault ("" = a reply came)
    bool tooLarge = false;                       // the reply was cut at kMaxReplyBytes
  };
  Response Request(const std::string& method, const std::string& url, const std::string& body,
                   const std::vector<std::string>& headers) const;

 private:
  std::string UrlOf(const std::string& file) const { return _url + file; }
  std::string Fault(const std::string& what, const Response& r) const;
  // The copy's ETag and date from the server (PROPFIND, depth 0); `found` false when absent.
  std::string Stat(SavedGame& game, bool& found) const;
  std::string DeviceOf(const std::string& name) const;

  std::string _url;  // ends with '/'
  std::string _user;
  std::string _password;
};

}  // namespace zk
