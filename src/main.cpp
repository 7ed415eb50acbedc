// Entry point of the game: command line, backend choice, host run.

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_controller.h"
#include "app/startup_scene.h"
#include "editor/editor_screen.h"
#include "flow/scene_info.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/host/command_line.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/host/sdl_backend.h"
#include "platform/host/window_state.h"
#include "platform/services/cloud_account.h"
#include "platform/services/cloud_saves.h"
#include "platform/services/device.h"
#include "platform/services/remote_config.h"
#include "platform/services/rewarded_video.h"
#include "platform/storage/files.h"
#include "platform/storage/folder_lock.h"
#include "play/register_gameplay.h"
#include "screens/register_screens.h"
#include "screens/screen_autoplay.h"
#include "screens/settings_controller.h"
#include "services/music_manager.h"
#include "tutorial/register_tutorial.h"
#include "tutorial/tutorial_autoplay.h"

namespace {

// Runs the game once from a command line and turns the outcome into an exit status: 2 for options
// that cannot be used, 1 for a run that could not start or that failed, 0 otherwise. The options
// are parsed and applied first, then the data folder is locked, and only then is a backend made,
// headless or with a window. The host takes that backend over, has the screens registered with it
// and runs the frames. The `cloud` command leaves this path early and returns its own status.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "zirka: %s\n%s", message.c_str(), zk::CommandLine::Usage().c_str());
  return 2;
}

