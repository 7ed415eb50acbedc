// ZirkaSpeechPanel: the mascot says one message (the level complete screen) and, once its
// continue hint is up, reports a tap anywhere on the screen.
#pragma once

#include <string>

#include "level/palette.h"
#include "platform/core/event.h"
#include "tutorial/speech_panel.h"

namespace zk {

class ZirkaSpeechPanel : public SpeechPanel {
 public:
  static constexpr const char* ShowState = "TutorialPanel_Show";
  static constexpr const char* HideState = "TutorialPanel_Hide";
  static constexpr float ShowLength = 0.45f;
  static constexpr float SpeechDelay = 0.25f;  // from the show to the first word

  explicit ZirkaSpeechPanel(std::string name = "ZirkaSpeechPanel");

  Event<> onStartDialogue;
  Event<> onFinishDialogue;
  Event<> onTapScreen;

  // The border takes world `world`'s colour in `palette`.
  void Setup(int level, int world, const Palette& palette);
  // Shows the panel and reveals `message` 0.25 s later.
  void Speech(std::string message);
  void Show();
  void Hide();
  void FinishShow();
  // Only mark the backdrop (no animation): taps count while it is marked shown.
  void ShowBackground();
  void HideBackground();
  // Marks the backdrop shown and shows the hint at once / marks it hidden and hides the hint.
  void ShowContinueButton();
  void HideContinueButton();
  void ClickBackground();
  void Continue() {}
  void FinishDialogue() override;
  // A key press counts as a tap while the backdrop is marked shown.
  void ContinueKey() override;
  void EndTuto();
  void Reset();

  void Awake() override;
  void Update(float dt) override;

 private:
  Routine SpeechRoutine(std::string message);
};

}  // namespace zk
