// The falling sword: its layout, the fall with its two key-frame calls, the strike, and the
// completion effects' sounds.
#include "characters/sword_fx.h"

#include <utility>

#include "characters/character_sounds.h"
#include "platform/audio/synth.h"
#include "platform/draw/canvas.h"
#include "platform/draw/particles.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"
#include "scenery/art/boss_art.h"
#include "scenery/board_layers.h"
#include "services/sound_levels.h"
#include "services/vibration_manager.h"

namespace zk {

// --- sounds

namespace {

// The completion's clips end with a longer fade than the board's blips.
constexpr float kCompletionFade = 0.01f;

}  // namespace

// Built by the lambda on the first call and kept in a function-local static, so later calls return
// the same clip. The samples are moved into FinishEffect, which makes that call the last use of s.
// The other three clips follow the same pattern.
AudioClipRef CompletionSounds::SwordFall() {
  static const AudioClipRef clip = [] {
    using synth::Filter;
    synth::Samples s = synth::Noise(synth::NoiseOf(0.5f, 0.7f, {0.35f, 0.1f, 0.8f, 0.06f},
                                                   Filter::BandPass, 500, 3200, 2.2f, 23));
    synth::MixInto(s, synth::Tone(synth::ToneOf(synth::Wave::Saw, 180, 620, 0.5f, 0.12f,
                                                {0.3f, 0.1f, 0.8f, 0.05f})));
    return SoundLevels::FinishEffect("SwordFall", std::move(s), SoundLevels::Soft, kCompletionFade);
  }();
  return clip;
}

AudioClipRef CompletionSounds::SwordImpact() {
  static const AudioClipRef clip = [] {
    using synth::Filter;
    // Starts from the character sword hit's samples, so a change to that sound changes this one
    // too. The sine and the noise are then layered on top.
    synth::Samples s = CharacterSounds::SwordHit()->samples;
    synth::MixInto(s, synth::Tone(synth::ToneOf(synth::Wave::Sine, 110, 38, 0.28f, 1.0f,
                                                {0.001f, 0.12f, 0.3f, 0.12f})));
    synth::MixInto(s, synth::Noise(synth::NoiseOf(0.18f, 0.9f, {0.001f, 0.08f, 0.2f, 0.08f},
                                                  Filter::LowPass, 900, 200, 0.9f, 29)));
    return SoundLevels::FinishEffect("SwordImpact", std::move(s), SoundLevels::Accent,
                                     kCompletionFade);
  }();
  return clip;
}

AudioClipRef CompletionSounds::Crack() {
  static const AudioClipRef clip = [] {
    using synth::Filter;
    synth::Samples s = synth::Noise(synth::NoiseOf(0.12f, 0.6f, {0.001f, 0.05f, 0.2f, 0.05f},
                                                   Filter::LowPass, 1200, 300, 1.2f, 31));
    // Start offsets of the seven snaps, unevenly spaced so they don't sound like a regular beat.
    // The loop's count of 7 has to match this list.
    const float at[] = {0.0f, 0.03f, 0.07f, 0.1f, 0.16f, 0.21f, 0.29f};
    for (int i = 0; i < 7; ++i) {
      // Later snaps are weaker and brighter: from i = 0 to i = 6 the level goes from 0.9 down to
      // 0.42 and the filter figure from 2500 up to 4900. The last argument differs for each snap,
      // 40 to 46.
      synth::MixInto(s,
                     synth::Noise(synth::NoiseOf(0.012f, 0.9f - 0.08f * static_cast<float>(i),
                                                 {0.0005f, 0.01f, 0, 0.01f}, Filter::HighPass,
                                                 2500 + 400 * static_cast<float>(i), 0, 0.9f,
                                                 static_cast<uint32_t>(40 + i))),
                     at[i]);
    }
    return SoundLevels::FinishEffect("Crack", std::move(s), SoundLevels::Soft, kCompletionFade);
  }();
  return clip;
}

AudioClipRef CompletionSounds::Check() {
  static const AudioClipRef clip = [] {
    synth::Envelope env{0.003f, 0.08f, 0.5f, 0.15f};
    synth::Samples s =
        synth::Tone(synth::ToneOf(synth::Wave::Triangle, 1318.5f, 0, 0.09f, 0.7f, env));
    // The second note is mixed in at 0.09, the same figure the first note has as its length, so
    // the two follow one another.
    synth::MixInto(
        s, synth::Tone(synth::ToneOf(synth::Wave::Triangle, 1975.5f, 0, 0.16f, 0.7f, env)), 0.09f);
    return SoundLevels::FinishEffect("Check", std::move(s), SoundLevels::Effect, kCompletionFade);
  }();
  return clip;
}

// --- FallingSword

namespace {

// Drawing orders on the "Effects" layer.
constexpr int kShadowOrder = 0;
// The streaks use this minus one, 9, which leaves them above the shadow and behind the sword.
constexpr int kSwordOrder = 10;
// Above the sword, so the broken spot covers the place where the blade goes in.
constexpr int kHoleOrder = 11;
constexpr int kFlashOrder = 12;
constexpr int kChipsOrder = 13;

constexpr float kMaskHeight = 30;  // the sword is clipped below the entry point
// Both blink events must fall inside the looping stuck state: 2.9 + 0.14 = 3.04, below its length
// of 3.4.
constexpr float kBlinkAt = 2.9f;
constexpr float kBlinkTime = 0.14f;
constexpr float kStaticLength = 3.4f;

}  // namespace

// Builds the node tree first, then the sounds, then the animator states. The state callbacks
// capture raw pointers to the nodes made here, so those nodes must stay in place for as long as
// the animator can run a state.
FallingSword::FallingSword(std::string name, std::string org, std::string show, std::string stuck,
                           float unit)
    : Node(std::move(name)),
      _org(std::move(org)),
      _show(std::move(show)),
      _static(std::move(stuck)),
      _unit(unit) {
  _root = AddChild<Node>("root");
  // Everything below the root is laid out in world units; this scale alone turns the layout into
  // canvas pixels.
  _root->localScale = {unit, unit, 1};

  _shadow = _root->AddChild<Shape>("shadow", ShapeDesc::Circle(1), art::kInk.WithAlpha(0));
  _shadow->desc.size = {1.1f, 0.3f};
  _shadow->sortingOrder = kShadowOrder;

  // Raised by half its height (15), so the mask's lower edge lies exactly at y = 0, the entry
  // point.
  _mask = _root->AddChild<RectMask>("mask", Vec2{16, kMaskHeight});
  _mask->localPosition = {0, kMaskHeight * 0.5f, 0};
  // The mask's centre is high above the entry point; the anchor brings the sword back down
  // to it, so the sword turns and squashes about the point where the blade goes in.
  Node* anchor = _mask->AddChild<Node>("anchor");
  anchor->localPosition = {0, -kMaskHeight * 0.5f, 0};
  sword = anchor->AddChild<Node>("sword");
  Node* hang = sword->AddChild<Node>("hang");
  // Lowers the picture by 0.55 inside the turning node. With the sword at 0 its tip is 0.55 below
  // the entry point, where the mask cuts it off.
  hang->localPosition = {0, -kBury, 0};
  // speed streaks trailing above the falling sword
  _trail = hang->AddChild<Node>("trail");
  for (float x : {-0.32f, 0.0f, 0.3f}) {
    const float len = x == 0 ? 2.2f : 1.5f;
    auto* streak = _trail->AddChild<Shape>(
        "streak",
        ShapeDesc::Segment({x, art::kSwordLength + 0.2f}, {x, art::kSwordLength + 0.2f + len},
                           0.05f, LineCap::Round),
        Color::White().WithAlpha(x == 0 ? 0.35f : 0.22f));
    streak->sortingOrder = kSwordOrder - 1;
  }
  swordRender = hang->AddChild<Sprite>("swordRender", art::SwordMascot());
  swordRender->sortingOrder = kSwordOrder;

  // Hangs on the root rather than under the mask, so it is neither clipped nor moved by the
  // sword's wobble.
  brokeRender = _root->AddChild<Sprite>("brokeRender", art::SwordHole());
  brokeRender->sortingOrder = kHoleOrder;

  _flash = _root->AddChild<Shape>("flash", ShapeDesc::RingShape(1, 0.08f), Color::Clear());
  _flash->sortingOrder = kFlashOrder;

  _chips = _root->AddChild<ParticleSystem>("chips");
  _chips->sortingOrder = kChipsOrder;
  _chips->shape = ParticleShape::Picture;
  _chips->picture = art::BoardChip();
  // No burst of its own; the chips come from the Emit call in PlayStrike.
  _chips->burstCount = 0;
  _chips->lifetimeMin = 0.45f;
  _chips->lifetimeMax = 0.8f;
  // Speeds, gravity and sizes are multiplied by unit here, in addition to the root's scale. With a
  // unit of 160 the top speed of 4.2 becomes 672.
  _chips->speedMin = 2.2f * unit;
  _chips->speedMax = 4.2f * unit;
  _chips->direction = 90;
  _chips->spread = 150;
  _chips->gravity = {0, -14.f * unit};
  _chips->rotationSpeedMin = -720;
  _chips->rotationSpeedMax = 720;
  _chips->sizeMin = 0.9f * unit;
  _chips->sizeMax = 1.6f * unit;
  _chips->startColor = Color(0.78f, 0.8f, 0.9f, 1);
  // Chips stay opaque for the first 70% of their life, then fade to nothing.
  _chips->colorOverLifetime = {{{0.f, Color::White()}}, {{0.f, 1.f}, {0.7f, 1.f}, {1.f, 0.f}}};

  showAudioSource = std::make_unique<AudioSource>();
  showAudioSource->SetClip(CompletionSounds::SwordFall());
  swooshAudioSource = std::make_unique<AudioSource>();
  swooshAudioSource->SetClip(CompletionSounds::SwordImpact());

  animator = AddChild<Animator>("animator");
  Node* s = sword;
  Sprite* render = swordRender;
  Sprite* hole = brokeRender;
  Shape* shadow = _shadow;
  Shape* flash = _flash;
  // The trail and the picture need no line here, because they hang below the sword and vanish with
  // it.
  animator->AddState(_org, 0, [s, hole, shadow, flash] {
    s->SetActive(false);
    hole->SetActive(false);
    shadow->color.a = 0;
    flash->color.a = 0;
  });
  Node* trail = _trail;
  // The entry callback sets again whatever an earlier run left behind, since the fall can be
  // started from any state, including the stuck one.
  auto& fall = animator->AddState(_show, kShowLength, [s, render, hole, shadow, flash, trail] {
    s->SetActive(true);
    trail->SetActive(true);
    hole->SetActive(false);
    flash->color.a = 0;
    render->picture = art::SwordMascot(false);
    s->localRotation = 0;
    // stretched by its speed, squashed at the strike
    s->localScale = {0.9f, 1.14f, 1};
    tween::MoveTo(s, Vec3{0, 0, 0}, kFallTime)->SetFrom({0, kFallHeight, 0}).SetEase(Ease::InQuad);
    // the shadow gathers under the falling blade
    shadow->localScale = {0.2f, 0.2f, 1};
    tween::ScaleTo(shadow, 1.f, kFallTime)->SetEase(Ease::InCubic);
    tween::FadeTo(shadow, &Shape::color, 0.45f, kFallTime)->SetFrom(0.f).SetEase(Ease::InQuad);
  });
  // Fires at 0.56, that is 0.04 s before the blade lands.
  fall.events.push_back({kImpactSound, [this] { PlayImpactSFX(); }});
  fall.events.push_back({kFallTime, [this] { PlayStrike(); }});
  // Goes through a lambda on this, so the virtual call reaches SwordFX's override and its haptic.
  fall.events.push_back({kFallTime, [this] { DidStickSword(); }});
  // The state lasts 1.1 s and the strike comes at 0.6, leaving 0.5 s for the strike's tweens. The
  // longest takes 0.45 s, so they end before ShowStuck sets the final pose; a longer tween needs a
  // larger kShowLength.
  fall.next = _static;
  auto& stuckState = animator->AddState(
      _static, kStaticLength, [this] { ShowStuck(); }, /*loop=*/true);
  stuckState.events.push_back({kBlinkAt, [render] { render->picture = art::SwordMascot(true); }});
  stuckState.events.push_back(
      {kBlinkAt + kBlinkTime, [render] { render->picture = art::SwordMascot(false); }});
  // Lets the trigger start the fall from whichever state is current.
  animator->AddTransition(Animator::kAnyState, "Show", _show);
  animator->SetDefaultState(_org);
  // Start states hold from the first frame, also before the animator's own start.
  animator->Play(_org);
}

void FallingSword::PlayStrike() {
  _trail->SetActive(false);
  // The fall's move ends at this same moment, so the position is set outright and the strike does
  // not depend on the tween's last step.
  sword->localPosition = {};
  sword->localScale = {1.16f, 0.84f, 1};
  tween::ScaleTo(sword, 1.f, 0.45f)->SetEase(Ease::OutElastic);
  // Swings to alternating sides with shrinking angles and ends upright after 0.05 + 4 × 0.08 =
  // 0.37 s.
  auto wobble = tween::NewSequence(sword);
  wobble->Append(tween::RotateTo(sword, 6, 0.05f))
      .Append(tween::RotateTo(sword, -4.5f, 0.08f))
      .Append(tween::RotateTo(sword, 2.5f, 0.08f))
      .Append(tween::RotateTo(sword, -1, 0.08f))
      .Append(tween::RotateTo(sword, 0, 0.08f));
  tween::Start(wobble);

  brokeRender->SetActive(true);
  brokeRender->localScale = {0.2f, 0.2f, 1};
  tween::ScaleTo(brokeRender, 1.f, 0.25f)->SetEase(Ease::OutBack);

  tween::FadeTo(_shadow, &Shape::color, 0.f, 0.15f);

  _flash->localScale = {0.4f, 0.25f, 1};
  _flash->color = Color::White();
  tween::ScaleTo(_flash, Vec3{4.2f, 1.8f, 1}, 0.35f)->SetEase(Ease::OutCubic);
  tween::FadeTo(_flash, &Shape::color, 0.f, 0.35f)->SetEase(Ease::InQuad);

  _chips->Emit(16);
}

// Sets the complete final pose instead of relying on the fall, because ForceShow enters this state
// without one.
void FallingSword::ShowStuck() {
  sword->SetActive(true);
  _trail->SetActive(false);
  sword->localPosition = {};
  sword->localScale = {1, 1, 1};
  sword->localRotation = 0;
  swordRender->picture = art::SwordMascot(false);
  brokeRender->SetActive(true);
  brokeRender->localScale = {1, 1, 1};
  _shadow->color.a = 0;
  _flash->color.a = 0;
}

// Still false for the 0.5 s between the strike and the end of the fall state, although
// onStickSword has been raised by then.
bool FallingSword::IsStuck() const {
  return animator->CurrentStateName() == _static;
}

void FallingSword::Show() {
  showAudioSource->Play();
  animator->SetTrigger("Show");
}

void FallingSword::Hide() {
  // Cleared before the jump; a trigger still waiting would otherwise start the fall again from the
  // start state.
  animator->ResetTrigger("Show");
  animator->Play(_org);
}

void FallingSword::PlayImpactSFX() {
  swooshAudioSource->Play();
}

void FallingSword::DidStickSword() {
  onStickSword.Raise();
}

// --- SwordFX

SwordFX::SwordFX(std::string name)
    : FallingSword(std::move(name), "SwordFX_Org", "SwordFX_Show", "SwordFX_Static", 1) {
  // The layers are registered before "Effects" is looked up on the next line. The base constructor
  // has already built the children, so the recursive call reaches them.
  RegisterBoardLayers();
  SetLayerRecursive(this, SortingLayer("Effects"));
}

// Enters the stuck state directly. The impact sound and DidStickSword are events of the fall
// state, so they do not run.
void SwordFX::ForceShow() {
  animator->ResetTrigger("Show");
  animator->Play(_static);
}

// Replaces the base version without calling it, which is why it raises the event itself; anything
// added to the base version has to be repeated here. The haptic is skipped when no manager exists.
void SwordFX::DidStickSword() {
  onStickSword.Raise();
  if (VibrationManager::Manager) VibrationManager::Manager->Haptic(HapticKind::HeavyImpact, false);
}

// --- SwordCompleteFX

SwordCompleteFX::SwordCompleteFX(float pixelsPerUnit, std::string name)
    : FallingSword(std::move(name), "SwordComplete_Org", "SwordComplete_Show",
                   "SwordComplete_Static", pixelsPerUnit) {}

}  // namespace zk
