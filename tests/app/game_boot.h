// Test helper: boots the whole start-up screen headless over temp data and asset folders.
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/game_controller.h"
#include "app/startup_scene.h"
#include "flow/session.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/services/remote_config.h"
#include "platform/storage/files.h"
#include "services/overlays.h"
#include "services/screen_services.h"

namespace zk::testing {

// A fresh temp folder, removed with the object.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() /
           ("zirka_boot_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Owns a headless host over a data folder (and optionally an assets folder), the run's session
// and the services the start-up screen fills in, and loads the start-up screen; `Step()` then
// steps frames. `open` is the session's open request (the screen to start on).
class GameBoot {
 public:
  explicit GameBoot(const std::filesystem::path& dataDir, int width = 540, int height = 960,
                    const std::filesystem::path& assetsDir = {}, Session::OpenRequest open = {}) {
    DataFolder::SetCommandLineDir(dataDir.string());
    AssetFolder::SetCommandLineDir(assetsDir.string());
    RemoteConfig::Shared().Clear();
    session.openRequest = open;
    services.session = &session;
    auto backend = std::make_unique<HeadlessBackend>(width, height);
    this->backend = backend.get();
    host = std::make_unique<Host>(std::move(backend));
    StartupScene::Register(host->Screens(), services);
    host->Screens().LoadAdditive(StartupScene::Name);
  }
  ~GameBoot() {
    host.reset();
    DataFolder::SetCommandLineDir("");
    AssetFolder::SetCommandLineDir("");
  }
  void Step(int frames) { host->StepFrames(frames); }
  Overlays& overlays() { return services.GetOverlays(); }

  Session session;
  ScreenServices services;
  std::unique_ptr<Host> host;
  HeadlessBackend* backend = nullptr;
};

// A copy of the game's assets in a temp folder, for tests that break one file.
inline void CopyAssets(const std::filesystem::path& to) {
  std::filesystem::copy(
      ZIRKA_SOURCE_ASSETS, to,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace zk::testing
