// SpeechReveal: the voice rules and the squash.
#include "services/speech_reveal.h"

#include <utility>

#include "platform/core/random.h"
#include "services/sword_tuto.h"

namespace zk {

// Turns the events of `text` into sound and movement: words and letters lead to SpeakSyllable,
// punctuation marks to their own source, moods to the mascot's face. The subscriptions capture
// this object, so it must not move while they are held.
void SpeechReveal::Attach(TextReveal& text, SwordTuto* mascot, SpeechVoice voice,
                          std::function<void()> onFinish) {
  _voice = std::move(voice);
  _mascot = mascot;
  // Read once: a scale set on the mascot later is overwritten by the next squash.
  if (_mascot) _restScale = _mascot->localScale;
  _onFinish = std::move(onFinish);
  voiceSource.SetBus(AudioBus::Voice);
  punctuationSource.SetBus(_voice.punctuationBus);
  _revealSub = text.onTextReveal.SubscribeScoped([this](char32_t c) { ReproduceSound(c); });
  _wordSub =
      text.onWordReveal.SubscribeScoped([this](const std::string& w) { ReproduceWordSound(w); });
  _emotionSub = text.onEmotionChange.SubscribeScoped([this](Emotion e) { SetEmotion(e); });
  _finishSub = text.onDialogueFinish.SubscribeScoped([this] {
    if (_onFinish) _onFinish();
  });
}

AudioClipRef SpeechReveal::Pick(const std::vector<AudioClipRef>& clips) {
  if (clips.empty()) return nullptr;
  return clips[static_cast<size_t>(Random::Shared().Range(0, static_cast<int>(clips.size())))];
}

void SpeechReveal::SpeakSyllable() {
  // Mirrors ReproduceSound, where a mark stops the syllable, so the two sources don't talk over
  // each other.
  punctuationSource.Stop();
  voiceSource.SetClip(Pick(_voice.syllables));
  voiceSource.Play();
  Squash();
}

void SpeechReveal::Squash() {
  if (!_mascot) return;
  ++_squashes;
  if (_squash) _squash->Kill();
  const Vec3 rest = _restScale;
  // A squash killed halfway leaves the figure short, so the next starts from rest: a y scale of 2
  // goes to 1.9 and back in 0.4 s.
  _mascot->localScale = rest;
  _squash = tween::NewSequence(_mascot);
  _squash
      ->Append(tween::ScaleTo(_mascot, Vec3{rest.x, rest.y * SquashHeight, rest.z}, SquashSeconds))
      .Append(tween::ScaleTo(_mascot, rest, SquashSeconds));
}

void SpeechReveal::ReproduceWordSound(const std::string&) {
  if (voiceSource.IsPlaying()) return;
  SpeakSyllable();
}

void SpeechReveal::ReproduceSound(char32_t c) {
  if (IsPunctuation(c) && !punctuationSource.IsPlaying()) {
    voiceSource.Stop();
    punctuationSource.SetClip(Pick(_voice.punctuations));
    punctuationSource.Play();
  }
  if (IsLetter(c) && !voiceSource.IsPlaying()) SpeakSyllable();
}

void SpeechReveal::SetEmotion(Emotion e) {
  if (_mascot) _mascot->SetEmotion(e);
}

// The subscriptions stay, so text revealed afterwards speaks again.
void SpeechReveal::Stop() {
  if (_squash) _squash->Kill();
  voiceSource.Stop();
  punctuationSource.Stop();
}

}  // namespace zk
