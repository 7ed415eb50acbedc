// The account file, the backend it names, and the `zirka cloud` sub-command.
#include "platform/services/cloud_account.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "platform/core/json_io.h"
#include "platform/services/cloud_folder.h"
#include "platform/services/cloud_secret.h"
#include "platform/services/cloud_webdav.h"
#include "platform/storage/files.h"

namespace fs = std::filesystem;

namespace zk {

// An empty result has two meanings. With no data folder or no account file, `error` is left
// untouched, which means nobody is connected; with a file that can't be used, `error` says why.
// The --status branch of RunCommand tells the two apart by whether the string is still empty.
std::optional<CloudAccountConfig> CloudAccount::Read(std::string* error) {
  auto path = DataFolder::PathOf(kFileName);
  if (!path) return std::nullopt;
  std::error_code ec;
  if (!fs::exists(*path, ec)) return std::nullopt;
  std::string readError;
  auto text = ReadWholeFile(*path, &readError, 1 << 16);
  // Rejections of an existing file go through here, so the message starts with its path and a null
  // `error` is allowed.
  auto bad = [&](const std::string& what) -> std::optional<CloudAccountConfig> {
    if (error) *error = path->string() + ": " + what;
    return std::nullopt;
  };
  if (!text) return bad(readError);
  // With exceptions turned off, malformed text gives a discarded value. It is not an object, so
  // the next test catches syntax errors as well.
  Json j = Json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.contains("kind") || !j["kind"].is_string())
    return bad("not an account (an object with \"kind\")");
  CloudAccountConfig c;
  const std::string kind = j["kind"].get<std::string>();
  // A missing key and a value that is not a string both come back empty, so one empty() test below
  // covers absent, mistyped and blank.
  auto text_of = [&](const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
  };
  if (kind == "folder") {
    c.kind = CloudAccountConfig::Kind::Folder;
    c.folder = text_of("folder");
    // A relative path would point somewhere else depending on the directory the process starts in.
    if (c.folder.empty() || !fs::path(c.folder).is_absolute())
      return bad("\"folder\" must be an absolute path");
  } else if (kind == "webdav") {
    c.kind = CloudAccountConfig::Kind::WebDav;
    c.url = text_of("url");
    c.user = text_of("user");
    std::string why;
    // RunCommand applies this same test before saving, so a file edited by hand meets the same
    // rule.
    if (!WebDavCloudBackend::IsAcceptableUrl(c.url, &why)) return bad("\"url\": " + why);
    if (c.user.empty()) return bad("\"user\" is missing");
  } else {
    return bad("unknown kind \"" + kind + "\"");
  }
  return c;
}

// The password is not part of what is written. It goes to SecretStore under config.SecretKey(),
// and MakeBackend looks it up there again.
bool CloudAccount::Save(const CloudAccountConfig& config, std::string* error) {
  Json j;
  if (config.kind == CloudAccountConfig::Kind::Folder) {
    j = {{"kind", "folder"}, {"folder", config.folder}};
  } else {
    j = {{"kind", "webdav"}, {"url", config.url}, {"user", config.user}};
  }
  auto path = DataFolder::PathOf(kFileName);
  if (!path) {
    if (error) *error = "there is no data folder";
    return false;
  }
  return WriteFileAtomic(*path, j.dump(2) + "\n", error, 0600);
}

void CloudAccount::Forget() {
  std::string ignored;
  // This has to come before the file is removed, because the key of the stored password is worked
  // out from the config in it. Without an account, nothing is erased.
  if (auto config = Read(&ignored); config && config->kind == CloudAccountConfig::Kind::WebDav)
    SecretStore::Erase(config->SecretKey());
  if (auto path = DataFolder::PathOf(kFileName)) {
    std::error_code ec;
    fs::remove(*path, ec);
  }
}

// Takes the password from the caller and looks nothing up, so RunCommand can try one that is not
// stored yet. A folder account ignores it.
std::unique_ptr<CloudBackend> CloudAccount::MakeBackend(const CloudAccountConfig& config,
                                                        const std::string& password) {
  if (config.kind == CloudAccountConfig::Kind::Folder)
    return std::make_unique<FolderCloudBackend>(config.folder);
  return std::make_unique<WebDavCloudBackend>(config.url, config.user, password);
}

// Returns null with `error` untouched when no account exists, and null with a message when the
// file is unusable or the password can't be found.
std::unique_ptr<CloudBackend> CloudAccount::MakeBackend(std::string* error) {
  auto config = Read(error);
  if (!config) return nullptr;
  std::string password;
  if (config->kind == CloudAccountConfig::Kind::WebDav) {
    auto secret = SecretStore::Lookup(config->SecretKey());
    if (!secret) {
      if (error) *error = "the WebDAV password is not stored; connect again with ./zirka cloud";
      return nullptr;
    }
    password = *secret;
  }
  return MakeBackend(*config, password);
}

