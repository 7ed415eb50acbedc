// The speech panels' rules on a headless host: the voice, the continue hint, the line steps
// of a dialogue and the level complete panel's taps.
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio.h"
#include "platform/draw/canvas.h"
#include "platform/host/headless_backend.h"
#include "platform/host/host.h"
#include "platform/input/keys.h"
#include "services/sword_tuto.h"
#include "tutorial/tutorial_panel.h"
#include "tutorial/zirka_speech_panel.h"
#include "tutorial/zirka_voice.h"

namespace zk {
namespace {

class SpeechPanelTest : public ::testing::Test {
 protected:
  SpeechPanelTest() : host(std::make_unique<HeadlessBackend>(540, 960)) {
    canvas = host.Tree().Root().AddChild<Canvas>("Canvas", 20);
    panel = canvas->AddChild<TutorialPanel>();
    host.StepFrames(1);
    panel->onStartDialogue.Subscribe([this] { ++starts; });
    panel->onFinishDialogue.Subscribe([this] { ++finishes; });
  }
  void Seconds(float s) { host.StepFrames(static_cast<int>(s * 60 + 0.5f)); }
  void Lines(std::initializer_list<const char*> texts) {
    panel->dialogue.conversationBlock.clear();
    for (const char* t : texts) panel->dialogue.conversationBlock.push_back({t, true});
  }

