// The board crack: its states and sound.
#include "characters/crack_line.h"

#include <utility>

#include "characters/sword_fx.h"
#include "platform/draw/picture.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"
#include "scenery/art/boss_art.h"
#include "scenery/board_layers.h"

namespace zk {

namespace {
// Over the laid pieces, under every figure (their orders start at 0).
constexpr int kCrackOrder = -50;
}  // namespace

// Sets up three states that share one sprite. Show runs on into the static state through `next`,
// so an animated crack ends in the same pose that ForceShow enters directly.
CrackLine::CrackLine(std::string name) : Node(std::move(name)) {
  icon = AddChild<Sprite>("icon", art::Crack());
  // Done before the layer is looked up by name.
  RegisterBoardLayers();
  icon->sortingLayer = SortingLayer("Characters");
  icon->sortingOrder = kCrackOrder;
  audioSource = std::make_unique<AudioSource>();
  audioSource->SetClip(CompletionSounds::Crack());

  animator = AddChild<Animator>("animator");
  Sprite* s = icon;
  animator->AddState("CrackLine_Org", 0, [s] {
    s->SetActive(false);
    s->color.a = 0;
  });
  auto& show = animator->AddState("CrackLine_Show", kShowLength, [s] {
    s->SetActive(true);
    s->localScale = {0.25f, 0.25f, 1};
    s->localRotation = -6;
    // The longest of these tweens ends at 0.2 s, so the crack has been still for another 0.2 s
    // when the event fires at 0.4 s.
    tween::ScaleTo(s, 1.f, 0.16f)->SetEase(Ease::OutExpo);
    tween::RotateTo(s, 0, 0.2f)->SetEase(Ease::OutCubic);
    tween::FadeTo(s, &Sprite::color, 1.f, 0.06f)->SetFrom(0.f);
  });
  show.events.push_back({kWillFinishAt, [this] { WillFinishAnimation(); }});
  show.next = "CrackLine_Static";
  animator->AddState("CrackLine_Static", 0, [s] {
    // Every property is set here because ForceShow can come straight from the hidden state, where
    // the sprite is inactive and its alpha is 0.
    s->SetActive(true);
    s->localScale = {1, 1, 1};
    s->localRotation = 0;
    s->color.a = 1;
  });
  animator->SetDefaultState("CrackLine_Org");
  animator->Play("CrackLine_Org");
}

void CrackLine::Show(Color color) {
  // Only the red, green and blue last: the show state fades alpha from 0 to 1 whatever `color`
  // holds.
  icon->color = color;
  audioSource->Play();
  animator->Play("CrackLine_Show");
}

// Skips the sound and the show state, so WillFinish is not raised.
void CrackLine::ForceShow(Color color) {
  icon->color = color;
  animator->Play("CrackLine_Static");
}

void CrackLine::Reset() {
  animator->Play("CrackLine_Org");
}

void CrackLine::WillFinishAnimation() {
  if (WillFinish.HasListeners()) WillFinish.Raise();
}

}  // namespace zk
