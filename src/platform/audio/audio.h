// Audio: clips of mono samples, sources that play them, and the mixer that owns the device.
//
// The game thread only sets values on sources; the mixer's callback (on SDL's audio thread)
// reads them under the mixer's lock and mixes without allocating. Every source is mono and
// centred; the sum is scaled down for headroom and passed through a peak limiter, so the
// output never reaches full scale however many sounds play at once. Without a device (headless,
// tests) the mixer runs in null mode: Advance(dt) moves every playing source on by the frame
// time, so what is playing and for how long can still be asked.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/limiter.h"

namespace zk {

struct AudioClip {
  static constexpr int kSampleRate = 44100;
  std::string name;
  std::vector<float> samples;  // mono, -1..1, at kSampleRate
  float Length() const { return static_cast<float>(samples.size()) / kSampleRate; }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;
AudioClipRef MakeClip(std::string name, std::vector<float> samples);

class AudioMixer;

// What a source carries. Music is ducked a little while a Voice source speaks. The mixer can
// also close a whole bus, which is how the game's sound-effects switch reaches every effect
// and voice player at once.
enum class AudioBus { Effects, Music, Voice };

// One player: a main clip (Play, Pause, UnPause, Stop, loop, time) plus a few one-shot clips
// that overlap it. Volumes run from 0 to 1. A disabled source is silent and ignores Play.
class AudioSource {
 public:
  static constexpr int kMaxOneShots = 8;

  // Attaches to `mixer` (by default the current one); with no mixer nothing advances.
  explicit AudioSource(AudioMixer* mixer);
  AudioSource();
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Changing the clip stops the main clip.
  void SetClip(AudioClipRef clip);
  AudioClipRef Clip() const;
  // Plays the main clip from its start (ignored while disabled or without a clip).
  void Play();
  // Plays `clip` once over whatever is playing, at `volumeScale` times the source volume.
  void PlayOneShot(AudioClipRef clip, float volumeScale = 1);
  void Pause();    // holds the main clip and one-shots where they are
  void UnPause();  // continues after Pause
  void Stop();     // stops everything and rewinds

  void SetVolume(float volume);  // clamped to 0..1
  float Volume() const;
  void SetLoop(bool loop);
  bool Loop() const;
  void SetMute(bool mute);  // plays on silently
  bool Mute() const;
  void SetEnabled(bool enabled);  // disabling stops everything
  bool Enabled() const;
  // Effects unless set. Moving a source onto a closed bus silences it.
  void SetBus(AudioBus bus);
  AudioBus Bus() const;

  // The main clip is playing (not paused, not finished).
  bool IsPlaying() const;
  bool IsPaused() const;
  int ActiveOneShots() const;
  // Position in the main clip, seconds.
  float Time() const;
  void SetTime(float seconds);

 private:
  friend class AudioMixer;
  struct Voice {
    AudioClipRef hold;                // keeps the clip alive; touched on the game thread only
    const AudioClip* clip = nullptr;  // what the mixer reads
    int64_t position = 0;             // in samples
    float volumeScale = 1;
    bool active = false;
  };
  std::unique_lock<std::mutex> Lock() const;
  // With the lock held: the source is enabled and its channel open.
  bool MayStartLocked() const;
  void SilenceLocked();

  AudioMixer* _mixer = nullptr;
  Voice _main;
  std::array<Voice, kMaxOneShots> _oneShots;
  float _volume = 1;
  float _appliedGain = 1;  // gain reached by the last mixed sample (volume ramps)
  AudioBus _bus = AudioBus::Effects;
  bool _loop = false;
  bool _mute = false;
  bool _enabled = true;
  bool _paused = false;
};

class AudioMixer {
 public:
  static constexpr int kChannels = 2;
  // The sum is scaled by this before the limiter: room for a few sounds at once (-3 dB).
  static constexpr float kMixGain = 0.708f;
  // Music while a voice speaks (-4 dB), reached over the attack, left over the release.
  static constexpr float kDuckGain = 0.631f;
  static constexpr float kDuckAttackSeconds = 0.04f;
  static constexpr float kDuckReleaseSeconds = 0.3f;

  // Starts in null mode. The first mixer made becomes Current().
  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;
  static AudioMixer* Current();

  // Opens SDL's default audio device (initialising its audio subsystem when needed). When
  // that fails it falls back to SDL's dummy driver, which plays muted, and logs one line.
  // False (still in null mode) when not even the dummy driver opens.
  bool OpenDevice();
  void CloseDevice();
  bool HasDevice() const { return _device != 0; }
  const std::string& DriverName() const { return _driver; }

  // Null mode: moves every playing source on by dt seconds. Does nothing while a device mixes.
  void Advance(float dt);

  void SetMasterVolume(float volume);  // clamped to 0..1
  float MasterVolume() const;

  // A closed bus stops what its sources play and ignores their Play and PlayOneShot until it
  // is opened again. Every bus starts open.
  void SetBusOpen(AudioBus bus, bool open);
  bool BusOpen(AudioBus bus) const;
  // Clips started on a bus since the mixer was made (Play and PlayOneShot calls that made a
  // sound), and the name of the last one: what a test asks of the null mode.
  struct PlayCount {
    uint64_t started = 0;
    std::string lastClip;
  };
  PlayCount Played(AudioBus bus) const;

  // Mixes `frames` frames of `channels` interleaved floats into `out` (overwritten), moving
  // the sources on: the callback's own work, callable directly to inspect samples. The
  // output runs PeakLimiter::LookaheadFrames - 1 frames behind the sources.
  void Render(float* out, int frames, int channels);
  // The gain on the Music bus now (1, or lower while a voice speaks).
  float MusicDuck() const;

 private:
  friend class AudioSource;
  static void Callback(void* self, uint8_t* stream, int length);
  void Attach(AudioSource* source);
  void CountLocked(AudioBus bus, const AudioClip& clip);
  void Detach(AudioSource* source);
  // Moves all sources on by `frames`, summing into `out` unless it is null. Lock held.
  void StepLocked(float* out, int frames, int channels);

  mutable std::mutex _mutex;
  std::vector<AudioSource*> _sources;
  float _masterVolume = 1;
  float _appliedMaster = 1;
  static constexpr size_t kBusCount = 3;
  std::array<bool, kBusCount> _busOpen{true, true, true};
  std::array<PlayCount, kBusCount> _played{};
  float _duck = 1;
  PeakLimiter _limiter{AudioClip::kSampleRate};
  double _pendingFrames = 0;
  uint32_t _device = 0;
  bool _ownsSubsystem = false;
  std::string _driver;
};

}  // namespace zk
