// Test helper: the misbehaving WebDAV server of fake_cloud_server.py (Debian's python3), started
// on a free port of 127.0.0.1 for one test and stopped with it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/run_command.h"

namespace zk::testing {

class FakeCloudServer {
 public:
  static constexpr const char* kPython = "/usr/bin/python3";
  static bool Available() { return access(kPython, X_OK) == 0; }

  FakeCloudServer() {
    int out[2];
    if (pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      const std::string script = std::string(ZIRKA_TEST_SUPPORT) + "/fake_cloud_server.py";
      execl(kPython, kPython, script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    if (in && std::fscanf(in, "PORT %d", &port) != 1) port = 0;
    if (in) std::fclose(in);
  }
  ~FakeCloudServer() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  FakeCloudServer(const FakeCloudServer&) = delete;
  FakeCloudServer& operator=(const FakeCloudServer&) = delete;

  bool Started() const { return port > 0; }
  // The account folder's address.
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/zirka/"; }
  // One of the modes the script lists ("normal", "fail-once", "endless", "silent", ...).
  void SetMode(const std::string& mode) const { Control("/__mode?set=" + mode); }
  // Requests by method, 412s sent, and the size of every file it holds (JSON text).
  std::string Stats() const { return Control("/__stats"); }

  pid_t pid = -1;
  int port = 0;

 private:
  std::string Control(const std::string& path) const {
    int status = 0;
    return RunCommand(std::string(kPython) +
                          " -c 'import sys, urllib.request as u; "
                          "print(u.urlopen(sys.argv[1], timeout=5).read().decode())' "
                          "'http://127.0.0.1:" +
                          std::to_string(port) + path + "'",
                      status);
  }
};

}  // namespace zk::testing
