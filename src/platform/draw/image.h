// Image: an RGB888 picture in memory (a rendered frame or a loaded PNG) that frees itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace zk {

// Owns its pixels; moving hands them over, and the last owner frees them. An empty image
// (a failed render or load) is false in a boolean test and has size 0 x 0.
class Image {
 public:
  Image() = default;
  // Takes ownership of `surface` (nullptr gives an empty image). Platform code only.
  explicit Image(SDL_Surface* surface);

  // Reads a picture file (PNG) into an RGB888 image; an empty image with the reason in
  // `error` when the file is missing or not a picture.
  static Image Load(const std::string& path, std::string* error = nullptr);

  explicit operator bool() const { return _surface != nullptr; }
  int Width() const;
  int Height() const;
  // 0xRRGGBB of the pixel at (x, y); 0 outside the picture.
  uint32_t Pixel(int x, int y) const;

  // The SDL surface behind the image, for the platform's SDL code.
  SDL_Surface* Surface() const { return _surface.get(); }

 private:
  struct Free {
    void operator()(SDL_Surface* surface) const;
  };
  std::unique_ptr<SDL_Surface, Free> _surface;
};

}  // namespace zk
