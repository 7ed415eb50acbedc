// Particles: play and stop, bursts and rates, lifetime, gravity, colour over lifetime.
#include "platform/draw/particles.h"

#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "platform/draw/camera.h"
#include "platform/draw/render_pass.h"
#include "platform/scene/scene_tree.h"

namespace zk {
namespace {

// Runs particle systems inside a real SceneTree, stepping it in fixed 1/60 s frames so that time
// can be counted in whole steps. Each emission test first sets the system's fields, then calls
// Play and reads the particle count or positions after a known number of frames. The last test
// needs no tree and evaluates gradients directly.
constexpr float kFrame = 1.f / 60.f;

TEST(Particles, BurstLivesItsLifetimeThenTheSystemStops) {
  SceneTree tree;
  Random rng(7);
  auto* ps = tree.Root().AddChild<ParticleSystem>();
  ps->SetRandom(&rng);
  ps->burstCount = 20;
  ps->lifetimeMin = ps->lifetimeMax = 0.5f;
  EXPECT_FALSE(ps->IsPlaying());
  ps->Play();
  EXPECT_TRUE(ps->IsPlaying());
  // The burst is emitted inside Play itself: all 20 particles exist before any frame is stepped.
  EXPECT_EQ(ps->AliveCount(), 20);
  // 29 frames are 0.483 s, just short of the 0.5 s lifetime, so none may have died yet.
  for (int i = 0; i < 29; ++i) tree.Step(kFrame);
  EXPECT_EQ(ps->AliveCount(), 20);
  for (int i = 0; i < 61; ++i) tree.Step(kFrame);  // past the lifetime and the 1 s cycle
  EXPECT_EQ(ps->AliveCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST(Particles, RateEmitsOverTheCycleAndLoopsUntilStopped) {
  SceneTree tree;
  Random rng(1);
  auto* ps = tree.Root().AddChild<ParticleSystem>();
  ps->SetRandom(&rng);
  ps->burstCount = 0;
  ps->rate = 30;
  ps->duration = 1;
  ps->lifetimeMin = ps->lifetimeMax = 10;
  ps->Play();
  for (int i = 0; i < 60; ++i) tree.Step(kFrame);
  // 30 per second for 60 frames of 1/60 s gives 30. The 10 s lifetime outlasts the whole test, so
  // the count only grows; the tolerance absorbs rounding at the cycle's edge.
  EXPECT_NEAR(ps->AliveCount(), 30, 1);
  for (int i = 0; i < 60; ++i) tree.Step(kFrame);
  EXPECT_NEAR(ps->AliveCount(), 30, 1);  // one-shot: the second second adds none
  ps->loop = true;
  ps->Play();
  for (int i = 0; i < 120; ++i) tree.Step(kFrame);
  // The 30 old particles plus 2 s of looping at 30 per second make 90.
  EXPECT_NEAR(ps->AliveCount(), 90, 2);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  int alive = ps->AliveCount();
  tree.Step(kFrame);
  EXPECT_EQ(ps->AliveCount(), alive);  // in-flight particles live on
  ps->Stop(true);
  EXPECT_EQ(ps->AliveCount(), 0);
  // After the clearing Stop, the cap alone decides: 100 requested, 5 kept.
  ps->maxParticles = 5;
  ps->Emit(100);
  EXPECT_EQ(ps->AliveCount(), 5);
}

TEST(Particles, MoveInWorldSpaceWithGravityAndFadeByGradient) {
  SceneTree tree;
  Random rng(3);
  auto* cam = tree.Root().AddChild<Camera>();
  auto* ps = tree.Root().AddChild<ParticleSystem>();
  ps->SetRandom(&rng);
  ps->localPosition = {2, 1, 0};
  ps->burstCount = 1;
  ps->speedMin = ps->speedMax = 0;
  ps->gravity = {0, -10};
  ps->lifetimeMin = ps->lifetimeMax = 2;
  ps->colorOverLifetime = ColorGradient::Fade(Color(1, 0, 0, 1), Color(0, 0, 1, 0));
  ps->Play();
  ps->localPosition = {-5, 0, 0};  // the emitter moves away: its particle stays
  // 60 frames are 1 s, half of the 2 s lifetime, so the particle is still alive.
  for (int i = 0; i < 60; ++i) tree.Step(kFrame);
  ASSERT_EQ(ps->AliveCount(), 1);
  const auto& p = ps->Particles()[0];
  EXPECT_NEAR(p.position.x, 2, 1e-4);
  EXPECT_NEAR(p.position.y, 1 - 5, 0.1);  // 1/2 g t^2 (stepped)
  Color mid = ps->colorOverLifetime.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-4);
  EXPECT_NEAR(mid.b, 0.5f, 1e-4);
  EXPECT_NEAR(mid.a, 0.5f, 1e-4);
  DrawList list;
  TextureStore store;
  BuildDrawList(tree.Root(), cam, {540, 960}, list, store);
  EXPECT_GT(list.TriangleCount(), 0u);
}

TEST(Particles, GradientKeysClampAndInterpolate) {
  // Colour and alpha have separate keys. Red at 0.75 lies midway between 1 and 0, giving 0.5;
  // alpha at 0.1 comes before its first key at 0.25 and holds 1.
  ColorGradient g{{{0.f, Color(0, 0, 0)}, {0.5f, Color(1, 1, 1)}, {1.f, Color(0, 1, 0)}},
                  {{0.25f, 1.f}, {0.75f, 0.f}}};
  EXPECT_EQ(g.Evaluate(-1).r, 0);
  EXPECT_NEAR(g.Evaluate(0.25f).r, 0.5f, 1e-5);
  EXPECT_NEAR(g.Evaluate(0.75f).r, 0.5f, 1e-5);
  EXPECT_EQ(g.Evaluate(0.1f).a, 1);
  EXPECT_NEAR(g.Evaluate(0.5f).a, 0.5f, 1e-5);
  EXPECT_EQ(g.Evaluate(2).a, 0);
  ColorGradient empty;
  EXPECT_EQ(empty.Evaluate(0.3f), Color::White());
}

}  // namespace
}  // namespace zk
