// The big interface figure of a world's boss shown on the menu, world, daily and level
// complete screens, optionally with its head cracked.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Animator;
class Sprite;

// Built in reference pixels for a canvas: `height` is the figure's height in pixels. Trigger
// "Damage" plays the hit ("DemonBig_Damage", back to "DemonBig_Idle").
class DemonBig : public Node {
 public:
  static constexpr const char* DamageTrigger = "Damage";
  // The boss art is about this many units tall (wings, head and crown included).
  static constexpr float kArtHeight = 2.0f;

  DemonBig(int worldIndex, bool cracked, float height = 700, std::string name = "DemonBig");

  Animator* animator = nullptr;
  std::vector<Sprite*> mainColorImages;
  std::vector<Sprite*> secColorImages;
  std::vector<Sprite*> ownColorImages;  // eyes, teeth, gold: only their alpha changes
  Node* visual = nullptr;

  // Main images take `mainColor`, secondary ones `secColor` (alpha included).
  void SetupColor(Color mainColor, Color secColor);
  // Every image's alpha becomes `value` at once.
  void ManageAlpha(float value);
  void PlayDamageAnim();
  int WorldIndex() const { return _worldIndex; }
  bool IsCracked() const { return _cracked; }

 private:
  int _worldIndex;
  bool _cracked;
};

}  // namespace zk
