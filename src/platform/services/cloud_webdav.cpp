// WebDAV backend: HTTP requests through libcurl, ETag-guarded writes, and folder listings.
#include "platform/services/cloud_webdav.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>

#include "platform/core/json_io.h"

namespace zk {
namespace {

// Appended to a game's name to form a small side file; Write puts the device name there, DeviceOf
// reads it back, and Delete removes it with the save.
constexpr const char* kDeviceSuffix = ".device";

// libcurl's global setup must run once before other libcurl calls. Both the constructor and the
// static IsAcceptableUrl come through here, since an address may be checked before a backend
// exists.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// holds for bytes above 0x7f.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A reply as it streams in: bounded, so a server that never stops sending costs nothing.
struct Incoming {
  // Both pointers are borrowed from the Response that Request is filling, so that Response must
  // outlive the transfer.
  std::string* body;
  std::map<std::string, std::string>* headers;
  // Counted across the whole transfer, including header blocks that OnHeader later discards, so a
  // long run of interim replies also meets the limit.
  size_t headerBytes = 0;
  // Tells a stop made by the callbacks apart from other write failures; Request checks it before
  // it looks at the curl code.
  bool tooLarge = false;
};

// 64u << 10 is 65536 bytes, the limit for header lines; the body has its own limit in OnBody.
constexpr size_t kMaxHeaderBytes = 64u << 10;

// Checks the size before appending, so the body holds at most kMaxReplyBytes. This also covers
// replies that announce no length, which CURLOPT_MAXFILESIZE_LARGE cannot judge up front.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* in = static_cast<Incoming*>(user);
  const size_t n = size * count;
  if (in->body->size() + n > CloudBackend::kMaxReplyBytes) {
    in->tooLarge = true;
    return 0;  // libcurl stops the transfer
  }
  in->body->append(data, n);
  return n;
}

// libcurl calls this once per header line, line ending included. The line `ETag: "a1"` is stored
// under the key etag with the value "a1", quotes kept and surrounding whitespace and CRLF trimmed.
// A repeated name keeps its last value.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* in = static_cast<Incoming*>(user);
  in->headerBytes += size * count;
  if (in->headerBytes > kMaxHeaderBytes) {
    in->tooLarge = true;
    return 0;
  }
  auto* headers = in->headers;
  std::string line(data, size * count);
  auto colon = line.find(':');
  if (colon == std::string::npos) {
    // A new status line (after a 100 Continue, say): earlier headers were not the reply's.
    if (line.rfind("HTTP/", 0) == 0) headers->clear();
    // Any count other than the full size would make libcurl abort, so lines without a colon, such
    // as the blank one ending the headers, are still reported as consumed.
    return size * count;
  }
  std::string name = Lower(line.substr(0, colon));
  std::string value = line.substr(colon + 1);
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  value.erase(value.begin(), std::find_if(value.begin(), value.end(), notSpace));
  value.erase(std::find_if(value.rbegin(), value.rend(), notSpace).base(), value.end());
  (*headers)[name] = value;
  return size * count;
}

// Runs one transfer to its end, its deadline, or the backend's Cancel.
CURLcode Perform(CURL* c, const CloudBackend& owner) {
  // Once cancelled, later requests end here without touching the network, so a sequence such as
  // Read's rounds unwinds quickly.
  if (owner.IsCancelled()) return CURLE_ABORTED_BY_CALLBACK;
  // Driven step by step so that a quit (Cancel) ends a request within a tenth of a second.
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(),
                                                              &curl_multi_cleanup);
  if (!multi) return CURLE_OUT_OF_MEMORY;
  curl_multi_add_handle(multi.get(), c);
  CURLcode code = CURLE_OK;
  int running = 1;
  while (true) {
    if (owner.IsCancelled()) {
      code = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    // A failure of the multi handle itself has no per-transfer result to report, so it is turned
    // into a receive error that Request can word like other transport faults.
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      code = CURLE_RECV_ERROR;
      break;
    }
    if (running == 0) {
      int left = 0;
      // With no transfer running, the outcome is waiting in the message queue. The result is
      // copied out here because the message does not survive removing the handle below.
      CURLMsg* msg = curl_multi_info_read(multi.get(), &left);
      code = msg && msg->msg == CURLMSG_DONE ? msg->data.result : CURLE_RECV_ERROR;
      break;
    }
    // Sleeps until there is socket activity or 100 ms have passed, then the loop looks at
    // IsCancelled again. This wait sets how quickly a cancel is noticed.
    curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr);
  }
  // Reached from each way out of the loop: the easy handle must leave the multi handle before
  // either is cleaned up. The easy handle stays usable, so Request can still ask it for the
  // status.
  curl_multi_remove_handle(multi.get(), c);
  return code;
}

