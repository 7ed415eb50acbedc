// Song choice per screen, the fade sequences, pause around videos and the music switch.
#include "services/music_manager.h"

#include <functional>

#include "progress/player_info_controller.h"
#include "services/songs.h"

namespace zk {

void LoopAudioSource::Manage() {
  if (PlayerInfoController* player = PlayerInfoController::Controller) {
    AllowSound = player->HasMusic();
  }
}

MusicManager::MusicManager() : Node("MusicManager") {
  audioSource.SetBus(AudioBus::Music);
  audioSource.SetLoop(true);
  audioSource.SetVolume(0);
  if (!Manager) Manager = this;
}

MusicManager::~MusicManager() {
  if (Manager == this) Manager = nullptr;
}

void MusicManager::Awake() {
  if (!loopAudioSource) loopAudioSource = AddChild<LoopAudioSource>();
}

void MusicManager::OnEnable() {
  // Listens from the first time it is active for the rest of the run.
  if (!_music.IsActive()) {
    _music = PlayerInfoController::OnChangeMusic.SubscribeScoped(
        [this](bool isOn) { OnChangeMusic(isOn); });
  }
}

void MusicManager::OnDestroy() {
  _music.Reset();
  KillSongChange();
  KillPauseFade();
  audioSource.Stop();
}

MusicManager::SongType MusicManager::SongFor(SceneType sceneType) {
  switch (sceneType) {
    case SceneType::Menu:
    case SceneType::World:
    case SceneType::Daily:
    case SceneType::Settings:
      return SongType::Main;
    case SceneType::Gameplay:
      return SongType::Gameplay;
    default:
      return SongType::None;
  }
}

void MusicManager::PlaySong(SceneType sceneType) {
  PlaySongType(SongFor(sceneType));
}

bool MusicManager::MusicSwitchOn() {
  PlayerInfoController* player = PlayerInfoController::Controller;
  return player ? player->HasMusic() : true;
}

AudioClipRef MusicManager::DefaultSongSource(SongType songType) {
  if (!SongsWanted) return nullptr;
  switch (songType) {
    case SongType::Main:
      return Songs::MainIfReady();
    case SongType::Gameplay:
      return Songs::GameplayIfReady();
    case SongType::None:
      break;
  }
  return nullptr;
}

AudioClipRef MusicManager::ClipFor(SongType songType) {
  switch (songType) {
    case SongType::Main:
      if (!mainMusic && songSource) mainMusic = songSource(songType);
      return mainMusic;
    case SongType::Gameplay:
      if (!gameplayMusic && songSource) gameplayMusic = songSource(songType);
      return gameplayMusic;
    case SongType::None:
      break;
  }
  return nullptr;
}

MusicManager::SongType MusicManager::PlayingSongType() const {
  AudioClipRef clip = audioSource.Clip();
  if (!clip) return SongType::None;
  if (clip == mainMusic) return SongType::Main;
  if (clip == gameplayMusic) return SongType::Gameplay;
  return SongType::None;
}

std::shared_ptr<ValueTween<float>> MusicManager::FadeVolume(float to, bool songChange) {
  std::function<void(float)> set;
  if (songChange) {
    // While paused for a video the song change leaves the volume to the pause.
    set = [this](float v) {
      if (!_paused) audioSource.SetVolume(v);
    };
  } else {
    set = [this](float v) { audioSource.SetVolume(v); };
  }
  return tween::To<float>(
      this, [this] { return audioSource.Volume(); }, std::move(set), to, FadeDuration);
}

void MusicManager::KillSongChange() {
  if (_songChange) _songChange->Kill();
  _songChange.reset();
}

void MusicManager::KillPauseFade() {
  if (_pauseFade) _pauseFade->Kill();
  _pauseFade.reset();
}

bool MusicManager::SongChangeRunning() const {
  return _songChange && _songChange->IsActive();
}

void MusicManager::PlaySongType(SongType songType) {
  if (songType == currentSongType && audioSource.IsPlaying()) return;
  if (!MusicSwitchOn()) {
    // Nothing starts, but the screen's song is remembered: switching music on plays it.
    currentSongType = songType;
    return;
  }

  currentSongType = songType;
  AudioClipRef clip = ClipFor(songType);
  if (songType == SongType::None) audioSource.SetVolume(0);
  _waiting = songType != SongType::None && !clip;
  if (_waiting) {
    // The song is still being rendered: the old one fades out and Update starts the new one.
    _paused = false;
    KillSongChange();
    KillPauseFade();
    if (audioSource.Clip()) {
      _songSwitched = true;
      _songChange = tween::NewSequence(this);
      _songChange->Append(FadeVolume(0, true));
    }
    return;
  }
  StartSong(std::move(clip), false);
}

void MusicManager::Update(float /*dt*/) {
  if (!_waiting || SongChangeRunning()) return;
  AudioClipRef clip = ClipFor(currentSongType);
  if (!clip) return;
  _waiting = false;
  // The old song has faded out: the new one starts at once from silence.
  audioSource.Stop();
  audioSource.SetClip(nullptr);
  StartSong(std::move(clip), true);
}

void MusicManager::StartSong(AudioClipRef clip, bool keepPause) {
  // Only one change runs at a time: a newer one takes over from where the volume is, so two
  // fades never pull at the volume and an older change never swaps the clip afterwards.
  if (!keepPause) {
    _paused = false;
    KillPauseFade();
  }
  KillSongChange();
  auto start = [this, clip] {
    audioSource.SetClip(clip);
    audioSource.Play();
    _songSwitched = true;
  };
  _songChange = tween::NewSequence(this);
  if (audioSource.Clip()) {
    _songSwitched = false;
    _songChange->Append(FadeVolume(0, true)).AppendCallback(start);
  } else {
    // Nothing to fade out: start at once, from silence so the fade-in is heard.
    audioSource.SetVolume(0);
    start();
  }
  _songChange->Append(FadeVolume(1, true));
}

void MusicManager::Pause() {
  _paused = true;
  KillPauseFade();
  _pauseFade = FadeVolume(0, false);
}

void MusicManager::Resume() {
  if (!MusicSwitchOn()) return;
  _paused = false;
  KillPauseFade();
  // A song change that has not started its song yet fades it in by itself.
  if (SongChangeRunning() && !_songSwitched) return;
  KillSongChange();
  _pauseFade = FadeVolume(1, false);
}

void MusicManager::StopPlaying() {
  KillPauseFade();
  if (SongChangeRunning() && _songSwitched) KillSongChange();
  audioSource.SetVolume(0);
}

void MusicManager::OnChangeMusic(bool isOn) {
  if (!isOn) {
    // A change still fading out would otherwise start its song after the switch went off.
    _waiting = false;
    KillSongChange();
    KillPauseFade();
    audioSource.Stop();
    return;
  }
  PlaySongType(currentSongType);
}

}  // namespace zk
