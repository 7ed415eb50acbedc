// NotificationCanvas: a remark of the mascot, revealed word by word with voice blips while
// the little sword beside the text squashes as it talks and shows the remark's moods; it hides
// itself 2.5 s after the end.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/draw/canvas.h"
#include "platform/scene/animator.h"
#include "platform/scene/routine.h"
#include "platform/scene/tween.h"
#include "platform/ui/text_reveal.h"
#include "services/overlay_style.h"
#include "services/speech_reveal.h"
#include "services/sword_tuto.h"

namespace zk {

class NotificationCanvas : public Canvas {
 public:
  static constexpr float RemoveDelay = 0.5f;
  static constexpr float HideAfterFinish = 2.5f;  // seconds after the last word
  // Layout, reference pixels: the text box beside the mascot and the panel's resting height,
  // which holds text up to RestHeight - TextPadding; longer text makes the panel grow.
  static constexpr float TextWidth = 660;
  static constexpr float TextSize = 44;
  static constexpr float RestHeight = 300;
  static constexpr float TextPadding = 90;  // margins of 15 above and below, 30 to each edge

  explicit NotificationCanvas(std::string name = "NotificationCanvas");

  Animator* _animator = nullptr;
  TextReveal* animatedText = nullptr;
  Shape* borderImage = nullptr;
  SwordTuto* swordTuto = nullptr;  // the mascot figure; squashed from its own origin
  // The remark's voice: the game's voice blips, and the interface's click for punctuation.
  SpeechReveal speech;
  bool isHiding = false;
  bool isTalking = false;

  // Reveals `message` (its emotion tags change the mascot's eyes as they are reached; the
  // remark starts with the Regular eyes); the border takes `color`.
  void Show(const std::string& message, Color color);
  // Stops a reveal still running, plays the hide state, removes the panel 0.5 s later (once).
  void Hide();

  // Raised when the panel is removed (its holder forgets it then).
  Event<> OnRemoved;
  void OnDestroy() override { OnRemoved.Raise(); }

  void Awake() override;

  // The reveal's end: the panel hides itself HideAfterFinish seconds later.
  void FinishDialogue();

 private:
  Routine HideLater();

  overlay::PanelArt _panel;
  CanvasGroup* _group = nullptr;
  Node* _content = nullptr;
};

}  // namespace zk
