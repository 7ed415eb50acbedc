// The game controller: start-up sequence, position in the game, transitions, back key.
#include "app/game_controller.h"

#include <algorithm>

#include "app/scene_controller.h"
#include "app/startup_error_view.h"
#include "app/transition_screen.h"
#include "catalogue/level_manager.h"
#include "config/startup_config.h"
#include "daily/daily_manager.h"
#include "flow/scene_info.h"
#include "level/world_index.h"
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
#include "services/overlay_style.h"
#include "services/vibration_manager.h"
#include "text/text_format.h"

namespace zk {

GameController* GameController::Controller = nullptr;
std::string GameController::GameURL;
GameController::OpenRequest GameController::openRequest;

namespace {

Color ToColor(const RgbaColor& c) {
  return {c.r, c.g, c.b, c.a};
}

// True when the manager is ready; false (after failing the start-up) when it is missing or
// failed to load.
template <class Manager>
bool CheckManager(GameController& gc, const Manager* manager, const char* what) {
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

GameController::GameController(std::string name) : Node(std::move(name)) {
  if (!Controller) {
    Controller = this;
    overlay::UsePalette(GetPalette());
  }
}

GameController::~GameController() {
  if (Controller == this) {
    Controller = nullptr;
    overlay::ForgetPalette();
  }
}

Palette GameController::GetPalette() const {
  Palette p;
  auto rgba = [](const Color& c) { return RgbaColor{c.r, c.g, c.b, c.a}; };
  for (size_t i = 0; i < static_cast<size_t>(kWorldCountWithDaily); ++i) {
    p.worldColors[i] = rgba(demonColors[i]);
    p.secondColors[i] = rgba(demonSecColors[i]);
    p.middleColors[i] = rgba(demonMidColors[i]);
    if (i < demonBlockColors.size()) {
      for (const Color& c : demonBlockColors[i].colors) p.pieceColors[i].push_back(rgba(c));
    }
    p.worldNames[i] = demonNames[i];
  }
  p.dark = rgba(darkColor);
  p.darkSoft = rgba(darkSoftColor);
  return p;
}

void GameController::ApplyConfig(const StartupConfig& config) {
  for (int i = 0; i < kWorldCountWithDaily; ++i) {
    demonColors[i] = ToColor(config.demonColors[i]);
    demonSecColors[i] = ToColor(config.demonSecColors[i]);
    demonMidColors[i] = ToColor(config.demonMidColors[i]);
  }
  demonBlockColors.clear();
  for (const auto& block : config.demonBlockColors) {
    DemonBlockColors entry;
    for (const auto& c : block.colors) entry.colors.push_back(ToColor(c));
    demonBlockColors.push_back(std::move(entry));
  }
  darkColor = ToColor(config.darkColor);
  darkSoftColor = ToColor(config.darkSoftColor);
  privacyPolicyURL = config.privacyPolicyURL;
  storeURL = config.storeURL;
  GameURL = config.GameURL;
  supportEmail = config.supportEmail;
  socialPageURL = config.socialPageURL;
  otherGame1URL = config.otherGame1URL;
  otherGame2URL = config.otherGame2URL;
  if (Controller == this) overlay::UsePalette(GetPalette());
}

void GameController::SetWorldIndex(int world, int level) {
  worldIndex = world;
  levelIndex = level;
}

bool GameController::IsLargeScreen(float width, float height) {
  return height > 0 && width / height < Default_16_9_Ratio;
}

Vec2 GameController::ScreenSize() {
  const Viewport vp = Host::CurrentViewport();
  return {vp.ScreenWidth(), vp.ScreenHeight()};
}

float GameController::CameraSizeFor(float width, float height) {
  if (!IsLargeScreen(width, height)) return CamSize_Small;
  const float aspect = width / height;
  return std::max(CamSize_Large, CamSize_Large * 0.5f / aspect);
}

bool GameController::IsLargeScreen() const {
  Vec2 size = ScreenSize();
  return IsLargeScreen(size.x, size.y);
}

float GameController::TransitionCanvasFadeIn(Color color, Vec2 pos, float size) {
  if (!transitionScreen) return 0;
  const Viewport vp = Host::CurrentViewport();
  transitionScreen->SetCenter(vp.ScreenToCanvas(pos));
  transitionScreen->SetupColor(color);
  return transitionScreen->FadeIn(size);
}

float GameController::TransitionCanvasFadeOut(Vec2 pos, float delay, float size) {
  if (!transitionScreen) return 0;
  const Viewport vp = Host::CurrentViewport();
  transitionScreen->SetCenter(vp.ScreenToCanvas(pos));
  return transitionScreen->FadeOut(delay, size);
}

void GameController::TransitionCloseFocusIn() {
  if (transitionScreen) transitionScreen->CloseFadeInFocus();
}

void GameController::UserFinishTutorial() {
  if (PlayerInfoController* p = PlayerInfoController::Controller) p->RemoveFirstTime();
}

void GameController::ResetFinishTutorial() {
  if (PlayerInfoController* p = PlayerInfoController::Controller) p->ResetFirstTime();
}

void GameController::ResetCameraSize() {
  if (!mainCamera) return;
  mainCamera->localPosition = {0, 0, -10};
  mainCamera->orthographicSize = orgCameraSize;
}

int GameController::ChooseFirstScreen(bool firstTime) {
  if (openRequest.scene >= 0) {
    if (openRequest.world >= 0) worldIndex = openRequest.world;
    if (openRequest.level >= 0) levelIndex = openRequest.level;
    return openRequest.scene;
  }
  if (firstTime) {
    SetWorldIndex(0, 0);
    return static_cast<int>(SceneType::Tutorial);
  }
  return static_cast<int>(SceneType::Menu);
}

void GameController::HandleEscape(bool keyboardShown) {
  if (keyboardShown) return;
  if (BackKeyTakers::Offer()) return;
  HandleBackKey(keyboardShown);
}

namespace {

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
  if (HasStartupFailed()) return;
  _startupFailure = message.empty() ? std::string("Unknown fault.") : message;
  Log("Start-up failed: " + _startupFailure);
  StopAllRoutines();
  Node* parent = Parent() ? Parent() : this;
  parent->AddChild<StartupErrorView>(_startupFailure);
}

void GameController::HandleSignInSucceeded(const std::string& username) {
  Log("User logged in successfully.");
  if (username.empty()) return;
  PlayerInfoController* player = PlayerInfoController::Controller;
  if (player) player->SetUsername(username);
  if (DidUserLogin.HasListeners()) DidUserLogin.Raise(username);
  // The reload stores this frame's changes (the new name) before reading the record back.
  if (player) player->LoadSave();
}

void GameController::HandleSignInFailed() {
  Log("User login failed");
}

void GameController::HandleSaveFailing(bool failing) {
  if (!failing) {
    _saveNoticeShown = false;
    return;
  }
  if (_saveNoticeShown) return;
  _saveNoticeShown = true;
  Log("Progress cannot be saved right now; telling the player");
  ShowAlert(Localize("save_failed_message"), Localize("default_ok"));
}

void GameController::HandleSaveNotice(const SaveNotice& notice) {
  static constexpr const char* kKeys[] = {"save_cannot_open_message", "save_read_only_message",
                                          "save_backup_used_message", "save_part_used_message",
                                          "save_nothing_used_message"};
  const char* key = kKeys[static_cast<int>(notice.kind)];
  const std::string text = Format(Localize(key), notice.path, notice.why);
  Log(std::string("Telling the player about the save (") + key + "): " + text);
  ShowAlert(text, Localize("default_ok"));
}

void GameController::Start() {
  // A later controller is only a second copy: the first one runs the game.
  if (Controller != this) return;
  Device::Shared().SetScreenSleep(false);
  videoHints = RemoteConfig::Shared().GetInt("defaultHints", 3);
  hintTime = RemoteConfig::Shared().GetFloat("hintTime", 60);
  const Vec2 screen = ScreenSize();
  float camSize = CameraSizeFor(screen.x, screen.y);
  if (mainCamera) mainCamera->orthographicSize = camSize;
  orgCameraSize = camSize;
  _host = Host::Current();
  if (_host) {
    // A resized window keeps the camera's choice what it would be at its new shape.
    _viewportChanged = _host->OnViewportChanged.SubscribeScoped([this](const Viewport&) {
      const Vec2 screen = ScreenSize();
      const float size = CameraSizeFor(screen.x, screen.y);
      if (mainCamera && mainCamera->orthographicSize == orgCameraSize)
        mainCamera->orthographicSize = size;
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
  _saveFailing = PlayerInfoController::OnSaveFailing.SubscribeScoped(
      [this](bool failing) { HandleSaveFailing(failing); });
  if (!HasStartupFailed()) StartRoutine(FirstScreenRoutine());
}

void GameController::OpenAfterRefusal(const std::string& name) {
  // A screen closes the circle before it asks for the next one; when that one is refused the
  // circle opens again (and with it the input), so the player can go on where they were.
  if (!transitionScreen || transitionScreen->OpeningSize() >= transitionScreen->MaxSize) return;
  Log("The circle opens again: " + name + " is not available");
  transitionScreen->FadeOut(0, 0);
}

void GameController::OnDestroy() {
  _backKey.Reset();
  _sceneRefused.Reset();
  _saveFailing.Reset();
  _saveNotice.Reset();
  _signIn.Reset();
  _signInFailed.Reset();
  _host = nullptr;
}

Routine GameController::FirstScreenRoutine() {
  co_await WaitUntil([] {
    auto* m = LocalizationManager::instance;
    return !m || m->isReady || m->HasFailed();
  });
  if (!CheckManager(*this, LocalizationManager::instance, "text table")) co_return;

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

  if (mainCamera) mainCamera->vignetteColor = darkSoftColor;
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
      [this](const SaveNotice& notice) { HandleSaveNotice(notice); });
}

}  // namespace zk
