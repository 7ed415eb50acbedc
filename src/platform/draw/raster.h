// Drawing a draw list with an SDL renderer, the software rasteriser for screenshots and
// pixel tests (an RGB888 surface, no video subsystem needed), and PNG output.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/draw/draw_list.h"
#include "platform/draw/image.h"
#include "platform/draw/texture_store.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace zk {

class Camera;
class Node;
struct Viewport;

// The SDL textures one renderer made from TextureStore pictures: uploaded on first use,
// re-uploaded when a picture changes, destroyed when it was released from the store.
class RendererTextures {
 public:
  explicit RendererTextures(SDL_Renderer* renderer) : _renderer(renderer) {}
  ~RendererTextures();
  RendererTextures(const RendererTextures&) = delete;
  RendererTextures& operator=(const RendererTextures&) = delete;

  // nullptr when the store has no such picture or the upload failed.
  SDL_Texture* Get(TextureId id, const TextureStore& store);
  // Destroys the textures of released pictures.
  void Sweep(const TextureStore& store);
  size_t Count() const { return _textures.size(); }
  uint64_t Uploads() const { return _uploads; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0, height = 0;
  };
  SDL_Renderer* _renderer;
  std::unordered_map<TextureId, Entry> _textures;
  uint64_t _sweptGeneration = ~0ull;
  uint64_t _uploads = 0;
};

// Clears the renderer's target with the list's clear colour and draws every command.
void SubmitDrawList(SDL_Renderer* renderer, const DrawList& list, RendererTextures& textures,
                    const TextureStore& store);

// Renders `list` into a new RGB888 image of the list's target size with SDL's software
// renderer. An empty image (and a log line) on failure.
// The same list gives the same bytes on every run and every video driver.
Image RasterizeDrawList(const DrawList& list, const TextureStore& store);

// Draws the scene as `camera` sees it (world, vignette, canvases) into a new image of the
// viewport's window size: a camera rendered into a picture. Empty on failure.
Image RenderSceneToSurface(Node& root, const Camera* camera, const Viewport& viewport,
                           TextureStore& store);

// PNG bytes of an image (empty, with the reason in `error`, on failure); for writing with
// the data folder's atomic file writes.
std::string EncodePng(const Image& image, std::string* error = nullptr);

// Writes an image as PNG. False, with the reason in `error`, on failure.
bool SavePng(const Image& image, const std::string& path, std::string* error = nullptr);

// A square of `image` (top-left x, y, side `side`) with its corners rounded off into
// transparency (radius = `cornerFraction` of the side), written as an RGBA PNG: the game's
// icons. False, with the reason in `error`, on failure.
bool SaveIconPng(const Image& image, int x, int y, int side, float cornerFraction,
                 const std::string& path, std::string* error = nullptr);

// 0xRRGGBB of the pixel at (x, y) of an image (tests and checks); 0 outside it.
inline uint32_t ReadPixel(const Image& image, int x, int y) {
  return image.Pixel(x, y);
}

}  // namespace zk
