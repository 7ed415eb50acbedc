// The level complete interlude: set-up, strike, kill and the way on.
#include "screens/level_complete_controller.h"

#include <algorithm>

#include "app/game_controller.h"
#include "app/scene_controller.h"
#include "catalogue/level_manager.h"
#include "characters/demon_big.h"
#include "characters/sword_fx.h"
#include "flow/scene_info.h"
#include "level/world_index.h"
#include "localization/localization_manager.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"
#include "platform/draw/canvas.h"
#include "platform/draw/particles.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"
#include "scenery/infinite_bkg.h"
#include "scenery/qvx_utils.h"
#include "services/sound_levels.h"
#include "text/text_format.h"
#include "tutorial/zirka_speech_panel.h"

namespace zk {

// Plays the interlude in which a sword strikes the world's demon, then leads on to the next scene.
// Start prepares the nodes and schedules StartAnimation, which shows the sword; its strike event
// calls OnStickSword for the speech, the cracks and the damage, and after the final level also the
// kill effect. A tap on the speech panel reaches OnClickContinue, which closes the view and
// replaces the scene. The _struck and _leaving flags let the strike and the exit each happen once.
LevelCompleteController::LevelCompleteController(std::string name) : Node(std::move(name)) {}

LevelCompleteController::~LevelCompleteController() {
  if (Current == this) Current = nullptr;
}

void LevelCompleteController::Awake() {
  Current = this;
}

// Drops the subscriptions first, since their callbacks capture this object. Current is cleared
// only if it still points here, so an instance that has already taken over stays registered.
void LevelCompleteController::OnDestroy() {
  _tapSub.Reset();
  _swordSub.Reset();
  audioSource.Stop();
  if (Current == this) Current = nullptr;
}

std::string LevelCompleteController::ProgressText(Color worldColor, const std::string& worldName,
                                                  int levelIndex, int totalLevels) {
  // Level 40 of 200 gives 20%, and 50 of 150 gives 33.3%, as the format keeps at most one decimal.
  // A total of 0 or less gives 0% instead of a division by zero.
  const float percent =
      totalLevels > 0 ? static_cast<float>(levelIndex) / static_cast<float>(totalLevels) * 100.f
                      : 0.f;
  return Format("<color=#{0}>{1}</color>: {2:0.#}%", QVX_Utils::ToHex(worldColor),
                ToUpperText(worldName), percent);
}

std::string LevelCompleteController::MessageKey(int world, int level) {
  return Format("zirka_message_{0}_{1}", world, level);
}

void LevelCompleteController::Start() {
  GameController* gc = GameController::Controller;
  // A negative index becomes 0 and one past the end becomes the last map world. The result is
  // written back to the GameController, so the scene that follows uses the same world.
  if (!gc) return;
  // Only the map worlds have this screen: an index from elsewhere is brought back into them.
  worldIndex = std::clamp(gc->worldIndex, 0, kSinWorldCount - 1);
  if (worldIndex != gc->worldIndex) {
    Log("World " + std::to_string(gc->worldIndex) +
        " has no level complete screen; showing world " + std::to_string(worldIndex));
    gc->worldIndex = worldIndex;
  }
  if (infiniteBkg) infiniteBkg->Setup(worldIndex);
  // Compared with the fixed FinalLevel of 200, not with the number of levels loaded for the world,
  // which only serves the progress text below.
  isFinalLevel = gc->levelIndex >= FinalLevel;

  if (speechPanel) {
    speechPanel->Setup(gc->levelIndex, worldIndex);
    speechPanel->HideBackground();
    speechPanel->HideContinueButton();
    _tapSub = speechPanel->onTapScreen.SubscribeScoped([this] { OnClickContinue(); });
  }
  const Color main = gc->demonColors[static_cast<size_t>(worldIndex)];
  for (DemonBig* d : {currentDemon, currentCrackedDemon}) {
    if (!d) continue;
    d->SetupColor(main, gc->darkColor);
    d->SetActive(true);
  }
  // The level count is asked for only if this world is already loaded; otherwise FinalLevel is
  // used, so the progress line always has a total to divide by.
  const int total = LevelManager::Manager && worldIndex < LevelManager::Manager->LoadedWorlds()
                        ? LevelManager::Manager->GetTotalLevels(worldIndex)
                        : FinalLevel;
  if (progressLabel) {
    progressLabel->text =
        ProgressText(main, Localize(gc->demonNames[static_cast<size_t>(worldIndex)] + "_name"),
                     gc->levelIndex, total);
  }
  float delay = gc->TransitionCanvasFadeOut(DemonScreenPosition(), kOpenDelay, 0);
  // The sword waits for the opening transition. If that reports no duration, 0.85 seconds still
  // pass before the sword appears.
  if (delay <= 0) delay = 0.85f;
  StartRoutine(StartAnimation(delay));
}

Routine LevelCompleteController::StartAnimation(float delay) {
  co_await WaitForSeconds(delay);
  if (!swordFX) co_return;
  // Subscribed before Show so that the strike cannot come before there is a listener.
  _swordSub = swordFX->onStickSword.SubscribeScoped([this] { OnStickSword(); });
  swordFX->Show();
}

// Everything that follows the strike starts here, and a repeated strike event is ignored. The
// continue button, hidden in Start, is shown at the end.
void LevelCompleteController::OnStickSword() {
  GameController* gc = GameController::Controller;
  if (_struck || !gc) return;
  _struck = true;
  if (speechPanel) speechPanel->Speech(Localize(MessageKey(worldIndex, gc->levelIndex)));
  if (crackedMask) crackedMask->SetActive(true);
  if (crackedLines) crackedLines->SetActive(true);
  if (isFinalLevel) {
    // Only the final level plays the kill sound and the kill state. Both demon layers play the
    // same state so that the cracked one stays in step with the plain one.
    audioSource.SetClip(KillSound());
    audioSource.Play();
    if (demonContentAnim) demonContentAnim->Play(KillState);
    if (crackedDemonContentAnim) crackedDemonContentAnim->Play(KillState);
    StartRoutine(StartDemonKillFX(kKillFXDelay));
  }
  if (currentDemon) currentDemon->PlayDamageAnim();
  if (currentCrackedDemon) currentCrackedDemon->PlayDamageAnim();
  if (speechPanel) speechPanel->ShowContinueButton();
}

// The particle colours run from the world's colour to white and are set before the wait. The delay
// leaves the kill animation time to play; after it the cracks are hidden and the burst, the flash
// and the falling sword start together.
Routine LevelCompleteController::StartDemonKillFX(float delay) {
  GameController* gc = GameController::Controller;
  if (demonKillFX && gc) {
    ColorGradient g;
    g.colorKeys = {{0.f, gc->demonColors[static_cast<size_t>(worldIndex)]}, {1.f, Color::White()}};
    g.alphaKeys = {{0.f, 1.f}};
    demonKillFX->colorOverLifetime = g;
  }
  co_await WaitForSeconds(delay);
  if (crackedMask) crackedMask->SetActive(false);
  if (crackedLines) crackedLines->SetActive(false);
  _killFXStarted = true;
  if (demonKillFX) {
    demonKillFX->SetActive(true);
    demonKillFX->Play();
  }
  if (killFlash) {
    killFlash->SetActive(true);
    // The flash grows from 0.3 to 2.4 times its size in half a second. killFlash is a plain Node
    // pointer, so the fade from 0.9 to 0 is added only if it really is a Shape with a colour.
    tween::ScaleTo(killFlash, 2.4f, kFlashTime)->SetFrom(Vec3{0.3f, 0.3f, 1});
    if (auto* ring = dynamic_cast<Shape*>(killFlash)) {
      tween::FadeTo(ring, &Shape::color, 0.f, kFlashTime)->SetFrom(0.9f);
    }
  }
  if (swordFX) {
    Vec3 p = swordFX->localPosition;
    // The target is relative to where the sword is now: from y 100 it would fall to -1500. The
    // fall and the turn share their time and easing, so they end together.
    tween::MoveYTo(swordFX, p.y - kSwordDropDistance, kSwordDropTime)->SetEase(Ease::InQuad);
    tween::RotateTo(swordFX, kSwordDropTurn, kSwordDropTime)->SetEase(Ease::InQuad);
  }
}

void LevelCompleteController::OnClickContinue() {
  GameController* gc = GameController::Controller;
  // Only the first tap leads on: the next screen is opened once.
  if (_leaving || !gc) return;
  _leaving = true;
  const float delay = gc->TransitionCanvasFadeIn(Color::Black(), DemonScreenPosition(), kFocusSize);
  // After the final level the way leads to the World screen, otherwise back to Gameplay. The delay
  // returned by the fade keeps the change of scene until the circle has closed.
  StartRoutine(ReplaceScene(isFinalLevel ? SceneType::World : SceneType::Gameplay, delay));
}

Routine LevelCompleteController::ReplaceScene(SceneType sceneType, float delay) {
  co_await WaitForSeconds(delay);
  if (SceneController::Controller)
    SceneController::Controller->ReplaceScene(sceneType, SceneName, 0);
}

// Converts the demon's own origin to window coordinates with the current viewport. Without a demon
// or a host the result is {0, 0}.
Vec2 LevelCompleteController::DemonScreenPosition() const {
  Host* host = Host::Current();
  if (!currentDemon || !host) return {0, 0};
  return CanvasLocalToScreen(*currentDemon, host->GetViewport()).Apply({0, 0});
}

AudioClipRef LevelCompleteController::KillSound() {
  // The clip is built on the first call and shared by later ones, so the synthesis runs once.
  static const AudioClipRef clip = [] {
    using namespace synth;
    Samples s = Tone(ToneOf(Wave::Sine, 110, 38, 0.5f, 0.9f, {0.002f, 0.4f, 0.3f, 0.3f}));
    MixInto(s, Noise(NoiseOf(0.45f, 0.7f, {0.001f, 0.3f, 0.2f, 0.2f}, Filter::LowPass, 3000, 300,
                             0.9f, 31)));
    MixInto(s,
            Noise(NoiseOf(0.2f, 0.35f, {0.001f, 0.05f, 0.3f, 0.1f}, Filter::HighPass, 2500, 0, 0.7f,
                          37)),
            0.05f);
    // Levelling comes after all layers are mixed, so it applies to their sum, and the short fade
    // then brings the end of the clip down to silence.
    SoundLevels::LevelEffect(s, SoundLevels::Accent);
    FadeOut(s, 0.01f);
    return MakeClip("DemonKill", std::move(s));
  }();
  return clip;
}

}  // namespace zk
