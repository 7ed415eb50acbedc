// Effects around the board figures: the hit flash, blood and bones bursts, and the angel and
// skull smoke that replace humans and demons when a level is solved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/node.h"

namespace zk {

class Animator;
class Picture;
class Sprite;

// A white star that pops over a struck figure: "HitFX_Anim", back to "HitFX_Idle".
class HitFX : public Node {
 public:
  static constexpr float kLength = 0.3f;
  HitFX(std::string name, int sortingOrder);
  Animator* animator = nullptr;
  Sprite* flash = nullptr;
  // Plays "HitFX_Anim" from its beginning.
  void Play();
};

// A burst of small pictures thrown out from the node's origin, falling and fading.
class CharacterParticles : public Node {
 public:
  struct Settings {
    int count = 8;
    float minSpeed = 0.6f, maxSpeed = 1.4f;  // world units per second
    float spreadDeg = 140;                   // around straight up
    float gravity = -4.f;                    // world units per second squared
    float lifetime = 0.7f;                   // seconds
    float minScale = 0.6f, maxScale = 1.f;
    float spin = 360;  // degrees per second, at most, either way
    std::vector<Color> colors;  // one is drawn per particle (white when empty)
  };

  CharacterParticles(std::string name, std::shared_ptr<const Picture> picture, Settings settings,
                     int sortingOrder);

  // Clears what is flying and throws a new burst.
  void Play();
  // Removes every particle at once.
  void Stop();
  bool IsPlaying() const { return !_particles.empty(); }
  int PlayCount() const { return _plays; }
  int ParticleCount() const { return static_cast<int>(_particles.size()); }

  void Update(float dt) override;

 private:
  struct Particle {
    Sprite* sprite;
    Vec2 velocity;
    float spin;
    float age;
    float scale;
    Color color;
  };
  std::shared_ptr<const Picture> _picture;
  Settings _settings;
  std::vector<Particle> _particles;
  int _plays = 0;
};

// A little soul that flutters up out of a human's cell and fades away (removes itself).
class AngelEffect : public Node {
 public:
  static constexpr float kLength = 1.8f;
  explicit AngelEffect(std::string name = "Angel");
  void Start() override;
};

// Smoke that bursts where a demon stood, with a skull drifting up through it (removes itself).
class SkullSmokeEffect : public Node {
 public:
  static constexpr float kLength = 1.6f;
  explicit SkullSmokeEffect(std::string name = "SkullSmoke", Color smokeColor = Color(0.2f, 0.17f, 0.25f, 1));
  void Start() override;

 private:
  Color _smokeColor;
};

// Completion effects at a world position, as children of `parent` (the board).
AngelEffect* CreateAngelEffect(Node* parent, Vec3 worldPos);
SkullSmokeEffect* CreateSkullSmokeEffect(Node* parent, Vec3 worldPos);

}  // namespace zk
