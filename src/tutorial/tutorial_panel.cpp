// The tutorial dialogue: line requests, line ends, backdrop and taps.
#include "tutorial/tutorial_panel.h"

#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"
#include "platform/ui/button.h"
#include "services/sword_tuto.h"
#include "tutorial/tutorial_manager.h"

namespace zk {

// Plays a list of dialogue lines one request at a time. Show's end, Continue and outside events
// set _showDialogue, and Update serves it: a line being revealed is shown whole, otherwise the
// line at step begins. FinishDialogue then moves step on before it tells the listeners, so a
// listener that calls Continue gets the next line. The backdrop has its own animator, apart from
// the box, and reports taps without advancing the dialogue itself.
TutorialPanel::TutorialPanel(std::string name) : SpeechPanel(std::move(name)) {}

void TutorialPanel::Awake() {
  SpeechPanel::Awake();
  // The backdrop dims the board and the tray while the mascot talks and takes the taps that
  // move the dialogue on; hidden, it lets every touch through.
  overlay::Backdrop b = overlay::AddBackdrop(*backdropSlot, Color(0, 0, 0, 0));
  backdrop = b.button;
  backdropDim = b.dim;
  backdrop->SetActive(false);
  backdrop->OnClick.Subscribe([this] { ClickBackground(); });

  AddBoxStates(ShowState, HideState, ShowLength, [this] { FinishShow(); });
  animator->AddTransition(Animator::kAnyState, "Show", ShowState);
  animator->AddTransition(Animator::kAnyState, "Hide", HideState);

  bkgAnimator = AddChild<Animator>("BkgAnimator");
  // Local copies let the state callbacks below capture the two parts directly instead of the
  // panel.
  Shape* dim = backdropDim;
  Button* button = backdrop;
  bkgAnimator->AddState(BkgShowState, BkgFade, [dim, button] {
    button->SetActive(true);
    tween::FadeTo(dim, &Shape::color, BkgAlpha, BkgFade);
  });
  bkgAnimator->AddState(BkgHideState, BkgFade,
                        [dim] { tween::FadeTo(dim, &Shape::color, 0.f, BkgFade); });
  // Hidden, the backdrop stops taking taps at once (the player plays through it).
  bkgAnimator->OnStateEntered.Subscribe([button](const std::string& state) {
    if (state == BkgHideState) button->SetActive(false);
  });
  bkgAnimator->AddTransition(Animator::kAnyState, "Show", BkgShowState);
  bkgAnimator->AddTransition(Animator::kAnyState, "Hide", BkgHideState);
}

// Done in Start, once the position that the screen gives the panel after adding it is in place. A
// panel at y 600 puts the slot at -600, which brings the backdrop back to the canvas centre.
void TutorialPanel::Start() {
  // The backdrop covers the whole canvas wherever the box stands.
  backdropSlot->localPosition = {-localPosition.x, -localPosition.y, 0};
}

// A world outside IsWorldWithDaily keeps the current border, which also avoids an index outside
// worldColors. The dialogue is copied into the panel, and step is left as it was.
void TutorialPanel::Setup(int level, int world, const Palette& palette) {
  if (IsWorldWithDaily(world))
    SetBorderColor(palette.worldColors[static_cast<size_t>(world)].As<Color>());
  const std::string lang =
      LocalizationManager::Manager ? LocalizationManager::Manager->langCode : "en";
  if (TutorialManager::Manager) {
    dialogue = TutorialManager::Manager->GetDialogueData(lang, level, world);
  } else {
    Log("No tutorial manager: the tutorial runs without its dialogue");
    dialogue = DialogueData::Fallback();
  }
}

void TutorialPanel::Show() {
  animator->SetTrigger("Show");
}

void TutorialPanel::Hide() {
  animator->SetTrigger("Hide");
}

// Uses the same flag as Continue, so the first line starts in the next Update.
void TutorialPanel::FinishShow() {
  LogDebug("FinishShow: Show Dialogue");
  _showDialogue = true;
}

// The flag keeps a repeated call from setting the trigger again, as when the board is solved while
// the backdrop is already up.
void TutorialPanel::ShowBackground() {
  if (!isBkgHidden) return;
  bkgAnimator->SetTrigger("Show");
  isBkgHidden = false;
}

void TutorialPanel::HideBackground() {
  if (isBkgHidden) return;
  bkgAnimator->SetTrigger("Hide");
  isBkgHidden = true;
}

void TutorialPanel::ClickBackground() {
  HideContinue();
  onTapScreen.Raise();
}

// Both conditions are needed: isBkgHidden changes as soon as the trigger is set, while the button
// becomes active when the show state runs.
void TutorialPanel::ContinueKey() {
  if (!isBkgHidden && backdrop && backdrop->ActiveSelf()) ClickBackground();
}

// Several calls before the next update merge into one request, so they cannot skip a line.
void TutorialPanel::Continue() {
  _showDialogue = true;
}

void TutorialPanel::Update(float) {
  if (!_showDialogue) return;
  // Cleared before serving, so a request made by a listener during ServeRequest survives until the
  // next update.
  _showDialogue = false;
  HideContinue();
  ServeRequest();
}

void TutorialPanel::ServeRequest() {
  if (isPlayingDialogue) {
    // Cleared before the reader is stopped, so code reacting to the stop no longer sees a line in
    // progress.
    isPlayingDialogue = false;
    animatedText->StopRead();
  } else if (nextDialogue) {
    const auto& lines = dialogue.conversationBlock;
    if (step < 0 || step >= static_cast<int>(lines.size())) return;
    // Set before the reader and the listeners run, so both find the line marked as playing.
    isPlayingDialogue = true;
    const std::string& text = lines[static_cast<size_t>(step)].text;
    Log("Tutorial line " + std::to_string(step + 1) + "/" + std::to_string(lines.size()) + ": " +
        StripRichText(RevealScript::Parse(text).display));
    animatedText->ReadTextByWord(text);
    onStartDialogue.Raise();
  } else {
    // Reached after the last line has ended. This request only rewinds; the one after it speaks
    // the first line.
    step = 0;
    nextDialogue = true;
  }
}

// With three lines step goes 0, 1, 2 and stays at 2 after the last, where nextDialogue becomes
// false. The size is cast to int before 1 is taken off, so an empty dialogue gives -1 instead of a
// huge unsigned number.
void TutorialPanel::FinishDialogue() {
  isPlayingDialogue = false;
  if (step < static_cast<int>(dialogue.conversationBlock.size()) - 1) {
    step += 1;
    nextDialogue = true;
  } else {
    nextDialogue = false;
  }
  onFinishDialogue.Raise();
  ShowContinue();
}

// Turns true as soon as the line before the last has ended, because step already points at the
// coming line. An empty dialogue never has a last step while step is 0.
bool TutorialPanel::IsLastStep() const {
  return static_cast<int>(dialogue.conversationBlock.size()) == step + 1;
}

// Rewinds the dialogue so that showing the panel again starts at the first line.
void TutorialPanel::EndTuto() {
  index += 1;
  nextDialogue = true;
  step = 0;
  ClearText();
  Hide();
}

// Drops a waiting request and the playing mark but keeps step, so the dialogue resumes at the same
// line.
void TutorialPanel::ResetState() {
  _showDialogue = false;
  isPlayingDialogue = false;
}

void TutorialPanel::Reset() {
  if (swordTuto) swordTuto->ResetPupils();
}

}  // namespace zk
