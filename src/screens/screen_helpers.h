// Small pieces every menu screen uses: where a canvas node is on the window, the delayed
// screen change, world titles, and the round icon button of the game's screens.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "flow/scene_info.h"
#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/core/viewport.h"
#include "platform/scene/routine.h"

namespace zk {

class Button;
class Label;
class Node;
class Picture;
class Shape;
class Sprite;
struct Palette;
struct ScreenServices;

namespace screens {

// The host's viewport (the default one without a host).
Viewport CurrentViewport();
// Window pixels of a canvas node's origin.
Vec2 ScreenPositionOf(const Node& canvasNode);
// Waits `delay` seconds, then asks for `type` instead of `from` through the screen's
// `services` (which outlive the screen). Start it on the screen's controller node (it stops
// with the screen).
Routine ReplaceSceneLater(const ScreenServices* services, SceneType type, std::string from,
                          float delay);
// Whether the game has the screen of `type`. A screen that is not there yet is asked for
// without a circle, so the scene controller logs that it is missing and the screen asking
// stays as it is (a closed circle would leave the player in the dark).
bool IsAvailable(SceneType type);
// Asks for `type` at once when it is missing (the log line); returns true when it was missing.
bool RefuseIfMissing(const ScreenServices& services, SceneType type, const std::string& from);
// Closes the circle on a canvas node (the window's centre without one) down to a hole of
// `hole` reference pixels; returns the seconds it takes.
float CloseCircleOn(const ScreenServices& services, const Node* at, float hole);
// The player chose level `index` of `world` on screen `from`, at `at`: it becomes the
// session's level (level 0 of every world is the tutorial's) and the circle closes on it.
// True with the screen to show and when (`next`, `delay`); false when that screen is missing
// (refused, as RefuseIfMissing does).
bool ChooseLevel(const ScreenServices& services, int world, int index, const std::string& from,
                 const Node* at, SceneType& next, float& delay);

// The localized world name in capitals ("GREED"), from the palette's names.
std::string WorldTitle(const Palette& palette, int world);

// The click of a menu control on `source` (null = none), when sound effects are on.
void PlayClick(AudioSource* source);
// `clip` once on `source` when sound effects are on.
void PlayClip(AudioSource* source, const AudioClipRef& clip);

// A round button in the look of the play screen's back button: a ring and a face in the
// palette's dark colours and a white icon, `size` reference pixels across.
struct RoundButton {
  Button* button = nullptr;
  Sprite* icon = nullptr;
};
RoundButton MakeRoundButton(Node& parent, const std::string& name, Vec2 position,
                            std::shared_ptr<const Picture> icon, const Palette& palette,
                            float size = 128);

// The face of the wide row buttons (the menu's worlds and daily challenge, the daily screen's
// days): a button of `size` reference pixels with a rounded fill and a border `border` wide
// (colours are the owner's), clicks at least half a second apart, each running `onClick`.
struct RowButton {
  Button* button = nullptr;
  Shape* bkg = nullptr;
  Shape* border = nullptr;
};
RowButton MakeRowButton(Node& parent, Vec2 size, float corner, float border,
                        std::function<void()> onClick);
// A row button's two left-aligned lines: a bold title over a subtitle.
struct RowTexts {
  Label* title = nullptr;
  Label* subtitle = nullptr;
};
RowTexts AddRowTexts(Node& parent, Vec2 titleAt, float titleSize, Vec2 subtitleAt,
                     float subtitleSize);
// A node under `parent` that fits a demon's head, `headBounds` in its own units, into a square
// `size` reference pixels wide centred at `center`; the head's pictures go under it.
Node* AddHeadFrame(Node& parent, Rect headBounds, float size, Vec2 center);

}  // namespace screens
}  // namespace zk