  Host host;
  Canvas* canvas = nullptr;
  TutorialPanel* panel = nullptr;
  int starts = 0, finishes = 0;
};

TEST_F(SpeechPanelTest, WordAndPunctuationVoiceRules) {
  SpeechPanel& p = *panel;
  // Nothing playing: a word speaks and the mascot squashes.
  p.speech.ReproduceWordSound("Hola");
  EXPECT_TRUE(p.speech.voiceSource.IsPlaying());
  EXPECT_EQ(p.speech.SquashCount(), 1);
  // A word while the last word's clip still plays: silent, no squash.
  AudioClipRef playing = p.speech.voiceSource.Clip();
  p.speech.ReproduceWordSound("amigo");
  p.speech.ReproduceSound(U'a');
  EXPECT_EQ(p.speech.SquashCount(), 1);
  EXPECT_EQ(p.speech.voiceSource.Clip(), playing);
  // A punctuation mark cuts the word short...
  p.speech.ReproduceSound(U'¡');
  EXPECT_FALSE(p.speech.voiceSource.IsPlaying());
  EXPECT_TRUE(p.speech.punctuationSource.IsPlaying());
  // ...unless a punctuation sound already plays: then a new word sound is left alone.
  p.speech.ReproduceWordSound("ya");
  EXPECT_TRUE(p.speech.voiceSource.IsPlaying());
  EXPECT_FALSE(p.speech.punctuationSource.IsPlaying()) << "a word stops the punctuation sound";
  p.speech.ReproduceSound(U'?');
  ASSERT_TRUE(p.speech.punctuationSource.IsPlaying());
  p.speech.voiceSource.Play();
  p.speech.ReproduceSound(U'!');
  EXPECT_TRUE(p.speech.voiceSource.IsPlaying()) << "punctuation already playing: no interruption";
  // Digits, spaces and symbols are silent.
  p.speech.voiceSource.Stop();
  p.speech.punctuationSource.Stop();
  for (char32_t c : {U'7', U' ', U'+', U'$'}) p.speech.ReproduceSound(c);
  EXPECT_FALSE(p.speech.voiceSource.IsPlaying());
  EXPECT_FALSE(p.speech.punctuationSource.IsPlaying());
  // A letter speaks when no word sound plays, and squashes the figure to 0.95 of its height.
  const int squashes = p.speech.SquashCount();
  p.speech.ReproduceSound(U'ñ');
  EXPECT_TRUE(p.speech.voiceSource.IsPlaying());
  EXPECT_EQ(p.speech.SquashCount(), squashes + 1);
  Seconds(0.2f);
  EXPECT_NEAR(p.swordTuto->localScale.y, SpeechReveal::SquashHeight, 0.01f);
  Seconds(0.25f);
  EXPECT_NEAR(p.swordTuto->localScale.y, 1, 0.001f);
}

TEST_F(SpeechPanelTest, VoiceClipsAreShortSyllablesThatEndInSilence) {
  // The panels speak in Zirka's voice, punctuation included, all on the Voice bus.
  const SpeechVoice& voice = panel->speech.Voice();
  EXPECT_EQ(voice.syllables, ZirkaVoice::Voices());
  EXPECT_EQ(voice.punctuations, ZirkaVoice::Punctuations());
  EXPECT_EQ(panel->speech.punctuationSource.Bus(), AudioBus::Voice);
  ASSERT_GE(voice.syllables.size(), 6u);
  ASSERT_GE(voice.punctuations.size(), 2u);
  for (const auto* list : {&voice.syllables, &voice.punctuations}) {
    for (const AudioClipRef& clip : *list) {
      SCOPED_TRACE(clip->name);
      EXPECT_GT(clip->Length(), 0.05f);
      EXPECT_LT(clip->Length(), 0.2f) << "one per word must not drag behind the text";
      float peak = 0;
      for (float s : clip->samples) peak = std::max(peak, std::abs(s));
      EXPECT_GT(peak, 0.2f);
      EXPECT_LE(peak, 0.8f + 1e-4f);
      EXPECT_LT(std::abs(clip->samples.back()), 0.01f) << "no click at the end";
    }
  }
}

TEST_F(SpeechPanelTest, ContinueHintNeverShowsWhileTheBackdropIsHidden) {
  ASSERT_TRUE(panel->isBkgHidden);
  panel->ShowContinue();
  Seconds(2);
  EXPECT_FALSE(panel->IsContinueShown());
  panel->ShowBackground();
  panel->ShowContinue();
  Seconds(1.4f);
  EXPECT_FALSE(panel->IsContinueShown()) << "not before 1.5 s";
  Seconds(0.2f);
  EXPECT_TRUE(panel->IsContinueShown());
  // Sent away, the backdrop also takes the hint with a new line's timer.
  panel->HideBackground();
  panel->ShowContinue();
  Seconds(2);
  EXPECT_FALSE(panel->IsContinueShown());
}

TEST_F(SpeechPanelTest, LineStepsOfADialogue) {
  Lines({"One two three.", "Four five.", "Six."});
  panel->Continue();
  host.StepFrames(1);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(panel->isPlayingDialogue);
  EXPECT_TRUE(panel->animatedText->IsReading());
  // A request during the reveal shows the line whole and moves to the next one.
  panel->Continue();
  host.StepFrames(1);
  EXPECT_FALSE(panel->animatedText->IsReading());
  EXPECT_EQ(panel->animatedText->visibleCharacters, -1);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(panel->step, 1);
  EXPECT_FALSE(panel->IsLastStep());
  // The next request starts line 2; left alone it ends by itself.
  panel->Continue();
  host.StepFrames(1);
  EXPECT_EQ(starts, 2);
  Seconds(2);
  EXPECT_EQ(finishes, 2);
  EXPECT_EQ(panel->step, 2);
  EXPECT_TRUE(panel->IsLastStep()) << "from the moment the line before the last has been shown";
  panel->Continue();
  host.StepFrames(1);
  Seconds(1);
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(panel->step, 2) << "the last line keeps its step";
  EXPECT_FALSE(panel->nextDialogue);
  // After the last line a request rewinds without showing anything; the next starts again.
  panel->Continue();
  host.StepFrames(1);
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(panel->step, 0);
  panel->Continue();
  host.StepFrames(1);
  EXPECT_EQ(starts, 4);
  EXPECT_EQ(panel->animatedText->Script().display, "One two three.");
}

TEST_F(SpeechPanelTest, EmotionTagsSwitchTheMascotsEyes) {
  Lines({"<emotion=Angry>Grr. <emotion=Happy>Ha!"});
  panel->Continue();
  host.StepFrames(2);
  EXPECT_EQ(panel->swordTuto->CurrentEmotion(), Emotion::Angry);
  Seconds(1);
  EXPECT_EQ(panel->swordTuto->CurrentEmotion(), Emotion::Happy);
  EXPECT_EQ(panel->animatedText->text, "Grr. Ha!");
}

TEST_F(SpeechPanelTest, LevelCompletePanelTakesTapsOnlyOnceItsHintIsUp) {
  auto* speech = canvas->AddChild<ZirkaSpeechPanel>();
  host.StepFrames(1);
  int taps = 0;
  speech->onTapScreen.Subscribe([&taps] { ++taps; });
  speech->HideBackground();
  speech->HideContinueButton();
  speech->Speech("Forty! Well done.");
  host.TapCanvas({0, 0});
  host.TapCanvas({300, -500});
  host.InjectKey(Key::Return);
  Seconds(0.5f);
  EXPECT_EQ(taps, 0);
  speech->ShowContinueButton();
  EXPECT_TRUE(speech->IsContinueShown()) << "shown at once";
  host.TapCanvas({-200, 700});  // anywhere on the screen
  EXPECT_EQ(taps, 1);
  host.InjectPointerDown({10, 10});
  host.StepFrames(1);
  EXPECT_EQ(taps, 2) << "the press counts, not the release";
  host.InjectPointerUp({10, 10});
  host.StepFrames(3);
  EXPECT_EQ(taps, 2);
  host.InjectKey(Key::Space);  // at a keyboard
  host.StepFrames(1);
  EXPECT_EQ(taps, 3);
}

TEST_F(SpeechPanelTest, BackdropTakesTapsAndKeysOnlyWhileShown) {
  int taps = 0;
  panel->onTapScreen.Subscribe([&taps] { ++taps; });
  host.TapCanvas({0, -600});
  host.InjectKey(Key::Return);
  host.StepFrames(2);
  EXPECT_EQ(taps, 0) << "hidden: touches go through to the board";
  panel->ShowBackground();
  host.StepFrames(1);
  host.TapCanvas({0, -600});
  EXPECT_EQ(taps, 1);
  host.InjectKey(Key::Return);
  host.StepFrames(1);
  EXPECT_EQ(taps, 2);
  panel->HideBackground();
  host.StepFrames(1);
  host.TapCanvas({0, -600});
  EXPECT_EQ(taps, 2);
}

}  // namespace
}  // namespace zk
