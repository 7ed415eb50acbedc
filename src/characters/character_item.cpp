// Sword and shield items: their states, push and return.
#include "characters/character_item.h"

#include "platform/core/random.h"
#include "platform/draw/picture.h"
#include "platform/scene/animator.h"
#include "platform/scene/physics.h"
#include "platform/scene/tween.h"

namespace zk {

namespace {

// Builds an item as a chain of nodes, with a physics body on top, a view under it and the two
// sprites at the bottom. Motion is split between them: the body carries the throw, while the
// animator states scale the view and fade the filling. Setup gives the filling its colour at alpha
// 0, and the show and reset states bring that alpha up. The body's gravity scale doubles as the
// thrown flag, which AddForce sets, ResetForce clears and IsThrown reads.
constexpr float kShowLength = 0.35f;
constexpr float kScaleLength = 0.7f;
constexpr float kResetLength = 0.4f;

}  // namespace

CharacterItem::CharacterItem(std::string name, std::string prefix, float side,
                             std::shared_ptr<const Picture> outline,
                             std::shared_ptr<const Picture> fill, AudioClipRef itemClip,
                             int templateOrder)
    : Node(std::move(name)),
      sideDirection(side),
      prefixAnim(std::move(prefix)),
      clip(std::move(itemClip)) {
  rigid = AddChild<RigidBody>("rigid");
  rigid->gravityScale = 0;
  view = rigid->AddChild<Node>("view");
  mainRender = view->AddChild<Sprite>("main", std::move(outline));
  mainRender->sortingOrder = templateOrder;
  Sprite* f = view->AddChild<Sprite>("fill", std::move(fill));
  f->sortingOrder = templateOrder + 1;
  spriteRenders.push_back(f);
  // Made black; Setup gives the fillings the level colour.
  mainRender->color = Color::Black();
  for (Sprite* s : spriteRenders) s->color = Color::Black();
  audioSource = std::make_unique<AudioSource>();

  animator = AddChild<Animator>("animator");
  Node* v = view;
  std::vector<Sprite*> fills = spriteRenders;
  animator->AddState(prefixAnim + "_Idle", 0);
  animator->AddState(prefixAnim + "_Show", kShowLength, [v, fills] {
    v->localScale = {0.4f, 0.4f, 1};
    tween::ScaleTo(v, 1.f, kShowLength)->SetEase(Ease::OutBack);
    // The fade takes 0.35 * 0.8 = 0.28 s, so the filling is opaque before the pop has settled.
    for (Sprite* s : fills) tween::FadeTo(s, &Sprite::color, 1.f, kShowLength * 0.8f);
  });
  // Flies off spinning, swelling for a moment, then shrinking away.
  animator->AddState(prefixAnim + "_Scale", kScaleLength, [v] {
    auto seq = tween::NewSequence(v);
    // 0.12 s of swelling plus 0.58 s of shrinking add up to kScaleLength.
    seq->Append(tween::ScaleTo(v, 1.3f, 0.12f))
        .Append(tween::ScaleTo(v, 0.f, kScaleLength - 0.12f)->SetEase(Ease::InQuad));
  });
  animator->AddState(prefixAnim + "_Reset", kResetLength, [v, fills] {
    // The throw leaves the view at scale 0, so the return grows from there.
    v->localScale = {0, 0, 1};
    tween::ScaleTo(v, 1.f, kResetLength)->SetEase(Ease::OutBack);
    for (Sprite* s : fills) tween::FadeTo(s, &Sprite::color, 1.f, kResetLength * 0.5f);
  });
  animator->AddTransition(Animator::kAnyState, kScaleTrigger, prefixAnim + "_Scale");
  animator->AddTransition(Animator::kAnyState, kResetTrigger, prefixAnim + "_Reset");
  animator->SetDefaultState(prefixAnim + "_Idle");
}

CharacterItem::~CharacterItem() = default;

void CharacterItem::Setup(Color color) {
  // The outline is not in spriteRenders, so it stays black.
  for (Sprite* s : spriteRenders) s->color = color.WithAlpha(0);
}

void CharacterItem::AddForce() {
  float r = Random::Shared().Range(kMinSidePush, kMaxSidePush);
  // With side -1 and r = 0.4 the impulse is (-0.4, 2) and the torque +1.
  rigid->AddImpulse({r * sideDirection, kUpPush});
  rigid->AddTorque(-sideDirection);
  rigid->gravityScale = 1;
  animator->SetTrigger(kScaleTrigger);
}

void CharacterItem::ResetForce() {
  rigid->gravityScale = 0;
  rigid->Stop();
  rigid->localPosition = {0, 0, 0};
  rigid->localRotation = 0;
}

void CharacterItem::Reset() {
  // The body goes home first, so the item grows back in its place and not where it had fallen to.
  ResetForce();
  // Without a clip the return is silent and lastPlayedClip keeps its old value.
  if (clip) {
    audioSource->PlayOneShot(clip);
    lastPlayedClip = clip;
  }
  animator->SetTrigger(kResetTrigger);
}

void CharacterItem::Show() {
  animator->Play(prefixAnim + "_Show");
}

bool CharacterItem::IsThrown() const {
  return rigid->gravityScale != 0;
}

}  // namespace zk
