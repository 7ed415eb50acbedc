// The speech panels' shared layout, voice and continue hint.
#include "tutorial/speech_panel.h"

#include <utility>

#include "localization/localization_manager.h"
#include "platform/draw/canvas.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/input/keys.h"
#include "platform/scene/animator.h"
#include "services/sword_tuto.h"
#include "tutorial/zirka_voice.h"

namespace zk {

namespace {
constexpr float kBoxRadius = 56;
constexpr float kHintFontSize = 34;
// Works out to (430, -158) from the box centre, which is 30 below kTextBottom.
constexpr Vec2 kHintPosition{SpeechPanel::kBoxSize.x * 0.5f - 70,
                             -SpeechPanel::kBoxSize.y * 0.5f + 42};
constexpr Color kHintColor{1, 1, 1, 0.75f};
constexpr float kHintPulseSeconds = 0.7f;
// The box sits this far below the top of the canvas (clear of the top bar).
constexpr float kBoxBelowTop = 490;
// The box drops in from this far above its place; it hides in this long.
constexpr float kBoxDrop = 110;
constexpr float kHideLength = 0.3f;
}  // namespace

// The child pointers stay null until Awake builds the layout.
SpeechPanel::SpeechPanel(std::string name) : Node(std::move(name)) {
  space = Space::Canvas;
}

// Counts y upwards from the canvas centre: a height of 1920 gives 470. As the box is 400 high
// around that point, its upper edge lies 290 below the canvas top.
float SpeechPanel::BoxCenterY(float canvasHeight) {
  return canvasHeight * 0.5f - kBoxBelowTop;
}

// Builds the whole layout. The group starts fully transparent, so the box stays unseen until a
// show state fades it in.
void SpeechPanel::Awake() {
  backdropSlot = AddChild<Node>("BackdropSlot");
  group = AddChild<CanvasGroup>("Group");
  group->alpha = 0;
  content = group->AddChild<Node>("Content");
  _art = overlay::AddPanel(*content, "Box", kBoxSize, kBoxRadius);
  borderImage = _art.border;
  _art.SetColors(overlay::DarkColor().WithAlpha(0.97f), overlay::TitleColor);

  // The mascot stands at the box's left on her pommel, so a squash presses her down onto it.
  Node* slot = content->AddChild<Node>("MascotSlot");
  slot->localPosition = {-kBoxSize.x * 0.5f + 128, -kBoxSize.y * 0.5f + 52, 0};
  slot->localRotation = -6;
  slot->localScale = {kMascotScale, kMascotScale, 1};
  slot->AddChild<Shape>("Glow", ShapeDesc::Circle(250), Color(1, 1, 1, 0.06f))->localPosition = {
      0, 150, 0};
  swordTuto = slot->AddChild<SwordTuto>("SwordTuto");

  animatedText = content->AddChild<TextReveal>("AnimatedText", kFontSize);
  animatedText->maxWidth = kTextWidth;
  animatedText->align = TextAlign::Left;
  animatedText->vAlign = TextVAlign::Top;
  // The x is 80, the middle of a text column running from -270 to 430.
  animatedText->localPosition = {kTextLeft + kTextWidth * 0.5f, kTextTop, 0};
  animatedText->Clear();
  // Comes after the text and the sword exist, since both are handed over. The callback reaches the
  // derived panel's FinishDialogue.
  speech.Attach(*animatedText, swordTuto, {ZirkaVoice::Voices(), ZirkaVoice::Punctuations()},
                [this] { FinishDialogue(); });

  // The continue hint: a little pulsing "tap to continue" with an arrow.
  continueLabel = content->AddChild<Node>("ContinueLabel");
  continueLabel->localPosition = {kHintPosition.x, kHintPosition.y, 0};
  auto* hintText =
      continueLabel->AddChild<Label>("Text", Localize("tap_to_continue"), kHintFontSize);
  hintText->align = TextAlign::Right;
  hintText->color = kHintColor;
  hintText->localPosition = {-34, 0, 0};
  continueLabel->AddChild<Shape>("Arrow", ShapeDesc::PolygonShape({{-9, 13}, {11, 0}, {-9, -13}}),
                                 kHintColor);
  continueLabel->SetActive(false);

  animator = AddChild<Animator>("Animator");
  AddChild<SFXOnOffController>();
}

// Call it after Awake, because it uses the animator, group and content built there. The fade takes
// the first 60% of the show, so the box is opaque before it settles.
void SpeechPanel::AddBoxStates(const std::string& showState, const std::string& hideState,
                               float showLength, std::function<void()> onShown) {
  CanvasGroup* g = group;
  Node* c = content;
  animator->AddState(showState, showLength, [g, c, showLength] {
    tween::To<float>(
        g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1.f, showLength * 0.6f)
        ->SetFrom(0.f);
    // OutBack carries the box slightly past its resting place before it comes back to 0.
    tween::MoveYTo(c, 0, showLength)->SetFrom(kBoxDrop).SetEase(Ease::OutBack);
  });
  if (onShown) animator->AddEvent(showState, showLength, std::move(onShown));
  animator->AddState(hideState, kHideLength, [g, c] {
    // No start value is set here, unlike in the show state, so the fade leaves from the current
    // alpha. The box rises 66 units, less than the 110 it dropped.
    tween::To<float>(
        g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0.f, kHideLength)
        ->SetEase(Ease::InQuad);
    tween::MoveYTo(c, kBoxDrop * 0.6f, kHideLength)->SetEase(Ease::InQuad);
  });
}

void SpeechPanel::OnEnable() {
  Host* host = Host::Current();
  if (!host) return;
  // The subscription lasts only while the panel is enabled; OnDisable resets it, so a disabled
  // panel does not react to keys.
  _keySub = host->OnKeyDown.SubscribeScoped([this](int32_t key) {
    if (key == Key::Return || key == Key::Space) ContinueKey();
  });
}

void SpeechPanel::OnDisable() {
  _keySub.Reset();
}

void SpeechPanel::OnDestroy() {
  speech.Stop();
  // The pulse repeats without end, so it has to be stopped before the hint it scales goes away.
  if (_hintPulse) _hintPulse->Kill();
}

void SpeechPanel::SetBorderColor(Color color) {
  if (borderImage) borderImage->color = color;
}

void SpeechPanel::ShowContinue() {
  // Cancels an earlier wait first, so calling twice within the delay leaves a single routine and
  // starts the 1.5 s again.
  HideContinue();
  _continueRoutine = StartRoutine(ShowTapContinue(ContinueDelay));
}

void SpeechPanel::HideContinue() {
  if (_continueRoutine) StopRoutine(_continueRoutine);
  // Zero means no wait is running, which is what IsContinuePending tests.
  _continueRoutine = 0;
  if (_hintPulse) _hintPulse->Kill();
  if (continueLabel) continueLabel->SetActive(false);
}

bool SpeechPanel::IsContinueShown() const {
  return continueLabel && continueLabel->ActiveSelf();
}

Routine SpeechPanel::ShowTapContinue(float delay) {
  co_await WaitForSeconds(delay);
  // The wait is over, so the handle is cleared before HideContinue could try to stop this routine.
  // The backdrop is checked only now because it may have been sent away during the delay.
  _continueRoutine = 0;
  if (!isBkgHidden) ShowContinueNow();
}

void SpeechPanel::ShowContinueNow() {
  if (!continueLabel) return;
  continueLabel->SetActive(true);
  // A pulse that was cut short can leave the hint at any size up to 1.08, so the scale is reset
  // before the next one starts.
  continueLabel->localScale = {1, 1, 1};
  if (_hintPulse) _hintPulse->Kill();
  Node* hint = continueLabel;
  _hintPulse = tween::ScaleTo(hint, Vec3{1.08f, 1.08f, 1}, kHintPulseSeconds)
                   ->SetLoops(-1, LoopType::Yoyo)
                   .SetEase(Ease::InOutQuad)
                   .shared_from_this();
}

void SpeechPanel::ClearText() {
  if (animatedText) animatedText->Clear();
}

}  // namespace zk
