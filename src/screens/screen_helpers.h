// Small pieces every menu screen uses: where a canvas node is on the window, the delayed
// screen change, world titles, and the round icon button of the game's screens.
#pragma once

#include <memory>
#include <string>

#include "flow/scene_info.h"
#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/core/viewport.h"
#include "platform/scene/routine.h"

namespace zk {

class Button;
class Node;
class Picture;
class Sprite;

namespace screens {

// The host's viewport (the default one without a host).
Viewport CurrentViewport();
// Window pixels of a canvas node's origin.
Vec2 ScreenPositionOf(const Node& canvasNode);
// Waits `delay` seconds, then asks the scene controller to show `type` instead of `from`.
// Start it on the screen's controller node (it stops with the screen).
Routine ReplaceSceneLater(SceneType type, std::string from, float delay);
// Whether the game has the screen of `type`. A screen that is not there yet is asked for
// without a circle, so the scene controller logs that it is missing and the screen asking
// stays as it is (a closed circle would leave the player in the dark).
bool IsAvailable(SceneType type);
// Asks for `type` at once when it is missing (the log line); returns true when it was missing.
bool RefuseIfMissing(SceneType type, const std::string& from);
// The localized world name in capitals ("GREED"), from the game controller's names.
std::string WorldTitle(int world);

// The click of a menu control on `source` (null = none), when sound effects are on.
void PlayClick(AudioSource* source);
// `clip` once on `source` when sound effects are on.
void PlayClip(AudioSource* source, const AudioClipRef& clip);

// A round button in the look of the play screen's back button: a soft ring, a dark face and
// a white icon, `size` reference pixels across.
struct RoundButton {
  Button* button = nullptr;
  Sprite* icon = nullptr;
};
RoundButton MakeRoundButton(Node& parent, const std::string& name, Vec2 position,
                            std::shared_ptr<const Picture> icon, float size = 128);

}  // namespace screens
}  // namespace zk
