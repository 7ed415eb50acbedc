// The draw pass over the scene tree.
#include "platform/draw/render_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/tessellate.h"

namespace zk {

// Turns the scene tree into a draw list, back to front. Visit walks the tree depth first and files
// each visible drawable, with its final transform, tint and clip, into the world or the canvas
// list. Build then sorts both lists and calls the nodes' Draw methods. The sequence of world,
// vignette, canvases and bars is itself the layering, since later geometry covers earlier. Items
// hold plain node pointers, so the tree must stay unchanged until Build returns.
void RenderPass::Build(Node& root, const Camera* camera, const Viewport& viewport, DrawList& list,
                       TextureStore& store) {
  list.Clear();
  list.targetWidth = viewport.windowWidth;
  list.targetHeight = viewport.windowHeight;
  list.clearColor = camera ? camera->backgroundColor : Color::Black();
  list.clearColor.a = 1;
  _camera = camera;
  _viewport = viewport;
  _world.clear();
  _canvas.clear();
  _groups.clear();
  _drawn = 0;
  if (camera) {
    camera->SetViewport(viewport);
    _worldToScreen = camera->WorldToScreenMatrix(viewport);
  }

  // Starting state for the root, as if its parent were an unmoved node in world space.
  State s;
  s.world = Affine2::Identity();
  s.target = _worldToScreen;
  s.spaceToTarget = _worldToScreen;
  s.space = Space::World;
  s.group = 0;
  s.tint = Color::White();
  Visit(root, s);

  DrawContext ctx;
  ctx.list = &list;
  ctx.textures = &store;
  auto draw = [&](const Item& it) {
    ctx.transform = it.transform;
    ctx.spaceToTarget = it.spaceToTarget;
    ctx.pixelScale = it.transform.MeanScale();
    ctx.tint = it.tint;
    ctx.clip = it.clip;
    it.node->Draw(ctx);
    ++_drawn;
  };

  if (camera) {
    // The layer decides first, so layer 0 with order 5 is drawn before layer 1 with order 0.
    // Stability keeps hierarchy order for ties.
    std::stable_sort(_world.begin(), _world.end(), [](const Item& a, const Item& b) {
      return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    for (const Item& it : _world) draw(it);
    if (camera->vignetteColor.a > 0)
      DrawVignette(list, viewport, camera->vignetteColor, camera->vignetteReach);
  }

  // Canvases by sort order, then creation order; items keep hierarchy order within a canvas.
  _groupRank.resize(_groups.size());
  for (uint32_t i = 0; i < _groups.size(); ++i) _groupRank[i] = i;
  std::stable_sort(_groupRank.begin(), _groupRank.end(), [&](uint32_t a, uint32_t b) {
    return _groups[a].sortOrder < _groups[b].sortOrder;
  });
  std::vector<uint32_t> position(_groups.size());
  // Inverts the ranking, from slot -> group to group -> slot. Sort orders {5, 7, 0} give
  // _groupRank {2, 0, 1} and position {1, 2, 0}, so group 2 is drawn first.
  for (uint32_t r = 0; r < _groupRank.size(); ++r) position[_groupRank[r]] = r;
  std::stable_sort(_canvas.begin(), _canvas.end(), [&](const Item& a, const Item& b) {
    return position[a.group] < position[b.group];
  });
  for (const Item& it : _canvas) draw(it);

  // Letterbox bars.
  float sx = viewport.ScreenX(), sw = viewport.ScreenWidth();
  // Drawn last to cover anything that spilled past the game screen. A screen 1440 wide at x = 240
  // in a window 1920 wide gets bars at 0..240 and 1680..1920.
  if (sx > 0.5f) {
    FillGradientRect(list, {}, 0, 0, sx, static_cast<float>(viewport.windowHeight), Color::Black(),
                     Color::Black());
    FillGradientRect(list, {}, sx + sw, 0, viewport.windowWidth - (sx + sw),
                     static_cast<float>(viewport.windowHeight), Color::Black(), Color::Black());
  }
}

void RenderPass::Visit(const Node& node, const State& parent) {
  // An inactive node hides its whole subtree.
  if (!node.ActiveSelf()) return;
  // A copy, so changes made here reach the children but not the siblings.
  State s = parent;
  Affine2 local = node.LocalMatrix();
  s.world = parent.world * local;
  // A canvas nested in another canvas is not a root: it keeps its own transform and draws within
  // the outer canvas's group.
  bool isCanvasRoot = node.space == Space::Canvas && parent.space != Space::Canvas;
  if (isCanvasRoot) {
    // The canvas root's own transform is ignored: its origin is the canvas centre.
    s.space = Space::Canvas;
    s.spaceToTarget = _viewport.CanvasToScreenMatrix();
    s.target = s.spaceToTarget;
    int sortOrder = 0;
    if (const Canvas* c = node.AsCanvas()) sortOrder = c->sortOrder;
    s.group = static_cast<uint32_t>(_groups.size());
    _groups.push_back({sortOrder, s.group});
    s.tint = Color::White();
    s.clip = {};
  } else if (node.space == Space::World && parent.space != Space::World) {
    s.space = Space::World;
    s.spaceToTarget = _worldToScreen;
    // Placed by the pure hierarchy matrix, because the parent's target matrix belongs to the
    // canvas.
    s.target = _worldToScreen * s.world;
    s.tint = Color::White();
    s.clip = {};
  } else {
    s.target = parent.target * local;
  }
  if (const DrawScope* scope = node.AsDrawScope()) {
    DrawContext tmp;
    tmp.tint = s.tint;
    tmp.clip = s.clip;
    // Applied before the node is filed, so a scope affects its own node as well as its children.
    scope->Apply(tmp, s.target);
    s.tint = tmp.tint;
    s.clip = tmp.clip;
  }
  if (node.IsDrawable()) {
    bool visible = s.space == Space::Canvas || _camera != nullptr;
    // An empty clip hides this node only; the children are still visited, since one that changes
    // space starts with a fresh clip.
    if (visible && !(s.clip.clipped && (s.clip.w <= 0 || s.clip.h <= 0))) {
      Item it{node.sortingLayer, node.sortingOrder, s.group, &node,
              s.target,          s.spaceToTarget,   s.tint,  s.clip};
      (s.space == Space::Canvas ? _canvas : _world).push_back(it);
    }
  }
  for (const auto& child : node.Children()) Visit(*child, s);
}

void BuildDrawList(Node& root, const Camera* camera, const Viewport& viewport, DrawList& list,
                   TextureStore& store) {
  // One pass per thread, reused between calls. A node's Draw must not call this function, as the
  // nested build would overwrite the lists being walked.
  static thread_local RenderPass pass;
  pass.Build(root, camera, viewport, list, store);
}

void DrawVignette(DrawList& list, const Viewport& viewport, Color color, float reach) {
  constexpr int kPerSide = 16, kSteps = kPerSide * 4, kRings = 6;
  float hw = viewport.ScreenWidth() * 0.5f, hh = viewport.ScreenHeight() * 0.5f;
  Vec2 c{viewport.ScreenX() + hw, viewport.ScreenY() + hh};
  // Share of the ellipse left clear: reach 1 starts the fade at the centre, reach 0 colours only
  // the corners.
  float keep = 1.f - Clamp01(reach);
  // Rings from a clear ellipse in the middle out to the screen's rectangle (walked through its
  // corners so they are covered), with a smooth fall-off.
  const Vec2 corners[4] = {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}};
  DrawCommand none;
  uint32_t base = list.Begin(0, &none);
  for (int i = 0; i < kSteps; ++i) {
    Vec2 a = corners[i / kPerSide], b = corners[(i / kPerSide + 1) % 4];
    // Walks the rectangle in 16 steps per side. Step 24 is halfway along side 1, at (-hw, 0).
    Vec2 q = a + (b - a) * (static_cast<float>(i % kPerSide) / kPerSide);
    Vec2 d = q / q.Length();
    // Distance from the centre to the edge-touching ellipse along `d`; for d = (1, 0) it is hw.
    float k = 1.f / std::sqrt((d.x * d.x) / (hw * hw) + (d.y * d.y) / (hh * hh));
    // Ellipses from `keep` out to the one touching the edges, then the rectangle itself.
    for (int r = 0; r < kRings; ++r) {
      float u = static_cast<float>(r) / (kRings - 2);
      Vec2 p = r == kRings - 1 ? c + q : c + d * (k * Lerp(keep, 1.f, u));
      float alpha = r == kRings - 1 ? 1.f : u * u * (3 - 2 * u);
      list.AddVertex(p.x, p.y, color.WithAlpha(color.a * alpha));
    }
  }
  for (uint32_t i = 0; i < kSteps; ++i) {
    uint32_t j = (i + 1) % kSteps;
    for (uint32_t r = 0; r + 1 < kRings; ++r) {
      uint32_t a = base + i * kRings + r, b = base + j * kRings + r;
      list.AddTriangle(a, b, b + 1);
      list.AddTriangle(a, b + 1, a + 1);
    }
  }
}

}  // namespace zk
