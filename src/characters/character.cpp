// Board figures: templates of each kind, lives, strikes, revivals and their animations.
#include "characters/character.h"

#include <string>

#include "characters/character_effects.h"
#include "characters/character_item.h"
#include "characters/character_sounds.h"
#include "characters/dot_lifes.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/draw/particles.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/scene/animator.h"
#include "platform/scene/node_handle.h"
#include "platform/scene/tween.h"
#include "scenery/art/character_art.h"

namespace zk {

namespace {

// Drawing orders inside one figure (Setup adds 10 per board step).
constexpr int kShadowOrder = 0;
constexpr int kBackOrder = 1;
constexpr int kBodyOrder = 2;
constexpr int kFaceOrder = 3;
constexpr int kSwordOrder = 4;   // outline; the filling is one above
constexpr int kShieldOrder = 6;  // outline; the filling is one above
constexpr int kDotsOrder = 8;    // outline; the filling is one above
// The orders stay below 10, the distance between board steps, so parts of figures on different
// steps do not interleave.
constexpr int kFxOrder = 9;

constexpr float kDotsY = -0.21f;
// The drawings are made a little small; this brings them to fill the cell.
constexpr float kFigureScale = 1.12f;
constexpr float kFigureLift = 0.022f;
constexpr float kFlashAmount = 0.65f;  // the damage look's "_FlashAmount"
constexpr float kFlashHold = 0.25f;
constexpr float kFlashFade = 1.f;

constexpr Vec2 kSwordPos{0.16f, -0.01f};
constexpr Vec2 kShieldPos{-0.165f, -0.085f};
constexpr float kShieldScale = 0.85f;

// States are added, played and looked up by these names, so each use must go through the same
// constant.
const char* kDemonHidden = "Demon_Hidden";
const char* kDemonIdle = "Demon_Idle";
const char* kDemonShow = "Demon_Show";
const char* kDemonKill = "Demon_Kill";
const char* kDemonRevive = "Demon_Revive";
const char* kDemonDamage = "Demon_Damage";
const char* kHumanIdle = "Human_Idle";
const char* kObstacleIdle = "Obstacle_Idle";
const char* kObstacleHide = "Obstacle_Hide";

// The tweens of each state below are timed to end within its length; changing a length means
// checking the fixed durations as well, such as the 0.32 the damage swing takes.
constexpr float kShowLength = 0.5f;
constexpr float kDamageLength = 0.45f;
constexpr float kKillLength = 0.45f;
constexpr float kReviveLength = 0.5f;
constexpr float kHideLength = 0.4f;

// Breathing: a slow squash that loops while the state lasts.
void Breathe(Node* body, float amount, float period) {
  // Starts from the resting pose, as the state before may have left the body scaled or turned.
  body->localScale = {1, 1, 1};
  body->localRotation = 0;
  // One leg of the yoyo takes half the period. An amount of 0.04 swings the body between its
  // normal size and 1.02 wide by 0.96 high.
  tween::ScaleTo(body, Vec3{1 + amount * 0.5f, 1 - amount, 1}, period * 0.5f)
      ->SetLoops(-1, LoopType::Yoyo)
      .SetEase(Ease::InOutSine);
}

// The body states every demon-like figure shares.
void AddDemonStates(Animator* anim, Node* body, std::function<void()> onShowItems) {
  // Scaling the body to nothing hides the drawing and the items under it. The life dots and the
  // effects hang on the character itself and are not shrunk with it.
  anim->AddState(kDemonHidden, 0, [body] { body->localScale = {0, 0, 1}; });
  anim->AddState(
      kDemonIdle, 1.6f, [body] { Breathe(body, 0.04f, 1.6f); }, true);
  auto& show = anim->AddState(kDemonShow, kShowLength, [body] {
    body->localScale = {0.1f, 0.1f, 1};
    body->localRotation = 0;
    body->localPosition = {0, -0.08f, 0};
    tween::ScaleTo(body, 1.f, kShowLength * 0.8f)->SetEase(Ease::OutBack);
    tween::MoveTo(body, {0, 0, 0}, kShowLength * 0.6f)->SetEase(Ease::OutQuad);
  });
  show.next = kDemonIdle;
  // At 0.6 of the length, 0.3, the body has just finished rising, and the items come in then. An
  // empty callback adds no event.
  if (onShowItems) anim->AddEvent(kDemonShow, kShowLength * 0.6f, std::move(onShowItems));
  anim->AddState(kDemonDamage, kDamageLength,
                 [body] {
                   body->localScale = {1.22f, 0.78f, 1};
                   // A strike can interrupt the appearing, which starts the body at -0.08, so the
                   // position is put back here.
                   body->localPosition = {0, 0, 0};
                   tween::ScaleTo(body, 1.f, kDamageLength)->SetEase(Ease::OutElastic);
                   auto seq = tween::NewSequence(body);
                   seq->Append(tween::RotateTo(body, 12, 0.07f))
                       .Append(tween::RotateTo(body, -9, 0.1f))
                       .Append(tween::RotateTo(body, 0, 0.15f));
                 })
      .next = kDemonIdle;
  // Swells for 0.12, then shrinks for the remaining 0.33 while the turn runs over the whole 0.45.
  // No next state is set, so the body stays at zero scale until another state is played.
  anim->AddState(kDemonKill, kKillLength, [body] {
    body->localPosition = {0, 0, 0};
    auto seq = tween::NewSequence(body);
    seq->Append(tween::ScaleTo(body, Vec3{1.3f, 1.3f, 1}, 0.12f))
        .Append(tween::ScaleTo(body, Vec3{0, 0, 1}, kKillLength - 0.12f)->SetEase(Ease::InBack));
    tween::RotateTo(body, -30, kKillLength)->SetEase(Ease::InQuad);
  });
  anim->AddState(kDemonRevive, kReviveLength,
                 [body] {
                   body->localScale = {0, 0, 1};
                   // Killing leaves the body turned by -30; without this reset the figure would
                   // come back tilted.
                   body->localRotation = 0;
                   body->localPosition = {0, 0, 0};
                   tween::ScaleTo(body, 1.f, kReviveLength)->SetEase(Ease::OutBack);
                 })
      .next = kDemonIdle;
}

// Records the order of the node and of everything below it, before any board step has been added.
void CollectNodes(Node* node, std::vector<std::pair<const Node*, int>>& out) {
  out.emplace_back(node, node->sortingOrder);
  for (const auto& c : node->Children()) CollectNodes(c.get(), out);
}

// Writes the recorded order plus `raise` instead of adding to the current one, so repeated calls
// do not pile up: a face with order 3 raised by 20 gets 23 each time. A node missing from the list
// keeps its order.
void SetOrders(Node* node, const std::vector<std::pair<const Node*, int>>& templ, int raise) {
  for (const auto& [n, order] : templ) {
    if (n == node) {
      node->sortingOrder = order + raise;
      break;
    }
  }
  for (const auto& c : node->Children()) SetOrders(c.get(), templ, raise);
}

}  // namespace

// --- Character

Character::Character(std::string name) : Node(std::move(name)) {
  body = AddChild<Node>("body");
  _figure = body->AddChild<Node>("figure");
  // The fixed scale and lift sit on a node of their own below `body`. The animation states set the
  // body's scale to 1 and its position to 0, which would wipe them out there.
  _figure->localScale = {kFigureScale, kFigureScale, 1};
  _figure->localPosition = {0, kFigureLift, 0};
  damageClip = CharacterSounds::Damage();
  swordClip = CharacterSounds::SwordHit();
  shieldClip = CharacterSounds::ShieldHit();
  appearClip = CharacterSounds::Appear();
  audioSource = std::make_unique<AudioSource>();

  dotLifes = AddChild<DotLifes>("dotLifes");
  dotLifes->localPosition = {0, kDotsY, 0};
  dotLifes->sortingOrder = kDotsOrder;

  bloodParticleSystem = CreateBloodParticles(this, kFxOrder);
  bloodParticleSystem->localPosition = {0, 0.04f, 0};
  bonesParticleSystem = CreateBonesParticles(this, kFxOrder);
  bonesParticleSystem->localPosition = {0, 0.02f, 0};

  hitFX = AddChild<HitFX>("hitFX", kFxOrder);
  hitFX->localPosition = {0, 0.03f, 0};
  animator = AddChild<Animator>("animator");
}

Character::~Character() {
  // The flash tweens write into this figure's sprites, so they are ended here, before the base
  // class part and its children go.
  for (auto& t : _flashTweens) {
    if (t) t->Kill();
  }
}

Sprite* Character::AddPicture(Node* parent, std::string name, std::shared_ptr<const Picture> pic,
                              int templateOrder, bool isBody, bool tinted) {
  auto* s = parent->AddChild<Sprite>(std::move(name), std::move(pic));
  s->sortingOrder = templateOrder;
  // The two lists are independent: body pictures flash on a hit, tinted ones take the board colour
  // in Setup. A picture can be in both.
  if (isBody) bodyRenders.push_back(s);
  if (tinted) tintedRenders.push_back(s);
  return s;
}

// Parts the art does not provide are left out. The shadow neither flashes nor takes the tint, and
// the face flashes but keeps its own colours.
void Character::AddFigure(const art::FigureArt& figure, bool tint) {
  Sprite* shadow = _figure->AddChild<Sprite>("shadow", art::Shadow());
  shadow->sortingOrder = kShadowOrder;
  if (figure.back) AddPicture(_figure, "back", figure.back, kBackOrder, true, tint);
  if (figure.body) AddPicture(_figure, "bodyRender", figure.body, kBodyOrder, true, tint);
  if (figure.face) AddPicture(_figure, "face", figure.face, kFaceOrder, true, false);
}

CharacterItem* Character::AddItem(std::string name, std::string prefix, float side, Vec2 pos,
                                  std::shared_ptr<const Picture> outline,
                                  std::shared_ptr<const Picture> fill, AudioClipRef clip,
                                  int templateOrder) {
  auto* item =
      _figure->AddChild<CharacterItem>(std::move(name), std::move(prefix), side, std::move(outline),
                                       std::move(fill), std::move(clip), templateOrder);
  item->localPosition = {pos, 0};
  // The position in this list ties an item to a life: items[0] goes with the second life, items[1]
  // with the third. The order of the AddItem calls therefore matters.
  items.push_back(item);
  return item;
}

int Character::TemplateOrder(const Node* node) const {
  for (const auto& [n, order] : _templateOrders) {
    if (n == node) return order;
  }
  // Before the first ApplySortingOrder nothing is recorded, and the node's current order still is
  // its template order.
  return node->sortingOrder;
}

void Character::ApplySortingOrder(int order) {
  // Recorded once, on the first call, so all parts must have been added by then. Later calls must
  // not record again, as the orders already contain a raise.
  if (_templateOrders.empty()) CollectNodes(this, _templateOrders);
  SetOrders(this, _templateOrders, order * kOrderStep);
}

void Character::Setup(Color color, int x, int y, int order) {
  matrixPos = {x, y};
  // Kept for SetLifes, which colours the dots and so has to be called after this Setup, as the
  // kinds do.
  _color = color;
  for (CharacterItem* item : items) item->Setup(color);
  ApplySortingOrder(order);
  // Only the hue is replaced; each sprite keeps its own transparency.
  for (Sprite* s : tintedRenders) s->color = color.WithAlpha(s->color.a);
}

// Sets up the dots only. The `lifes` counter is set in the constructors and does not change here.
void Character::SetLifes(int numLifes) {
  dotLifes->Setup(numLifes, _color);
}

// Takes one life and returns whether the figure is dead afterwards. A living figure either dies,
// with the kill effects, or shows a hit and loses the use of one item; the dots follow in both
// cases.
bool Character::RemoveLife() {
  // Striking the dead is a caller's slip; it must not push lives below zero.
  if (IsDead()) return true;
  lifes -= 1;
  if (lifes == 0) {
    PlayDamageSFX();
    Kill();
  } else {
    Hit();
    if (!items.empty()) {
      if (items.size() < 2) {
        PlaySwordHitSFX();
      } else {
        PlayShieldHitSFX();
      }
      // `lifes` is already lowered here. A knight going from 3 to 2 uses index 1, the shield;
      // going from 2 to 1 it uses index 0, the sword.
      size_t index = static_cast<size_t>(lifes - 1);
      if (lifes >= 1 && index < items.size()) items[index]->AddForce();
    }
  }
  dotLifes->SetLifes(lifes);
  return IsDead();
}

// The counterpart of RemoveLife; returns true only when the figure came back from 0 lives.
bool Character::AddLife() {
  const int before = lifes;
  lifes += 1;
  bool revived = false;
  if (before == 0) {
    Revive();
    revived = true;
  } else if (!items.empty()) {
    // Uses the count before the increase, which mirrors the strike: going from 1 to 2 resets
    // items[0], from 2 to 3 items[1]. The first life has no item and takes the revival above
    // instead.
    size_t index = static_cast<size_t>(before - 1);
    if (before >= 1 && index < items.size()) items[index]->Reset();
  }
  dotLifes->SetLifes(lifes);
  Log("Add: " + std::to_string(lifes));
  return revived;
}

void Character::Hit() {
  // A second hit during the flash must end the old tweens first, or two of them would write the
  // same value.
  for (auto& t : _flashTweens) {
    if (t) t->Kill();
  }
  _flashTweens.clear();
  for (Sprite* s : bodyRenders) {
    // The flash stays at 0.65 for 0.25, then fades evenly to 0 over 1.
    s->flash = kFlashAmount;
    auto t = tween::To(s, &Sprite::flash, 0.f, kFlashFade);
    t->SetDelay(kFlashHold).SetEase(Ease::Linear);
    _flashTweens.push_back(t);
  }
  // Only figures set up through AddDemonStates have this state, so its presence is tested before
  // playing.
  if (animator->FindState(kDemonDamage)) animator->Play(kDemonDamage);
  PlayHitFX();
  PlayBlood();
}

void Character::Kill() {
  PlayHitFX();
  PlayBlood();
  KillAnim();
  PlayBones();
}

void Character::Revive() {
  ReviveAnim();
}

Routine Character::ShowAnim(float /*delay*/) {
  // The base figure has no entrance: the delay is ignored and the routine ends after a frame. The
  // co_await also makes this function a coroutine, which its return type calls for.
  co_await NextFrame();
}

void Character::PlayHitFX() {
  hitFX->Play();
}

void Character::PlayBlood() {
  // Burst particles may still be running from the strike before, so they are stopped ahead of the
  // new start.
  bloodParticleSystem->Stop();
  bloodParticleSystem->Play();
}

void Character::PlayBones() {
  bonesParticleSystem->Stop();
  bonesParticleSystem->Play();
}

void Character::PlayClip(const AudioClipRef& clip) {
  // An empty clip is skipped and leaves lastPlayedClip at the last one really played.
  if (!clip) return;
  audioSource->PlayOneShot(clip);
  lastPlayedClip = clip;
}

void Character::PlayDamageSFX() {
  PlayClip(damageClip);
}
void Character::PlaySwordHitSFX() {
  PlayClip(swordClip);
}
void Character::PlayShieldHitSFX() {
  PlayClip(shieldClip);
}
void Character::PlayShadowSFX() {
  PlayClip(appearClip);
}

// --- Demon

Demon::Demon(std::string name) : Character(std::move(name)) {
  // The callback reads `sword` and `shield` when the event fires, so it finds the items that the
  // derived constructors add after this one has run.
  AddDemonStates(animator, body, [this] { ShowItems(); });
  animator->SetDefaultState(kDemonHidden);
}

void Demon::ForceShow() {
  animator->Play(kDemonShow);
}

Routine Demon::ShowAnim(float delay) {
  // The routine runs on the grid, which may outlive this figure.
  NodeHandle<Demon> self(this);
  // The figure may be destroyed during this wait, so the handle is tested first, before IsDead or
  // any other member is used.
  co_await WaitForSeconds(delay);
  // A demon struck dead before its turn (a hint during the level's set-up) stays gone.
  if (!self || IsDead()) co_return;
  // Without an argument this picks the immediate overload, not the waiting one again.
  ShowAnim();
}

void Demon::ShowAnim() {
  PlayShadowSFX();
  animator->Play(kDemonShow);
}

void Demon::KillAnim() {
  animator->Play(kDemonKill);
}

void Demon::ReviveAnim() {
  PlayShadowSFX();
  animator->Play(kDemonRevive);
}

void Demon::ShowItems() {
  // Both can be null: a pawn has neither item and a bishop has no shield.
  if (sword) sword->Show();
  if (shield) shield->Show();
}

void Demon::ForceSword() {
  if (sword) sword->AddForce();
}
void Demon::ForceShield() {
  if (shield) shield->AddForce();
}
void Demon::ResetSword() {
  if (sword) sword->Reset();
}
void Demon::ResetShield() {
  if (shield) shield->Reset();
}

// --- kinds

DemonPawn::DemonPawn() : Demon("DemonPawn") {
  // The type comes first, because the starting lives and the drawing are both looked up by it.
  type = Type::Pawn;
  lifes = StartLives(type);
  AddFigure(art::Demon(type), true);
}

void DemonPawn::Setup(Color color, int x, int y, int order) {
  Demon::Setup(color, x, y, order);
  SetLifes(1);
}

DemonBishop::DemonBishop() : Demon("DemonBishop") {
  type = Type::Bishop;
  lifes = StartLives(type);
  AddFigure(art::Demon(type), true);
  sword = AddItem("sword", "Sword", 1, kSwordPos, art::SwordOutline(), art::SwordFill(),
                  CharacterSounds::SwordHit(), kSwordOrder);
}

void DemonBishop::Setup(Color color, int x, int y, int order) {
  Demon::Setup(color, x, y, order);
  SetLifes(2);
}

DemonKnight::DemonKnight() : Demon("DemonKnight") {
  type = Type::Knight;
  lifes = StartLives(type);
  AddFigure(art::Demon(type), true);
  // The horse head looks left, over its shield, like the chess piece.
  for (Sprite* s : bodyRenders) s->flipX = true;
  // Sword before shield: this makes the shield items[1], the first to go when the knight is
  // struck.
  sword = AddItem("sword", "Sword", 1, kSwordPos, art::SwordOutline(), art::SwordFill(),
                  CharacterSounds::SwordHit(), kSwordOrder);
  shield = AddItem("shield", "Shield", -1, kShieldPos, art::ShieldOutline(), art::ShieldFill(),
                   CharacterSounds::ShieldHit(), kShieldOrder);
  shield->localScale = {kShieldScale, kShieldScale, 1};
}

void DemonKnight::Setup(Color color, int x, int y, int order) {
  Demon::Setup(color, x, y, order);
  SetLifes(3);
}

// Derives from Character rather than Demon, so the shared body states have to be added here.
DemonKing::DemonKing() : Character("DemonKing") {
  type = Type::King;
  lifes = StartLives(type);
  AddFigure(art::Demon(type), true);
  // Shown as placed: it has no appearing of its own, so it starts breathing at once.
  AddDemonStates(animator, body, {});
  animator->SetDefaultState(kDemonIdle);
}

Human::Human() : Character("Human") {
  type = Type::Human;
  lifes = 1;  // never struck: it stays alive
  // Not tinted: the human keeps the colours of its drawing whatever colour Setup receives.
  AddFigure(art::HumanFigure(), false);
  Node* b = body;
  animator->AddState(
      kHumanIdle, 2.f, [b] { Breathe(b, 0.03f, 2.f); }, true);
  animator->SetDefaultState(kHumanIdle);
}

void Human::Setup(Color color, int x, int y, int order) {
  Character::Setup(color, x, y, order);
  SetLifes(1);
}

Obstacle::Obstacle() : Character("Obstacle") {
  type = Type::Obstacle;
  // With no lives it counts as dead from the start, so RemoveLife returns at once, without
  // effects.
  lifes = 0;
  block = _figure->AddChild<Shape>("block", ShapeDesc::RoundedRect({0.4f, 0.07f}, 0.035f),
                                   Color::White().WithAlpha(0.45f));
  block->localPosition = {0, -0.17f, 0};
  block->sortingOrder = kShadowOrder;
  // Every kind of tree is created up front and switched off; Setup then only selects one, so it
  // can run again without adding nodes.
  for (int i = 0; i < art::kTreeKinds; ++i) {
    Sprite* t =
        AddPicture(_figure, "tree" + std::to_string(i), art::Tree(i), kBodyOrder, true, false);
    t->SetActive(false);
    trees.push_back(t);
  }
  Node* b = body;
  // A still pose that also restores the body after Obstacle_Hide has shrunk it to nothing.
  animator->AddState(kObstacleIdle, 0, [b] {
    b->localScale = {1, 1, 1};
    b->localRotation = 0;
  });
  // A short bump of 0.1, then 0.3 of shrinking. There is no next state, so the obstacle stays
  // hidden until another one is played.
  animator->AddState(kObstacleHide, kHideLength, [b] {
    auto seq = tween::NewSequence(b);
    seq->Append(tween::ScaleTo(b, Vec3{1.15f, 0.9f, 1}, 0.1f))
        .Append(tween::ScaleTo(b, Vec3{0, 0, 1}, kHideLength - 0.1f)->SetEase(Ease::InBack));
  });
  animator->SetDefaultState(kObstacleIdle);
}

void Obstacle::Setup(Color color, int x, int y, int order) {
  Character::Setup(color, x, y, order);
  type = Type::Obstacle;
  // The block keeps its 0.45 transparency, while the trees below take the colour whole, alpha
  // included. They are not in tintedRenders, so the base Setup does not colour them.
  block->color = color.WithAlpha(block->color.a);
  Random& rnd = Random::Shared();
  // The result is used as an index into `trees`, so it has to lie between 0 and one less than
  // their number.
  _shownTree = rnd.Range(0, static_cast<int>(trees.size()));
  bool mirror = rnd.Bool();
  for (size_t i = 0; i < trees.size(); ++i) {
    trees[i]->color = color;
    trees[i]->SetActive(static_cast<int>(i) == _shownTree);
  }
  // Only the shown tree is mirrored or unmirrored; the hidden ones may hold an old value, which is
  // overwritten when they are chosen.
  trees[static_cast<size_t>(_shownTree)]->flipX = mirror;
}

void Obstacle::Hide() {
  animator->Play(kObstacleHide);
}

// --- factory

Character* CreateCharacter(Node* parent, Character::Type type) {
  // The new figure becomes a child of `parent`, and the caller gets a plain pointer to it. It
  // still needs its Setup for colour, cell and drawing order.
  switch (type) {
    case Character::Type::Human:
      return parent->AddChild<Human>();
    case Character::Type::Obstacle:
      return parent->AddChild<Obstacle>();
    case Character::Type::Pawn:
      return parent->AddChild<DemonPawn>();
    case Character::Type::Bishop:
      return parent->AddChild<DemonBishop>();
    case Character::Type::Knight:
      return parent->AddChild<DemonKnight>();
    case Character::Type::King:
      return parent->AddChild<DemonKing>();
    // Any other type adds nothing to the parent, so callers must be ready for null.
    default:
      return nullptr;
  }
}

}  // namespace zk
