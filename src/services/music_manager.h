// The game's music: one song per screen, half-second fades between songs, quiet around
// rewarded videos, and the music switch of the player record.
#pragma once

#include <functional>

#include "flow/scene_info.h"
#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/scene/node.h"
#include "platform/scene/tween.h"

namespace zk {

// Sits on the music object. Manage() copies the music switch into AllowSound; the start-up
// routine calls it once. The music itself runs through MusicManager.
class LoopAudioSource : public Node {
 public:
  LoopAudioSource() : Node("LoopAudioSource") {}
  bool AllowSound = true;
  void Manage();
};

class MusicManager : public Node {
 public:
  enum class SongType : int { None = 0, Main = 1, Gameplay = 2 };
  static constexpr float FadeDuration = 0.5f;  // seconds, every fade

  // The first manager created; a later one works but is not shared.
  static inline MusicManager* Manager = nullptr;

  MusicManager();
  ~MusicManager() override;

  // The music player (looping). Its volume runs 0..1 and starts at 0, so the first song
  // fades in.
  AudioSource audioSource;
  // The two songs. Left empty they are taken from `songSource` when first asked for; a song
  // still being rendered starts as soon as it is ready (the old one fades out meanwhile).
  AudioClipRef mainMusic;
  AudioClipRef gameplayMusic;
  // Hands out a finished song or null while it is not ready; by default Songs::MainIfReady and
  // Songs::GameplayIfReady.
  std::function<AudioClipRef(SongType)> songSource = DefaultSongSource;
  // Off in runs that have no sound device (headless): songs are never rendered, the song of
  // each screen is still remembered.
  static inline bool SongsWanted = true;
  // The song last asked for (also while the music switch is off).
  SongType currentSongType = SongType::None;
  // The loop source on this object (a child node, made when the manager wakes).
  LoopAudioSource* loopAudioSource = nullptr;

  // The song of each screen: Main for Menu, World, Daily and Settings; Gameplay for
  // Gameplay; None (silence) for every other value.
  static SongType SongFor(SceneType sceneType);

  // Plays the song of a screen type; called whenever a screen becomes current.
  void PlaySong(SceneType sceneType);
  // Nothing happens when `songType` is already playing; with the music switch off nothing
  // starts but the song is remembered as the current one. Otherwise: None silences at once; a
  // player holding a clip fades it out over 0.5 s, then the new song starts from its beginning;
  // then the volume fades to 1 over 0.5 s. A newer call replaces a change still under way.
  void PlaySongType(SongType songType);
  // Fades to 0 over 0.5 s; the song keeps running silently (around rewarded videos). A song
  // change under way still swaps the song but leaves the volume at 0 until Resume.
  void Pause();
  // Fades back to 1 over 0.5 s when the music switch is on.
  void Resume();
  // Volume 0 at once (a fade-in under way is dropped).
  void StopPlaying();
  // Listener of the record's music switch: off stops the player at once (and drops any
  // pending song change); on plays the current song again with its fades.
  void OnChangeMusic(bool isOn);

  float Volume() const { return audioSource.Volume(); }
  // The song type that the clip in the player belongs to (None when it holds no clip).
  SongType PlayingSongType() const;
  // The current song is asked for but not rendered yet.
  bool WaitingForSong() const { return _waiting; }

  static AudioClipRef DefaultSongSource(SongType songType);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update(float dt) override;

 private:
  static bool MusicSwitchOn();
  AudioClipRef ClipFor(SongType songType);
  std::shared_ptr<ValueTween<float>> FadeVolume(float to, bool songChange);
  void KillSongChange();
  void KillPauseFade();
  bool SongChangeRunning() const;
  void StartSong(AudioClipRef clip, bool keepPause);

  SequencePtr _songChange;                        // fade out, swap the song, fade in
  bool _songSwitched = true;                      // the running change has swapped the song
  std::shared_ptr<ValueTween<float>> _pauseFade;  // the running Pause / Resume fade
  bool _paused = false;                           // between Pause and Resume
  Subscription _music;
  bool _waiting = false;  // the current song is not rendered yet
};

}  // namespace zk