// Four values of eight hex digits each give 32 characters plus the terminator, which fits the
// 40-byte buffer. SignIn uses the result as the id of a new account.
std::string RandomId() {
  std::random_device rd;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", static_cast<unsigned>(rd()),
                static_cast<unsigned>(rd()), static_cast<unsigned>(rd()),
                static_cast<unsigned>(rd()));
  return buf;
}

// Decides whether plain http is acceptable. The comparison is on the text of the host alone,
// without a name lookup, so another name that resolves to this machine is not accepted.
bool IsLoopbackHost(std::string host) {
  host = Lower(host);
  if (host == "localhost" || host == "[::1]" || host == "::1") return true;
  // 127.0.0.0/8 as a dotted quad.
  unsigned a, b, c, d;
  char tail;
  if (std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) == 4) {
    return a == 127 && b < 256 && c < 256 && d < 256;
  }
  return false;
}

// The text of every element named `local` (any namespace prefix) inside `xml`.
std::vector<std::string> ElementTexts(const std::string& xml, const std::string& local) {
  std::vector<std::string> out;
  size_t pos = 0;
  while ((pos = xml.find('<', pos)) != std::string::npos) {
    size_t end = xml.find('>', pos);
    if (end == std::string::npos) break;
    std::string tag = xml.substr(pos + 1, end - pos - 1);
    pos = end + 1;
    // Closing tags, processing instructions and self-closing elements carry no text, so an empty
    // `<d:getetag/>` gives no entry, the same as a missing element.
    if (tag.empty() || tag[0] == '/' || tag[0] == '?' || tag.back() == '/') continue;
    std::string name = tag.substr(0, tag.find_first_of(" \t\r\n"));
    std::string bare = name.substr(name.find(':') == std::string::npos ? 0 : name.find(':') + 1);
    if (Lower(bare) != Lower(local)) continue;
    size_t close = xml.find("</" + name, pos);
    if (close == std::string::npos) break;
    out.push_back(xml.substr(pos, close - pos));
    // Scanning resumes at the closing tag, so elements inside a match are not reported separately.
    pos = close;
  }
  return out;
}

std::string XmlUnescape(std::string s) {
  // The ampersand entry must stay last. "&amp;lt;" stands for the text "&lt;"; replacing the
  // ampersand first would produce a new "&lt;" that a later pass would wrongly turn into "<".
  const std::pair<const char*, const char*> table[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (auto [from, to] : table) {
    // Moving past each replacement keeps its output from being read again: "&amp;amp;" becomes
    // "&amp;" and stops there.
    for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += std::strlen(to))
      s.replace(p, std::strlen(from), to);
  }
  return s;
}

// Turns "a%20b" into "a b". A percent sign without two hex digits after it is copied as it stands,
// which also keeps stoi from throwing. A plus sign stays a plus.
std::string UrlDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

WebDavCloudBackend::WebDavCloudBackend(std::string url, std::string user, std::string password)
    : _url(std::move(url)), _user(std::move(user)), _password(std::move(password)) {
  GlobalInit();
  if (_url.empty() || _url.back() != '/') _url += '/';
}

