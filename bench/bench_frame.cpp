// One frame of a busy scene: 500 shapes and 60 labels updated and drawn into a draw list by
// the render pass (no rasterising). Goal: under 1 ms of CPU per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/render_pass.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/draw/texture_store.h"
#include "platform/scene/scene_tree.h"

namespace {

// A shape that drifts in a small circle, so every frame has new transforms to tessellate.
class Drifter : public zk::Shape {
 public:
  Drifter(zk::ShapeDesc d, zk::Color c, zk::Vec2 home, float phase)
      : zk::Shape("drifter", std::move(d), c), _home(home), _phase(phase) {}
  void Update(float dt) override {
    _t += dt;
    localPosition = {_home.x + 0.1f * std::cos(_t + _phase), _home.y + 0.1f * std::sin(_t + _phase),
                     0};
    localRotation += dt * 20;
  }

 private:
  zk::Vec2 _home;
  float _phase, _t = 0;
};

void BM_FrameUpdateAndDraw(benchmark::State& state) {
  zk::SceneTree tree;
  zk::TextureStore store;
  zk::Viewport vp{540, 960};
  auto* cam = tree.Root().AddChild<zk::Camera>();
  for (int i = 0; i < 500; ++i) {
    zk::Vec2 home{-2.2f + (i % 20) * 0.23f, -4.5f + (i / 20) * 0.37f};
    zk::ShapeDesc d;
    switch (i % 4) {
      case 0:
        d = zk::ShapeDesc::RoundedRect({0.2f, 0.2f}, 0.04f);
        break;
      case 1:
        d = zk::ShapeDesc::Circle(0.2f);
        break;
      case 2:
        d = zk::ShapeDesc::RingShape(0.22f, 0.04f);
        break;
      default:
        d = zk::ShapeDesc::Segment({-0.1f, 0}, {0.1f, 0}, 0.03f, zk::LineCap::Round);
        break;
    }
    tree.Root().AddChild<Drifter>(d, zk::Color(0.2f + 0.001f * i, 0.5f, 0.8f, 0.9f), home,
                                  i * 0.1f);
  }
  auto* canvas = tree.Root().AddChild<zk::Canvas>();
  for (int i = 0; i < 60; ++i) {
    auto* l = canvas->AddChild<zk::Label>("label", "Level " + std::to_string(i + 1), 40);
    l->localPosition = {-400.f + (i % 6) * 160, -800.f + (i / 6) * 160, 0};
  }
  zk::DrawList list;
  zk::RenderPass pass;
  // First frame rasterises the labels once; frames after that reuse their pictures.
  tree.Step(1.f / 60);
  pass.Build(tree.Root(), cam, vp, list, store);
  for (auto _ : state) {
    tree.Step(1.f / 60);
    pass.Build(tree.Root(), cam, vp, list, store);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["triangles"] = static_cast<double>(list.TriangleCount());
  state.counters["drawables"] = static_cast<double>(pass.DrawnCount());
}
BENCHMARK(BM_FrameUpdateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
