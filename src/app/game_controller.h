// GameController: the long-lived object every screen consults: position in the game, world
// colours and names, configuration values, the circle transition entry points, start-up.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "level/palette.h"
#include "level/world_index.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "platform/services/device.h"

namespace zk {

class Camera;
class Host;
class TransitionScreen;
struct StartupConfig;
struct SaveNotice;

// Colours of the pieces of a level: colour k is piece k's.
struct DemonBlockColors {
  std::vector<Color> colors;
};

class GameController : public Node {
 public:
  static constexpr float Default_16_9_Ratio = 0.5525f;
  static constexpr float Default_3_2_Ratio = 0.6566667f;
  static constexpr float CamSize_Large = 5.45f;
  static constexpr float CamSize_Small = 4.9f;
  // The camera size for a game screen: CamSize_Large on a large screen, else CamSize_Small;
  // on a screen narrower than 1:2 (a tall desktop window) the size grows so the camera still
  // shows as much width as a 1:2 screen does, and an 8-column board stays whole.
  static float CameraSizeFor(float width, float height);
  static constexpr const char* GameName = "Zirka";

  // The first controller created; a later one neither replaces it nor removes itself.
  static GameController* Controller;
  // The game's public web link (shared messages); from the start-up configuration.
  static std::string GameURL;

  explicit GameController(std::string name = "GameController");
  ~GameController() override;

  // Raised with the user name after each successful sign-in.
  Event<const std::string&> DidUserLogin;

  Camera* mainCamera = nullptr;
  float orgCameraSize = CamSize_Small;
  int videoHints = 3;   // hints per watched video ("defaultHints")
  float hintTime = 60;  // seconds of idle time before the hint button calls ("hintTime")
  bool shouldShowRate = true;
  int worldIndex = -1;   // -1 none, 0..5 map worlds, 6 daily
  int levelIndex = 0;    // level in the world; in the daily world the day index 0..6
  DateTime currentDate;  // when the daily screen was opened from the menu

  Color darkColor{0.f, 0.07f, 0.17f, 1.f};
  Color darkSoftColor{0.2f, 0.25f, 0.33f, 1.f};
  // Indexed by world index 0..6 (for a challenge by day index).
  std::array<Color, kWorldCountWithDaily> demonColors{};
  std::array<Color, kWorldCountWithDaily> demonSecColors{};
  std::array<Color, kWorldCountWithDaily> demonMidColors{};
  std::vector<DemonBlockColors> demonBlockColors;  // kWorldCountWithDaily entries once configured
  std::array<std::string, kWorldCountWithDaily> demonNames{"lust",  "gluttony", "greed", "envy",
                                                           "sloth", "wrath",    "pride"};
  TransitionScreen* transitionScreen = nullptr;

  // Addresses from the start-up configuration (web addresses only).
  std::string privacyPolicyURL;
  std::string storeURL;
  // The settings screen's addresses ("" = that button is hidden).
  std::string supportEmail;
  std::string socialPageURL;
  std::string otherGame1URL;
  std::string otherGame2URL;

  // Takes the colour tables, dark colours and addresses of a checked configuration.
  void ApplyConfig(const StartupConfig& config);
  // The colour tables, dark colours and world names above as one value, for the parts
  // below the app that are handed it at set-up.
  Palette GetPalette() const;

  // --- position in the game
  void SetWorldIndex(int world, int level);
  // The game screen's width / height is below Default_16_9_Ratio (18:9 is large, 16:9 not).
  bool IsLargeScreen() const;
  static bool IsLargeScreen(float width, float height);
  // Game screen size in pixels (the host's viewport; the default 540 x 960 without a host).
  static Vec2 ScreenSize();

  // --- circle transition. Both return the seconds the caller waits before the screen behind
  // may change. `pos` is a window point in pixels.
  // Closes the circle on `pos` in `color`: 0.4 for size 0, else 1.0 (a focus of `size` first).
  float TransitionCanvasFadeIn(Color color, Vec2 pos, float size);
  // Opens the circle on `pos` after `delay` seconds: 0.85 for size 0, else 1.0.
  float TransitionCanvasFadeOut(Vec2 pos, float delay, float size);
  // Shrinks the opening to nothing over 0.15 s.
  void TransitionCloseFocusIn();

  // --- further operations
  void UserFinishTutorial();
  void ResetFinishTutorial();
  // Main camera back at (0, 0, -10) with orthographic size orgCameraSize.
  void ResetCameraSize();

