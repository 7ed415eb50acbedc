// The mascot's remark: reveal, voice rules, the squash, stopping on hide, the timed hide.
#include "services/notification_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overlay_fixture.h"
#include "services/game_sounds.h"
#include "services/warning_canvas.h"

namespace zk {
namespace {

class NotificationTest : public OverlayTest {
 protected:
  NotificationCanvas* Make() {
    NotificationCanvas* n = screen->AddChild<NotificationCanvas>();
    // The listeners go on before the test calls Show, so states and characters record the remark
    // from its first state and first character.
    n->_animator->OnStateEntered.Subscribe([this](const std::string& s) { states.push_back(s); });
    n->animatedText->onTextReveal.Subscribe([this](char32_t) { ++characters; });
    return n;
  }
  std::vector<std::string> states;
  int characters = 0;
};

TEST_F(NotificationTest, HidingWhileRevealingStopsTheRevealAtOnce) {
  NotificationCanvas* n = Make();
  n->Show("This remark is long enough to still be talking when it is hidden.", Color::White());
  EXPECT_TRUE(n->isTalking);
  Frames(3);
  ASSERT_TRUE(n->animatedText->IsReading());
  const int before = characters;
  n->Hide();
  EXPECT_FALSE(n->animatedText->IsReading());
  EXPECT_FALSE(n->isTalking);
  EXPECT_EQ(n->animatedText->visibleCharacters, -1);
  EXPECT_EQ(states.back(), WarningCanvas::HideState);
  Frames(20);
  EXPECT_EQ(characters, before) << "no character is revealed after the hide";
  // A second Hide while the first is under way must not enter the state again; doing so would show
  // as a count of 2.
  n->Hide();
  EXPECT_EQ(std::count(states.begin(), states.end(), WarningCanvas::HideState), 1);
  // 31 frames after the first Hide the canvas has taken itself off the screen.
  Frames(11);
  EXPECT_TRUE(screen->Children().empty());
}

TEST_F(NotificationTest, HidesItselfTwoAndAHalfSecondsAfterTheLastWord) {
  NotificationCanvas* n = Make();
  // 600 a second is 10 characters in a 1/60 s frame, enough for the 3 of this remark, so the
  // countdown to the hide starts in that frame.
  n->animatedText->charactersPerSecond = 600;  // the whole remark in the first frame
  n->Show("Hi!", Color::White());
  Frames(1);
  EXPECT_FALSE(n->isTalking);
  Frames(149);  // 2.483 s after the end
  EXPECT_EQ(states.back(), WarningCanvas::ShowState);
  // 151 frames are 2.517 s, so the hide must fall in the narrow gap between the check above and
  // the one below.
  Frames(2);
  EXPECT_EQ(states.back(), WarningCanvas::HideState);
}

TEST_F(NotificationTest, VoiceAndPunctuationTakeTurnsAndOnlyLettersSquash) {
  NotificationCanvas* n = Make();
  Frames(1);
  const Vec3 rest = n->swordTuto->localScale;
  // The remark speaks in the game's voice blips; its punctuation is the interface's click.
  const SpeechVoice& voice = n->speech.Voice();
  ASSERT_EQ(voice.syllables.size(), static_cast<size_t>(GameSounds::VoiceBlipCount));
  EXPECT_EQ(voice.syllables[0], GameSounds::VoiceBlip(0));
  EXPECT_EQ(voice.punctuations, std::vector<AudioClipRef>{GameSounds::ButtonClick()});
  EXPECT_EQ(n->speech.voiceSource.Bus(), AudioBus::Voice);
  EXPECT_EQ(n->speech.punctuationSource.Bus(), AudioBus::Effects);

  n->speech.ReproduceSound(U'ñ');
  EXPECT_TRUE(n->speech.voiceSource.IsPlaying());
  Frames(6);  // 0.1 s into the squash
  EXPECT_LT(n->swordTuto->localScale.y, rest.y);
  EXPECT_FLOAT_EQ(n->swordTuto->localScale.x, rest.x);

  n->speech.ReproduceSound(U'¿');  // punctuation cuts the word clip
  EXPECT_FALSE(n->speech.voiceSource.IsPlaying());
  EXPECT_TRUE(n->speech.punctuationSource.IsPlaying());
  n->speech.ReproduceSound(U'!');  // a punctuation clip is already playing: nothing changes
  EXPECT_TRUE(n->speech.punctuationSource.IsPlaying());

  n->speech.punctuationSource.Stop();
  n->speech.voiceSource.Stop();
  for (char32_t c : {U'7', U' ', U'$'}) n->speech.ReproduceSound(c);
  EXPECT_FALSE(n->speech.voiceSource.IsPlaying());
  EXPECT_FALSE(n->speech.punctuationSource.IsPlaying());

  // A word while the voice still plays makes no sound and no squash.
  n->speech.ReproduceWordSound("hola");
  ASSERT_TRUE(n->speech.voiceSource.IsPlaying());
  Frames(30);  // the squash is over
  EXPECT_FLOAT_EQ(n->swordTuto->localScale.y, rest.y);
  if (n->speech.voiceSource.IsPlaying()) {
    n->speech.ReproduceWordSound("otra");
    Frames(6);
    EXPECT_FLOAT_EQ(n->swordTuto->localScale.y, rest.y);
  }
}

// Which faces of the figure are shown, as a string of 0/1 by emotion value.
std::string ShownFaces(const SwordTuto& s) {
  // The position in the string is the emotion value: Regular is 0, Happy 1 and Angry 2, so Angry
  // alone gives "001".
  std::string shown;
  for (const Sprite* image : s.pupilImages) shown += image->ActiveSelf() ? '1' : '0';
  return shown;
}

TEST_F(NotificationTest, SwordTutoShowsOneFaceAndRestsOnRegular) {
  SwordTuto* s = screen->AddChild<SwordTuto>();
  EXPECT_EQ(ShownFaces(*s), "100") << "a new figure has its resting eyes";
  s->SetEmotion(Emotion::Angry);
  EXPECT_EQ(ShownFaces(*s), "001");
  s->SetEmotion(Emotion::Happy);
  EXPECT_EQ(ShownFaces(*s), "010");
  s->SetEmotion(static_cast<Emotion>(7));  // no such face: nothing changes
  EXPECT_EQ(ShownFaces(*s), "010");
  s->Reset();
  EXPECT_EQ(ShownFaces(*s), "100");
  s->SetEmotion(Emotion::Angry);
  s->ResetPupils();
  EXPECT_EQ(ShownFaces(*s), "100");
}

TEST_F(NotificationTest, EmotionTagsSwitchTheEyesAsTheyAreReachedAndNeverShow) {
  NotificationCanvas* n = Make();
  // At 20 a second a character takes 3 frames, so the loop below sees each face. The 24 characters
  // take about 72 frames, inside its bound of 120. Angry is due after 7 characters and Happy after
  // 16.
  n->animatedText->charactersPerSecond = 20;
  n->swordTuto->SetEmotion(Emotion::Angry);  // left over from an earlier remark
  n->Show("Oh no. <emotion=Angry>A trick! <emotion=Happy>Got him.", Color::White());
  EXPECT_EQ(n->animatedText->text.find("emotion"), std::string::npos);
  EXPECT_EQ(n->animatedText->text, "Oh no. A trick! Got him.");
  EXPECT_EQ(ShownFaces(*n->swordTuto), "100") << "each remark starts with the resting eyes";

  std::vector<std::string> faces;
  for (int f = 0; f < 120 && n->animatedText->IsReading(); ++f) {
    Frames(1);
    const std::string shown = ShownFaces(*n->swordTuto);
    // Only changes are kept, so the list is the order of the faces and not one entry per frame.
    if (faces.empty() || faces.back() != shown) faces.push_back(shown);
  }
  EXPECT_EQ(faces, (std::vector<std::string>{"100", "001", "010"}));

  // Stopped early, the remark still ends on its last mood.
  n->Show("Calm. <emotion=Angry>Cross. <emotion=Happy>Glad.", Color::White());
  Frames(1);
  // After one frame not even the first tag has been reached. StopRead must still apply the tags
  // left, so the last one, Happy, stays.
  n->animatedText->StopRead();
  EXPECT_EQ(n->swordTuto->CurrentEmotion(), Emotion::Happy);
}

}  // namespace
}  // namespace zk
