// The game controller: start-up sequence, sign-in, back key.
#include "app/game_controller.h"

#include <algorithm>

#include "app/scene_controller.h"
#include "app/startup_error_view.h"
#include "catalogue/level_manager.h"
#include "config/startup_config.h"
#include "daily/daily_manager.h"
#include "flow/scene_info.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/draw/camera.h"
#include "platform/host/host.h"
#include "platform/input/back_key.h"
#include "platform/input/keys.h"
#include "platform/services/cloud_saves.h"
#include "platform/services/device.h"
#include "platform/services/remote_config.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "progress/player_info_controller.h"
#include "services/music_manager.h"
#include "services/overlays.h"
#include "services/screen_services.h"
#include "services/transition_screen.h"
#include "services/vibration_manager.h"

namespace zk {

namespace {

// True when the manager is ready; false (after failing the start-up) when it is missing or
// failed to load.
template <class Manager>
bool CheckManager(GameController& gc, const Manager* manager, const char* what) {
  // Null comes first because the next check dereferences the pointer. The waits in
  // FirstScreenRoutine also end on null, so this is where a missing manager is told from a ready
  // one.
  if (!manager) {
    gc.FailStartup(std::string("The ") + what + " was not created.");
    return false;
  }
  if (manager->HasFailed()) {
    gc.FailStartup(manager->FailureMessage());
    return false;
  }
  return true;
}

}  // namespace

GameController::GameController(ScreenServices& services, std::string name)
    : Node(std::move(name)), _services(services) {
  if (!Controller) Controller = this;
}

GameController::~GameController() {
  if (Controller == this) Controller = nullptr;
}

void GameController::ApplyConfig(const StartupConfig& config) {
  Palette& p = _services.palette;
  for (size_t i = 0; i < static_cast<size_t>(kWorldCountWithDaily); ++i) {
    p.worldColors[i] = config.demonColors[i];
    p.secondColors[i] = config.demonSecColors[i];
    p.middleColors[i] = config.demonMidColors[i];
    p.pieceColors[i] = config.demonBlockColors[i].colors;
  }
  p.dark = config.darkColor;
  p.darkSoft = config.darkSoftColor;
  GameValues& v = _services.values;
  v.privacyPolicyURL = config.privacyPolicyURL;
  v.storeURL = config.storeURL;
  v.GameURL = config.GameURL;
  v.supportEmail = config.supportEmail;
  v.socialPageURL = config.socialPageURL;
  v.otherGame1URL = config.otherGame1URL;
  v.otherGame2URL = config.otherGame2URL;
  if (Overlays* overlays = _services.overlays) {
    overlays->SetPalette(p);
    overlays->privacyPolicyURL = v.privacyPolicyURL;
    overlays->storeURL = v.storeURL;
  }
}

void GameController::UserFinishTutorial() {
  if (PlayerInfoController* p = PlayerInfoController::Controller) p->RemoveFirstTime();
}

void GameController::ResetFinishTutorial() {
  if (PlayerInfoController* p = PlayerInfoController::Controller) p->ResetFirstTime();
}

void GameController::ResetCameraSize() {
  Camera& camera = _services.MainCamera();
  camera.localPosition = {0, 0, -10};
  camera.orthographicSize = orgCameraSize;
}

int GameController::ChooseFirstScreen(bool firstTime) {
  Session& session = _services.GetSession();
  const Session::OpenRequest& open = session.openRequest;
  if (open.scene >= 0) {
    if (open.world >= 0) session.worldIndex = open.world;
    if (open.level >= 0) session.levelIndex = open.level;
    return open.scene;
  }
  if (firstTime) {
    session.SetWorldIndex(0, 0);
    return static_cast<int>(SceneType::Tutorial);
  }
  return static_cast<int>(SceneType::Menu);
}

// The order decides who gets the key: the keyboard, then whatever BackKeyTakers holds, and only
// when neither wants it the quit in HandleBackKey.
void GameController::HandleEscape(bool keyboardShown) {
  if (keyboardShown) return;
  if (BackKeyTakers::Offer()) return;
  HandleBackKey(keyboardShown);
}

namespace {

// Searches depth first, a node before its children, and returns the first match. A marked button
// that is not live is passed over, but its children are still searched.
Button* FindScreenBack(Node& node) {
  if (auto* b = dynamic_cast<Button*>(&node); b && b->isScreenBack && b->IsLive()) return b;
  for (const auto& child : node.Children()) {
    if (Button* b = FindScreenBack(*child)) return b;
  }
  return nullptr;
}

}  // namespace

bool GameController::PressScreenBackButton() {
  Host* host = Host::Current();
  EventSystem* events = EventSystem::Current();
  SceneController* sc = SceneController::Controller;
  // scenesStuck must hold an entry before lastScene is asked for one below.
  if (!host || !events || !events->IsEnabled() || !sc || sc->scenesStuck.empty()) return false;
  Node* screen = host->Screens().ScreenRoot(sc->lastScene());
  Button* back = screen ? FindScreenBack(*screen) : nullptr;
  if (!back || !back->interactable) return false;
  // Only when a tap on it would reach it: an alert or panel on top keeps it.
  Vec2 at = CanvasNodeToWindowMatrix(*back, host->GetViewport()).Apply({0, 0});
  if (events->ButtonAt(at) != back) return false;
  return back->Click(events->Time());
}

bool GameController::HandleBackKey(bool keyboardShown) {
  if (keyboardShown) return false;
  if (Host* host = Host::Current()) host->RequestQuit();
  return true;
}

void GameController::FailStartup(const std::string& message) {
  // The first failure wins: a later one neither replaces the message nor adds a second error view.
  if (HasStartupFailed()) return;
  // HasStartupFailed tests for a non-empty string, so an empty message would leave the failure
  // uncounted.
  _startupFailure = message.empty() ? std::string("Unknown fault.") : message;
  Log("Start-up failed: " + _startupFailure);
  // FirstScreenRoutine runs on this node, so stopping its routines keeps a first screen from
  // opening over the error view.
  StopAllRoutines();
  Node* parent = Parent() ? Parent() : this;
  parent->AddChild<StartupErrorView>(_startupFailure);
}

void GameController::HandleSignInSucceeded(const std::string& username) {
  Log("User logged in successfully.");
  // An empty name ends it here: nothing is stored, raised or reloaded.
  if (username.empty()) return;
  PlayerInfoController* player = PlayerInfoController::Controller;
  // Stored before the event is raised, so a listener that reads the player record finds the new
  // name.
  if (player) player->SetUsername(username);
  if (DidUserLogin.HasListeners()) DidUserLogin.Raise(username);
  // The reload stores this frame's changes (the new name) before reading the record back.
  if (player) player->LoadSave();
}

void GameController::HandleSignInFailed() {
  Log("User login failed");
}

void GameController::Start() {
  // A later controller is only a second copy: the first one runs the game.
  if (Controller != this) return;
  Device::Shared().SetScreenSleep(false);
  _services.values.videoHints = RemoteConfig::Shared().GetInt("defaultHints", 3);
  _services.values.hintTime = RemoteConfig::Shared().GetFloat("hintTime", 60);
  const Vec2 screen = ScreenShape::ScreenSize();
  const float camSize = ScreenShape::CameraSizeFor(screen.x, screen.y);
  _services.MainCamera().orthographicSize = camSize;
  orgCameraSize = camSize;
  _host = Host::Current();
  if (_host) {
    // A resized window keeps the camera's choice what it would be at its new shape.
    _viewportChanged = _host->OnViewportChanged.SubscribeScoped([this](const Viewport&) {
      const Vec2 screen = ScreenShape::ScreenSize();
      const float size = ScreenShape::CameraSizeFor(screen.x, screen.y);
      Camera& camera = _services.MainCamera();
      if (camera.orthographicSize == orgCameraSize) camera.orthographicSize = size;
      orgCameraSize = size;
    });
    _backKey = _host->OnKeyDown.SubscribeScoped([this](int32_t key) {
      if (key == Key::Back) HandleEscape(Device::Shared().IsScreenKeyboardShown());
      // A gamepad's B steps back and stops at the menu: a player on a sofa does not quit by it.
      if (key == Key::PadBack && !BackKeyTakers::Offer()) PressScreenBackButton();
      if (key == Key::Backspace && !Device::Shared().IsScreenKeyboardShown())
        PressScreenBackButton();
    });
  }
  _signIn = CloudSaves::Shared().OnSignInSucceeded.SubscribeScoped(
      [this] { HandleSignInSucceeded(CloudSaves::Shared().LocalUser().userName); });
  _signInFailed = CloudSaves::Shared().OnSignInFailed.SubscribeScoped(
      [this](const std::string&) { HandleSignInFailed(); });
  if (SceneController* sc = SceneController::Controller) {
    _sceneRefused = sc->OnSceneRefused.SubscribeScoped(
        [this](const std::string& name) { OpenAfterRefusal(name); });
  }
  if (!HasStartupFailed()) StartRoutine(FirstScreenRoutine());
}

void GameController::OpenAfterRefusal(const std::string& name) {
  // A screen closes the circle before it asks for the next one; when that one is refused the
  // circle opens again (and with it the input), so the player can go on where they were.
  TransitionScreen* transition = _services.GetOverlays().transitionScreen;
  if (!transition || transition->OpeningSize() >= transition->MaxSize) return;
  Log("The circle opens again: " + name + " is not available");
  transition->FadeOut(0, 0);
}

void GameController::OnDestroy() {
  _backKey.Reset();
  _sceneRefused.Reset();
  _saveNotice.Reset();
  _signIn.Reset();
  _signInFailed.Reset();
  _host = nullptr;
}

Routine GameController::FirstScreenRoutine() {
  co_await WaitUntil([] {
    auto* m = LocalizationManager::Manager;
    return !m || m->isReady || m->HasFailed();
  });
  if (!CheckManager(*this, LocalizationManager::Manager, "text table")) co_return;

  co_await WaitUntil([] {
    auto* m = PlayerInfoController::Controller;
    return !m || m->isReady;
  });
  if (!PlayerInfoController::Controller) {
    FailStartup("The player record was not created.");
    co_return;
  }
  // The managed sign-in: quiet, and only with a connected account (else the game plays
  // signed out and the settings screen says how to connect one).
  if (CloudSaves::Shared().HasAccount() && !CloudSaves::Shared().IsSignedIn()) {
    CloudSaves::Shared().SignIn(true);
  }

  co_await WaitUntil([] {
    auto* m = LevelManager::Manager;
    return !m || m->isReady || m->HasFailed();
  });
  if (!CheckManager(*this, LevelManager::Manager, "world catalogue")) co_return;

  co_await WaitUntil([] {
    auto* m = DailyManager::Manager;
    return !m || m->isReady || m->HasFailed();
  });
  if (!CheckManager(*this, DailyManager::Manager, "daily calendar")) co_return;

  _services.MainCamera().vignetteColor = _services.palette.darkSoft.As<Color>();
  if (MusicManager* music = MusicManager::Manager) {
    if (LoopAudioSource* loop = music->loopAudioSource) loop->Manage();
  }
  if (VibrationManager* vib = VibrationManager::Manager) vib->Manage();

  PlayerInfoController* player = PlayerInfoController::Controller;
  if (!player->HasSaveData()) player->InitSaveData();
  SceneType first = static_cast<SceneType>(ChooseFirstScreen(player->IsFirstTime()));
  _openedFirstScreen = true;
  if (SceneController* sc = SceneController::Controller) sc->LoadFirstScene(first);
  // What the load found about the save is told over the first screen and its own prompts
  // (the privacy notice): the load's notice waits in the player controller until then.
  co_await NextFrame();
  co_await NextFrame();
  _saveNotice = PlayerInfoController::OnSaveNotice.SubscribeScoped(
      [this](const SaveNotice& notice) { _services.GetOverlays().HandleSaveNotice(notice); });
}

}  // namespace zk
