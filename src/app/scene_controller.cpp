// Screen replacement, the navigation stack and the input block of screen changes.
#include "app/scene_controller.h"

#include <functional>

#include "app/scene_transition.h"
#include "platform/core/log.h"
#include "platform/scene/screens.h"
#include "platform/ui/event_system.h"
#include "services/music_manager.h"

namespace zk {
namespace {

// Swaps screens by asking the screen manager for the new one and unloading the old one from a
// routine, and keeps the visited names in a stack whose last entry is current. The LoadScene
// family hands a request to the current screen's fade if it has one; the fade calls back into the
// Replace methods once its animation ends. Stack moves trim the stack first and restore a saved
// copy if the replacement is refused. Awake has to run before any request, because without a
// manager nothing can be shown.
const std::string kNoScene;

// Depth first: the node itself, then each child's whole subtree in order, so the first fade met
// wins if a screen holds several.
SceneTransition* FindFade(Node& node) {
  if (auto* fade = dynamic_cast<SceneTransition*>(&node)) return fade;
  for (const auto& child : node.Children()) {
    if (SceneTransition* fade = FindFade(*child)) return fade;
  }
  return nullptr;
}

}  // namespace

SceneController::SceneController(std::string name) : Node(std::move(name)) {
  if (!Controller) Controller = this;
  eventSystem = EventSystem::Current();
}

SceneController::~SceneController() {
  // A second controller never took the static pointer, so its destruction must not clear the first
  // one's.
  if (Controller == this) Controller = nullptr;
}

void SceneController::Awake() {
  _screens = ScreenManager::Current();
  if (!_screens) return;
  // Each report lets touches through again a moment later.
  _loaded = _screens->OnScreenLoaded.SubscribeScoped(
      [this](const std::string&) { StartRoutine(EnableInputLater(InputDelay)); });
  _unloaded = _screens->OnScreenUnloaded.SubscribeScoped(
      [this](const std::string&) { StartRoutine(EnableInputLater(InputDelay)); });
}

void SceneController::OnDestroy() {
  // The handlers capture this, so they are dropped first. Clearing _screens also makes a routine
  // that resumes later skip its load or unload.
  _loaded.Reset();
  _unloaded.Reset();
  _screens = nullptr;
}

const std::string& SceneController::lastScene() const {
  // The result is a reference, so the empty case needs a string that outlives the call. Otherwise
  // it points into scenesStuck and goes stale when that entry is popped or the vector reallocates.
  return scenesStuck.empty() ? kNoScene : scenesStuck.back();
}

bool SceneController::IsCurrentScene(SceneType scene) const {
  return !scenesStuck.empty() && lastScene() == SceneInfo::Name(scene);
}

bool SceneController::CanShow(const std::string& name) const {
  Log("Load screen: " + name);
  // Only the manager this controller listens to can show a screen (and is the one used).
  if (_screens && _screens->IsRegistered(name)) return true;
  Log("screen " + name + " is not available");
  return false;
}

bool SceneController::CanReplaceWith(const std::string& name) {
  if (CanShow(name)) return true;
  OnSceneRefused.Raise(name);
  return false;
}

void SceneController::SetInput(bool enabled) {
  if (eventSystem) eventSystem->SetEnabled(enabled);
}

// Runs only after the name was accepted. Nothing in this class but the timers started by the
// manager's reports turns input on again.
void SceneController::BeginChange(SceneType sceneType, const std::string& name) {
  SetInput(false);
  // A stack move has already trimmed the stack to its target, so the name is on top and is not
  // pushed twice: going back from A, B leaves A, not A, A.
  if (scenesStuck.empty() || name != lastScene()) scenesStuck.push_back(name);
  if (musicManager) musicManager->PlaySong(sceneType);
}

bool SceneController::LoadFirstScene(SceneType sceneType) {
  const std::string name = SceneInfo::Name(sceneType);
  if (!CanShow(name)) return false;
  SetInput(false);
  scenesStuck.push_back(name);
  if (musicManager) musicManager->PlaySong(sceneType);
  // CanShow returned true, which implies that _screens is set, so no null test is needed.
  _screens->LoadAdditive(name);
  return true;
}

bool SceneController::ReplaceScene(SceneType sceneType, const std::string& fromScene, float delay) {
  const std::string name = SceneInfo::Name(sceneType);
  if (!CanReplaceWith(name)) return false;
  BeginChange(sceneType, name);
  _screens->LoadAdditive(name);
  StartRoutine(UnloadLater(fromScene, delay));
  return true;
}

bool SceneController::ReplaceSameScene(SceneType sceneType, const std::string& fromScene,
                                       float delay) {
  const std::string name = SceneInfo::Name(sceneType);
  if (!CanReplaceWith(name)) return false;
  BeginChange(sceneType, name);
  StartRoutine(ReloadLater(fromScene, name, delay));
  return true;
}

bool SceneController::PopEntries(size_t count) {
  // The first screen stays: going back past it would leave no current screen.
  if (scenesStuck.size() <= count) {
    Log("no screen to go back to from " + lastScene());
    return false;
  }
  // With two entries a count of 1 leaves one, and a count of 2 was refused above. That test also
  // keeps this unsigned subtraction from wrapping.
  scenesStuck.resize(scenesStuck.size() - count);
  return true;
}

bool SceneController::ReplaceBack(const std::string& fromScene) {
  const std::vector<std::string> before = scenesStuck;
  if (!PopEntries(1)) return false;
  // The target is whatever the pop left on top: from A, B, C it is B, and the stack ends as A, B.
  if (ReplaceScene(SceneInfo::Type(lastScene()), fromScene, 0)) return true;
  // The pop worked but the target was refused, so the saved copy makes the stack match the screen
  // still on show.
  scenesStuck = before;
  return false;
}

bool SceneController::ReplaceTwoBack(const std::string& fromScene) {
  const std::vector<std::string> before = scenesStuck;
  if (!PopEntries(2)) return false;
  if (ReplaceScene(SceneInfo::Type(lastScene()), fromScene, 0)) return true;
  scenesStuck = before;
  return false;
}

bool SceneController::ReplaceLast(SceneType sceneType, const std::string& fromScene) {
  const std::vector<std::string> before = scenesStuck;
  if (!PopEntries(1)) return false;
  // With A, B on the stack and C requested, the result is A, C. Requesting A instead leaves A
  // alone, since BeginChange finds it on top already.
  if (ReplaceScene(sceneType, fromScene, StackMoveDelay)) return true;
  scenesStuck = before;
  return false;
}

bool SceneController::ReplaceSame(SceneType sceneType, const std::string& fromScene) {
  const std::vector<std::string> before = scenesStuck;
  if (!PopEntries(1)) return false;
  // Pushes the popped name back when a screen reloads itself, so the stack ends unchanged.
  // PopEntries still wants an entry beneath, so a lone screen is refused.
  if (ReplaceSameScene(sceneType, fromScene, StackMoveDelay)) return true;
  scenesStuck = before;
  return false;
}

SceneTransition* SceneController::CurrentFade() const {
  if (!_screens || scenesStuck.empty()) return nullptr;
  Node* root = _screens->ScreenRoot(lastScene());
  return root ? FindFade(*root) : nullptr;
}

void SceneController::LoadScene(SceneType toScene) {
  if (SceneTransition* fade = CurrentFade()) {
    fade->LoadSceneWithFade(toScene);
  } else {
    LoadFirstScene(toScene);
  }
}

void SceneController::LoadScene(SceneType toScene, const std::string& fromScene,
                                SceneLoadType loadType) {
  if (SceneTransition* fade = CurrentFade()) {
    fade->LoadSceneWithFade(toScene, fromScene, loadType);
    return;
  }
  // The same dispatch a fade uses at its end, so loadType picks the same replacement with or
  // without one.
  SceneTransition::Carry(toScene, fromScene, loadType);
}

void SceneController::LoadScene(const std::string& fromScene) {
  if (SceneTransition* fade = CurrentFade()) {
    fade->LoadSceneWithFade(fromScene);
  } else {
    ReplaceBack(fromScene);
  }
}

void SceneController::LoadTwoBackScene(const std::string& fromScene) {
  if (SceneTransition* fade = CurrentFade()) {
    fade->LoadTwoBackSceneWithFade(fromScene);
  } else {
    ReplaceTwoBack(fromScene);
  }
}

void SceneController::LoadSameScene() {
  if (SceneTransition* fade = CurrentFade()) {
    fade->LoadSameSceneWithFade();
  } else if (!scenesStuck.empty()) {
    // A copy, because ReplaceSame pops the very entry lastScene() refers to and still needs the
    // name afterwards.
    const std::string current = lastScene();
    ReplaceSame(SceneInfo::Type(current), current);
  }
}

void SceneController::LoadRetry(SceneType toScene, const std::string& fromScene,
                                Color colorFadeOut) {
  if (SceneTransition* fade = CurrentFade()) {
    fade->LoadSceneWithFade(toScene, fromScene, SceneLoadType::ReplaceLast, colorFadeOut);
  } else {
    ReplaceLast(toScene, fromScene);
  }
}

Routine SceneController::EnableInputLater(float seconds) {
  co_await WaitForSeconds(seconds);
  SetInput(true);
}

// The name is taken by value: the coroutine resumes after ReplaceScene has returned, when a
// reference to the caller's string could dangle.
Routine SceneController::UnloadLater(std::string fromScene, float delay) {
  if (delay > 0) {
    co_await WaitForSeconds(delay);
  } else {
    co_await NextFrame();
  }
  if (_screens && !fromScene.empty()) _screens->Unload(fromScene);
}

Routine SceneController::ReloadLater(std::string fromScene, std::string name, float delay) {
  if (_screens && !fromScene.empty()) _screens->Unload(fromScene);
  // The unload runs at the start of the next frame; the new copy comes after it.
  if (delay > 0) {
    co_await WaitForSeconds(delay);
  } else {
    co_await NextFrame();
  }
  if (_screens) _screens->LoadAdditive(name);
}

}  // namespace zk
