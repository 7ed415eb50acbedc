// Audio sources and the mixer: SDL device with dummy fallback, null mode, the mixing callback.
#include "platform/audio/audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"

namespace zk {
namespace {
// Mixes the mono clips of the attached sources into one signal, or only moves their positions on
// when there is no device. With a device open, SDL's callback drives the mixing through Render;
// without one, Advance does the stepping, and both end in StepLocked. The mixer's mutex guards its
// sources' state as well as its own, so methods ending in Locked expect the caller to hold it.
// Setters store targets, and the next rendered block ramps the gains towards them. This pointer
// holds the mixer that new sources attach to by default.
std::atomic<AudioMixer*> g_current{nullptr};

float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Moves one voice on by `frames`, adding its samples to the first channel of `out` (when not
// null) with a gain ramping from g0 to g1 across the block; clears `active` at the end.
template <class Voice>
void StepVoice(Voice& v, bool loop, float* out, int frames, int channels, float g0, float g1) {
  if (!v.active || !v.clip) return;
  const auto length = static_cast<int64_t>(v.clip->samples.size());
  // An empty clip ends even when looping: the modulo below would divide by zero, and the mixing
  // loop would take chunks of 0 samples and never finish.
  if (length == 0) {
    v.active = false;
    v.position = 0;
    return;
  }
  if (!out) {
    v.position += frames;
    if (v.position >= length) {
      if (loop) {
        // The modulo covers several passes in one step: position 900 plus 2300 frames in a clip of
        // 1000 gives 3200, so the voice goes on at 200.
        v.position %= length;
      } else {
        v.active = false;
        v.position = 0;
      }
    }
    return;
  }
  const float* data = v.clip->samples.data();
  const float step = (g1 - g0) / static_cast<float>(frames);
  int i = 0;
  while (i < frames && v.active) {
    // A chunk ends at the block's end or the clip's, whichever comes first. A looping clip of 300
    // samples fills 1024 frames with chunks of 300, 300, 300 and 124.
    const int64_t n = std::min<int64_t>(frames - i, length - v.position);
    for (int64_t k = 0; k < n; ++k) {
      // The + 1 makes the last frame land on g1, where the next block starts. From 0 to 1 over 4
      // frames the ramp is 0.25, 0.5, 0.75, 1.
      const float gain = (g0 + step * static_cast<float>(i + k + 1)) * v.volumeScale;
      out[(i + k) * channels] += data[v.position + k] * gain;
    }
    i += static_cast<int>(n);
    v.position += n;
    if (v.position >= length) {
      v.position = 0;
      if (!loop) v.active = false;
    }
  }
}
}  // namespace

AudioClipRef MakeClip(std::string name, std::vector<float> samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->samples = std::move(samples);
  return clip;
}

// ---- AudioSource

AudioSource::AudioSource() : AudioSource(AudioMixer::Current()) {}

AudioSource::AudioSource(AudioMixer* mixer) : _mixer(mixer) {
  if (_mixer) _mixer->Attach(this);
}

// The mixer's destructor clears `_mixer`, so a source that outlives its mixer has nothing to
// detach from.
AudioSource::~AudioSource() {
  if (_mixer) _mixer->Detach(this);
}

// Without a mixer the lock returned is empty and owns nothing. The mutex is not recursive: a
// method that holds this lock must release it before calling another that takes it.
std::unique_lock<std::mutex> AudioSource::Lock() const {
  return _mixer ? std::unique_lock<std::mutex>(_mixer->_mutex) : std::unique_lock<std::mutex>();
}

void AudioSource::SetClip(AudioClipRef clip) {
  auto lock = Lock();
  _main.active = false;
  _main.position = 0;
  // The raw pointer has to be read before the move empties `clip`. StepVoice reads through it,
  // while `hold` keeps the samples alive.
  _main.clip = clip.get();
  _main.hold = std::move(clip);
}

AudioClipRef AudioSource::Clip() const {
  auto lock = Lock();
  return _main.hold;
}

// The bus test applies only with a mixer; a source without one needs just to be enabled.
bool AudioSource::MayStartLocked() const {
  if (!_enabled) return false;
  return !_mixer || _mixer->_busOpen[static_cast<size_t>(_bus)];
}

// Restarts from the beginning, also when already playing or paused. An empty clip stays inactive
// and is not counted.
void AudioSource::Play() {
  auto lock = Lock();
  if (!MayStartLocked() || !_main.clip) return;
  _main.position = 0;
  _main.active = !_main.clip->samples.empty();
  if (_main.active && _mixer) _mixer->CountLocked(_bus, *_main.clip);
  _paused = false;
  // Starts at the full target gain; otherwise the first block would ramp from whatever gain was
  // applied last.
  _appliedGain = _mute ? 0 : _volume;
}

void AudioSource::PlayOneShot(AudioClipRef clip, float volumeScale) {
  if (!clip) return;
  auto lock = Lock();
  // The pause flag is left as it is, so a one-shot started on a paused source waits until the
  // pause ends.
  if (!MayStartLocked() || clip->samples.empty()) return;
  if (_mixer) _mixer->CountLocked(_bus, *clip);
  // A free slot, else the voice that has played longest.
  Voice* slot = nullptr;
  for (Voice& v : _oneShots) {
    if (!v.active) {
      slot = &v;
      break;
    }
    // With no slot free, the highest position wins: of voices at 500, 900 and 200 the one at 900
    // is replaced.
    if (!slot || v.position > slot->position) slot = &v;
  }
  slot->clip = clip.get();
  slot->hold = std::move(clip);
  slot->position = 0;
  slot->volumeScale = Clamp01(volumeScale);
  slot->active = true;
}

// Holds the one-shots too, since StepLocked skips a paused source whole; positions are kept.
void AudioSource::Pause() {
  auto lock = Lock();
  _paused = true;
}

void AudioSource::UnPause() {
  auto lock = Lock();
  _paused = false;
}

void AudioSource::Stop() {
  auto lock = Lock();
  SilenceLocked();
}

void AudioSource::SetVolume(float volume) {
  auto lock = Lock();
  _volume = Clamp01(volume);
}

float AudioSource::Volume() const {
  auto lock = Lock();
  return _volume;
}

void AudioSource::SetLoop(bool loop) {
  auto lock = Lock();
  _loop = loop;
}

bool AudioSource::Loop() const {
  auto lock = Lock();
  return _loop;
}

// A muted source keeps moving through its clip; only its gain goes to 0.
void AudioSource::SetMute(bool mute) {
  auto lock = Lock();
  _mute = mute;
}

bool AudioSource::Mute() const {
  auto lock = Lock();
  return _mute;
}

void AudioSource::SetEnabled(bool enabled) {
  {
    auto lock = Lock();
    _enabled = enabled;
  }
  // Stop takes the lock itself, so the block above must have released it. Enabling again does not
  // restart anything.
  if (!enabled) Stop();
}

bool AudioSource::Enabled() const {
  auto lock = Lock();
  return _enabled;
}

void AudioSource::SetBus(AudioBus bus) {
  {
    auto lock = Lock();
    _bus = bus;
    // Moving to a closed bus silences the source, as closing its bus would. That path leaves the
    // block first, because Stop locks again.
    if (!_mixer || _mixer->_busOpen[static_cast<size_t>(bus)]) return;
  }
  Stop();
}

AudioBus AudioSource::Bus() const {
  auto lock = Lock();
  return _bus;
}

// The clip stays set, so Play can start it again. One-shot positions are left alone, as
// PlayOneShot resets them on reuse.
void AudioSource::SilenceLocked() {
  _main.active = false;
  _main.position = 0;
  _paused = false;
  for (Voice& v : _oneShots) v.active = false;
}

// Concerns the main clip only: one-shots do not count, and a muted source still counts as playing.
bool AudioSource::IsPlaying() const {
  auto lock = Lock();
  return _main.active && !_paused;
}

bool AudioSource::IsPaused() const {
  auto lock = Lock();
  return _main.active && _paused;
}

int AudioSource::ActiveOneShots() const {
  auto lock = Lock();
  return static_cast<int>(
      std::count_if(_oneShots.begin(), _oneShots.end(), [](const Voice& v) { return v.active; }));
}

float AudioSource::Time() const {
  auto lock = Lock();
  return static_cast<float>(_main.position) / AudioClip::kSampleRate;
}

void AudioSource::SetTime(float seconds) {
  auto lock = Lock();
  if (!_main.clip) return;
  const auto length = static_cast<int64_t>(_main.clip->samples.size());
  // Times below 0 become 0 and times past the end become the last sample, 999 in a clip of 1000.
  // Play rewinds to 0, so a seek has to follow it to have effect.
  auto pos = static_cast<int64_t>(std::max(0.0f, seconds) * AudioClip::kSampleRate);
  _main.position = length > 0 ? std::min(pos, length - 1) : 0;
}

// ---- AudioMixer

AudioMixer::AudioMixer() {
  _sources.reserve(64);
  AudioMixer* none = nullptr;
  // Takes the place only while it is empty, so a second mixer does not displace the first.
  g_current.compare_exchange_strong(none, this);
}

AudioMixer::~AudioMixer() {
  // Must come before the lock: closing waits for a running callback, and that callback may be
  // waiting for this mutex.
  CloseDevice();
  std::lock_guard lock(_mutex);
  for (AudioSource* s : _sources) s->_mixer = nullptr;
  _sources.clear();
  AudioMixer* self = this;
  g_current.compare_exchange_strong(self, nullptr);
}

AudioMixer* AudioMixer::Current() {
  return g_current.load();
}

void AudioMixer::Attach(AudioSource* source) {
  std::lock_guard lock(_mutex);
  _sources.push_back(source);
}

void AudioMixer::Detach(AudioSource* source) {
  std::lock_guard lock(_mutex);
  _sources.erase(std::remove(_sources.begin(), _sources.end(), source), _sources.end());
}

bool AudioMixer::OpenDevice() {
  if (_device != 0) return true;
  if (!_ownsSubsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log(std::string("Audio: no audio driver (") + SDL_GetError() + "); using the dummy driver");
      SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(std::string("Audio: the dummy driver failed too (") + SDL_GetError() + ")");
        return false;
      }
    }
    _ownsSubsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = &AudioMixer::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The final 0 allows no changes to the format, so SDL converts where the hardware differs and
  // the callback gets what `want` asks for.
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    Log(std::string("Audio: cannot open the audio device (") + SDL_GetError() +
        "); playing muted on the dummy driver");
    SDL_AudioQuit();
    if (SDL_AudioInit("dummy") == 0) _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
      Log(std::string("Audio: the dummy driver failed too (") + SDL_GetError() + ")");
      return false;
    }
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  _driver = driver ? driver : "";
  // SDL opens a device paused; the callback starts running from here.
  SDL_PauseAudioDevice(_device, 0);
  return true;
}

