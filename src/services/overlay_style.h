// The look shared by the overlay panels: colours, rounded panels with a drop shadow, framed
// buttons, separators, the modal backdrop, show/hide animations and the mascot figure.
#pragma once

#include <memory>
#include <string>

#include "level/palette.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/scene/animator.h"
#include "platform/ui/button.h"

namespace zk {

namespace overlay {

// Sort orders: panels above the screens and the circle transition, loading above panels.
constexpr int PanelSortOrder = 1200;
constexpr int LoadingSortOrder = 1300;

constexpr Color TitleColor{1, 0.8f, 0.3f, 1};
constexpr Color BackdropDim{0, 0, 0, 0.6f};
// Used until a palette is handed over (tests of a panel alone).
constexpr Color DefaultDark{0.f, 0.07f, 0.17f, 1.f};
constexpr Color DefaultDarkSoft{0.2f, 0.25f, 0.33f, 1.f};
// The dark colours panels are drawn in: the palette's once the game controller hands it
// over (at start-up and when it applies its configuration), the defaults after
// ForgetPalette.
void UsePalette(const Palette& palette);
void ForgetPalette();
Color DarkColor();
Color DarkSoftColor();

// Size of the interface canvas (reference pixels) of the current host.
Vec2 CanvasSize();

// A rounded rectangle with its drop shadow and a frame.
struct PanelArt {
  Node* root = nullptr;
  Shape* shadow = nullptr;
  Shape* border = nullptr;
  Shape* fill = nullptr;
  Shape* shine = nullptr;  // a faint light along the top edge
  void SetSize(Vec2 size);
  void SetColors(Color fillColor, Color borderColor);
};
PanelArt AddPanel(Node& parent, const std::string& name, Vec2 size, float radius = 48);

// A button with a framed face and a label.
struct FramedButton {
  Button* button = nullptr;
  Shape* border = nullptr;
  Shape* face = nullptr;
  Label* label = nullptr;
  void SetSize(Vec2 size);
  void SetColors(Color faceColor, Color borderColor, Color textColor);
};
FramedButton AddFramedButton(Node& parent, const std::string& name, Vec2 size, float fontSize = 46);

Shape* AddSeparator(Node& parent, float width, Color color);

// A full-screen dim that takes every touch behind a modal panel, at any window size.
struct Backdrop {
  Button* button = nullptr;
  Shape* dim = nullptr;
};
Backdrop AddBackdrop(Node& parent, Color dim = BackdropDim);

// Show and hide states on `animator`: the group fades, the panel pops in (scale with a little
// overshoot) or sinks away. Both lengths in seconds.
void AddPopStates(Animator& animator, CanvasGroup& group, Node& panel, const std::string& showState,
                  const std::string& hideState, float showLength = 0.3f, float hideLength = 0.25f);

// The mascot: a little sword with eyes (blade up), about 150 x 260 reference pixels.
std::shared_ptr<Picture> MascotPicture();

}  // namespace overlay
}  // namespace zk
