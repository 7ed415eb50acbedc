// InfiniteBkg: the world's background, a gradient with a tiled pattern of runes that scrolls
// endlessly by direction (-1, 1) x 0.015 tiles per second behind everything.
#pragma once

#include <string>

#include "level/palette.h"
#include "platform/core/math.h"
#include "platform/draw/draw_list.h"
#include "platform/scene/node.h"

namespace zk {

class TextureStore;

class InfiniteBkg : public Node {
 public:
  static constexpr Vec2 kDirection{-1, 1};
  static constexpr float kSpeed = 0.015f;   // tiles per second along kDirection
  static constexpr float kTileSize = 1.6f;  // world units
  static constexpr int kTilePixels = 192;   // texture side
  static constexpr int kPatterns = 7;       // one rune pattern per world or day

  explicit InfiniteBkg(std::string name = "InfiniteBkg");
  ~InfiniteBkg() override;

  Color topColor{0.1f, 0.05f, 0.2f, 1};
  Color bottomColor{0, 0.07f, 0.17f, 1};
  Color patternColor{1, 1, 1, 0.08f};
  // Scroll offset in tiles (wraps in 0..1).
  Vec2 offset;

  // Colours and rune pattern of the world or day `index` (0..6), from the palette's colour
  // tables (fallback colours without one).
  void Setup(int index, const Palette* palette = nullptr);
  int PatternIndex() const { return _pattern; }

  void Update(float dt) override;
  bool IsDrawable() const override { return true; }
  void Draw(DrawContext& ctx) const override;

 private:
  TextureId Texture(TextureStore& store) const;
  int _pattern = 0;
  mutable TextureId _texture = 0;
  mutable int _texturePattern = -1;
  mutable TextureStore* _store = nullptr;
};

}  // namespace zk
