// A sword or shield worn by a demon: thrown off with a rigid-body push when a life is lost,
// brought back with its sound when the life returns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Animator;
class Picture;
class RigidBody;
class Sprite;

class CharacterItem : public Node {
 public:
  // Animator triggers shared by every item.
  static constexpr const char* kResetTrigger = "Reset";
  static constexpr const char* kScaleTrigger = "Scale";
  // Range of the sideways push and the upward push of AddForce (world units per second).
  static constexpr float kMinSidePush = 0.25f;
  static constexpr float kMaxSidePush = 0.5f;
  static constexpr float kUpPush = 2.f;

  // `prefix` names the item's states ("<prefix>_Show", "<prefix>_Scale", "<prefix>_Reset");
  // `side` is the sign of the sideways push. `outline` is drawn by mainRender, `fill` by
  // the one picture of spriteRenders. `templateOrder` is the outline's sorting order (the
  // filling draws one above).
  CharacterItem(std::string name, std::string prefix, float side,
                std::shared_ptr<const Picture> outline, std::shared_ptr<const Picture> fill,
                AudioClipRef clip, int templateOrder);
  ~CharacterItem() override;

  Sprite* mainRender = nullptr;
  std::vector<Sprite*> spriteRenders;
  RigidBody* rigid = nullptr;  // moves `rigid` and everything under it
  Node* view = nullptr;        // what the item states scale
  float sideDirection = 1;
  std::string prefixAnim;
  Animator* animator = nullptr;
  std::unique_ptr<AudioSource> audioSource;
  AudioClipRef clip;            // played when the item comes back
  AudioClipRef lastPlayedClip;  // null until the item's sound played

  // Every sprite of spriteRenders takes `color` with alpha 0 (its show state fades it in).
  void Setup(Color color);
  // Throws the item: impulse (r * sideDirection, 2) with r in 0.25..0.5, turning impulse
  // -sideDirection, gravity on, trigger "Scale".
  void AddForce();
  // Gravity off, still, back at the local origin unrotated.
  void ResetForce();
  // ResetForce, the item's sound, trigger "Reset".
  void Reset();
  // Plays "<prefix>_Show".
  void Show();
  // True while thrown (gravity acting on it).
  bool IsThrown() const;
};

}  // namespace zk
