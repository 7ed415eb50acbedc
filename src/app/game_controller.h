// GameController: the start-up sequence (configuration, camera size, the wait for the
// persistent objects, the first screen), the game-services sign-in and the back key.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "scenery/screen_shape.h"

namespace zk {

class Camera;
class Host;
struct ScreenServices;
struct StartupConfig;

class GameController : public Node {
 public:
  // The first controller created; a later one neither replaces it nor removes itself.
  static inline GameController* Controller = nullptr;

  // Works on the run's `services` (the session it starts in, the main camera, the overlays),
  // which must outlive it; the start-up configuration fills their palette and values.
  explicit GameController(ScreenServices& services, std::string name = "GameController");
  ~GameController() override;

  // Raised with the user name after each successful sign-in.
  Event<const std::string&> DidUserLogin;

  // The main camera's size chosen at start (it follows the window's shape after a resize).
  float orgCameraSize = ScreenShape::CamSize_Small;

  // Takes the colour tables, dark colours and addresses of a checked configuration.
  void ApplyConfig(const StartupConfig& config);

  // --- further operations
  void UserFinishTutorial();
  void ResetFinishTutorial();
  // Main camera back at (0, 0, -10) with orthographic size orgCameraSize.
  void ResetCameraSize();

  // --- start-up state
  // The first screen was asked for.
  bool HasOpenedFirstScreen() const { return _openedFirstScreen; }
  // A persistent object failed to load: the start-up stopped and shows this message.
  bool HasStartupFailed() const { return !_startupFailure.empty(); }
  const std::string& StartupFailure() const { return _startupFailure; }
  // Picks the first screen: Tutorial on world 0, level 0 on the first start, else Menu; the
  // session's open request overrides both. Sets the session's world and level as it decides.
  // Returns the SceneType value.
  int ChooseFirstScreen(bool firstTime);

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

 private:
  Routine FirstScreenRoutine();
  void OpenAfterRefusal(const std::string& name);

  ScreenServices& _services;
  Host* _host = nullptr;
  Subscription _backKey;
  Subscription _viewportChanged;
  Subscription _sceneRefused;
  Subscription _saveNotice;
  Subscription _signIn;
  Subscription _signInFailed;
  bool _openedFirstScreen = false;
  std::string _startupFailure;
};

}  // namespace zk
