// The plain output of a draw pass: coloured triangles and textured quads in target pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace zk {

// Target pixels: origin at the top-left of the render target, y down (as SDL draws).
struct DrawVertex {
  float x = 0, y = 0;
  uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0, v = 0;
};

// Id of a CPU-side texture in the TextureStore; 0 = none (plain colour).
using TextureId = uint32_t;

struct DrawCommand {
  TextureId texture = 0;
  bool clipped = false;
  int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // target pixels
  uint32_t firstIndex = 0;                         // into DrawList::indices
  uint32_t indexCount = 0;
};

// Consecutive geometry with the same texture and clip shares one command.
struct DrawList {
  std::vector<DrawVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawCommand> commands;
  int targetWidth = 0, targetHeight = 0;
  Color clearColor{0, 0, 0, 1};

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  // Starts (or continues) a command for this texture and clip; returns its first vertex index.
  uint32_t Begin(TextureId texture, const DrawCommand* clip = nullptr);
  uint32_t AddVertex(float x, float y, Color c, float u = 0, float v = 0);
  void AddTriangle(uint32_t i0, uint32_t i1, uint32_t i2);
  size_t TriangleCount() const { return indices.size() / 3; }
};

inline uint8_t ToByte(float v) {
  return static_cast<uint8_t>(Clamp01(v) * 255.f + 0.5f);
}

inline uint32_t DrawList::Begin(TextureId texture, const DrawCommand* clip) {
  bool clipped = clip && clip->clipped;
  if (commands.empty() || commands.back().texture != texture ||
      commands.back().clipped != clipped ||
      (clipped && (commands.back().clipX != clip->clipX || commands.back().clipY != clip->clipY ||
                   commands.back().clipW != clip->clipW || commands.back().clipH != clip->clipH))) {
    DrawCommand cmd;
    cmd.texture = texture;
    if (clipped) {
      cmd.clipped = true;
      cmd.clipX = clip->clipX;
      cmd.clipY = clip->clipY;
      cmd.clipW = clip->clipW;
      cmd.clipH = clip->clipH;
    }
    cmd.firstIndex = static_cast<uint32_t>(indices.size());
    commands.push_back(cmd);
  }
  return static_cast<uint32_t>(vertices.size());
}

inline uint32_t DrawList::AddVertex(float x, float y, Color c, float u, float v) {
  vertices.push_back({x, y, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), u, v});
  return static_cast<uint32_t>(vertices.size() - 1);
}

inline void DrawList::AddTriangle(uint32_t i0, uint32_t i1, uint32_t i2) {
  indices.push_back(i0);
  indices.push_back(i1);
  indices.push_back(i2);
  commands.back().indexCount += 3;
}

}  // namespace zk
