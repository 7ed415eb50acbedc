// The sword Zirka falling into the board when a level is solved (play screen) and into the
// boss on the level complete screen, with the sounds of the completion effects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/scene/node.h"
#include "services/sfx_on_off_controller.h"

namespace zk {

class Animator;
class ParticleSystem;
class RectMask;
class Shape;
class Sprite;

// Synthesised clips of the completion effects (built on first use, then shared).
struct CompletionSounds {
  static AudioClipRef SwordFall();    // a rising whoosh as the sword drops
  static AudioClipRef SwordImpact();  // the blade biting in: a clang over a deep thud
  static AudioClipRef Crack();        // the board splitting: a dry crackle
  static AudioClipRef Check();        // a bright two-note chime
};

// The fall shared by both swords. The sword's tip enters at this node's origin: the play
// screen puts it on the board centre. Units: world units (scale 1) or, on a canvas, `unit`
// reference pixels per world unit.
class FallingSword : public Node, public AudioSourceOwner {
 public:
  static constexpr float kFallTime = 0.6f;      // from above the screen to the strike
  static constexpr float kImpactSound = 0.56f;  // the impact sound leads the strike a little
  static constexpr float kShowLength = 1.1f;
  static constexpr float kFallHeight = 7.0f;  // start of the fall above the entry point
  static constexpr float kBury = 0.55f;       // how deep the blade sinks in

  Event<> onStickSword;
  Sprite* swordRender = nullptr;
  Sprite* brokeRender = nullptr;  // the broken spot where the blade went in
  Animator* animator = nullptr;
  std::unique_ptr<AudioSource> showAudioSource;
  std::unique_ptr<AudioSource> swooshAudioSource;
  Node* sword = nullptr;  // what the fall moves (the sword picture hangs below it by kBury)

  // Start sound, trigger "Show" (the fall).
  void Show();
  // Jumps to the start state (no sword).
  void Hide();
  // The impact sound; called by the fall.
  void PlayImpactSFX();
  // Called by the fall when the blade enters: raises onStickSword (then, on the play screen,
  // a heavy haptic knock).
  virtual void DidStickSword();

  const std::string& OrgState() const { return _org; }
  const std::string& StaticState() const { return _static; }
  bool IsStuck() const;
  // For the screen's sound switch.
  void CollectAudioSources(std::vector<AudioSource*>& out) override {
    out.push_back(showAudioSource.get());
    out.push_back(swooshAudioSource.get());
  }

 protected:
  FallingSword(std::string name, std::string org, std::string show, std::string stuck, float unit);
  // The blade's bite: squash, wobble, hole, flash, chips.
  void PlayStrike();
  void ShowStuck();

  std::string _org, _show, _static;
  float _unit;
  Node* _root = nullptr;
  RectMask* _mask = nullptr;
  Node* _trail = nullptr;
  Shape* _shadow = nullptr;
  Shape* _flash = nullptr;
  ParticleSystem* _chips = nullptr;
};

// Play screen: states "SwordFX_Org", "SwordFX_Show" (the fall), "SwordFX_Static" (stuck).
class SwordFX : public FallingSword {
 public:
  explicit SwordFX(std::string name = "SwordFX");
  // Straight to the stuck sword: no sound, no onStickSword.
  void ForceShow();
  void DidStickSword() override;
};

// Level complete screen (a canvas): "SwordComplete_Org", "SwordComplete_Show",
// "SwordComplete_Static"; no haptic.
class SwordCompleteFX : public FallingSword {
 public:
  explicit SwordCompleteFX(float pixelsPerUnit = 160, std::string name = "SwordCompleteFX");
};

}  // namespace zk