// Applies the options that configure the engine before anything loads.
bool Configure(const zk::Options& o) {
  zk::SetLogVerbose(o.verbose);
  // A log file that cannot be opened is the one option that makes this return false, upon which
  // main ends with status 2. An empty string leaves the setting alone, here and below.
  if (!o.logFile.empty() && !zk::SetLogSink(o.logFile)) {
    std::fprintf(stderr, "zirka: --log '%s': the file cannot be opened for writing\n",
                 zk::CommandLine::Printable(o.logFile).c_str());
    return false;
  }
  if (!o.assetsDir.empty()) zk::AssetFolder::SetCommandLineDir(o.assetsDir);
  if (!o.dataDir.empty()) zk::DataFolder::SetCommandLineDir(o.dataDir);
  if (!o.lang.empty()) zk::Device::Shared().SetLanguageOverride(o.lang);
  if (!o.date.empty()) zk::Device::Shared().SetDateOverride(o.date);
  // Tests whether a seed was given, not its value, so a seed of 0 is applied too.
  if (o.seed) zk::Random::Shared().SetSeed(*o.seed);
  zk::SimulatedRewardedVideoSdk::SetNoFillOverride(o.noAdsFill);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // `zirka cloud ...` connects, shows or forgets the cloud account, then ends.
  if (argc > 1 && std::string(argv[1]) == "cloud") {
    return zk::CloudAccount::RunCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout,
                                        std::cerr);
  }
  zk::Options options;
  zk::ParseResult parsed = zk::CommandLine::Parse(argc, argv, options);
  if (!parsed.ok) return UsageError(parsed.error);
  if (options.help) {
    std::fputs(zk::CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (!Configure(options)) return 2;
  if (!options.openScreen.empty()) {
    zk::SceneType type;
    if (!zk::SceneInfo::TryParse(options.openScreen, type)) {
      return UsageError("--open '" + zk::CommandLine::Printable(options.openScreen) +
                        "': no such screen (use a name like Gameplay or GameplayScene)");
    }
    zk::GameController::openRequest = {static_cast<int>(type), options.openWorld,
                                       options.openLevel};
  }

  // Every way of naming the data folder gets the same check: a folder, or one that can be
  // made; anything else is a mistake to say now, not a run that silently saves nothing.
  const zk::DataFolder::Choice data = zk::DataFolder::Chosen();
  if (data.check.kind == zk::FolderCheck::Kind::Unusable) {
    const std::string named =
        data.path.empty() ? data.namedBy
                          : data.namedBy + " '" + zk::CommandLine::Printable(data.path) + "'";
    std::fprintf(stderr, "zirka: %s: %s\n", named.c_str(), data.check.why.c_str());
    zk::ShutdownSdl();
    return 2;
  }

  // One game per data folder: a second one would overwrite the first one's progress.
  zk::FolderLock lock;
  if (auto dataDir = zk::DataFolder::Dir()) {
    bool busy = false;
    std::string why;
    if (!lock.Acquire(*dataDir, &busy, &why)) {
      if (busy) {
        const std::string line = "Zirka is already running with the data folder " +
                                 dataDir->string() + "; close it first.";
        std::fprintf(stderr, "zirka: %s\n", line.c_str());
        zk::Log("Data folder: " + line);
        if (!options.headless) zk::ShowMessageWindow("Zirka is already running", line);
        zk::ShutdownSdl();
        return 1;
      }
      // Another game may be using the folder unseen: this one reads, and writes nothing.
      zk::Log("Data folder: " + why + "; nothing will be saved");
      zk::DataFolder::BlockWrites("the lock cannot be taken: " + why);
    }
  }

  // A connected account is signed in to by the start-up; none = the game plays signed out.
  zk::CloudSaves::Shared().LoadAccount();

  std::unique_ptr<zk::Backend> backend;
  if (options.headless) {
    // No sound device: the songs are never rendered.
    zk::MusicManager::SongsWanted = false;
    backend = std::make_unique<zk::HeadlessBackend>(options.width, options.height);
  } else {
    zk::SdlBackendOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.sizeGiven = options.sizeGiven;
    if (auto file = zk::DataFolder::PathOf(zk::kWindowPlacementFile))
      windowOptions.placementFile = *file;
#ifndef __EMSCRIPTEN__  // a tab's icon is the page's
    if (auto assets = zk::AssetFolder::Dir())
      windowOptions.iconFile = (*assets / "icons" / "zirka_128.png").string();
#endif
    std::string error;
    backend = zk::SdlBackend::Create(windowOptions, &error);
    if (!backend) {
      std::fprintf(
          stderr,
          "zirka: cannot open the game window: %s.\n"
          "Run it without a window instead: zirka --headless --seconds 5 --screenshot shot.png\n",
          error.c_str());
      zk::ShutdownSdl();
      return 1;
    }
  }

  int status = 0;
  {
    zk::Host host(std::move(backend));
    zk::RemoteConfig::Shared().LoadDefaultSources();
    // The start-up screen holds the run's persistent objects and is never unloaded.
    zk::StartupScene::Register(host.Screens());
    zk::RegisterGameplayScreen(host.Screens());
    zk::RegisterMenuScreens(host.Screens());
    zk::RegisterEditorScreen(host.Screens());
    zk::RegisterTutorialScreens(host.Screens());
    zk::RegisterSettingsScreen(host.Screens());
    host.Screens().LoadAdditive(zk::StartupScene::Name);

    int frames = options.frames;
    double seconds = options.seconds;
    if (options.headless && frames == 0 && seconds == 0)
      frames = zk::CommandLine::kDefaultHeadlessFrames;
    zk::InstallAutoplay(host, options, frames, seconds);
    zk::InstallTutorialAutoplay(host);
    zk::AddScreenGuides(host);
    const int ran = host.Run(frames, seconds);
    if (options.autoplay > 0) {
      zk::Log("Run: " + std::to_string(ran) + " frames, worst frame " +
              std::to_string(static_cast<int>(host.WorstFrameSeconds() * 1000 + 0.5)) + " ms");
    }
    // The end of a timed run is a quit like closing the window: the record is saved.
    host.RequestQuit();
    // The quit's save uploads the record: a slow server gets a few seconds, then the upload is
    // left for the next start (the local save is written already).
    if (!zk::CloudSaves::Shared().Drain(zk::CloudSaves::kQuitWaitSeconds)) {
      zk::Log("Cloud: the upload is left for the next start");
      zk::CloudSaves::Shared().Abandon();
    }

    if (!options.screenshot.empty() && !host.GetBackend().SaveScreenshot(options.screenshot))
      status = 1;
    if (zk::AutoplayGaveUp()) status = 1;
  }
  zk::ShutdownSdl();
  return status;
}
