// ScreenServices: what the app hands every screen when the screen is built: the session, the
// overlays, the main camera, the palette, the game's configured values and the way to the
// next screen. The start-up screen fills it in; it outlives every screen.
#pragma once

#include <cassert>
#include <functional>
#include <string>

#include "flow/scene_info.h"
#include "flow/session.h"
#include "level/palette.h"

namespace zk {

class Camera;
class Overlays;

// Values read at start-up: the hint values from the remote configuration, the addresses from
// the start-up configuration (web addresses only; "" hides the button that opens one).
struct GameValues {
  static constexpr const char* GameName = "Zirka";
  int videoHints = 3;   // hints per watched video ("defaultHints")
  float hintTime = 60;  // seconds of idle time before the hint button calls ("hintTime")
  std::string GameURL;  // the game's public web link, in shared messages
  std::string privacyPolicyURL;
  std::string storeURL;
  std::string supportEmail;
  std::string socialPageURL;
  std::string otherGame1URL;
  std::string otherGame2URL;
};

struct ScreenServices {
  Session* session = nullptr;
  Overlays* overlays = nullptr;
  Camera* mainCamera = nullptr;
  Palette palette;
  GameValues values;
  // Shows `to` in place of the screen named `from`, which goes `delay` seconds later; false
  // when the change is refused (this build has no such screen) and nothing changed.
  std::function<bool(SceneType to, const std::string& from, float delay)> replaceScene;

  // A screen's parts take these at set-up: a screen built without its services is our own
  // fault, and stops here in the tests.
  Session& GetSession() const {
    assert(session && "the screen was built without the session");
    return *session;
  }
  Overlays& GetOverlays() const {
    assert(overlays && "the screen was built without the overlays");
    return *overlays;
  }
  Camera& MainCamera() const {
    assert(mainCamera && "the screen was built without the main camera");
    return *mainCamera;
  }
  bool ReplaceScene(SceneType to, const std::string& from, float delay) const {
    assert(replaceScene && "the screen was built without the scene navigation");
    return replaceScene(to, from, delay);
  }
};

// A screen's controller or part that holds the services its screen was built with (the
// builder sets them before the screen starts).
class ScreenPart {
 public:
  const ScreenServices* services = nullptr;

  const ScreenServices& Services() const {
    assert(services && "a screen's part was set up without the screen's services");
    return *services;
  }
};

}  // namespace zk
