// LoadingCanvas: the card, the spinner's looping turn and the show and hide states.
#include "services/loading_canvas.h"

#include <utility>

#include "platform/scene/tween.h"

namespace zk {

// Builds a modal card with a turning spinner and one line of text, and drives it through two
// animators: one fades and scales the overlay, the other pops the spinner in and out. Awake
// creates the nodes and registers the states, so it has to run before Show or Hide, which use
// pointers that are null until then. Show and Hide each set the text first, then start the
// matching state on both animators. Removal is left to the owner.
LoadingCanvas::LoadingCanvas(std::string name)
    : Canvas(std::move(name), overlay::LoadingSortOrder) {}

void LoadingCanvas::Awake() {
  _group = AddChild<CanvasGroup>("Group");
  bkgButton = overlay::AddBackdrop(*_group, Color(0, 0, 0, 0.5f)).button;
  _card = _group->AddChild<Node>("Card");
  overlay::PanelArt art = overlay::AddPanel(*_card, "Art", {560, 440}, 56);
  art.SetColors(overlay::DarkColor(), overlay::DarkSoftColor());

  spinner = _card->AddChild<Node>("Spinner");
  spinner->localPosition = {0, 60, 0};
  Node* wheel = spinner->AddChild<Node>("Wheel");
  wheel->AddChild<Shape>("Track", ShapeDesc::RingShape(170, 18), Color(1, 1, 1, 0.1f));
  ShapeDesc arc = ShapeDesc::RingShape(170, 18);
  // The arc runs from 90 degrees by -110 to -20, exactly where the fainter tail begins; the tail
  // goes on by -70 to -90, so together they cover half the ring. Changing one start or sweep means
  // changing the other.
  arc.arcStart = 90;
  arc.arcSweep = -110;
  arc.cap = LineCap::Round;
  wheel->AddChild<Shape>("Arc", arc, overlay::TitleColor);
  ShapeDesc tail = ShapeDesc::RingShape(170, 18);
  tail.arcStart = -20;
  tail.arcSweep = -70;
  tail.cap = LineCap::Round;
  wheel->AddChild<Shape>("Tail", tail, overlay::TitleColor.WithAlpha(0.35f));
  spinner->AddChild<Sprite>("Mascot", overlay::MascotPicture())->localScale = {0.32f, 0.32f, 1};

  textLabel = _card->AddChild<Label>("Text", "", 46);
  textLabel->maxWidth = 480;
  textLabel->color = Color::White();
  textLabel->localPosition = {0, -120, 0};

  spinnerAnimator = spinner->AddChild<Animator>("SpinnerAnimator");
  spinnerAnimator->AddState("Spinner_Idle", 0);
  // The rotation goes back to 0 before the endless turn starts, so each 0.9 s loop covers one full
  // circle from 0 to -360 and joins the next without a jump.
  spinnerAnimator->AddState("Spinner_Show", 0.9f, [this, wheel] {
    tween::ScaleTo(spinner, 1.f, 0.3f)->SetFrom(Vec3{0.4f, 0.4f, 1}).SetEase(Ease::OutBack);
    wheel->localRotation = 0;
    tween::RotateTo(wheel, -360, 0.9f)->SetEase(Ease::Linear).SetLoops(-1);
  });
  spinnerAnimator->AddState("Spinner_Hide", 0.3f,
                            [this] { tween::ScaleTo(spinner, 0.f, 0.3f)->SetEase(Ease::InBack); });
  spinnerAnimator->SetDefaultState("Spinner_Idle");
  // Starting from any state lets a show cut into a hide that is still playing, and the reverse.
  spinnerAnimator->AddTransition(Animator::kAnyState, SpinnerShowTrigger, "Spinner_Show");
  spinnerAnimator->AddTransition(Animator::kAnyState, SpinnerHideTrigger, "Spinner_Hide");

  animator = AddChild<Animator>("Animator");
  CanvasGroup* g = _group;
  Node* card = _card;
  animator->AddState(ShowState, 0.3f, [g, card] {
    tween::To<float>(
        g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1.f, 0.25f)
        ->SetFrom(0.f);
    tween::ScaleTo(card, 1.f, 0.3f)->SetFrom(Vec3{0.85f, 0.85f, 1}).SetEase(Ease::OutBack);
  });
  // The 0.25 s delay and the 0.25 s fade together fill the state's 0.5 s; lengthen the state if
  // either grows.
  animator->AddState(HideState, 0.5f, [g] {
    // The closing text stays readable a moment before the overlay fades.
    tween::To<float>(
        g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0.f, 0.25f)
        ->SetDelay(0.25f);
  });
}

void LoadingCanvas::Show(const std::string& text) {
  textLabel->text = text;
  animator->Play(ShowState);
  spinnerAnimator->SetTrigger(SpinnerShowTrigger);
}

void LoadingCanvas::Hide(const std::string& text) {
  textLabel->text = text;
  animator->Play(HideState);
  spinnerAnimator->SetTrigger(SpinnerHideTrigger);
}

}  // namespace zk
