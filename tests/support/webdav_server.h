// Test helper: a real WebDAV server (lighttpd with mod_webdav and basic auth) on 127.0.0.1,
// started on a free port for one test and stopped with it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace zk::testing {

class WebDavServer {
 public:
  static constexpr const char* kUser = "zirka-tester";

  // The lighttpd binary, or "" when it is not installed.
  static std::string Binary() {
    for (const char* p : {"/usr/sbin/lighttpd", "/usr/bin/lighttpd"}) {
      if (access(p, X_OK) == 0) return p;
    }
    return "";
  }
  static bool HasWebDavModule() {
    return std::filesystem::exists("/usr/lib/lighttpd/mod_webdav.so");
  }

  WebDavServer() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() /
          ("zirka_dav_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir / "root");
    // A password that a log search can find if it leaks anywhere.
    password = "pw-" + std::to_string(rd()) + "-Leak";
    std::ofstream(dir / "users") << kUser << ":" << password << "\n";
  }
  ~WebDavServer() {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Starts the server; false when it does not come up (tries a few ports).
  bool Start() {
    const std::string bin = Binary();
    if (bin.empty()) return false;
    for (int attempt = 0; attempt < 5; ++attempt) {
      port = FreePort();
      WriteConfig();
      pid = fork();
      if (pid == 0) {
        execl(bin.c_str(), bin.c_str(), "-D", "-f", (dir / "lighttpd.conf").c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
      }
      if (WaitListening()) return true;
      Stop();
    }
    return false;
  }
  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
  }
  // The account folder's address.
  std::string Url(const std::string& folder = "zirka/") const {
    return "http://127.0.0.1:" + std::to_string(port) + "/" + folder;
  }
  std::filesystem::path Root() const { return dir / "root"; }

  std::filesystem::path dir;
  std::string password;
  int port = 0;
  pid_t pid = -1;

 private:
  static int FreePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    int p = ntohs(a.sin_port);
    close(s);
    return p;
  }
  void WriteConfig() {
    std::ofstream c(dir / "lighttpd.conf");
    c << "server.document-root = \"" << (dir / "root").string() << "\"\n"
      << "server.port = " << port << "\n"
      << "server.bind = \"127.0.0.1\"\n"
      << "server.modules = (\"mod_webdav\", \"mod_auth\", \"mod_authn_file\")\n"
      << "server.errorlog = \"" << (dir / "error.log").string()
      << "\"\n"
      // Files change under the server many times a second here: no cached sizes or dates.
      << "server.stat-cache-engine = \"disable\"\n"
      << "webdav.activate = \"enable\"\n"
      << "webdav.is-readonly = \"disable\"\n"
      << "auth.backend = \"plain\"\n"
      << "auth.backend.plain.userfile = \"" << (dir / "users").string() << "\"\n"
      << "auth.require = ( \"\" => (\"method\" => \"basic\", \"realm\" => \"zirka\", "
         "\"require\" => \"valid-user\"))\n";
  }
  bool WaitListening() {
    for (int i = 0; i < 100; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return false;
      }
      int s = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(static_cast<uint16_t>(port));
      bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      close(s);
      if (ok) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

}  // namespace zk::testing
