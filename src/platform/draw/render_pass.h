// The draw pass: turns the scene tree into a draw list (world sorted by layer and order, the
// camera vignette, then the interface canvases, then the letterbox bars).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/viewport.h"
#include "platform/draw/draw_context.h"
#include "platform/draw/draw_list.h"
#include "platform/draw/texture_store.h"
#include "platform/scene/node.h"

namespace zk {

class Camera;

// Keeps its scratch between frames; one per host.
class RenderPass {
 public:
  // Clears `list` and fills it for the window of `viewport`: clear colour = camera background
  // (black without a camera); world drawables active in the hierarchy sorted by (sorting layer,
  // sorting order, hierarchy order); the vignette; canvases by sort order, each in hierarchy
  // order; black bars beside a pillarboxed game screen. Without a camera nothing of the world
  // is drawn.
  void Build(Node& root, const Camera* camera, const Viewport& viewport, DrawList& list,
             TextureStore& store);
  // Drawables drawn by the last Build.
  size_t DrawnCount() const { return _drawn; }

 private:
  struct Item {
    int layer, order;
    uint32_t group;  // canvas group (canvas items only)
    const Node* node;
    Affine2 transform, spaceToTarget;
    Color tint;
    ClipRect clip;
  };
  struct Group {
    int sortOrder;
    uint32_t seq;
  };
  struct State {
    Affine2 world;          // pure hierarchy matrix
    Affine2 target;         // local -> target pixels
    Affine2 spaceToTarget;  // space coordinates -> target pixels
    Space space;
    uint32_t group;
    Color tint;
    ClipRect clip;
  };
  void Visit(const Node& node, const State& parent);

  const Camera* _camera = nullptr;
  Viewport _viewport;
  Affine2 _worldToScreen;
  std::vector<Item> _world, _canvas;
  std::vector<Group> _groups;
  std::vector<uint32_t> _groupRank;
  size_t _drawn = 0;
};

// One-off build with a shared pass (tests and simple callers).
void BuildDrawList(Node& root, const Camera* camera, const Viewport& viewport, DrawList& list,
                   TextureStore& store = TextureStore::Shared());

// The camera vignette over the game screen: clear in the middle, `color` at the edges.
void DrawVignette(DrawList& list, const Viewport& viewport, Color color, float reach);

}  // namespace zk
