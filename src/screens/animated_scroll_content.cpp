// Map page content that unfolds and folds.
#include "screens/animated_scroll_content.h"

#include "characters/character_sounds.h"
#include "platform/draw/canvas.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"
#include "screens/screen_helpers.h"

namespace zk {

// Folds and unfolds a content group through animator states whose tweens change its alpha and
// scale. The public calls check and set isHide at once, then fire a trigger on every listed
// animator. Hide fires its trigger from a delayed routine, and _pendingHide holds that routine's
// handle so that unfolding again can cancel it.
AnimatedScrollContent::AnimatedScrollContent(std::string name) : Node(std::move(name)) {
  content = AddChild<CanvasGroup>("Content");
  content->alpha = 0;
  content->localScale = {0.92f, 0.92f, 1};
  auto* anim = AddChild<Animator>("Animator");
  CanvasGroup* group = content;
  anim->AddState("AnimatedScrollContent_Show", kShowSeconds, [group] {
    group->SetActive(true);
    tween::To(group, &CanvasGroup::alpha, 1.f, kShowSeconds);
    tween::ScaleTo(group, 1.f, kShowSeconds)->SetEase(Ease::OutBack);
  });
  anim->AddState("AnimatedScrollContent_Hide", kHideSeconds, [group] {
    tween::To(group, &CanvasGroup::alpha, 0.f, kHideSeconds);
    tween::ScaleTo(group, 0.92f, kHideSeconds);
  });
  // The group is switched off only once the fade has run its full time, otherwise it would vanish
  // at the start.
  anim->AddEvent("AnimatedScrollContent_Hide", kHideSeconds, [group] { group->SetActive(false); });
  anim->AddTransition(Animator::kAnyState, ShowTrigger, "AnimatedScrollContent_Show");
  anim->AddTransition(Animator::kAnyState, HideTrigger, "AnimatedScrollContent_Hide");
  animators.push_back(anim);
  audioSource = std::make_unique<AudioSource>();
  expandClip = CharacterSounds::Appear();
  content->SetActive(false);
}

void AnimatedScrollContent::FireAll(const char* trigger) {
  for (Animator* a : animators) {
    // This compares pointers, not text, so callers must pass the ShowTrigger or HideTrigger
    // constant itself. Clearing the opposite trigger keeps an unused one from firing later and
    // undoing this call.
    a->ResetTrigger(trigger == ShowTrigger ? HideTrigger : ShowTrigger);
    a->SetTrigger(trigger);
  }
}

void AnimatedScrollContent::Unfold() {
  isHide = false;
  // A fold still waiting would otherwise fire its trigger after the content has unfolded.
  if (_pendingHide) StopRoutine(_pendingHide);
  _pendingHide = 0;
  content->SetActive(true);
  FireAll(ShowTrigger);
}

void AnimatedScrollContent::Show() {
  if (!isHide) return;
  Unfold();
  PlayExpandSFX();
}

void AnimatedScrollContent::QuickShow() {
  if (!isHide) return;
  Unfold();
}

void AnimatedScrollContent::Hide() {
  if (isHide) return;
  // Set before the wait, so a second Hide does nothing and a Show during the wait is accepted.
  isHide = true;
  if (_pendingHide) StopRoutine(_pendingHide);
  _pendingHide = StartRoutine(HideLater(kHideWait));
}

void AnimatedScrollContent::QuickHide() {
  if (isHide) return;
  isHide = true;
  if (_pendingHide) StopRoutine(_pendingHide);
  _pendingHide = 0;
  FireAll(HideTrigger);
}

Routine AnimatedScrollContent::HideLater(float wait) {
  co_await WaitForSeconds(wait);
  // Cleared before firing, so HidePending turns false and later calls don't try to stop a routine
  // that is ending.
  _pendingHide = 0;
  FireAll(HideTrigger);
}

void AnimatedScrollContent::PlayExpandSFX() {
  screens::PlayClip(audioSource.get(), expandClip);
}

}  // namespace zk
