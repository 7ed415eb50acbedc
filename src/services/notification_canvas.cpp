// NotificationCanvas: layout, its voice and the timed hide.
#include "services/notification_canvas.h"

#include <utility>

#include "services/game_sounds.h"
#include "services/warning_canvas.h"

namespace zk {
namespace {
// Shows the mascot's message on a panel, revealing the text with voice blips and squashes, then
// hides itself. Awake builds the layout and subscribes to the text reveal's events, so it must run
// before Show starts a message. From there the events drive everything: letters, punctuation and
// words pick sounds, emotion changes reach the mascot, and the end of the dialogue starts the
// timed hide. Hide stops the speech, plays the closing state and schedules the removal.
constexpr Vec2 kPanel{960, NotificationCanvas::RestHeight};
constexpr float kTextLeft = -250;  // left edge of the text box, from the panel centre
constexpr float kTextWidth = NotificationCanvas::TextWidth;
constexpr float kTextSize = NotificationCanvas::TextSize;
constexpr float kMascotScale = 0.68f;
}  // namespace

NotificationCanvas::NotificationCanvas(std::string name)
    : Canvas(std::move(name), overlay::PanelSortOrder) {}

void NotificationCanvas::Awake() {
  _group = AddChild<CanvasGroup>("Group");
  _content = _group->AddChild<Node>("Content");
  const float restY = overlay::CanvasSize().y * 0.5f - 420;
  _content->localPosition = {0, restY, 0};
  _panel = overlay::AddPanel(*_content, "Art", kPanel, 60);
  borderImage = _panel.border;
  _panel.SetColors(overlay::DarkColor().WithAlpha(0.96f), overlay::TitleColor);

  // The mascot stands at the left, leaning a little, feet at its origin so it squashes down.
  Node* mascotSlot = _content->AddChild<Node>("MascotSlot");
  mascotSlot->localPosition = {-kPanel.x * 0.5f + 125, -kPanel.y * 0.5f + 36, 0};
  mascotSlot->localRotation = -8;
  mascotSlot->AddChild<Shape>("Glow", ShapeDesc::Circle(190), Color(1, 1, 1, 0.06f))
      ->localPosition = {0, 108, 0};
  swordTuto = mascotSlot->AddChild<SwordTuto>("SwordTuto");
  swordTuto->localScale = {kMascotScale, kMascotScale, 1};

  // The text takes no touches (it has no button); margins: 15 above and below.
  animatedText = _content->AddChild<TextReveal>("AnimatedText", kTextSize);
  animatedText->maxWidth = kTextWidth;
  animatedText->align = TextAlign::Left;
  animatedText->localPosition = {kTextLeft + kTextWidth * 0.5f + 0, 0, 0};
  animatedText->Clear();
  SpeechVoice voice;
  for (int i = 0; i < GameSounds::VoiceBlipCount; ++i) {
    voice.syllables.push_back(GameSounds::VoiceBlip(i));
  }
  voice.punctuations.push_back(GameSounds::ButtonClick());
  voice.punctuationBus = AudioBus::Effects;  // the click is the interface's, not the voice's
  speech.Attach(*animatedText, swordTuto, std::move(voice), [this] { FinishDialogue(); });

  _animator = AddChild<Animator>("Animator");
  AddSlideStates(*_animator, *_group, *_content, restY);
}

void NotificationCanvas::Show(const std::string& message, Color color) {
  swordTuto->Reset();
  // The reading starts before the measuring because the height is taken from the reveal's own
  // text, not from the message passed in. The panel grows for long text but never shrinks below
  // its rest height.
  animatedText->ReadTextByWord(message);
  // Room for the text plus the 15-pixel margins above and below.
  const float textH = MeasureText(animatedText->text, kTextSize, false, kTextWidth).y;
  _panel.SetSize({kPanel.x, std::max(kPanel.y, textH + TextPadding)});
  isTalking = true;
  borderImage->color = color;
  _animator->Play(WarningCanvas::ShowState);
}

void NotificationCanvas::FinishDialogue() {
  isTalking = false;
  StartRoutine(HideLater());
}

Routine NotificationCanvas::HideLater() {
  co_await WaitForSeconds(HideAfterFinish);
  Hide();
}

void NotificationCanvas::Hide() {
  if (isHiding) return;
  isHiding = true;
  if (isTalking) animatedText->StopRead();
  speech.voiceSource.Stop();
  _animator->Play(WarningCanvas::HideState);
  Destroy(RemoveDelay);
}

}  // namespace zk