bool WebDavCloudBackend::IsAcceptableUrl(const std::string& url, std::string* why) {
  GlobalInit();
  auto fail = [why](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  // Runs on the raw text before libcurl parses it. Bytes above 0x7f pass, which is why the
  // comparison is made on unsigned values.
  for (char c : url) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
      return fail("the address holds spaces or control characters");
  }
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> h(curl_url(), &curl_url_cleanup);
  if (!h || curl_url_set(h.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    return fail("the address cannot be read as a web address");
  // Returns a copy of one part of the address and frees libcurl's own string. A part that is
  // absent comes back empty, which is what the checks below test for.
  auto part = [&](CURLUPart which) {
    char* value = nullptr;
    std::string text;
    if (curl_url_get(h.get(), which, &value, 0) == CURLUE_OK && value) text = value;
    curl_free(value);
    return text;
  };
  if (!part(CURLUPART_USER).empty() || !part(CURLUPART_PASSWORD).empty())
    return fail("put the user name in --user, not in the address (the password is asked for)");
  if (!part(CURLUPART_QUERY).empty() || !part(CURLUPART_FRAGMENT).empty())
    return fail("the address must not have a query or a fragment");
  const std::string scheme = Lower(part(CURLUPART_SCHEME));
  if (scheme == "https") return true;
  if (scheme == "http") {
    if (IsLoopbackHost(part(CURLUPART_HOST))) return true;
    return fail("plain http is only accepted for this machine (localhost); use https");
  }
  return fail("the address must start with https://");
}

std::string WebDavCloudBackend::Describe() const {
  return "WebDAV " + _url + " as " + _user;
}

// Runs one request on a fresh handle, so no connection or option carries over from the last. A
// non-empty error means no usable reply and leaves status at 0; an HTTP failure such as 404 leaves
// error empty. Callers therefore test error before trusting status.
WebDavCloudBackend::Response WebDavCloudBackend::Request(
    const std::string& method, const std::string& url, const std::string& body,
    const std::vector<std::string>& headers) const {
  Response r;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    r.error = "the network library could not start";
    return r;
  }
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // A redirect is handed back as its 3xx status and not followed, so the request and its
  // credentials go no further than the address given.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kRequestSeconds);
  // The whole request, connecting included: a server that stops answering costs this at most.
  curl_easy_setopt(c, CURLOPT_TIMEOUT, kRequestSeconds);
  // Refuses a reply whose announced length is already over the limit; OnBody enforces the same
  // limit while bytes arrive.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Zirka");
  if (!_user.empty()) {
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
    curl_easy_setopt(c, CURLOPT_USERNAME, _user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, _password.c_str());
  }
  if (method == "HEAD") {
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (method != "GET") {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  if (method == "PUT" || method == "PROPFIND") {
    // libcurl keeps the pointer and does not copy the body, which is fine because the transfer
    // finishes before this method returns. The option implies POST, but the custom method set
    // above still names the verb. The explicit size lets a save contain zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  curl_slist* list = nullptr;
  for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());
  // No "Expect: 100-continue" round trip for small bodies.
  list = curl_slist_append(list, "Expect:");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
  Incoming in{&r.body, &r.headers, 0, false};
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &in);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &in);
  CURLcode code = Perform(c, *this);
  // libcurl reads the list during the transfer and does not own it, so it can be freed only after
  // Perform returns.
  curl_slist_free_all(list);
  if (code != CURLE_OK) {
    // Drops a partly received body so that no caller can mistake it for a complete save.
    r.body.clear();
    // Must come first: when a callback stops the transfer, libcurl reports a generic write error,
    // and only the flag tells the real cause.
    if (in.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      r.tooLarge = true;
      r.error = "the server sent more than " + std::to_string(kMaxReplyBytes >> 20) +
                " MiB, more than a saved game holds";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
      r.error = "stopped by the quit";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      r.error = "no answer within " + std::to_string(kRequestSeconds) + " s";
    } else {
      r.error = curl_easy_strerror(code);
    }
    return r;
  }
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
  return r;
}

// Sorts a failure into a CloudFault and adds what was being attempted. The size check precedes the
// error check because an oversized reply sets both. For example, 403 becomes Refused, 503
// Unreachable and 409 Other.
std::string WebDavCloudBackend::Fault(const std::string& what, const Response& r) const {
  if (r.tooLarge) return CloudError(CloudFault::Unreadable, what + ": " + r.error);
  if (!r.error.empty()) return CloudError(CloudFault::Unreachable, what + ": " + r.error);
  const std::string status = "HTTP " + std::to_string(r.status);
  if (r.status == 401 || r.status == 403)
    return CloudError(CloudFault::Refused,
                      what + ": the server refused the user name or password (" + status + ")");
  if (r.status >= 500)
    return CloudError(CloudFault::Unreachable, what + ": the server answered " + status);
  return CloudError(CloudFault::Other, what + ": the server answered " + status);
}

std::string WebDavCloudBackend::Stat(SavedGame& game, bool& found) const {
  found = false;
  const std::string body =
      "<?xml version=\"1.0\"?><d:propfind xmlns:d=\"DAV:\"><d:prop><d:getlastmodified/>"
      "<d:getetag/></d:prop></d:propfind>";
  Response r = Request("PROPFIND", UrlOf(game.name + kSavedGameSuffix), body,
                       {"Depth: 0", "Content-Type: application/xml"});
  // An absent copy is a normal answer, not a fault: the result is empty and found stays false.
  // Clearing the version makes a following Write use If-None-Match.
  if (r.error.empty() && r.status == 404) {
    game.exists = false;
    game.version.clear();
    game.modified = 0;
    return "";
  }
  if (!r.error.empty() || (r.status != 207 && r.status != 200))
    return Fault("cannot look at " + game.name, r);
  found = true;
  game.exists = true;
  auto etag = ElementTexts(r.body, "getetag");
  // Kept exactly as the server sent it, quotes included, because Write puts it back unchanged in
  // If-Match. An empty version makes Write refuse to replace the copy.
  game.version = etag.empty() ? "" : XmlUnescape(etag[0]);
  auto modified = ElementTexts(r.body, "getlastmodified");
  if (!modified.empty()) {
    time_t t = curl_getdate(XmlUnescape(modified[0]).c_str(), nullptr);
    // curl_getdate gives -1 for a date it cannot parse; the earlier value then stays.
    if (t > 0) game.modified = static_cast<int64_t>(t);
  }
  return "";
}

// The device name is only informative, so a failed request, a missing file or a text of 256 bytes
// or more gives an empty name instead of an error. Trimming removes the newline that Write adds.
std::string WebDavCloudBackend::DeviceOf(const std::string& name) const {
  Response device = Request("GET", UrlOf(name + kDeviceSuffix), "", {});
  std::string text;
  if (device.error.empty() && device.status == 200 && device.body.size() < 256) {
    text = device.body;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  }
  return text;
}

std::string WebDavCloudBackend::SignIn(CloudUser& user) {
  const std::string depth0 = "Depth: 0";
  Response folder = Request("PROPFIND", _url, "", {depth0});
  if (folder.error.empty() && folder.status == 404) {
    Response made = Request("MKCOL", _url, "", {});
    if (!made.error.empty() || made.status >= 300) return Fault("cannot make the folder", made);
  } else if (!folder.error.empty() || folder.status >= 300) {
    return Fault("cannot reach " + _url, folder);
  }
  // Two rounds are enough for the usual race: the first GET finds nothing, another device creates
  // the file so our PUT gets 412, and the second GET reads that device's account.
  for (int round = 0; round < 2; ++round) {
    Response account = Request("GET", UrlOf(kAccountFileName), "", {});
    if (account.error.empty() && account.status == 200) {
      // Parsing without exceptions gives a discarded value for broken text, which then fails the
      // is_object test.
      Json j = Json::parse(account.body, nullptr, false);
      if (!j.is_object() || !j.contains("id") || !j["id"].is_string() ||
          !IsSafeSavedGameName(j["id"].get<std::string>()))
        return std::string("the account file on the server cannot be read as an account");
      user.id = j["id"].get<std::string>();
      user.userName = j.contains("userName") && j["userName"].is_string()
                          ? j["userName"].get<std::string>()
                          : _user;
      return "";
    }
    if (!account.error.empty() || account.status != 404)
      return Fault("cannot read the account file", account);
    // None yet: make it, unless another device makes it first (then read theirs).
    Json j = {{"id", RandomId()}, {"userName", _user}};
    Response made = Request("PUT", UrlOf(kAccountFileName), j.dump(2) + "\n",
                            {"If-None-Match: *", "Content-Type: application/json"});
    if (made.error.empty() && made.status >= 200 && made.status < 300) {
      user.id = j["id"].get<std::string>();
      user.userName = _user;
      return "";
    }
    if (!(made.error.empty() && made.status == 412)) return Fault("cannot make the account", made);
  }
  return "the account file keeps changing on the server";
}

std::string WebDavCloudBackend::Open(const std::string& name, SavedGame& game) {
  // Clears whatever the caller's object held before. A name without a copy on the server is still
  // a success, with exists false.
  game = SavedGame{};
  game.name = name;
  bool found = false;
  if (std::string e = Stat(game, found); !e.empty()) return e;
  if (found) game.deviceName = DeviceOf(name);
  return "";
}

std::string WebDavCloudBackend::Read(SavedGame& game, std::string& bytes, const ConflictResolver&) {
  // The server keeps one copy: there are no conflict copies to merge here. The ETag is looked
  // at before and after the download, so the recorded version is the one of the bytes read
  // even while another device writes.
  for (int round = 0; round < kWriteRounds; ++round) {
    bytes.clear();
    bool found = false;
    if (std::string e = Stat(game, found); !e.empty()) return e;
    // Absent is reported as success with empty bytes and game.exists false; callers tell it from a
    // fault by the empty error text.
    if (!found) return "";
    const std::string before = game.version;
    Response got = Request("GET", UrlOf(game.name + kSavedGameSuffix), "", {});
    // The copy vanished between the Stat and the download. The next round's Stat then settles
    // whether it is really gone.
    if (got.error.empty() && got.status == 404) continue;
    if (!got.error.empty() || got.status != 200) return Fault("cannot read " + game.name, got);
    if (std::string e = Stat(game, found); !e.empty()) return e;
    if (found && game.version == before) {
      bytes = std::move(got.body);
      return "";
    }
  }
  return CloudError(CloudFault::Unreachable,
                    "cannot read " + game.name + ": the copy kept changing on the server");
}

// An optimistic write. Say the game was read at ETag "1" and another device has since stored "2":
// the PUT with If-Match "1" gets 412, Read fetches the bytes and records "2", the resolver merges,
// and the next PUT sends If-Match "2". Up to kWriteRounds attempts are made.
std::string WebDavCloudBackend::Write(SavedGame& game, const std::string& bytes,
                                      const ConflictResolver& resolve, std::string* written) {
  const std::string url = UrlOf(game.name + kSavedGameSuffix);
  const std::string device = game.deviceName.empty() ? std::string("Linux PC") : game.deviceName;
  std::string out = bytes;
  for (int round = 1; round <= kWriteRounds; ++round) {
    game.writeRounds = round;
    // Without an ETag there is nothing to put in If-Match, and an unconditional PUT could
    // overwrite another device's progress, so the write is refused.
    if (game.exists && game.version.empty())
      return CloudError(CloudFault::Other, "the server gives no version (ETag) for " + game.name);
    std::vector<std::string> headers = {"Content-Type: application/octet-stream"};
    // Only the version that was read and merged may be replaced; only an absent copy is made.
    headers.push_back(game.exists ? "If-Match: " + game.version : std::string("If-None-Match: *"));
    Response put = Request("PUT", url, out, headers);
    if (put.error.empty() && put.status >= 200 && put.status < 300) {
      bool found = false;
      Stat(game, found);
      game.exists = true;
      game.deviceName = device;
      // The result is ignored on purpose of the save: the game itself is already stored, and a
      // missing device name only leaves that label empty.
      Request("PUT", UrlOf(game.name + kDeviceSuffix), device + "\n", {"Content-Type: text/plain"});
      // After a merge these bytes differ from the ones passed in, so the caller learns here what
      // the server really holds.
      if (written) *written = out;
      return "";
    }
    if (!(put.error.empty() && put.status == 412)) return Fault("cannot write " + game.name, put);
    // Another device wrote since the read: take its copy, merge, try again.
    std::string current;
    if (std::string e = Read(game, current, nullptr); !e.empty()) return e;
    // If the other device deleted the copy instead, there is nothing to merge: Read has cleared
    // game.exists, and the next round creates the file with If-None-Match.
    if (game.exists && !current.empty()) {
      if (!resolve)
        return CloudError(CloudFault::Other, "the saved game changed while this device wrote it");
      std::string merged = resolve(current, out);
      // An empty merge result means the server's bytes could not be used. Stopping here, before
      // another PUT, leaves that copy untouched.
      if (merged.empty())
        return CloudError(
            CloudFault::Unreadable,
            "the copy " + game.name + " on the server does not read; it was left as it is");
      out = std::move(merged);
    }
  }
  return CloudError(CloudFault::Unreachable,
                    "cannot write " + game.name + ": the copy kept changing on the server");
}

std::string WebDavCloudBackend::FetchAll(std::vector<SavedGame>& games) {
  games.clear();
  const std::string body =
      "<?xml version=\"1.0\"?><d:propfind xmlns:d=\"DAV:\"><d:prop><d:getlastmodified/>"
      "<d:getetag/></d:prop></d:propfind>";
  Response list = Request("PROPFIND", _url, body, {"Depth: 1", "Content-Type: application/xml"});
  if (!list.error.empty() || (list.status != 207 && list.status != 200))
    return Fault("cannot list the saved games", list);
  const std::string ext = kSavedGameSuffix;
  for (const std::string& response : ElementTexts(list.body, "response")) {
    auto hrefs = ElementTexts(response, "href");
    if (hrefs.empty()) continue;
    // The order follows the layering: the address was percent-encoded first and then placed in
    // XML, so the XML escapes come off first.
    std::string href = UrlDecode(XmlUnescape(hrefs[0]));
    // The folder's own entry ends with a slash and gives an empty file name, which the suffix test
    // below drops. An href without a slash is used whole, since npos + 1 wraps to 0.
    std::string file = href.substr(href.find_last_of('/') + 1);
    if (file.size() <= ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0)
      continue;
    SavedGame game;
    game.name = file.substr(0, file.size() - ext.size());
    // Names come from the server's listing, so they pass the same check that Delete applies before
    // they are offered as games.
    if (!IsSafeSavedGameName(game.name)) continue;
    game.exists = true;
    auto modified = ElementTexts(response, "getlastmodified");
    if (!modified.empty()) {
      time_t t = curl_getdate(XmlUnescape(modified[0]).c_str(), nullptr);
      if (t > 0) game.modified = static_cast<int64_t>(t);
    }
    auto etag = ElementTexts(response, "getetag");
    if (!etag.empty()) game.version = XmlUnescape(etag[0]);
    // Costs one more request per game, so a listing of ten games makes eleven requests in
    // sequence.
    game.deviceName = DeviceOf(game.name);
    games.push_back(game);
  }
  // The server may list entries in any order; sorting by name gives callers a stable one.
  std::sort(games.begin(), games.end(),
            [](const SavedGame& a, const SavedGame& b) { return a.name < b.name; });
  return "";
}

std::string WebDavCloudBackend::Delete(const SavedGame& game) {
  if (!IsSafeSavedGameName(game.name)) return "no such saved game";
  Response gone = Request("DELETE", UrlOf(game.name + kSavedGameSuffix), "", {});
  Request("DELETE", UrlOf(game.name + kDeviceSuffix), "", {});
  // A 404 counts as success because the copy is gone either way, so deleting twice does no harm.
  // The side file's result is not looked at.
  if (gone.error.empty() && (gone.status == 404 || (gone.status >= 200 && gone.status < 300)))
    return "";
  return Fault("cannot delete " + game.name, gone);
}

}  // namespace zk
