// The endlessly scrolling world background.
#include "scenery/infinite_bkg.h"

#include <cmath>

#include "level/world_index.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/draw/draw_context.h"
#include "platform/draw/raster.h"
#include "platform/draw/tessellate.h"
#include "platform/draw/texture_store.h"
#include "scenery/qvx_utils.h"

namespace zk {

namespace {

// White runes on black in one tile; the red channel becomes the alpha of the texture.
DrawList PatternList(int pattern) {
  DrawList list;
  const int n = InfiniteBkg::kTilePixels;
  list.targetWidth = n;
  list.targetHeight = n;
  list.clearColor = Color::Black();
  // The seed depends on the pattern alone, so a tile built again for another store looks the same.
  Random random(static_cast<uint64_t>(977 + pattern * 131));
  // A 3 x 3 jittered grid, so the tile repeats without a visible seam (nothing crosses
  // the edge: every rune stays within its cell).
  const float cell = n / 3.f;
  for (int gy = 0; gy < 3; ++gy) {
    for (int gx = 0; gx < 3; ++gx) {
      float cx = (gx + 0.5f) * cell + random.Range(-cell * 0.12f, cell * 0.12f);
      float cy = (gy + 0.5f) * cell + random.Range(-cell * 0.12f, cell * 0.12f);
      // With a cell of 64 pixels the centre strays at most 7.68 from the middle and r is at most
      // 15.36, which stays within the 32 pixels to the cell's edge.
      float r = cell * random.Range(0.16f, 0.24f);
      float grey = random.Range(0.55f, 1.f);
      Color c{grey, grey, grey, 1};
      Affine2 m = Affine2::TRS({cx, cy}, random.Range(0.f, 90.f), {1, 1});
      // Side neighbours differ by 1 and vertical ones by 2, so runes next to each other in the
      // tile are of different kinds. Pattern 0 gives the rows 0 1 2, 2 3 0 and 0 1 2.
      int kind = (gx + gy * 2 + pattern) % 4;
      ShapeDesc d;
      switch (kind) {
        case 0:  // ring with a dot
          TessellateShape(ShapeDesc::RingShape(r * 2, r * 0.28f), m, c, list);
          TessellateShape(ShapeDesc::Circle(r * 0.5f), m, c, list);
          break;
        case 1:  // diamond outline
          d = ShapeDesc::PolygonShape({{0, r}, {r * 0.7f, 0}, {0, -r}, {-r * 0.7f, 0}});
          d.stroke = true;
          d.thickness = r * 0.25f;
          TessellateShape(d, m, c, list);
          break;
        case 2:  // cross
          TessellateShape(ShapeDesc::Segment({-r, 0}, {r, 0}, r * 0.26f, LineCap::Round), m, c,
                          list);
          TessellateShape(ShapeDesc::Segment({0, -r}, {0, r}, r * 0.26f, LineCap::Round), m, c,
                          list);
          break;
        default:  // three dots
          for (int k = 0; k < 3; ++k) {
            // A third of a turn in radians, which spaces the three dots evenly around the centre.
            float a = k * 2.0944f;
            TessellateShape(ShapeDesc::Circle(r * 0.55f),
                            m * Affine2::Translate(std::cos(a) * r * 0.6f, std::sin(a) * r * 0.6f),
                            c, list);
          }
          break;
      }
    }
  }
  return list;
}

}  // namespace

InfiniteBkg::InfiniteBkg(std::string name) : Node(std::move(name)) {}

InfiniteBkg::~InfiniteBkg() {
  // The store can be destroyed before this node, so it is checked for being alive before the
  // pointer is used.
  if (_texture && _store && TextureStore::IsAlive(_store)) _store->Release(_texture);
}

void InfiniteBkg::Setup(int index, const Palette* palette) {
  // The second modulo brings negative indices into range: -1 gives -1, then 6, while 7 gives 0.
  _pattern = ((index % kPatterns) + kPatterns) % kPatterns;
  Color main{0.6f, 0.3f, 0.9f, 1}, second{0.17f, 0.07f, 0.33f, 1}, dark{0, 0.07f, 0.17f, 1};
  // The colour tables are read with the index as passed, not the wrapped one, so an index that
  // fails this check keeps the fallback colours.
  if (palette && IsWorldWithDaily(index)) {
    main = palette->worldColors[static_cast<size_t>(index)].As<Color>();
    second = palette->secondColors[static_cast<size_t>(index)].As<Color>();
    dark = palette->dark.As<Color>();
  }
  topColor = QVX_Utils::Brighter(second, 0.15f);
  bottomColor = dark;
  patternColor = main.WithAlpha(0.07f);
}

void InfiniteBkg::Update(float dt) {
  offset += kDirection * (kSpeed * dt);
  // Taking off the floor also wraps negative values: -0.01 becomes 0.99. The jump is a whole tile,
  // so it can't be seen in the repeating pattern.
  offset.x -= std::floor(offset.x);
  offset.y -= std::floor(offset.y);
}

TextureId InfiniteBkg::Texture(TextureStore& store) const {
  // The cached texture serves only the same pattern in the same store, and only while that store
  // still has it. Setup can therefore change the pattern without touching the texture; the next
  // draw rebuilds it.
  if (_texture && _texturePattern == _pattern && _store == &store && store.Has(_texture))
    return _texture;
  if (_texture && _store && TextureStore::IsAlive(_store)) _store->Release(_texture);
  _texture = 0;
  _store = &store;
  _texturePattern = _pattern;
  DrawList list = PatternList(_pattern);
  Image surface = RasterizeDrawList(list, store);
  // The id is 0 at this point, so a failed raster is tried again at the next draw.
  if (!surface) return 0;
  const int n = kTilePixels;
  std::vector<uint8_t> rgba(static_cast<size_t>(n * n * 4));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      uint8_t a = static_cast<uint8_t>((ReadPixel(surface, x, y) >> 16) & 0xFF);
      uint8_t* p = &rgba[static_cast<size_t>((y * n + x) * 4)];
      // The colour is plain white because patternColor tints the quads when they are drawn; the
      // rune's grey level survives as its alpha.
      p[0] = p[1] = p[2] = 255;
      p[3] = a;
    }
  }
  _texture = store.Create(n, n, std::move(rgba));
  return _texture;
}

