// Draw-list submission to SDL renderers, the software rasteriser and PNG output.
#include "platform/draw/raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/draw/render_pass.h"

namespace zk {

// Turns a finished draw list into pixels through SDL. SubmitDrawList clears the target and sends
// the commands as indexed triangles, asking a per-renderer cache for the texture of each textured
// one; the cache uploads a picture when it is first needed or its version has changed.
// RasterizeDrawList runs the same path on a software renderer over a new surface, and
// RenderSceneToSurface builds the list first. The PNG functions then write such an image to
// memory, to a file or as a rounded icon. The texture cache has to go before its renderer, because
// destroying an SDL renderer also frees its textures.
RendererTextures::~RendererTextures() {
  for (auto& [id, e] : _textures) SDL_DestroyTexture(e.texture);
}

SDL_Texture* RendererTextures::Get(TextureId id, const TextureStore& store) {
  const TextureData* data = store.Get(id);
  if (!data) return nullptr;
  // The lookup adds an empty entry for a new id, so the failure path below has to erase it again.
  Entry& e = _textures[id];
  if (e.texture && e.version == data->version) return e.texture;
  // An SDL texture cannot change size. A picture of the same size keeps its texture and only has
  // its pixels overwritten further down.
  if (e.texture && (e.width != data->width || e.height != data->height)) {
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
  }
  if (!e.texture) {
    e.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  data->width, data->height);
    if (!e.texture) {
      Log(std::string("texture upload failed: ") + SDL_GetError());
      _textures.erase(id);
      return nullptr;
    }
    // For textured geometry SDL takes the blend mode from the texture, not from the renderer.
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture,
                            data->linearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    e.width = data->width;
    e.height = data->height;
  }
  // Rows are tightly packed RGBA, 4 bytes a pixel: a picture 100 pixels wide has a pitch of 400.
  SDL_UpdateTexture(e.texture, nullptr, data->rgba.data(), data->width * 4);
  e.version = data->version;
  ++_uploads;
  return e.texture;
}

void RendererTextures::Sweep(const TextureStore& store) {
  // The map is walked only when the store's generation differs from the one seen last, so most
  // calls cost one comparison when nothing changes.
  if (store.Generation() == _sweptGeneration) return;
  _sweptGeneration = store.Generation();
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (!store.Has(it->first)) {
      SDL_DestroyTexture(it->second.texture);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

void SubmitDrawList(SDL_Renderer* renderer, const DrawList& list, RendererTextures& textures,
                    const TextureStore& store) {
  textures.Sweep(store);
  // Drops any clip left on the renderer, so that its state matches `clipOn`, which starts as
  // false.
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, ToByte(list.clearColor.r), ToByte(list.clearColor.g),
                         ToByte(list.clearColor.b), 255);
  SDL_RenderClear(renderer);
  // Untextured geometry blends with the draw blend mode.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // The target is already cleared here, so an empty list still gives a plain background.
  if (list.vertices.empty()) return;
  const DrawVertex* v = list.vertices.data();
  int stride = static_cast<int>(sizeof(DrawVertex));
  int vertexCount = static_cast<int>(list.vertices.size());
  bool clipOn = false;
  for (const DrawCommand& cmd : list.commands) {
    if (cmd.indexCount == 0) continue;
    // An index range past the end stops the whole submission: first index 90 with 12 indices needs
    // 102, too many for a list of 100.
    if (cmd.firstIndex + static_cast<size_t>(cmd.indexCount) > list.indices.size()) break;
    if (cmd.clipped) {
      // An empty clip area hides the command. `clipOn` keeps its value, so the next unclipped
      // command still lifts an earlier clip.
      if (cmd.clipW <= 0 || cmd.clipH <= 0) continue;
      SDL_Rect r{cmd.clipX, cmd.clipY, cmd.clipW, cmd.clipH};
      SDL_RenderSetClipRect(renderer, &r);
      clipOn = true;
    } else if (clipOn) {
      SDL_RenderSetClipRect(renderer, nullptr);
      clipOn = false;
    }
    SDL_Texture* tex = nullptr;
    if (cmd.texture != 0) {
      tex = textures.Get(cmd.texture, store);
      if (!tex) continue;  // released picture: draw nothing rather than a white box
    }
    // Each call passes the whole vertex array, so indices count from the start of the list, not of
    // the command. The colour is read as four consecutive bytes from `r`, and the final 4 is the
    // size of one index in bytes.
    SDL_RenderGeometryRaw(renderer, tex, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r),
                          stride, &v->u, stride, vertexCount, list.indices.data() + cmd.firstIndex,
                          static_cast<int>(cmd.indexCount), 4);
  }
  if (clipOn) SDL_RenderSetClipRect(renderer, nullptr);
}

