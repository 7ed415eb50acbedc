// The one-message speech panel of the level complete screen.
#include "tutorial/zirka_speech_panel.h"

#include "app/game_controller.h"
#include "level/world_index.h"
#include "platform/core/log.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/scene/animator.h"
#include "services/sword_tuto.h"

namespace zk {

// Speaks a single message: Speech shows the box, waits, starts the word-by-word text and raises
// onStartDialogue. The end of the text is only reported, and the owner decides when to call
// ShowContinueButton. That call clears isBkgHidden, which lets pointer presses and the continue
// key raise onTapScreen.
ZirkaSpeechPanel::ZirkaSpeechPanel(std::string name) : SpeechPanel(std::move(name)) {}

void ZirkaSpeechPanel::Awake() {
  SpeechPanel::Awake();
  AddBoxStates(ShowState, HideState, ShowLength, [this] { FinishShow(); });
}

void ZirkaSpeechPanel::Setup(int, int world) {
  GameController* gc = GameController::Controller;
  if (gc && IsWorldWithDaily(world)) SetBorderColor(gc->demonColors[static_cast<size_t>(world)]);
}

void ZirkaSpeechPanel::Speech(std::string message) {
  StartRoutine(SpeechRoutine(std::move(message)));
}

// The message is taken by value because the routine outlives the call to Speech; a reference could
// dangle after the wait.
Routine ZirkaSpeechPanel::SpeechRoutine(std::string message) {
  Show();
  co_await WaitForSeconds(SpeechDelay);
  Log("Zirka says: " + StripRichText(RevealScript::Parse(message).display));
  animatedText->ReadTextByWord(message);
  onStartDialogue.Raise();
}

// Plays the state by name, since Awake adds no trigger transitions here.
void ZirkaSpeechPanel::Show() {
  animator->Play(ShowState);
}

void ZirkaSpeechPanel::Hide() {
  animator->Play(HideState);
}

// The text does not depend on this callback: SpeechRoutine starts it after its own delay.
void ZirkaSpeechPanel::FinishShow() {
  LogDebug("FinishShow: Show Dialogue");
}

void ZirkaSpeechPanel::ShowBackground() {
  isBkgHidden = false;
}

void ZirkaSpeechPanel::HideBackground() {
  isBkgHidden = true;
}

void ZirkaSpeechPanel::ShowContinueButton() {
  isBkgHidden = false;
  ShowContinueNow();
}

void ZirkaSpeechPanel::HideContinueButton() {
  isBkgHidden = true;
  HideContinue();
}

void ZirkaSpeechPanel::ClickBackground() {
  HideContinue();
  onTapScreen.Raise();
}

void ZirkaSpeechPanel::FinishDialogue() {
  onFinishDialogue.Raise();
}

void ZirkaSpeechPanel::ContinueKey() {
  if (!isBkgHidden) onTapScreen.Raise();
}

void ZirkaSpeechPanel::EndTuto() {
  ClearText();
  Hide();
}

void ZirkaSpeechPanel::Reset() {
  if (swordTuto) swordTuto->Reset();
}

// A press anywhere in the window counts, not just one on the box. The flag is not cleared here, so
// further presses raise the event again until HideContinueButton or HideBackground is called.
void ZirkaSpeechPanel::Update(float) {
  Host* host = Host::Current();
  if (host && host->PrimaryPointerWentDown() && !isBkgHidden) onTapScreen.Raise();
}

}  // namespace zk
