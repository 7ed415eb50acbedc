// The start-up screen's persistent objects and the app-life bridge.
#include "app/startup_scene.h"

#include "app/game_controller.h"
#include "app/scene_controller.h"
#include "app/sound_warmup.h"
#include "app/transition_screen.h"
#include "catalogue/level_manager.h"
#include "config/startup_config.h"
#include "daily/daily_manager.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/draw/camera.h"
#include "platform/host/host.h"
#include "platform/scene/screens.h"
#include "platform/services/cloud_saves.h"
#include "platform/storage/files.h"
#include "platform/ui/event_system.h"
#include "progress/player_info_controller.h"
#include "services/ads_manager.h"
#include "services/game_sounds.h"
#include "services/music_manager.h"
#include "services/sound_effects_gate.h"
#include "services/vibration_manager.h"
#include "tutorial/tutorial_manager.h"

namespace zk {

// Gives the manager a factory that assembles the objects lasting the whole run, then keeps one of
// them listening to the host. Build reads the configuration early, adds the managers as children
// of one root, and holds back a configuration fault until the tree is complete. Once the tree is
// live, AppLifecycle turns the host's pause and quit events into calls on the player record.
void StartupScene::Register(ScreenManager& screens) {
  screens.Register(Name, &StartupScene::Build);
}

std::unique_ptr<Node> StartupScene::Build() {
  auto root = std::make_unique<Node>(Name);
  // First, so the effects are built while the rest of the start-up loads.
  root->AddChild<SoundWarmup>();
  auto* camera = root->AddChild<Camera>("Main Camera");
  camera->localPosition = {0, 0, -10};

  auto* gc = root->AddChild<GameController>();
  gc->mainCamera = camera;
  std::string configError;
  std::optional<StartupConfig> config;
  // Both kinds of failure leave `config` empty and a message in `configError`: the parser writes
  // its own, a file that can't be read gets the one below. Later code therefore tests only
  // `config`.
  if (auto text = AssetFolder::ReadText(StartupConfig::FileName)) {
    config = ParseStartupConfig(*text, StartupConfig::FileName, configError);
  } else {
    configError = std::string(StartupConfig::FileName) + ": the file is missing or unreadable";
  }
  if (config) {
    gc->ApplyConfig(*config);
    camera->backgroundColor = gc->darkColor;
  }

  root->AddChild<AppLifecycle>();
  root->AddChild<LocalizationManager>();
  root->AddChild<PlayerInfoController>();
  root->AddChild<SoundEffectsGate>();
  root->AddChild<CloudSavesPump>();
  root->AddChild<LevelManager>();
  root->AddChild<TutorialManager>();
  root->AddChild<DailyManager>();
  root->AddChild<VibrationManager>();
  root->AddChild<AdsManager>();

  auto* scenes = root->AddChild<SceneController>();
  scenes->eventSystem = EventSystem::Current();
  scenes->musicManager = scenes->AddChild<MusicManager>();

  auto* transition = root->AddChild<TransitionScreen>();
  transition->openingClip = GameSounds::TransitionOpen();
  gc->transitionScreen = transition;

  // Comes last, so the controller already has its camera and transition screen, and the managers
  // are in the tree, when the fault is reported. The root is still returned.
  if (!config) gc->FailStartup(configError);
  return root;
}

// Without a host, nothing is subscribed and the handlers run only if called directly.
void AppLifecycle::Awake() {
  _host = Host::Current();
  if (!_host) return;
  _pause = _host->OnPause.SubscribeScoped([this](bool paused) { HandlePause(paused); });
  _quit = _host->OnQuit.SubscribeScoped([this] { HandleQuit(); });
}

// The subscribed lambdas hold `this`, so they are dropped here before the node goes away.
void AppLifecycle::OnDestroy() {
  _pause.Reset();
  _quit.Reset();
  _host = nullptr;
}

void AppLifecycle::HandlePause(bool paused) {
  LogDebug(paused ? "App paused" : "App resumed");
  // Looked up at each event instead of being stored, so a pause with no player record present is
  // only logged.
  if (PlayerInfoController* player = PlayerInfoController::Controller) {
    player->OnApplicationPause(paused);
  }
}

void AppLifecycle::HandleQuit() {
  LogDebug("App quits");
  if (PlayerInfoController* player = PlayerInfoController::Controller) {
    player->OnApplicationQuit();
  }
}

}  // namespace zk
