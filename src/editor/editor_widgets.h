// The editor's interface pieces: a rounded button with an icon or text and the key that
// presses it, and the small key badge.
#pragma once

#include <memory>
#include <string>

#include "level/palette.h"
#include "platform/core/math.h"
#include "platform/ui/button.h"

namespace zk {

class Label;
class Picture;
class Shape;
class Sprite;

// Colours of the editor's interface: the palette's dark colours, its third world's colour as
// the accent.
struct EditorStyle {
  Color dark{0.f, 0.07f, 0.17f, 1.f};
  Color soft{0.2f, 0.25f, 0.33f, 1.f};
  Color text = Color::White();
  Color accent = Color::FromHex(0xFFD42A);
  static EditorStyle From(const Palette& palette);
};

// A rounded button: a rim, a face, an icon picture or a caption, and a key badge in its
// upper-right corner that names the key doing the same.
class EditorButton : public Button {
 public:
  EditorButton(std::string name, Vec2 buttonSize, const EditorStyle& style);

  zk::Shape* rim = nullptr;
  zk::Shape* face = nullptr;
  Sprite* icon = nullptr;
  Label* caption = nullptr;
  Label* keyLabel = nullptr;
  zk::Shape* keyBadge = nullptr;

  // The icon picture, drawn at `scale` reference pixels per picture unit, at `offset`.
  void SetIcon(std::shared_ptr<const Picture> picture, float scale, Vec2 offset = {});
  void SetCaption(const std::string& text, float fontSize, Vec2 offset = {});
  // "" hides the badge.
  void SetKey(const std::string& keyName);
  void SetFaceColor(Color color);
};

}  // namespace zk
