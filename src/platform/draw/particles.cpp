// Particle simulation and drawing.
#include "platform/draw/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/draw/canvas.h"
#include "platform/draw/draw_context.h"
#include "platform/draw/picture.h"
#include "platform/draw/tessellate.h"

namespace zk {
namespace {

// Simulates and draws short-lived particles held in the coordinates of the emitter's space. Emit
// fixes each particle's random starting values, Update ages and moves the living before it adds
// new ones, and Draw derives size and colour from the fraction of life spent. Play opens a cycle
// that Update advances; _emitting ends with the cycle or Stop, while _playing can last until the
// final particle has died.
constexpr float kPi = 3.14159265358979f;

// Keys must be in ascending time order; times outside them take the nearest end value. With (0, 1)
// and (0.5, 0.2), t = 0.25 gives u = 0.5 and the value 0.6. Two keys at one time make a hard step.
template <class T, class F>
T EvaluateKeys(const std::vector<std::pair<float, T>>& keys, float t, T fallback, F lerp) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].first) {
      float span = keys[i].first - keys[i - 1].first;
      float u = span > 0 ? (t - keys[i - 1].first) / span : 1.f;
      return lerp(keys[i - 1].second, keys[i].second, u);
    }
  }
  return keys.back().second;
}

}  // namespace

Color ColorGradient::Evaluate(float t) const {
  t = Clamp01(t);
  Color c = EvaluateKeys(colorKeys, t, Color::White(),
                         [](Color a, Color b, float u) { return Lerp(a, b, u); });
  float a =
      EvaluateKeys(alphaKeys, t, 1.f, [](float x, float y, float u) { return Lerp(x, y, u); });
  return c.WithAlpha(a);
}

Random& ParticleSystem::Rng() {
  return _random ? *_random : Random::Shared();
}

float ParticleSystem::SizeFactor(float t) const {
  return EvaluateKeys(sizeOverLifetime, Clamp01(t), 1.f,
                      [](float x, float y, float u) { return Lerp(x, y, u); });
}

void ParticleSystem::Play() {
  _playing = true;
  _emitting = true;
  _cycleTime = 0;
  _rateCarry = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  _playing = false;
  _emitting = false;
  if (clear) _particles.clear();
}

void ParticleSystem::Start() {
  if (playOnStart && !_playing) Play();
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  Random& rng = Rng();
  // Emitted in the emitter's space at its current place, so later moves leave them behind.
  Affine2 m = SpaceMatrix(*this);
  Vec2 origin = m.ApplyVector({0, 0}) + Vec2{m.tx, m.ty};
  // Spawn radius, speed and size take the emitter's scale at this moment, so scaling it later
  // leaves flying particles unchanged.
  float spaceScale = m.MeanScale();
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
    Particle p;
    // Direction 90 with spread 60 gives angles from 60 to 120 degrees.
    float a = (direction + rng.Range(-0.5f, 0.5f) * std::clamp(spread, 0.f, 360.f)) * kPi / 180.f;
    Vec2 dir{std::cos(a), std::sin(a)};
    p.position = origin;
    if (emitRadius > 0) {
      // The square root spreads particles evenly over the disc: a value of 0.25 lands at half the
      // radius, so a quarter of them fall in the inner quarter of the area.
      float ra = rng.Range(0.f, 2 * kPi), rr = emitRadius * std::sqrt(rng.Value()) * spaceScale;
      p.position += Vec2{std::cos(ra), std::sin(ra)} * rr;
    }
    p.velocity =
        dir * (rng.Range(std::min(speedMin, speedMax), std::max(speedMin, speedMax)) * spaceScale);
    // The floor keeps the division by lifetime in Draw away from zero.
    p.lifetime = std::max(
        1e-3f, rng.Range(std::min(lifetimeMin, lifetimeMax), std::max(lifetimeMin, lifetimeMax)));
    p.size = rng.Range(std::min(sizeMin, sizeMax), std::max(sizeMin, sizeMax)) * spaceScale;
    p.rotation = 0;
    p.rotationSpeed = rng.Range(std::min(rotationSpeedMin, rotationSpeedMax),
                                std::max(rotationSpeedMin, rotationSpeedMax));
    _particles.push_back(p);
  }
}

void ParticleSystem::Update(float dt) {
  if (dt <= 0) return;
  for (size_t i = 0; i < _particles.size();) {
    Particle& p = _particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so order is not kept; the index stays put so that the
      // moved one is still updated in this step.
      p = _particles.back();
      _particles.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.rotationSpeed * dt;
    ++i;
  }
  if (_emitting) {
    float cycle = std::max(duration, 1e-3f);
    float before = _cycleTime;
    _cycleTime += dt;
    // Only the part of the step inside the cycle emits: a 1 s cycle at 0.9 s with a step of 0.3 s
    // counts 0.1 s.
    float emitTime = std::min(_cycleTime, cycle) - std::min(before, cycle);
    _rateCarry += std::max(rate, 0.f) * emitTime;
    // The fraction carries over, so low rates still emit: 0.48 per step reaches 1.44 on the third,
    // which emits one and keeps 0.44.
    int n = static_cast<int>(_rateCarry);
    _rateCarry -= n;
    Emit(n);
    if (_cycleTime >= cycle) {
      if (loop) {
        // The overshoot carries into the next cycle; a step spanning several cycles still gives
        // one burst.
        _cycleTime = std::fmod(_cycleTime, cycle);
        Emit(burstCount);
      } else {
        _emitting = false;
      }
    }
  }
  // Checked after emission, so particles born in this step keep the system playing.
  if (_playing && !_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::Draw(DrawContext& ctx) const {
  static const ShapeDesc kDisc = ShapeDesc::Circle(1);
  static const ShapeDesc kSquare = ShapeDesc::RoundedRect({1, 1}, 0);
  for (const Particle& p : _particles) {
    float t = p.age / p.lifetime;
    float size = p.size * SizeFactor(t);
    if (size <= 0) continue;
    Color c = startColor * colorOverLifetime.Evaluate(t) * ctx.tint;
    if (c.a <= 0) continue;
    // Positions are already in space coordinates, so ctx.transform would apply the emitter's own
    // placement a second time.
    Affine2 m = ctx.spaceToTarget * Affine2::TRS(p.position, p.rotation, {size, size});
    switch (shape) {
      case ParticleShape::Disc:
        TessellateShape(kDisc, m, c, *ctx.list, ctx.clip);
        break;
      case ParticleShape::Square:
        TessellateShape(kSquare, m, c, *ctx.list, ctx.clip);
        break;
      case ParticleShape::Picture:
        if (picture) picture->Draw(m, c, 0, *ctx.list, ctx.clip);
        break;
    }
  }
}

}  // namespace zk