void InfiniteBkg::Draw(DrawContext& ctx) const {
  const float w = static_cast<float>(ctx.list->targetWidth);
  const float h = static_cast<float>(ctx.list->targetHeight);
  // The gradient is laid out in target pixels without the transform, so it fills the target
  // wherever the camera is.
  FillGradientRect(*ctx.list, ctx.clip, 0, 0, w, h, topColor * ctx.tint, bottomColor * ctx.tint);
  if (!ctx.textures || patternColor.a <= 0) return;
  TextureId tex = Texture(*ctx.textures);
  if (!tex) return;
  // The local rectangle the target shows.
  Affine2 inv = ctx.transform.Inverse();
  // All four corners are needed because under a rotated transform any of them can be the
  // outermost.
  Vec2 c0 = inv.Apply({0, 0}), c1 = inv.Apply({w, 0}), c2 = inv.Apply({w, h}),
       c3 = inv.Apply({0, h});
  float minX = std::min({c0.x, c1.x, c2.x, c3.x}), maxX = std::max({c0.x, c1.x, c2.x, c3.x});
  float minY = std::min({c0.y, c1.y, c2.y, c3.y}), maxY = std::max({c0.y, c1.y, c2.y, c3.y});
  const float t = kTileSize;
  // Finds the last tile edge at or before the visible edge. With minX -2, tile 1.6 and offset
  // 0.25, the floor of -1.5 is -2, and (-2 + 0.25) * 1.6 gives -2.8, so the first tile covers -2.
  float startX = (std::floor(minX / t - offset.x) + offset.x) * t;
  float startY = (std::floor(minY / t - offset.y) + offset.y) * t;
  Color color = patternColor * ctx.tint;
  for (float y = startY; y < maxY; y += t) {
    for (float x = startX; x < maxX; x += t) {
      Vec2 corners[4] = {ctx.transform.Apply({x, y + t}), ctx.transform.Apply({x + t, y + t}),
                         ctx.transform.Apply({x + t, y}), ctx.transform.Apply({x, y})};
      AddTexturedQuad(*ctx.list, ctx.clip, tex, corners, color);
    }
  }
}

}  // namespace zk