namespace {

// A line from the terminal with echo off; from standard input when it is not a terminal.
std::optional<std::string> ReadPassword(const std::string& prompt, std::ostream& out) {
  std::string line;
  // Piped input gets no prompt and skips the termios calls, which only work on a terminal.
  if (isatty(STDIN_FILENO)) {
    out << prompt << std::flush;
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    // Only the echo bit is cleared, so line editing such as backspace keeps working.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also drops input the terminal has received but nobody has read, so keys pressed
    // before the prompt don't end up in the password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    bool ok = static_cast<bool>(std::getline(std::cin, line));
    // Restored before `ok` is looked at; otherwise end of input would leave the user's shell
    // without echo.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    // The Enter that ended the line was not echoed, so the cursor is still behind the prompt.
    out << "\n";
    if (!ok) return std::nullopt;
  } else if (!std::getline(std::cin, line)) {
    return std::nullopt;
  }
  // A line piped with CRLF endings arrives as "abc\r" and becomes "abc". An empty line is returned
  // as an empty string, not as nullopt.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

int Usage(std::ostream& err) {
  err << "usage: zirka cloud [--data-dir DIR] --folder PATH\n"
         "       zirka cloud [--data-dir DIR] --webdav URL --user NAME   (asks for the password)\n"
         "       zirka cloud [--data-dir DIR] --status\n"
         "       zirka cloud [--data-dir DIR] --forget\n";
  // Status 2 means the command line was wrong; failures while carrying out a valid command return
  // 1.
  return 2;
}

// Signs in once to check the account; prints what it found.
bool Check(CloudBackend& backend, std::ostream& out, std::ostream& err) {
  CloudUser user;
  std::string error = backend.SignIn(user);
  if (!error.empty()) {
    err << "zirka cloud: " << error << "\n";
    return false;
  }
  std::vector<SavedGame> games;
  // A failed listing does not fail the check: signing in decides the result, and only the count is
  // left out of the printed line.
  std::string listError = backend.FetchAll(games);
  out << "Signed in to " << backend.Describe() << " as " << user.userName << " (account " << user.id
      << ")";
  if (listError.empty()) out << "; saved games: " << games.size();
  out << "\n";
  return true;
}

}  // namespace

int CloudAccount::RunCommand(const std::vector<std::string>& args, std::ostream& out,
                             std::ostream& err) {
  std::string folder, url, user, dataDir;
  bool status = false, forget = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances the loop's own index past the value. For `--folder /a`, i goes from 0 to 1 here and
    // the loop then moves on to 2.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    if (a == "--folder") {
      if (!value(folder)) return Usage(err);
    } else if (a == "--webdav") {
      if (!value(url)) return Usage(err);
    } else if (a == "--user") {
      if (!value(user)) return Usage(err);
    } else if (a == "--data-dir") {
      if (!value(dataDir)) return Usage(err);
    } else if (a == "--status") {
      status = true;
    } else if (a == "--forget") {
      forget = true;
    } else if (a == "--password") {
      // Arguments can show up in shell history and process listings.
      err << "zirka cloud: the password is never given on the command line; it is asked for\n";
      return 2;
    } else {
      err << "zirka cloud: unknown option '" << a << "'\n";
      return Usage(err);
    }
  }
  // Counts the requested actions, of which there must be exactly one: `--folder /a --status` gives
  // 2 and prints the usage. --webdav and --user are accepted only together.
  const int chosen = (!folder.empty()) + (!url.empty()) + status + forget;
  if (chosen != 1 || (!url.empty() && user.empty()) || (url.empty() && !user.empty()))
    return Usage(err);
  // Must come before the first use of DataFolder, since Read, Save and Forget find the account
  // file through it.
  if (!dataDir.empty()) DataFolder::SetCommandLineDir(dataDir);
  if (!DataFolder::Dir()) {
    err << "zirka cloud: there is no data folder\n";
    return 1;
  }

  if (forget) {
    CloudAccount::Forget();
    out << "The cloud account is forgotten; the game plays signed out.\n";
    return 0;
  }
  if (status) {
    std::string error;
    // Read separately first, because a null from MakeBackend alone would not separate "not
    // connected" from a real failure.
    auto config = Read(&error);
    if (!config) {
      if (!error.empty()) {
        err << "zirka cloud: " << error << "\n";
        return 1;
      }
      out << "No cloud account is connected; the game plays signed out.\n";
      return 0;
    }
    auto backend = MakeBackend(&error);
    if (!backend) {
      err << "zirka cloud: " << error << "\n";
      return 1;
    }
    out << "Connected: " << backend->Describe() << "\n";
    return Check(*backend, out, err) ? 0 : 1;
  }

  CloudAccountConfig config;
  std::string password;
  if (!folder.empty()) {
    std::error_code ec;
    // Resolved against the current directory now, so the saved path is absolute, as Read demands.
    fs::path p = fs::absolute(folder, ec);
    if (ec || !fs::is_directory(p, ec)) {
      err << "zirka cloud: " << folder << " is not a folder\n";
      return 1;
    }
    config.kind = CloudAccountConfig::Kind::Folder;
    // Resolves links and dot segments, so `/a/../b` is saved as `/b` when `/a` is a plain
    // directory.
    config.folder = fs::weakly_canonical(p, ec).string();
  } else {
    std::string why;
    if (!WebDavCloudBackend::IsAcceptableUrl(url, &why)) {
      err << "zirka cloud: " << why << "\n";
      return 1;
    }
    config.kind = CloudAccountConfig::Kind::WebDav;
    config.url = url;
    config.user = user;
    auto typed = ReadPassword("Password for " + user + ": ", out);
    if (!typed) {
      err << "zirka cloud: no password was typed\n";
      return 1;
    }
    password = *typed;
  }
  auto backend = MakeBackend(config, password);
  // Nothing has been stored up to here, so a failed sign-in leaves an earlier account as it was.
  if (!Check(*backend, out, err)) return 1;
  std::string error;
  if (config.kind == CloudAccountConfig::Kind::WebDav) {
    std::string where;
    // Stored before the account file is written: if this fails, the file is not changed to name an
    // account whose password can't be looked up.
    if (!SecretStore::Store(config.SecretKey(), password, &where, &error)) {
      err << "zirka cloud: cannot keep the password: " << error << "\n";
      return 1;
    }
    out << "The password is kept in " << where << ".\n";
  }
  if (!Save(config, &error)) {
    err << "zirka cloud: " << error << "\n";
    return 1;
  }
  out << "Connected. The game signs in at its next start.\n";
  return 0;
}

}  // namespace zk
