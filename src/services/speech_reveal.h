// SpeechReveal: the mascot speaking a text as it is revealed word by word: a syllable of its
// voice per word or letter, a sound per punctuation mark, a squash of the little sword per
// spoken sound and its eyes by the text's moods. The remark panel and the speech panels each
// hold one, with their own voice.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/scene/tween.h"
#include "platform/ui/text_reveal.h"

namespace zk {

class SwordTuto;

// What the mascot sounds like.
struct SpeechVoice {
  std::vector<AudioClipRef> syllables;     // a word's or a letter's sound, picked at random
  std::vector<AudioClipRef> punctuations;  // a punctuation mark's sound, picked at random
  // The syllables always go on the Voice bus (the music steps back while the mascot speaks).
  AudioBus punctuationBus = AudioBus::Voice;
};

class SpeechReveal {
 public:
  static constexpr float SquashHeight = 0.95f;  // of the sword's resting height
  static constexpr float SquashSeconds = 0.2f;  // each way

  // Speaks `text`'s reveal in `voice` and runs `onFinish` at its end. `mascot` (may be null)
  // squashes from the scale it has now and takes the text's moods. Call once, after the
  // mascot is scaled; the reveal must outlive this object or be destroyed with its owner.
  void Attach(TextReveal& text, SwordTuto* mascot, SpeechVoice voice,
              std::function<void()> onFinish);

  // The voice rules. A word sounds only when no syllable is playing; a punctuation mark cuts
  // a syllable short unless a punctuation sound already plays; a letter sounds when no
  // syllable plays. Digits, spaces and symbols are silent. Every syllable squashes the mascot.
  void ReproduceWordSound(const std::string& word);
  void ReproduceSound(char32_t c);
  void SetEmotion(Emotion e);
  // Ends a running squash and silences both sounds.
  void Stop();

  const SpeechVoice& Voice() const { return _voice; }
  // Squashes that have started (a test counts them).
  int SquashCount() const { return _squashes; }

  AudioSource voiceSource;
  AudioSource punctuationSource;

 private:
  void SpeakSyllable();
  void Squash();
  static AudioClipRef Pick(const std::vector<AudioClipRef>& clips);

  SpeechVoice _voice;
  SwordTuto* _mascot = nullptr;
  Vec3 _restScale{1, 1, 1};
  std::function<void()> _onFinish;
  SequencePtr _squash;
  int _squashes = 0;
  Subscription _revealSub, _wordSub, _emotionSub, _finishSub;
};

}  // namespace zk
