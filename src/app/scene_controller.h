// SceneController: the stack of content screens, screen replacement on top of the start-up
// screen, the song of each screen, and the input block while a change is under way.
#pragma once

#include <string>
#include <vector>

#include "flow/scene_info.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"

namespace zk {

class EventSystem;
class MusicManager;
class ScreenManager;
class SceneTransition;

class SceneController : public Node {
 public:
  // Input comes back this long after the host reports a screen loaded or unloaded.
  static constexpr float InputDelay = 0.5f;
  // The delay of ReplaceLast and ReplaceSame.
  static constexpr float StackMoveDelay = 0.5f;

  // The first controller created; cleared when it is destroyed.
  static inline SceneController* Controller = nullptr;

  explicit SceneController(std::string name = "SceneController");
  ~SceneController() override;

  MusicManager* musicManager = nullptr;  // may be null (no music)
  EventSystem* eventSystem = nullptr;    // the current event system when created
  // The navigation stack of screen names; the last one is the current screen.
  std::vector<std::string> scenesStuck;

  // The current screen; "" before the first screen (reading it then is our own error).
  const std::string& lastScene() const;

  // Every request logs "Load screen: NAME". A screen the game does not have logs
  // "screen NAME is not available" and nothing changes: the stack, the song, the screens on
  // show and the input stay as they are; a refused replacement also raises OnSceneRefused.
  // Each returns whether a change started (false: refused, or no screen to go back to).
  bool LoadFirstScene(SceneType sceneType);
  // Shows `sceneType` instead of the screen `fromScene`, which is unloaded `delay` seconds
  // later (at least a frame later); the stack grows unless the name repeats the current one.
  // False when the screen is not available (nothing changed).
  bool ReplaceScene(SceneType sceneType, const std::string& fromScene, float delay);
  // Reload of the same kind: `fromScene` goes first, `sceneType` loads `delay` s later.
  bool ReplaceSameScene(SceneType sceneType, const std::string& fromScene, float delay);
  // Stack moves. Going back past the first screen logs and changes nothing; so does a move to
  // a screen that is not available (the stack stays as it was).
  bool ReplaceBack(const std::string& fromScene);
  bool ReplaceTwoBack(const std::string& fromScene);
  bool ReplaceLast(SceneType sceneType, const std::string& fromScene);
  bool ReplaceSame(SceneType sceneType, const std::string& fromScene);

  // Colour-fade entries: the current screen's SceneTransition runs them (without one the
  // replacement happens at once).
  void LoadScene(SceneType toScene);
  void LoadScene(SceneType toScene, const std::string& fromScene, SceneLoadType loadType);
  void LoadScene(const std::string& fromScene);  // back
  void LoadTwoBackScene(const std::string& fromScene);
  void LoadSameScene();
  void LoadRetry(SceneType toScene, const std::string& fromScene, Color colorFadeOut);

  bool IsCurrentScene(SceneType scene) const;

  // A replacement was refused because the game has no such screen (its name): the game
  // controller opens the circle again so that the player is not left on a closed screen.
  Event<const std::string&> OnSceneRefused;

  void Awake() override;
  void OnDestroy() override;

 private:
  bool CanShow(const std::string& name) const;
  bool CanReplaceWith(const std::string& name);
  void BeginChange(SceneType sceneType, const std::string& name);
  void SetInput(bool enabled);
  SceneTransition* CurrentFade() const;
  bool PopEntries(size_t count);
  Routine EnableInputLater(float seconds);
  Routine UnloadLater(std::string fromScene, float delay);
  Routine ReloadLater(std::string fromScene, std::string name, float delay);

  ScreenManager* _screens = nullptr;
  Subscription _loaded, _unloaded;
};

}  // namespace zk
