// Effects around the board figures: the hit flash, blood and bones bursts, and the angel and
// skull smoke that replace humans and demons when a level is solved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/node.h"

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

// The blood burst of every hit and the bones burst of a death, over a figure.
class ParticleSystem;
ParticleSystem* CreateBloodParticles(Node* parent, int sortingOrder);
ParticleSystem* CreateBonesParticles(Node* parent, int sortingOrder);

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
  explicit SkullSmokeEffect(std::string name = "SkullSmoke",
                            Color smokeColor = Color(0.5f, 0.44f, 0.58f, 1));
  void Start() override;

 private:
  Color _smokeColor;
};

// Completion effects at a world position, as children of `parent` (the board).
AngelEffect* CreateAngelEffect(Node* parent, Vec3 worldPos);
SkullSmokeEffect* CreateSkullSmokeEffect(Node* parent, Vec3 worldPos);

}  // namespace zk