Image RasterizeDrawList(const DrawList& list, const TextureStore& store) {
  if (list.targetWidth <= 0 || list.targetHeight <= 0) {
    Log("cannot rasterise a frame of size " + std::to_string(list.targetWidth) + "x" +
        std::to_string(list.targetHeight));
    return {};
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, list.targetWidth, list.targetHeight, 32,
                                                        SDL_PIXELFORMAT_RGB888);
  if (!surface) {
    Log(std::string("cannot make a frame surface: ") + SDL_GetError());
    return {};
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    Log(std::string("cannot make the software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return {};
  }
  {
    // The inner scope destroys the cached textures while the renderer still exists.
    RendererTextures textures(renderer);
    SubmitDrawList(renderer, list, textures, store);
    // SDL may queue draw calls; presenting flushes them into the surface before it is used as a
    // picture.
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  // The software renderer does not own its surface, so the surface outlives it and passes to the
  // image.
  return Image(surface);
}

Image RenderSceneToSurface(Node& root, const Camera* camera, const Viewport& viewport,
                           TextureStore& store) {
  DrawList list;
  BuildDrawList(root, camera, viewport, list, store);
  return RasterizeDrawList(list, store);
}

namespace {
// An SDL stream that appends everything written to a string.
size_t AppendToString(SDL_RWops* ctx, const void* data, size_t size, size_t count) {
  // `data1` points at the string local to EncodePng, so the stream must not outlive that call. The
  // result counts items, not bytes, as SDL expects of a write.
  auto* out = static_cast<std::string*>(ctx->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * count);
  return count;
}
Sint64 StringSize(SDL_RWops* ctx) {
  return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
}
// Writes only append, so the current position is the end, and both accepted queries give the
// length.
Sint64 StringSeek(SDL_RWops* ctx, Sint64 offset, int whence) {
  // Only "where am I" queries are answered; PNG writing never seeks back.
  if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return StringSize(ctx);
  return -1;
}
size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}
int CloseStream(SDL_RWops* ctx) {
  SDL_FreeRW(ctx);
  return 0;
}
}  // namespace

std::string EncodePng(const Image& image, std::string* error) {
  SDL_Surface* surface = image.Surface();
  std::string bytes;
  if (!surface) {
    if (error) *error = "no picture";
    return bytes;
  }
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    if (error) *error = SDL_GetError();
    return bytes;
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = StringSize;
  rw->seek = StringSeek;
  rw->read = ReadNothing;
  rw->write = AppendToString;
  rw->close = CloseStream;
  rw->hidden.unknown.data1 = &bytes;
  // The last argument makes SDL_image close the stream, which frees `rw` through CloseStream; it
  // must not be touched afterwards.
  if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
    if (error) *error = IMG_GetError();
    // Some bytes may have been written before the failure, and callers take an empty string as
    // failure.
    bytes.clear();
  }
  return bytes;
}

bool SavePng(const Image& image, const std::string& path, std::string* error) {
  SDL_Surface* surface = image.Surface();
  if (!surface) {
    if (error) *error = "no picture";
    return false;
  }
  if (path.empty()) {
    if (error) *error = "no file name";
    return false;
  }
  if (IMG_SavePNG(surface, path.c_str()) != 0) {
    if (error) *error = IMG_GetError();
    return false;
  }
  return true;
}

bool SaveIconPng(const Image& image, int x, int y, int side, float cornerFraction,
                 const std::string& path, std::string* error) {
  // The square may touch the far edges: with a width of 100 and a side of 64, x = 36 passes and x
  // = 37 fails.
  if (!image || side <= 0 || x < 0 || y < 0 || x + side > image.Width() ||
      y + side > image.Height()) {
    if (error) *error = "the square lies outside the picture";
    return false;
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) {
    if (error) *error = SDL_GetError();
    return false;
  }
  const float r = std::max(0.f, cornerFraction) * side;
  const float half = side * 0.5f;
  auto* px = static_cast<uint8_t*>(out->pixels);
  for (int j = 0; j < side; ++j) {
    for (int i = 0; i < side; ++i) {
      // Distance outside the rounded square, for a one-pixel soft edge.
      const float qx = std::fabs(i + 0.5f - half) - (half - r);
      const float qy = std::fabs(j + 0.5f - half) - (half - r);
      // Signed distance to the rounded edge, negative inside. With side 64 and fraction 0.25, r is
      // 16: pixel (4, 4) has qx = qy = 11.5, so it lies 16.26 - 16 = 0.26 outside and gets alpha
      // 0.24.
      const float outside =
          std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
      const float alpha = std::clamp(0.5f - outside, 0.f, 1.f);
      const uint32_t c = image.Pixel(x + i, y + j);
      // Rows are stepped by pitch, since SDL may pad them beyond side * 4 bytes.
      uint8_t* p = px + j * out->pitch + i * 4;
      p[0] = static_cast<uint8_t>(c >> 16);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c);
      p[3] = static_cast<uint8_t>(alpha * 255 + 0.5f);
    }
  }
  const bool ok = IMG_SavePNG(out, path.c_str()) == 0;
  if (!ok && error) *error = IMG_GetError();
  SDL_FreeSurface(out);
  return ok;
}

}  // namespace zk