  // --- Overlays: alerts, prompts, the warning, the mascot's remark and the loading overlay
  // (game_controller_overlays.cpp). Panels go under this controller's parent node, the
  // loading overlay under the controller itself. Texts are shown as given (callers localize).
  using OverlayAction = std::function<void()>;
  // No title; message "error_title" and button "default_ok", both localized.
  void ShowAlertDefaultError();
  void ShowAlert(const std::string& message, const std::string& dismissTitle);
  void ShowAlert(const std::string& title, const std::string& message,
                 const std::string& dismissTitle);
  // The button runs `dismissAction` and closes the alert.
  void ShowAlert(const std::string& title, const std::string& message,
                 const std::string& dismissTitle, OverlayAction dismissAction);
  // The left button closes; the right one runs `rightAction`, then closes.
  void ShowAlert(const std::string& title, const std::string& message, const std::string& leftTitle,
                 const std::string& rightTitle, OverlayAction rightAction);
  // Each button runs its own action only.
  void ShowAlert(const std::string& title, const std::string& message, const std::string& leftTitle,
                 const std::string& rightTitle, OverlayAction leftAction,
                 OverlayAction rightAction);
  // The left button runs its action; the right one runs its action, then closes.
  void ShowAlertDismissRight(const std::string& title, const std::string& message,
                             const std::string& leftTitle, const std::string& rightTitle,
                             OverlayAction leftAction, OverlayAction rightAction);
  void ShowPrivacyPolicy();
  // The rate prompt, at most once per run, when the player's level counter asks for it.
  void ShowRateMe();
  void ShowCustomRate();
  // The single-line warning: a second show while one is up does nothing.
  void ShowNotification(const std::string& message);
  void HideNotification();
  // The mascot's remark in the colours of `world`: at most one at a time.
  void ShowNotificationLevel(const std::string& message, int world);
  void HideNotificationLevel();
  // A new loading overlay (one still up is replaced); HideLoading closes it with `text`.
  void ShowLoading(const std::string& text);
  void HideLoading(const std::string& text);
  // The overlay of each kind now shown (cleared when it goes away).
  class WarningCanvas* warningCanvas = nullptr;
  class NotificationCanvas* notificationCanvas = nullptr;
  class LoadingCanvas* loadingCanvas = nullptr;
  // --- end of Overlays

  // --- start-up state
  // The first screen was asked for.
  bool HasOpenedFirstScreen() const { return _openedFirstScreen; }
  // A persistent object failed to load: the start-up stopped and shows this message.
  bool HasStartupFailed() const { return !_startupFailure.empty(); }
  const std::string& StartupFailure() const { return _startupFailure; }
  // Picks the first screen: Tutorial on world 0, level 0 on the first start, else Menu; an
  // open request (below) overrides both. Sets worldIndex / levelIndex as it decides.
  // Returns the SceneType value.
  int ChooseFirstScreen(bool firstTime);

  // A screen to open instead of the first screen, with the world and level to set (-1 =
  // keep). Set from the command line before the start-up screen starts.
  struct OpenRequest {
    int scene = -1;  // SceneType value; -1 = none
    int world = -1;
    int level = -1;
  };
  static OpenRequest openRequest;

  // --- back key: quits unless the on-screen keyboard is up. Returns true when it quit.
  bool HandleBackKey(bool keyboardShown);
  // Escape, the device back key: a held piece goes back or the open alert or overlay closes
  // when there is one (BackKeyTakers); otherwise HandleBackKey. It never changes screens.
  void HandleEscape(bool keyboardShown);
  // Backspace: presses the back button of the screen on show (a Button marked
  // isScreenBack), as a tap would: not while input is off or a panel covers the button.
  // True when it pressed one.
  bool PressScreenBackButton();

  void Start() override;
  void OnDestroy() override;

  // Stops the start-up and shows `message` on screen (also logged).
  void FailStartup(const std::string& message);

  // Game-services sign-in results (the kit calls these on the main thread).
  void HandleSignInSucceeded(const std::string& username);
  void HandleSignInFailed();

  // The save file cannot be written: one alert in the game's words, once each time writing
  // starts failing (writing again ends the episode).
  void HandleSaveFailing(bool failing);
  bool HasShownSaveNotice() const { return _saveNoticeShown; }
  // What the load found (a save that cannot be read, a folder that cannot be written, a
  // damaged save): one alert saying what happened and where the files are.
  void HandleSaveNotice(const SaveNotice& notice);

 private:
  Routine FirstScreenRoutine();

  Host* _host = nullptr;
  Subscription _backKey;
  Subscription _viewportChanged;
  Subscription _sceneRefused;
  Subscription _saveFailing;
  Subscription _saveNotice;
  bool _saveNoticeShown = false;
  void OpenAfterRefusal(const std::string& name);
  Subscription _signIn;
  Subscription _signInFailed;
  bool _openedFirstScreen = false;
  std::string _startupFailure;
};

}  // namespace zk
