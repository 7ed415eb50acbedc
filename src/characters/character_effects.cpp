// Hit flash, particle bursts and the completion souls and smoke.
#include "characters/character_effects.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/draw/particles.h"
#include "platform/draw/picture.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"
#include "scenery/art/character_art.h"

namespace zk {

namespace {

// Completion effects draw above every figure of the board.
constexpr int kEffectOrder = 200;
constexpr float kDegToRad = 3.14159265f / 180.f;

}  // namespace

// --- HitFX

HitFX::HitFX(std::string name, int sortingOrder) : Node(std::move(name)) {
  flash = AddChild<Sprite>("flash", art::HitFlash());
  flash->sortingOrder = sortingOrder;
  flash->color = Color::White().WithAlpha(0);
  animator = AddChild<Animator>("animator");
  Sprite* f = flash;
  animator->AddState("HitFX_Idle", 0, [f] { f->color.a = 0; });
  // The random turn makes repeated hits look different. Growing and fading both last kLength, the
  // state's own length, so the flash is already clear when the idle state follows.
  animator
      ->AddState("HitFX_Anim", kLength,
                 [f] {
                   f->color.a = 1;
                   f->localScale = {0.35f, 0.35f, 1};
                   f->localRotation = Random::Shared().Range(0.f, 45.f);
                   tween::ScaleTo(f, 1.15f, kLength)->SetEase(Ease::OutCubic);
                   tween::FadeTo(f, &Sprite::color, 0.f, kLength)->SetEase(Ease::InQuad);
                 })
      .next = "HitFX_Idle";
  animator->SetDefaultState("HitFX_Idle");
}

void HitFX::Play() {
  animator->Play("HitFX_Anim");
}

// --- particle bursts (world space: what flies stays where it was thrown)

ParticleSystem* CreateBloodParticles(Node* parent, int sortingOrder) {
  auto* ps = parent->AddChild<ParticleSystem>("blood");
  ps->sortingOrder = sortingOrder;
  ps->shape = ParticleShape::Picture;
  ps->picture = art::BloodDrop();
  ps->burstCount = 9;
  ps->duration = 0.05f;
  ps->lifetimeMin = 0.45f;
  ps->lifetimeMax = 0.7f;
  ps->speedMin = 0.7f;
  ps->speedMax = 1.5f;
  ps->direction = 90;
  ps->spread = 150;
  // Gravity soon wins over the throw: a drop leaving straight up at 1.5 peaks after 1.5 / 4.5 =
  // 0.33 s at a height of 0.25, within even the shortest life of 0.45 s, so it is seen falling.
  ps->gravity = {0, -4.5f};
  ps->sizeMin = 0.6f;
  ps->sizeMax = 1.1f;
  ps->sizeOverLifetime = {{0.f, 1.f}, {1.f, 0.4f}};
  ps->startColor = Color::FromHex(0xC0122E);
  ps->colorOverLifetime = {{{0.f, Color::White()}, {1.f, Color(0.65f, 0.5f, 0.55f)}},
                           {{0.f, 1.f}, {0.6f, 1.f}, {1.f, 0.f}}};
  return ps;
}

ParticleSystem* CreateBonesParticles(Node* parent, int sortingOrder) {
  auto* ps = parent->AddChild<ParticleSystem>("bones");
  ps->sortingOrder = sortingOrder;
  ps->shape = ParticleShape::Picture;
  ps->picture = art::Bone();
  ps->burstCount = 6;
  ps->duration = 0.05f;
  // Bones live at least 0.8 s and blood drops at most 0.7 s, so on a death, where both bursts
  // start together, the bones outlast the blood.
  ps->lifetimeMin = 0.8f;
  ps->lifetimeMax = 1.0f;
  ps->speedMin = 0.8f;
  ps->speedMax = 1.6f;
  ps->direction = 90;
  ps->spread = 160;
  ps->gravity = {0, -5.f};
  ps->rotationSpeedMin = -540;
  ps->rotationSpeedMax = 540;
  ps->sizeMin = 0.8f;
  ps->sizeMax = 1.15f;
  ps->colorOverLifetime = {{{0.f, Color::White()}}, {{0.f, 1.f}, {0.7f, 1.f}, {1.f, 0.f}}};
  return ps;
}

// --- AngelEffect

AngelEffect::AngelEffect(std::string name) : Node(std::move(name)) {}

void AngelEffect::Start() {
  // Wings and body hang under one node, so a single scale and a single move carry the whole figure
  // while the effect node stays where it was placed.
  Node* soul = AddChild<Node>("soul");
  Sprite* left = soul->AddChild<Sprite>("wingL", art::AngelWing());
  left->localPosition = {-0.07f, 0.02f, 0};
  left->sortingOrder = kEffectOrder;
  Sprite* right = soul->AddChild<Sprite>("wingR", art::AngelWing());
  right->localPosition = {0.07f, 0.02f, 0};
  right->flipX = true;
  right->sortingOrder = kEffectOrder;
  Sprite* body = soul->AddChild<Sprite>("body", art::Angel());
  body->sortingOrder = kEffectOrder + 1;

  soul->localScale = {0.2f, 0.2f, 1};
  tween::ScaleTo(soul, 1.f, 0.35f)->SetEase(Ease::OutBack);
  tween::MoveYTo(soul, 0.7f, kLength)->SetEase(Ease::InOutSine);
  for (Sprite* w : {left, right}) {
    // The sign mirrors the beat: the left wing swings from -10 to 18 and the right from 10 to -18,
    // both in 0.16 s, so they stay in step.
    float sign = w == left ? 1.f : -1.f;
    w->localRotation = -10 * sign;
    tween::RotateTo(w, 18 * sign, 0.16f)->SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  }
  for (Sprite* s : {left, right, body}) {
    // The delay makes the fade end exactly at kLength, so kLength must not be below 0.6 s. The
    // node is destroyed 0.05 s later, when nothing is visible any more.
    tween::FadeTo(s, &Sprite::color, 0.f, 0.6f)->SetDelay(kLength - 0.6f);
  }
  Destroy(kLength + 0.05f);
}

AngelEffect* CreateAngelEffect(Node* parent, Vec3 worldPos) {
  auto* fx = parent->AddChild<AngelEffect>();
  // Set once the node has its parent, since a world position depends on the parent's placement.
  // The effect destroys itself, so the returned pointer must not be kept beyond its run.
  fx->SetWorldPosition(worldPos);
  return fx;
}

// --- SkullSmokeEffect

SkullSmokeEffect::SkullSmokeEffect(std::string name, Color smokeColor)
    : Node(std::move(name)), _smokeColor(smokeColor) {}

void SkullSmokeEffect::Start() {
  Random& rnd = Random::Shared();
  constexpr int kPuffs = 7;
  for (int i = 0; i < kPuffs; ++i) {
    Sprite* puff = AddChild<Sprite>("puff", art::SmokePuff());
    // Seven puffs stand 360 / 7 = 51.4 degrees apart. A shift of up to 20 either way still leaves
    // neighbours at least 11.4 degrees apart, so the ring is uneven but no two puffs share a
    // direction.
    float a = (i * 360.f / kPuffs + rnd.Range(-20.f, 20.f)) * kDegToRad;
    float shade = rnd.Range(0.75f, 1.15f);
    // A shade of up to 1.15 can push a bright channel past 1, for example 0.95 * 1.15 = 1.09, so
    // the channels are clamped.
    puff->color = Color(Clamp01(_smokeColor.r * shade), Clamp01(_smokeColor.g * shade),
                        Clamp01(_smokeColor.b * shade), 0.95f);
    puff->sortingOrder = kEffectOrder;
    puff->localScale = {0.3f, 0.3f, 1};
    float dist = rnd.Range(0.12f, 0.2f);
    tween::MoveTo(puff, {std::cos(a) * dist, std::sin(a) * dist + 0.05f, 0}, 0.9f)
        ->SetEase(Ease::OutCubic);
    tween::ScaleTo(puff, rnd.Range(1.0f, 1.4f), 0.9f)->SetEase(Ease::OutCubic);
    // A puff has faded out between 0.5 + 0.8 = 1.3 s and 0.7 + 0.8 = 1.5 s, so the destroy time at
    // the end must not fall below 1.5 s, or the last puffs would vanish abruptly.
    tween::FadeTo(puff, &Sprite::color, 0.f, 0.8f)->SetDelay(0.5f + rnd.Range(0.f, 0.2f));
  }
  Sprite* core = AddChild<Sprite>("core", art::SmokePuff());
  core->color = _smokeColor;
  core->sortingOrder = kEffectOrder;
  tween::ScaleTo(core, 1.5f, 0.6f)->SetEase(Ease::OutCubic);
  tween::FadeTo(core, &Sprite::color, 0.f, 0.6f)->SetDelay(0.3f);

  Sprite* skull = AddChild<Sprite>("skull", art::Skull());
  skull->sortingOrder = kEffectOrder + 1;
  skull->localScale = {0.3f, 0.3f, 1};
  tween::ScaleTo(skull, 1.f, 0.35f)->SetEase(Ease::OutBack);
  tween::MoveYTo(skull, 0.45f, kLength)->SetEase(Ease::OutSine);
  tween::RotateTo(skull, 8, 0.3f)->SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  tween::FadeTo(skull, &Sprite::color, 0.f, 0.6f)->SetDelay(kLength - 0.6f);
  Destroy(kLength + 0.05f);
}

SkullSmokeEffect* CreateSkullSmokeEffect(Node* parent, Vec3 worldPos) {
  auto* fx = parent->AddChild<SkullSmokeEffect>();
  fx->SetWorldPosition(worldPos);
  return fx;
}

}  // namespace zk
