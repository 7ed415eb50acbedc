// The check badge: its states and sound.
#include "characters/check_icon.h"

#include <utility>

#include "characters/sword_fx.h"
#include "platform/draw/picture.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"
#include "scenery/art/boss_art.h"
#include "scenery/board_layers.h"

namespace zk {

// Drives one badge sprite through a hidden and a popping state. The immediate Show plays the pop
// at once, while the delayed one leaves it to a routine whose handle is kept in _pending. Both
// Show calls and Reset stop that routine first, so an older request cannot bring the badge up
// later. The pop raises WillFinish through an animation event.
CheckIcon::CheckIcon(std::string name) : Node(std::move(name)) {
  icon = AddChild<Sprite>("icon", art::CheckBadge());
  // over the board and its figures
  RegisterBoardLayers();
  icon->sortingLayer = SortingLayer("Effects");
  icon->sortingOrder = 300;
  audioSource = std::make_unique<AudioSource>();
  audioSource->SetClip(CompletionSounds::Check());

  animator = AddChild<Animator>("animator");
  Sprite* s = icon;
  animator->AddState("CheckIcon_Org", 0, [s] {
    s->SetActive(false);
    s->localScale = {0, 0, 1};
  });
  auto& show = animator->AddState("CheckIcon_Show", kShowLength, [s] {
    s->SetActive(true);
    // Scale and turn both end at 0.35 s, so the badge is at rest when the event fires at 0.5 s.
    tween::ScaleTo(s, 1.f, 0.35f)->SetFrom({0, 0, 1}).SetEase(Ease::OutBack);
    s->localRotation = -25;
    tween::RotateTo(s, 0, 0.35f)->SetEase(Ease::OutBack);
  });
  show.events.push_back({kWillFinishAt, [this] { WillFinishAnimation(); }});
  animator->SetDefaultState("CheckIcon_Org");
  animator->Play("CheckIcon_Org");
}

void CheckIcon::Show(Color color) {
  StopRoutine(_pending);
  icon->color = color;
  animator->Play("CheckIcon_Show");
}

void CheckIcon::Show(Color color, float delay) {
  // A new request restarts the wait: a second call with a delay of 1 s, made 0.5 s after the
  // first, shows the badge 1.5 s after the first call.
  StopRoutine(_pending);
  icon->color = color;
  _pending = StartRoutine(ShowLater(delay));
}

Routine CheckIcon::ShowLater(float delay) {
  co_await WaitForSeconds(delay);
  // The wait is over, so the handle is cleared and a later Show or Reset has nothing to stop.
  _pending = 0;
  audioSource->Play();
  animator->Play("CheckIcon_Show");
}

void CheckIcon::Reset() {
  StopRoutine(_pending);
  _pending = 0;
  animator->Play("CheckIcon_Org");
}

void CheckIcon::WillFinishAnimation() {
  if (WillFinish.HasListeners()) WillFinish.Raise();
}

}  // namespace zk
