// SceneTransition: a screen's colour fade that covers the screen and then hands the stored
// replacement to the scene controller.
#pragma once

#include <string>

#include "flow/scene_info.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"

namespace zk {

class Animator;
class Canvas;
class Shape;

// Put on a screen (anywhere under its root). When created the fade shows `colorFadeIn` and
// plays "FadeIn" (uncovering the screen); a LoadSceneWithFade form stores the request and
// sets the trigger "FadeOut"; the end of that animation calls OnFadeComplete.
class SceneTransition : public Node {
 public:
  static constexpr Color defaultColor = Color::Black();
  static constexpr float FadeSeconds = 0.5f;

  explicit SceneTransition(std::string name = "SceneTransition");

  SceneType toScene = SceneType::Menu;
  std::string fromScene;
  SceneLoadType loadType = SceneLoadType::First;
  Color colorFadeIn = Color::Black();
  Color colorFadeOut = Color::Black();
  bool hasFadeIn = true;
  bool hasFadeOut = true;
  Shape* fadeImage = nullptr;
  Canvas* canvasGO = nullptr;
  Animator* animator = nullptr;

  void LoadSceneWithFade(SceneType to);  // First
  void LoadSceneWithFade(SceneType to, Color fadeOut);
  void LoadSceneWithFade(SceneType to, const std::string& from, SceneLoadType type);
  void LoadSceneWithFade(SceneType to, const std::string& from, SceneLoadType type, Color fadeOut);
  void LoadSceneWithFade(const std::string& from);  // ReplaceBack
  void LoadSceneWithFade(const std::string& from, Color fadeOut);
  void LoadTwoBackSceneWithFade(const std::string& from);  // ReplaceTwoBack
  void LoadTwoBackSceneWithFade(const std::string& from, Color fadeOut);
  // Reloads its own screen (ReplaceSame), keeping the fade colours.
  void LoadSameSceneWithFade();

  // Carries out the stored request (the end of the "FadeOut" animation calls it). When the
  // change does not happen (the screen is not available) the fade uncovers the screen again.
  void OnFadeComplete();

  // Hands a request to the scene controller (the table of OnFadeComplete); whether a change
  // started.
  static bool Carry(SceneType to, const std::string& from, SceneLoadType type);

  // The name of the screen this fade belongs to (its top node under the tree root).
  std::string OwnScreenName() const;

  void Awake() override;
  void Start() override;

 private:
  void RequestFadeOut(SceneType to, const std::string& from, SceneLoadType type);
  void ShowFadeOut();
};

}  // namespace zk