void AudioMixer::CloseDevice() {
  if (_device != 0) {
    SDL_CloseAudioDevice(_device);  // waits for a running callback
    _device = 0;
  }
  // Tied to the subsystem rather than the device, so it is also released after an open that
  // failed.
  if (_ownsSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _ownsSubsystem = false;
  }
  _driver.clear();
}

void AudioMixer::Advance(float dt) {
  // With a device open the callback already moves the voices. The negated test also turns away a
  // NaN.
  if (_device != 0 || !(dt > 0)) return;
  std::lock_guard lock(_mutex);
  _pendingFrames += static_cast<double>(dt) * AudioClip::kSampleRate;
  // Only whole frames are stepped and the fraction is carried over: 735.6 pending steps 735 and
  // keeps 0.6 for the next call.
  const auto frames = static_cast<int>(_pendingFrames);
  if (frames <= 0) return;
  _pendingFrames -= frames;
  StepLocked(nullptr, frames, kChannels);
}

void AudioMixer::SetMasterVolume(float volume) {
  std::lock_guard lock(_mutex);
  _masterVolume = Clamp01(volume);
}

float AudioMixer::MasterVolume() const {
  std::lock_guard lock(_mutex);
  return _masterVolume;
}

void AudioMixer::SetBusOpen(AudioBus bus, bool open) {
  std::lock_guard lock(_mutex);
  const auto index = static_cast<size_t>(bus);
  if (_busOpen[index] == open) return;
  _busOpen[index] = open;
  // Opening a bus starts nothing; closing it stops its sources outright, so they do not resume
  // when it opens again.
  if (open) return;
  for (AudioSource* s : _sources) {
    if (s->_bus == bus) s->SilenceLocked();
  }
}

