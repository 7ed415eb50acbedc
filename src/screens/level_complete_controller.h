// LevelCompleteController: the interlude after every 40th level of a world: the sword strikes
// the world's big demon, the mascot speaks, the demon shows the damage (and after the world's
// last level bursts apart), and one tap leads on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "services/screen_services.h"
#include "services/sfx_on_off_controller.h"
#include "services/warmup_sounds.h"

namespace zk {

class Animator;
class DemonBig;
class InfiniteBkg;
class Label;
class ParticleSystem;
class SwordCompleteFX;
class ZirkaSpeechPanel;
enum class SceneType : int;

class LevelCompleteController : public Node, public AudioSourceOwner, public ScreenPart {
 public:
  static constexpr const char* SceneName = "LevelCompleteScene";
  static constexpr const char* KillState = "DemonContent_Kill";
  static constexpr int FinalLevel = 200;
  static constexpr float kOpenDelay = 0.5f;
  static constexpr float kKillFXDelay = 0.7f;  // from the strike to the burst
  static constexpr float kFocusSize = 200;     // the closing circle's focus on the demon
  // With nothing left to hold it, the sword tumbles out of the screen after the burst.
  static constexpr float kSwordDropTime = 0.9f, kSwordDropDistance = 1600, kSwordDropTurn = -35;
  static constexpr float kFlashTime = 0.5f;

  explicit LevelCompleteController(std::string name = "LevelCompleteController");

  // --- layout (set by the screen)
  InfiniteBkg* infiniteBkg = nullptr;
  ZirkaSpeechPanel* speechPanel = nullptr;
  SwordCompleteFX* swordFX = nullptr;
  DemonBig* currentDemon = nullptr;
  DemonBig* currentCrackedDemon = nullptr;
  Node* crackedMask = nullptr;
  Node* crackedLines = nullptr;
  Label* progressLabel = nullptr;
  Animator* demonContentAnim = nullptr;
  Animator* crackedDemonContentAnim = nullptr;
  ParticleSystem* demonKillFX = nullptr;
  Node* killFlash = nullptr;  // a ring of light that opens with the burst
  AudioSource audioSource;    // the kill sound

  // --- state
  bool isFinalLevel = false;
  int worldIndex = 0;

  // The progress line: the world's name in its colour and the share of the world done.
  static std::string ProgressText(Color worldColor, const std::string& worldName, int levelIndex,
                                  int totalLevels);
  // "zirka_message_{world}_{level}".
  static std::string MessageKey(int world, int level);

  void OnStickSword();
  void OnClickContinue();
  bool HasStruck() const { return _struck; }
  bool IsLeaving() const { return _leaving; }
  bool IsKillFXStarted() const { return _killFXStarted; }
  // Window position of the demon (where the circles open and close).
  Vec2 DemonScreenPosition() const;

  void CollectAudioSources(std::vector<AudioSource*>& out) override { out.push_back(&audioSource); }
  void Start() override;
  void OnDestroy() override;

  // The kill sound: a deep burst with a crackle.
  static AudioClipRef KillSound();
  // Adds it to the launch's warm-up.
  static void AddWarmup(WarmupSounds& sounds);

 private:
  Routine StartAnimation(float delay);
  Routine StartDemonKillFX(float delay);
  Routine ReplaceScene(SceneType sceneType, float delay);

  bool _struck = false;
  bool _leaving = false;
  bool _killFXStarted = false;
  Subscription _tapSub, _swordSub;
};

}  // namespace zk
