// The first play of every sound effect from a cold start: what each costs to build on the
// thread that asks for it, and what a frame pays once the start-up's worker has built them.
// Prints the worst last. Goal: no first play costs a frame more than 16.7 ms.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/sound_warmup.h"
#include "board/board_sounds.h"
#include "characters/character_sounds.h"
#include "characters/sword_fx.h"
#include "platform/audio/audio.h"
#include "screens/level_complete_controller.h"
#include "services/game_sounds.h"
#include "tutorial/zirka_voice.h"

namespace {

using namespace zk;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Effect {
  const char* name;
  std::function<std::vector<AudioClipRef>()> clips;
};

std::vector<Effect> Effects() {
  auto one = [](AudioClipRef (*f)()) { return [f] { return std::vector<AudioClipRef>{f()}; }; };
  std::vector<Effect> out = {
      {"Drag", one(&BoardSounds::Drag)},
      {"Drop", one(&BoardSounds::Drop)},
      {"DropOut", one(&BoardSounds::DropOut)},
      {"Appear", one(&CharacterSounds::Appear)},
      {"Damage", one(&CharacterSounds::Damage)},
      {"SwordHit", one(&CharacterSounds::SwordHit)},
      {"ShieldHit", one(&CharacterSounds::ShieldHit)},
      {"SlotShow", one(&BoardSounds::SlotShow)},
      {"TransitionOpen", one(&GameSounds::TransitionOpen)},
      {"ButtonClick", one(&GameSounds::ButtonClick)},
      {"VoiceBlip", [] { return std::vector<AudioClipRef>{GameSounds::VoiceBlip(0)}; }},
      {"SwordFall", one(&CompletionSounds::SwordFall)},
      {"SwordImpact", one(&CompletionSounds::SwordImpact)},
      {"Crack", one(&CompletionSounds::Crack)},
      {"Check", one(&CompletionSounds::Check)},
      {"ZirkaVoice", [] { return ZirkaVoice::Voices(); }},
      {"ZirkaPunctuation", [] { return ZirkaVoice::Punctuations(); }},
      {"DemonKill", one(&LevelCompleteController::KillSound)},
  };
  return out;
}

// Asks for the effect and plays it once on a source with no device; CPU milliseconds.
double FirstPlay(const Effect& e) {
  const double t0 = ThreadCpuMs();
  AudioSource source;
  for (const AudioClipRef& clip : e.clips()) source.PlayOneShot(clip);
  return ThreadCpuMs() - t0;
}

}  // namespace

int main() {
  // Built on the asking thread, each effect in a cold process of its own kind: a child.
  std::fflush(stdout);
  if (pid_t child = fork(); child == 0) {
    double worst = 0;
    const char* worstName = "";
    for (const Effect& e : Effects()) {
      const double ms = FirstPlay(e);
      std::printf("built where asked: %-16s %6.2f ms of CPU\n", e.name, ms);
      if (ms > worst) worst = ms, worstName = e.name;
    }
    std::printf("built where asked, worst: %s %.2f ms\n", worstName, worst);
    std::fflush(stdout);
    _exit(0);
  } else if (child > 0) {
    int status = 0;
    waitpid(child, &status, 0);
  }

  // As the game does: the start-up's worker builds them all while the first screens load.
  const auto w0 = std::chrono::steady_clock::now();
  double workerMs = 0;
  {
    SoundWarmup warmup;
    while (!warmup.IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    workerMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
  }
  double worst = 0;
  const char* worstName = "";
  for (const Effect& e : Effects()) {
    const double ms = FirstPlay(e);
    if (ms > worst) worst = ms, worstName = e.name;
  }
  std::printf("the start-up worker built every effect in %.1f ms (wall clock)\n", workerMs);
  std::printf("goal: worst first play after the warm-up %.3f ms of CPU (%s) (<= 16.7): %s\n", worst,
              worstName, worst <= 16.7 ? "ok" : "MISSED");
  return worst <= 16.7 ? 0 : 1;
}
