// Font files, lazy opening and the glyph fallback.
#include "platform/draw/fonts.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/log.h"

namespace zk {

// Opens SDL_ttf fonts on first request, keeps them by face and size, and chooses the face for a
// code point. _open holds the handles and _recent orders the same keys by last use, so both must
// change together. A pointer from Get is good only until a later Get evicts it or SetPath closes
// everything, and GameFontHas may itself call Get.
Fonts& Fonts::Shared() {
  static Fonts* fonts = new Fonts();  // kept to the end: labels may draw during teardown
  return *fonts;
}

Fonts::Fonts() {
  _paths[0] = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
  _paths[1] = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
  _paths[2] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  _paths[3] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

Fonts::~Fonts() {
  CloseAll();
}

void Fonts::CloseAll() {
  // Once SDL_ttf has shut down its fonts must not be closed, so the handles are then just
  // forgotten.
  if (TTF_WasInit()) {
    for (auto& [key, font] : _open) TTF_CloseFont(font);
  }
  _open.clear();
  _recent.clear();
  _hasGlyph.clear();
}

void Fonts::SetPath(FontFace face, std::string path) {
  CloseAll();
  _paths[static_cast<int>(face)] = std::move(path);
  _reported[static_cast<int>(face)] = false;
}

TTF_Font* Fonts::Get(FontFace face, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  Key key{face, pixelSize};
  auto it = _open.find(key);
  if (it != _open.end()) {
    auto pos = std::find_if(_recent.begin(), _recent.end(),
                            [&](const Key& k) { return k.face == key.face && k.size == key.size; });
    if (pos != _recent.begin() && pos != _recent.end())
      _recent.splice(_recent.begin(), _recent, pos);
    return it->second;
  }
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log(std::string("fonts unavailable: ") + TTF_GetError());
    return nullptr;
  }
  int index = static_cast<int>(face);
  TTF_Font* font = TTF_OpenFont(_paths[index].c_str(), pixelSize);
  if (!font) {
    // Each call tries the file again, but only the first failure is logged until SetPath resets
    // the flag.
    if (!_reported[index]) Log("cannot open font " + _paths[index] + ": " + TTF_GetError());
    _reported[index] = true;
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // Eviction waits until the new font is open, so a failed open costs no cached one.
  if (_open.size() >= kMaxOpenFonts) {
    Key old = _recent.back();
    _recent.pop_back();
    TTF_CloseFont(_open[old]);
    _open.erase(old);
  }
  _open[key] = font;
  _recent.push_front(key);
  return font;
}

bool Fonts::GameFontHas(bool bold, uint32_t codepoint) {
  if (codepoint < 0x80) return true;  // ASCII is always in the game font
  // The weight sits in bit 32, above any code point: bold U+00E9 becomes 0x1000000E9.
  uint64_t key = (static_cast<uint64_t>(bold) << 32) | codepoint;
  auto it = _hasGlyph.find(key);
  if (it != _hasGlyph.end()) return it->second;
  TTF_Font* font = Get(bold ? FontFace::Bold : FontFace::Regular, 16);
  bool has = font && TTF_GlyphIsProvided32(font, codepoint) != 0;
  _hasGlyph[key] = has;
  return has;
}

FontFace Fonts::FaceFor(bool bold, uint32_t codepoint) {
  if (GameFontHas(bold, codepoint)) return bold ? FontFace::Bold : FontFace::Regular;
  return bold ? FontFace::FallbackBold : FontFace::FallbackRegular;
}

}  // namespace zk
