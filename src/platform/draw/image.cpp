// Image: ownership of an SDL surface, pixel reads and picture loading.
#include "platform/draw/image.h"

#include <SDL.h>
#include <SDL_image.h>

namespace zk {

// Loads pictures through SDL_image, converts them to the four-byte layout that Pixel reads, and
// frees each surface through its single owner.
void Image::Free::operator()(SDL_Surface* surface) const {
  SDL_FreeSurface(surface);
}

Image::Image(SDL_Surface* surface) : _surface(surface) {}

Image Image::Load(const std::string& path, std::string* error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    if (error) *error = IMG_GetError();
    return {};
  }
  // Conversion makes a separate surface, so the loaded one is freed at once; if it fails, the null
  // result becomes an empty image.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (!rgb && error) *error = SDL_GetError();
  return Image(rgb);
}

int Image::Width() const {
  return _surface ? _surface->w : 0;
}

int Image::Height() const {
  return _surface ? _surface->h : 0;
}

uint32_t Image::Pixel(int x, int y) const {
  SDL_Surface* s = _surface.get();
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  // Rows lie pitch bytes apart, which can exceed width times four because of padding.
  const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
  uint32_t px;
  SDL_memcpy(&px, row + static_cast<size_t>(x) * 4, 4);
  return px & 0xFFFFFF;
}

}  // namespace zk
