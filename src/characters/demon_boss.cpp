// The demon boss: its layout, its states and those of its heads, and how a level drives it.
#include "characters/demon_boss.h"

#include <algorithm>
#include <utility>

#include "characters/demon_circle.h"
#include "platform/core/log.h"
#include "platform/draw/particles.h"
#include "platform/draw/picture.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"
#include "scenery/art/boss_art.h"

namespace zk {

namespace {

// Drawing orders inside the boss (the circle uses 0..5).
constexpr int kEmberOrder = 8;
// The five head layers take 12 to 16, between the torso at 11 and the claws at 17. Another layer
// on the head would need the claws moved up.
constexpr int kWingOrder = 10;
constexpr int kTorsoOrder = 11;
constexpr int kHeadOrder = 12;  // .. 16
constexpr int kClawOrder = 17;

constexpr float kFlashTime = 0.3f;

// Turns the sprites fully to their flash and lets it die away. Running tweens are killed first, or
// a second hit would leave two of them writing the same flash value. That kill covers every tween
// of the sprite, not just the flash.
void FlashAll(const std::vector<Sprite*>& sprites, float duration) {
  for (Sprite* s : sprites) {
    tween::KillTweensOf(s);
    tween::To(s, &Sprite::flash, 0.f, duration)->SetFrom(1.f).SetEase(Ease::InQuad);
  }
}

}  // namespace

// --- DemonBossHead

DemonBossHead::DemonBossHead(int worldIndex, std::string name)
    : Node(std::move(name)), _worldIndex(worldIndex) {
  const art::BossHeadArt a = art::BossHead(worldIndex);
  visual = AddChild<Node>("visual");
  auto add = [this](const char* n, art::PictureRef pic, int order) {
    auto* s = visual->AddChild<Sprite>(n, std::move(pic));
    s->sortingOrder = order;
    return s;
  };
  // The secondary colour lies on both sides of the main picture, so it needs two sprites.
  secondRenders.push_back(add("secondBack", a.secondBack, kHeadOrder));
  mainRenders.push_back(add("main", a.main, kHeadOrder + 1));
  secondRenders.push_back(add("secondFront", a.secondFront, kHeadOrder + 2));
  faceRenders.push_back(add("face", a.face, kHeadOrder + 3));
  // Kept out of the render lists, so Setup does not tint it and the flashes pass it by.
  crackRender = add("crack", art::HeadCrack(), kHeadOrder + 4);
  crackRender->SetActive(false);

  animator = AddChild<Animator>("animator");
  Node* v = visual;
  Sprite* crack = crackRender;
  std::vector<Sprite*> all = mainRenders;
  all.insert(all.end(), secondRenders.begin(), secondRenders.end());
  all.insert(all.end(), faceRenders.begin(), faceRenders.end());
  animator->AddState(
      "BossHead_Idle", 3.2f,
      [v, crack, all] {
        // Idle undoes what the other states leave behind, including the crack and the tilt of a
        // kill.
        crack->SetActive(false);
        for (Sprite* s : all) s->flash = 0;
        v->localPosition = {};
        v->localScale = {1, 1, 1};
        v->localRotation = -2.5f;
        // 1.6 s each way from -2.5 to 2.5 degrees, so a full sway fills the 3.2 s state.
        tween::RotateTo(v, 2.5f, 1.6f)->SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
      },
      true);
  animator
      ->AddState("BossHead_Damage", 0.45f,
                 [v, all] {
                   FlashAll(all, kFlashTime);
                   v->localRotation = 0;
                   v->localScale = {1.18f, 0.84f, 1};
                   tween::ScaleTo(v, 1.f, 0.45f)->SetEase(Ease::OutElastic);
                   v->localPosition = {0, -0.04f, 0};
                   tween::MoveTo(v, Vec3{}, 0.3f);
                 })
      .next = "BossHead_Idle";
  // Has no `next`, so the head stays cracked and tilted until the "Idle" trigger. The tilt waits
  // 0.3 s and runs for 0.9 s, ending with the state at 1.2 s.
  animator->AddState("BossHead_Kill", 1.2f, [v, crack, all] {
    FlashAll(all, 0.5f);
    crack->SetActive(true);
    crack->localScale = {0.3f, 0.3f, 1};
    tween::ScaleTo(crack, 1.f, 0.2f)->SetEase(Ease::OutBack);
    v->localScale = {1.2f, 0.8f, 1};
    tween::ScaleTo(v, 1.f, 0.5f)->SetEase(Ease::OutElastic);
    tween::RotateTo(v, 18, 0.9f)->SetDelay(0.3f).SetEase(Ease::OutBounce);
  });
  animator->AddTransition(Animator::kAnyState, "Idle", "BossHead_Idle");
  animator->AddTransition(Animator::kAnyState, "Damage", "BossHead_Damage");
  animator->AddTransition(Animator::kAnyState, "Kill", "BossHead_Kill");
  animator->SetDefaultState("BossHead_Idle");
}

void DemonBossHead::Setup(Color mainColor, Color secColor) {
  // Takes only red, green and blue and keeps the alpha the sprite already has.
  for (Sprite* s : mainRenders) s->color = Color(mainColor.r, mainColor.g, mainColor.b, s->color.a);
  for (Sprite* s : secondRenders) s->color = Color(secColor.r, secColor.g, secColor.b, s->color.a);
}

void DemonBossHead::Reset() {
  animator->SetTrigger("Idle");
}

void DemonBossHead::Damage() {
  animator->SetTrigger("Damage");
}

void DemonBossHead::Kill() {
  animator->SetTrigger("Kill");
}

// --- DemonBoss

DemonBoss::DemonBoss(std::string name) : Node(std::move(name)) {
  // Everything visible hangs from the pivot, so scaling it shows or hides the circle, embers and
  // figure together. Hits move only the figure below it, which leaves the circle and embers
  // steady.
  Node* pivot = AddChild<Node>("pivot");
  demonCircle = pivot->AddChild<DemonCircle>("demonCircle");

  particles = pivot->AddChild<ParticleSystem>("particles");
  particles->sortingOrder = kEmberOrder;
  particles->shape = ParticleShape::Picture;
  particles->picture = art::Ember();
  particles->loop = true;
  // No burst, just a steady stream: 16 embers a second living 1 to 2 s keep roughly 16 to 32 in
  // the air.
  particles->burstCount = 0;
  particles->rate = 16;
  particles->duration = 2;
  particles->emitRadius = 0.85f;
  particles->lifetimeMin = 1.0f;
  particles->lifetimeMax = 2.0f;
  particles->speedMin = 0.15f;
  particles->speedMax = 0.45f;
  particles->direction = 90;
  particles->spread = 100;
  particles->sizeMin = 0.05f;
  particles->sizeMax = 0.13f;
  particles->sizeOverLifetime = {{0.f, 0.6f}, {0.3f, 1.f}, {1.f, 0.3f}};

  figure = pivot->AddChild<Node>("figure");
  const art::BossBodyArt body = art::BossBody();
  auto addBody = [this](const char* n, art::PictureRef pic, int order) {
    auto* s = figure->AddChild<Sprite>(n, std::move(pic));
    s->sortingOrder = order;
    bodyRenders.push_back(s);
  };
  addBody("wings", body.wings, kWingOrder);
  addBody("torso", body.torso, kTorsoOrder);
  for (int i = 0; i < kHeadCount; ++i) {
    auto* head = figure->AddChild<DemonBossHead>(i, "head" + std::to_string(i));
    head->localPosition = {art::kBossHeadOffset, 0};
    // All heads are stacked on the same spot, so they stay off until ActivateHead picks one.
    head->SetActive(false);
    heads[static_cast<size_t>(i)] = head;
  }
  addBody("claws", body.claws, kClawOrder);

  animator = AddChild<Animator>("animator");
  Node* f = figure;
  ParticleSystem* ps = particles;
  std::vector<Sprite*> sprites = bodyRenders;
  // The default state: at scale 0 the boss is unseen until a trigger moves it on.
  animator->AddState("DemonBoss_Hidden", 0, [pivot] { pivot->localScale = {0, 0, 1}; });
  animator->AddState(
      "DemonBoss_Idle", 2.4f,
      [pivot, f, ps] {
        pivot->localScale = {1, 1, 1};
        f->localScale = {1, 1, 1};
        f->localPosition = {};
        tween::MoveYTo(f, 0.05f, 1.2f)->SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        // Show has already started the embers, so they are left running. The check matters when
        // idle follows a kill, which stopped them.
        if (!ps->IsEmitting()) ps->Play();
      },
      true);
  auto& show = animator->AddState("DemonBoss_Show", kShowTime, [pivot, f, ps] {
    // A kill leaves the figure at scale 0. Without this the pivot would pop in with no body.
    f->localScale = {1, 1, 1};
    f->localPosition = {};
    tween::ScaleTo(pivot, 1.f, 0.5f)->SetFrom({0, 0, 1}).SetEase(Ease::OutBack);
    ps->Play();
  });
  // The circle starts turning only once the entrance is over, by way of DidFinishShow.
  show.events.push_back({kShowTime, [this] { DidFinishShow(); }});
  show.next = "DemonBoss_Idle";
  animator
      ->AddState("DemonBoss_Damage", kDamageTime,
                 [pivot, f, sprites] {
                   // A hit may cut the entrance short, so the pivot is put at full size here.
                   pivot->localScale = {1, 1, 1};
                   f->localPosition = {};
                   FlashAll(sprites, kFlashTime);
                   f->localScale = {1.08f, 0.93f, 1};
                   tween::ScaleTo(f, 1.f, 0.4f)->SetEase(Ease::OutElastic);
                   tween::ShakePosition(f, 0.3f, 0.07f, 30, 90, false, true);
                 })
      .next = "DemonBoss_Idle";
  animator->AddState("DemonBoss_Kill", kKillTime, [pivot, f, sprites, ps] {
    pivot->localScale = {1, 1, 1};
    f->localPosition = {};
    f->localScale = {1, 1, 1};
    FlashAll(sprites, 0.5f);
    tween::ShakePosition(f, 0.7f, 0.12f, 40, 90, false, true);
    // The shake ends at 0.7 s and the shrinking starts at 0.8 s, so the two do not overlap. The
    // figure is gone at 1.3 s and stays at scale 0 until the idle or show state restores it.
    tween::ScaleTo(f, Vec3{0, 0, 1}, 0.5f)->SetDelay(0.8f).SetEase(Ease::InBack);
    ps->Emit(30);
    ps->Stop();
  });
  animator->AddTransition(Animator::kAnyState, "Idle", "DemonBoss_Idle");
  animator->AddTransition(Animator::kAnyState, "Show", "DemonBoss_Show");
  animator->AddTransition(Animator::kAnyState, "Damage", "DemonBoss_Damage");
  animator->AddTransition(Animator::kAnyState, "Kill", "DemonBoss_Kill");
  animator->SetDefaultState("DemonBoss_Hidden");
}

// Prepares the boss for a world: colours the circle, body, head and embers, then leaves switching
// the head on to a routine. Call it before Show, since Damage and Kill reach a head only through
// the _currentHead chosen here.
void DemonBoss::Setup(int index, Color color, std::vector<CharacterType> demonTypes) {
  // Checked before `index` is used on the array: -1, for example, is logged and becomes 0.
  if (index < 0 || index >= kHeadCount) {
    Log("DemonBoss: no head for world " + std::to_string(index) + ", using 0");
    index = 0;
  }
  demonCircle->Setup(color, demonTypes);
  for (Sprite* s : bodyRenders) s->color = color;
  _currentHead = heads[static_cast<size_t>(index)];
  // The head's secondary parts are black in every world.
  _currentHead->Setup(color, Color::Black());
  // Embers cool from the boss colour to black. Alpha rises over the first 8% of life, holds to 60%
  // and then fades, so one living 2 s is opaque from 0.16 to 1.2 s.
  particles->colorOverLifetime = {{{0.f, color}, {1.f, Color::Black()}},
                                  {{0.f, 0.f}, {0.08f, 1.f}, {0.6f, 1.f}, {1.f, 0.f}}};
  // Two calls in quick succession would otherwise both reach ActivateHead, the earlier one with an
  // outdated index.
  StopRoutine(_headRoutine);
  _headRoutine = StartRoutine(ActivateHead(index));
}

Routine DemonBoss::ActivateHead(int index) {
  co_await WaitForSeconds(kHeadDelay);
  // Visits every head, so the one from an earlier Setup goes off as the new one comes on.
  for (int i = 0; i < kHeadCount; ++i) heads[static_cast<size_t>(i)]->SetActive(i == index);
}

void DemonBoss::Show() {
  animator->SetTrigger("Show");
}

void DemonBoss::ShowFirstSymbols() {
  demonCircle->ShowSymbols();
}

void DemonBoss::HideSymbol(CharacterType demonType) {
  demonCircle->HideSymbol(demonType);
}

void DemonBoss::ShowSymbol(CharacterType demonType) {
  demonCircle->ShowSymbol(demonType);
}

void DemonBoss::Damage() {
  animator->SetTrigger("Damage");
  // Null until the first Setup, in which case only the body and the circle react.
  if (_currentHead) _currentHead->Damage();
  demonCircle->Damage();
}

// Looks like Damage for body and head, but the circle goes away where Damage would have it take
// the hit.
void DemonBoss::HideCircle() {
  animator->SetTrigger("Damage");
  if (_currentHead) _currentHead->Damage();
  demonCircle->Hide();
}

// The circle is not under the figure, so it does not shrink with it and gets its own Kill.
void DemonBoss::Kill() {
  animator->SetTrigger("Kill");
  if (_currentHead) _currentHead->Kill();
  demonCircle->Kill();
}

// The usual entrance with the circle told to hide. It shares the show state, so DidFinishShow runs
// at its end here too.
void DemonBoss::ShowEmpty() {
  animator->SetTrigger("Show");
  demonCircle->Hide();
}

void DemonBoss::Reset() {
  // Stopped first, or a pending ActivateHead would switch a head back on after the loop below has
  // hidden them all.
  StopRoutine(_headRoutine);
  _headRoutine = 0;
  for (DemonBossHead* h : heads) h->SetActive(false);
  demonCircle->Reset();
  // _currentHead stays set, so a head cracked by Kill is sent back to idle and the next Setup
  // finds it whole.
  if (_currentHead) _currentHead->Reset();
  // Ends in the idle state, not the hidden one, which also restores the figure's scale after a
  // kill.
  animator->SetTrigger("Idle");
}

void DemonBoss::DidFinishShow() {
  demonCircle->StartRotate();
}

}  // namespace zk
