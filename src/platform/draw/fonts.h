// The game's fonts through SDL_ttf: Comfortaa for text, DejaVu Sans for the glyphs Comfortaa
// lacks (the chess symbols among them). Opened lazily per pixel size and cached.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace zk {

enum class FontFace : uint8_t { Regular, Bold, FallbackRegular, FallbackBold };

class Fonts {
 public:
  static Fonts& Shared();
  ~Fonts();

  // The font at this pixel size (clamped to 1..kMaxPixelSize), or nullptr (logged once per
  // face) when the file cannot be opened.
  TTF_Font* Get(FontFace face, int pixelSize);
  // True when the game font of this weight has a glyph for the code point.
  bool GameFontHas(bool bold, uint32_t codepoint);
  // The face that draws `codepoint`: the game font when it has the glyph, else the fallback.
  FontFace FaceFor(bool bold, uint32_t codepoint);

  // Font files (tests may point a face at another file; open fonts are closed).
  void SetPath(FontFace face, std::string path);
  const std::string& Path(FontFace face) const { return _paths[static_cast<int>(face)]; }

  static constexpr int kMaxPixelSize = 512;
  static constexpr size_t kMaxOpenFonts = 32;

 private:
  Fonts();
  void CloseAll();
  std::string _paths[4];
  bool _reported[4] = {};
  struct Key {
    FontFace face;
    int size;
    bool operator<(const Key& o) const { return face != o.face ? face < o.face : size < o.size; }
  };
  std::map<Key, TTF_Font*> _open;
  std::list<Key> _recent;  // most recent first
  std::unordered_map<uint64_t, bool> _hasGlyph;
};

}  // namespace zk
