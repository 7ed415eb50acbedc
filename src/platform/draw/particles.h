// Particle effects: bursts and streams of short-lived discs, squares or pictures that fly,
// fall, shrink and fade over their lifetime. Particles live in the emitter's space (world or
// canvas), so they stay where they were emitted when the emitter moves.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/node.h"

namespace zk {

class Picture;
class Random;

// Colour keys (time 0..1 -> rgb) and alpha keys (time 0..1 -> alpha), linear between keys.
struct ColorGradient {
  std::vector<std::pair<float, Color>> colorKeys;  // alpha of these colours is ignored
  std::vector<std::pair<float, float>> alphaKeys;
  Color Evaluate(float t) const;
  static ColorGradient Constant(Color c) { return {{{0.f, c}}, {{0.f, c.a}}}; }
  // From `from` to `to`, colour and alpha.
  static ColorGradient Fade(Color from, Color to) {
    return {{{0.f, from}, {1.f, to}}, {{0.f, from.a}, {1.f, to.a}}};
  }
};

enum class ParticleShape : uint8_t { Disc, Square, Picture };

class ParticleSystem : public Node {
 public:
  explicit ParticleSystem(std::string name = "Particles") : Node(std::move(name)) {}

  // --- emission
  int burstCount = 10;  // particles at the start of each cycle
  float rate = 0;       // particles per second while emitting
  float duration = 1;   // seconds of one emission cycle
  bool loop = false;    // cycles repeat until Stop
  bool playOnStart = false;
  int maxParticles = 500;
  float emitRadius = 0;  // particles start within this distance of the emitter

  // --- motion (the emitter's space units per second; degrees)
  float lifetimeMin = 1, lifetimeMax = 1;
  float speedMin = 1, speedMax = 2;
  float direction = 90;  // centre of the cone, counter-clockwise from +x
  float spread = 360;    // full width of the cone
  Vec2 gravity{0, 0};
  float rotationSpeedMin = 0, rotationSpeedMax = 0;

  // --- look
  float sizeMin = 0.1f, sizeMax = 0.2f;                   // diameter or side
  std::vector<std::pair<float, float>> sizeOverLifetime;  // (time 0..1, factor); empty = 1
  Color startColor = Color::White();
  ColorGradient colorOverLifetime = ColorGradient::Constant(Color::White());
  ParticleShape shape = ParticleShape::Disc;
  std::shared_ptr<const Picture> picture;

  // Starts a new emission cycle (a burst, then the rate) from now.
  void Play();
  // Ends emission; particles in flight finish their lives unless `clear`.
  void Stop(bool clear = false);
  // True from Play until Stop, or until a one-shot cycle ended and its last particle died.
  bool IsPlaying() const { return _playing; }
  bool IsEmitting() const { return _emitting; }
  int AliveCount() const { return static_cast<int>(_particles.size()); }
  // Emits `count` particles now (even when not playing).
  void Emit(int count);
  // The generator used (default: the game's shared random source).
  void SetRandom(Random* random) { _random = random; }

  void Start() override;
  void Update(float dt) override;
  bool IsDrawable() const override { return true; }
  void Draw(DrawContext& ctx) const override;

  struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1, size = 0.1f, rotation = 0, rotationSpeed = 0;
  };
  const std::vector<Particle>& Particles() const { return _particles; }

 private:
  Random& Rng();
  float SizeFactor(float t) const;
  std::vector<Particle> _particles;
  Random* _random = nullptr;
  bool _playing = false, _emitting = false;
  float _cycleTime = 0, _rateCarry = 0;
};

}  // namespace zk
