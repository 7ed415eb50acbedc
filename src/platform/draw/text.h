// Text: rich-text parsing (<color=#RRGGBB>, <b>), layout with word wrapping, rasterising to
// RGBA pictures, measuring, and the Label node that caches its rasterised picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/draw/draw_list.h"
#include "platform/scene/node.h"

namespace zk {

class TextureStore;

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
  int pixelSize = 32;
  bool bold = false;
  int wrapWidth = 0;  // pixels; 0 = no wrapping
  TextAlign align = TextAlign::Center;
  // Colour of text outside <color> tags, used only when the text has colour tags (plain text
  // is drawn white and tinted when drawn, so colour changes cost nothing).
  Color baseColor = Color::White();
  int visibleCharacters = -1;  // draw only the first N characters; -1 = all
  bool plain = false;          // tags are text as typed (what a player typed)
};

struct TextImage {
  int width = 0, height = 0;  // pixels; 0 x 0 for empty text
  std::vector<uint8_t> rgba;
  int lines = 0;
  bool hasColorTags = false;
  // Top-left of the laid-out text inside the picture (padding for glyph overhang).
  int padding = 0;
};

// Lays out and rasterises. Newlines break lines; with a wrap width, words move to the next
// line when they would pass it (a word longer than the width stays whole, but may wrap after
// its slashes: a file's path).
TextImage RenderText(std::string_view text, const TextStyle& style);
// Size in pixels of the laid-out text (no padding).
Vec2 MeasureTextPixels(std::string_view text, int pixelSize, bool bold = false, int wrapWidth = 0,
                       bool plain = false);
// Size in the units of `fontSize` (reference pixels or world units); `maxWidth` in the same
// units, 0 = no wrapping.
Vec2 MeasureText(std::string_view text, float fontSize, bool bold = false, float maxWidth = 0,
                 bool plain = false);
// Characters a reader sees (tags removed; newlines not counted).
int VisibleCharacterCount(std::string_view text);
// The text without its tags.
std::string StripRichText(std::string_view text);
// How many times text was rasterised since start (tests check the cache with it).
uint64_t TextRasterCount();
// The pixel size text of this on-screen size is rasterised at (sizes are rounded so small
// scale changes reuse the cached picture).
int QuantizeFontPixels(float pixels);

class Label : public Node {
 public:
  explicit Label(std::string name = "Label", std::string text = {}, float fontSize = 48)
      : Node(std::move(name)), text(std::move(text)), fontSize(fontSize) {}
  ~Label() override;

  std::string text;
  float fontSize = 48;  // local units: reference pixels on a canvas, world units in the world
  Color color = Color::White();
  bool bold = false;
  TextAlign align = TextAlign::Center;
  TextVAlign vAlign = TextVAlign::Middle;
  // Wrap width in local units, 0 = none. With a width the text is aligned inside a box that
  // wide, centred on the node; without, the node is the text's left/centre/right anchor.
  float maxWidth = 0;
  int visibleCharacters = -1;  // first N characters only (text reveals); -1 = all
  bool plain = false;          // no tags: the text is shown as it stands (what a player typed)

  // Laid-out size in local units.
  Vec2 Size() const { return MeasureText(text, fontSize, bold, maxWidth, plain); }
  int CharacterCount() const { return VisibleCharacterCount(text); }
  // Local rectangle the laid-out text covers (for hit areas).
  Rect Bounds() const;

  bool IsDrawable() const override { return true; }
  void Draw(DrawContext& ctx) const override;

 private:
  struct CacheKey {
    std::string text;
    int pixelSize = 0, wrapWidth = 0, visible = -1;
    bool bold = false, plain = false;
    TextAlign align = TextAlign::Center;
    uint32_t baseColor = 0;  // only when the text has colour tags
    bool operator==(const CacheKey&) const = default;
  };
  void ReleaseTexture() const;
  mutable CacheKey _key;
  mutable TextureId _texture = 0;
  mutable TextureStore* _store = nullptr;
  mutable int _texW = 0, _texH = 0, _padding = 0;
  mutable bool _hasColorTags = false;
  mutable bool _cached = false;
};

}  // namespace zk
