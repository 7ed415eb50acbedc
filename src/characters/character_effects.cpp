// Hit flash, particle bursts and the completion souls and smoke.
#include "characters/character_effects.h"

#include <cmath>

#include "platform/animator.h"
#include "platform/picture.h"
#include "platform/random.h"
#include "platform/tween.h"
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
  animator->AddState("HitFX_Anim", kLength, [f] {
    f->color.a = 1;
    f->localScale = {0.35f, 0.35f, 1};
    f->localRotation = Random::Shared().Range(0.f, 45.f);
    tween::ScaleTo(f, 1.15f, kLength)->SetEase(Ease::OutCubic);
    tween::FadeTo(f, &Sprite::color, 0.f, kLength)->SetEase(Ease::InQuad);
  }).next = "HitFX_Idle";
  animator->SetDefaultState("HitFX_Idle");
}

void HitFX::Play() { animator->Play("HitFX_Anim"); }

// --- CharacterParticles

CharacterParticles::CharacterParticles(std::string name, std::shared_ptr<const Picture> picture,
                                       Settings settings, int sortingOrder)
    : Node(std::move(name)), _picture(std::move(picture)), _settings(std::move(settings)) {
  this->sortingOrder = sortingOrder;
}

void CharacterParticles::Play() {
  Stop();
  ++_plays;
  Random& rnd = Random::Shared();
  for (int i = 0; i < _settings.count; ++i) {
    float angle = (90 + rnd.Range(-_settings.spreadDeg * 0.5f, _settings.spreadDeg * 0.5f)) * kDegToRad;
    float speed = rnd.Range(_settings.minSpeed, _settings.maxSpeed);
    Particle p;
    p.sprite = AddChild<Sprite>("particle", _picture);
    p.sprite->sortingOrder = sortingOrder;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.spin = rnd.Range(-_settings.spin, _settings.spin);
    p.age = 0;
    p.scale = rnd.Range(_settings.minScale, _settings.maxScale);
    p.color = _settings.colors.empty()
                  ? Color::White()
                  : _settings.colors[static_cast<size_t>(rnd.Range(0, static_cast<int>(_settings.colors.size())))];
    p.sprite->color = p.color;
    p.sprite->localScale = {p.scale, p.scale, 1};
    p.sprite->localRotation = rnd.Range(0.f, 360.f);
    _particles.push_back(p);
  }
}

void CharacterParticles::Stop() {
  for (Particle& p : _particles) p.sprite->Destroy();
  _particles.clear();
}

void CharacterParticles::Update(float dt) {
  for (size_t i = 0; i < _particles.size();) {
    Particle& p = _particles[i];
    p.age += dt;
    if (p.age >= _settings.lifetime) {
      p.sprite->Destroy();
      _particles.erase(_particles.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    p.velocity.y += _settings.gravity * dt;
    p.sprite->localPosition += Vec3(p.velocity * dt, 0);
    p.sprite->localRotation += p.spin * dt;
    float life = p.age / _settings.lifetime;
    // Full for the first half, then fading and shrinking away.
    float fade = life < 0.5f ? 1.f : 1.f - (life - 0.5f) * 2.f;
    p.sprite->color = p.color.WithAlpha(p.color.a * fade);
    float s = p.scale * (0.6f + 0.4f * fade);
    p.sprite->localScale = {s, s, 1};
    ++i;
  }
}

// --- AngelEffect

AngelEffect::AngelEffect(std::string name) : Node(std::move(name)) {}

void AngelEffect::Start() {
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
    float sign = w == left ? 1.f : -1.f;
    w->localRotation = -10 * sign;
    tween::RotateTo(w, 18 * sign, 0.16f)->SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  }
  for (Sprite* s : {left, right, body}) {
    tween::FadeTo(s, &Sprite::color, 0.f, 0.6f)->SetDelay(kLength - 0.6f);
  }
  Destroy(kLength + 0.05f);
}

AngelEffect* CreateAngelEffect(Node* parent, Vec3 worldPos) {
  auto* fx = parent->AddChild<AngelEffect>();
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
    float a = (i * 360.f / kPuffs + rnd.Range(-20.f, 20.f)) * kDegToRad;
    float shade = rnd.Range(0.75f, 1.15f);
    puff->color = Color(Clamp01(_smokeColor.r * shade), Clamp01(_smokeColor.g * shade),
                        Clamp01(_smokeColor.b * shade), 0.95f);
    puff->sortingOrder = kEffectOrder;
    puff->localScale = {0.3f, 0.3f, 1};
    float dist = rnd.Range(0.12f, 0.2f);
    tween::MoveTo(puff, {std::cos(a) * dist, std::sin(a) * dist + 0.05f, 0}, 0.9f)->SetEase(Ease::OutCubic);
    tween::ScaleTo(puff, rnd.Range(1.0f, 1.4f), 0.9f)->SetEase(Ease::OutCubic);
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
