// SpeechPanel: what the mascot's two speech panels share: a framed text box revealed word by
// word, the little sword beside it (pupils by mood, a squash per spoken sound), her voice,
// and the continue hint that shows 1.5 s after a line has been said.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "platform/scene/tween.h"
#include "platform/ui/text_reveal.h"
#include "services/overlay_style.h"
#include "services/sfx_on_off_controller.h"
#include "services/speech_reveal.h"

namespace zk {

class Animator;
class CanvasGroup;
class SwordTuto;

class SpeechPanel : public Node, public AudioSourceOwner {
 public:
  // Layout in reference pixels; the panel's origin is the centre of its box.
  static constexpr Vec2 kBoxSize{1000, 400};
  static constexpr float kTextLeft = -270;  // left edge of the text, from the box centre
  static constexpr float kTextTop = 150;
  static constexpr float kTextBottom = -128;  // the continue hint below
  static constexpr float kTextWidth = 700;
  static constexpr float kFontSize = 46;
  static constexpr float kMascotScale = 0.78f;
  static constexpr float ContinueDelay = 1.5f;

  explicit SpeechPanel(std::string name);

  // --- layout (built when the panel wakes)
  Node* backdropSlot = nullptr;  // drawn under the box (a panel's backdrop goes here)
  CanvasGroup* group = nullptr;  // fades the box as a whole
  Node* content = nullptr;  // the box, the mascot and the text; the screen opens its circle here
  Shape* borderImage = nullptr;
  TextReveal* animatedText = nullptr;
  SwordTuto* swordTuto = nullptr;
  Node* continueLabel = nullptr;
  Animator* animator = nullptr;  // the panel's own show and hide

  // --- the reveal spoken in Zirka's voice (her syllables and throat sounds)
  SpeechReveal speech;

  // The backdrop has been sent away (or never came): the continue hint stays hidden.
  bool isBkgHidden = true;

  // Hides the hint, cancels a pending one and shows it again in ContinueDelay seconds (if the
  // backdrop is not hidden then).
  void ShowContinue();
  void HideContinue();
  bool IsContinueShown() const;
  bool IsContinuePending() const { return _continueRoutine != 0; }

  void ClearText();
  // The border takes the world's colour.
  void SetBorderColor(Color color);

  void CollectAudioSources(std::vector<AudioSource*>& out) override {
    out.push_back(&speech.voiceSource);
    out.push_back(&speech.punctuationSource);
  }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Show and hide states for the box on `animator`: it fades in as it drops into place, and
  // fades out rising. `onShown` runs at the end of the show.
  void AddBoxStates(const std::string& showState, const std::string& hideState, float showLength,
                    std::function<void()> onShown);

  // Top of the box's canvas position for a canvas of `canvasHeight` reference pixels.
  static float BoxCenterY(float canvasHeight);

 protected:
  // The text component's end event.
  virtual void FinishDialogue() = 0;
  // Return or Space: what a tap on the panel's backdrop does, for players at a keyboard.
  virtual void ContinueKey() = 0;
  void ShowContinueNow();

 private:
  Routine ShowTapContinue(float delay);

  overlay::PanelArt _art;
  TweenPtr _hintPulse;
  RoutineHandle _continueRoutine = 0;
  Subscription _keySub;
};

}  // namespace zk
