// TutorialPanel: runs a whole tutorial dialogue on the tutorial screen: starts and stops its
// lines on request, reports each line's start and end, and catches taps on its backdrop.
#pragma once

#include <string>

#include "level/palette.h"
#include "platform/core/event.h"
#include "tutorial/dialogue_data.h"
#include "tutorial/speech_panel.h"

namespace zk {

class Button;
class Shape;

class TutorialPanel : public SpeechPanel {
 public:
  static constexpr const char* ShowState = "TutorialPanel_Show";
  static constexpr const char* HideState = "TutorialPanel_Hide";
  static constexpr const char* BkgShowState = "TutorialBkg_Show";
  static constexpr const char* BkgHideState = "TutorialBkg_Hide";
  static constexpr float ShowLength = 0.45f;
  static constexpr float BkgFade = 0.3f;
  static constexpr float BkgAlpha = 0.55f;

  explicit TutorialPanel(std::string name = "TutorialPanel");

  Event<> onStartDialogue;
  Event<> onFinishDialogue;
  Event<> onTapScreen;

  Animator* bkgAnimator = nullptr;
  Button* backdrop = nullptr;  // full screen, under the box; takes taps only while shown
  Shape* backdropDim = nullptr;

  DialogueData dialogue;
  int step = 0;                // the current line
  int index = 0;               // times closed by EndTuto
  bool _showDialogue = false;  // a request, served in the next update
  bool isPlayingDialogue = false;
  bool nextDialogue = true;

  // The border takes world `world`'s colour in `palette`; the dialogue is world `world`'s
  // tutorial in the player's language.
  void Setup(int level, int world, const Palette& palette);
  void Show();
  void Hide();
  // End of the show animation: the first line is asked for.
  void FinishShow();
  void ShowBackground();
  void HideBackground();
  // A tap on the backdrop.
  void ClickBackground();
  void Continue();
  void FinishDialogue() override;
  // A key press counts as a tap on the backdrop while it is shown.
  void ContinueKey() override;
  // The current line is the last one.
  bool IsLastStep() const;
  void EndTuto();
  void ResetState();
  void Reset();

  void Awake() override;
  void Start() override;
  void Update(float dt) override;

 private:
  void ServeRequest();
};

}  // namespace zk