bool AudioMixer::BusOpen(AudioBus bus) const {
  std::lock_guard lock(_mutex);
  return _busOpen[static_cast<size_t>(bus)];
}

AudioMixer::PlayCount AudioMixer::Played(AudioBus bus) const {
  std::lock_guard lock(_mutex);
  return _played[static_cast<size_t>(bus)];
}

void AudioMixer::CountLocked(AudioBus bus, const AudioClip& clip) {
  PlayCount& count = _played[static_cast<size_t>(bus)];
  ++count.started;
  count.lastClip = clip.name;
}

float AudioMixer::MusicDuck() const {
  std::lock_guard lock(_mutex);
  return _duck;
}

void AudioMixer::Render(float* out, int frames, int channels) {
  if (!out || frames <= 0 || channels <= 0) return;
  // Voices are added to what the buffer holds, so it has to start at zero.
  std::memset(
      out, 0,
      sizeof(float) * static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
  std::lock_guard lock(_mutex);
  StepLocked(out, frames, channels);
}

void AudioMixer::Callback(void* self, uint8_t* stream, int length) {
  const int frames = length / static_cast<int>(sizeof(float) * kChannels);
  static_cast<AudioMixer*>(self)->Render(reinterpret_cast<float*>(stream), frames, kChannels);
}

void AudioMixer::StepLocked(float* out, int frames, int channels) {
  // The duck follows whether a voice is heard, one step per block.
  bool speaking = false;
  // A source on the voice bus that is disabled, paused, muted or at zero volume cannot be heard,
  // so it does not lower the music.
  for (const AudioSource* s : _sources) {
    if (s->_bus != AudioBus::Voice || !s->_enabled || s->_paused || s->_mute || s->_volume <= 0) {
      continue;
    }
    speaking = s->_main.active || std::any_of(s->_oneShots.begin(), s->_oneShots.end(),
                                              [](const AudioSource::Voice& v) { return v.active; });
    if (speaking) break;
  }
  const float duckTarget = speaking ? kDuckGain : 1;
  const float duckSeconds = duckTarget < _duck ? kDuckAttackSeconds : kDuckReleaseSeconds;
  const float duckStart = out ? _duck : duckTarget;
  // The distance to the target shrinks by a factor that depends on time, not on the number of
  // blocks: after duckSeconds about 37% is left. Going from 1 towards 0.5, that is 0.5 + 0.5 *
  // 0.37, about 0.68.
  const float duckEnd =
      out ? duckTarget + (_duck - duckTarget) *
                             std::exp(-static_cast<float>(frames) /
                                      (duckSeconds * static_cast<float>(AudioClip::kSampleRate)))
          : duckTarget;

  for (AudioSource* s : _sources) {
    if (!s->_enabled || s->_paused) continue;
    const float target = s->_mute ? 0 : s->_volume;
    float start = out ? s->_appliedGain : target;
    float end = target;
    if (s->_bus == AudioBus::Music) {
      start *= duckStart;
      end *= duckEnd;
    }
    StepVoice(s->_main, s->_loop, out, frames, channels, start, end);
    for (auto& v : s->_oneShots) StepVoice(v, false, out, frames, channels, start, end);
    // Stored without the duck, which `_duck` carries from block to block; including it here would
    // apply it twice.
    s->_appliedGain = target;
  }
  _duck = duckEnd;
  if (!out) {
    // A silent step takes over the volume at once, so a later rendered block does not ramp from an
    // outdated one.
    _appliedMaster = _masterVolume;
    return;
  }
  // Master volume and headroom, then the limiter; the mono sum goes to every channel.
  const float step = (_masterVolume - _appliedMaster) / static_cast<float>(frames);
  for (int i = 0; i < frames; ++i) {
    const float gain = (_appliedMaster + step * static_cast<float>(i + 1)) * kMixGain;
    float* frame = out + i * channels;
    // The sum lies in the first channel and is read before the loop below overwrites it. The
    // limiter runs once per frame, so the channels stay identical.
    const float s = _limiter.Process(frame[0] * gain);
    for (int c = 0; c < channels; ++c) frame[c] = s;
  }
  _appliedMaster = _masterVolume;
}

}  // namespace zk
