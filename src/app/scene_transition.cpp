// The colour fade of a screen and the hand-over of its stored request.
#include "app/scene_transition.h"

#include "app/scene_controller.h"
#include "platform/core/log.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/shape.h"
#include "platform/scene/animator.h"
#include "platform/scene/tween.h"

namespace zk {
namespace {

// Tall enough to cover the tallest canvas.
constexpr Vec2 kFadeSize{1200, 4000};
constexpr int kFadeSortOrder = 900;

}  // namespace

SceneTransition::SceneTransition(std::string name) : Node(std::move(name)) {}

void SceneTransition::Awake() {
  canvasGO = AddChild<Canvas>("FadeCanvas", kFadeSortOrder);
  fadeImage =
      canvasGO->AddChild<Shape>("FadeImage", ShapeDesc::RoundedRect(kFadeSize, 0), defaultColor);
  animator = AddChild<Animator>("FadeAnimator");
  Shape* image = fadeImage;
  Canvas* canvas = canvasGO;
  // Animates only the alpha, down from whatever the image holds, so the colour has to be set
  // before this state plays.
  animator->AddState("FadeIn", FadeSeconds, [image] {
    tween::FadeTo(image, &Shape::color, 0.f, FadeSeconds)->SetEase(Ease::Linear);
  });
  animator->AddEvent("FadeIn", FadeSeconds, [canvas] { canvas->SetActive(false); });
  animator->AddState("FadeOut", FadeSeconds, [image] {
    // ShowFadeOut assigns a whole colour, alpha included. Starting again from 0 makes the cover
    // grow in instead of appearing at once.
    image->color.a = 0;
    tween::FadeTo(image, &Shape::color, 1.f, FadeSeconds)->SetEase(Ease::Linear);
  });
  animator->AddEvent("FadeOut", FadeSeconds, [this] { OnFadeComplete(); });
  // Lets the trigger start the fade-out from whichever state is playing, a running FadeIn
  // included.
  animator->AddTransition(Animator::kAnyState, "FadeOut", "FadeOut");
  canvasGO->SetActive(false);
}

void SceneTransition::Start() {
  // The screen sets the fade's fields after creating it; they take effect here, before the
  // screen's first frame is drawn.
  canvasGO->SetActive(hasFadeIn);
  fadeImage->color = hasFadeIn ? colorFadeIn : defaultColor;
  if (hasFadeIn) animator->Play("FadeIn");
}

// Climbs until the parent is the tree root. For root > Game > Hud > fade it steps to Hud, then
// Game, and stops there because the root has no parent. A fade without a parent gives an empty
// name.
std::string SceneTransition::OwnScreenName() const {
  const Node* n = this;
  while (n->Parent() && n->Parent()->Parent()) n = n->Parent();
  return n->Parent() ? n->Name() : std::string();
}

void SceneTransition::ShowFadeOut() {
  if (canvasGO) canvasGO->SetActive(hasFadeOut);
  Color c = hasFadeOut ? colorFadeOut : defaultColor;
  if (fadeImage) fadeImage->color = c;
  if (Camera* cam = Camera::Main()) cam->backgroundColor = c;
  // Set even when the canvas is hidden: the event at the end of FadeOut carries out the request,
  // so a screen without a visible fade still waits FadeSeconds before it changes.
  if (animator) animator->SetTrigger("FadeOut");
}

// There is one slot for a request. A second one made before the fade ends overwrites the first,
// and OnFadeComplete reads only what is stored by then.
void SceneTransition::RequestFadeOut(SceneType to, const std::string& from, SceneLoadType type) {
  toScene = to;
  fromScene = from;
  loadType = type;
  ShowFadeOut();
}

void SceneTransition::LoadSceneWithFade(SceneType to) {
  // Passes its own fromScene, which is then assigned to itself; std::string allows that, and First
  // does not use the name.
  RequestFadeOut(to, fromScene, SceneLoadType::First);
}
void SceneTransition::LoadSceneWithFade(SceneType to, Color fadeOut) {
  // Kept in the field, so later fade-outs of this screen use the colour too.
  colorFadeOut = fadeOut;
  LoadSceneWithFade(to);
}
void SceneTransition::LoadSceneWithFade(SceneType to, const std::string& from, SceneLoadType type) {
  RequestFadeOut(to, from, type);
}
void SceneTransition::LoadSceneWithFade(SceneType to, const std::string& from, SceneLoadType type,
                                        Color fadeOut) {
  colorFadeOut = fadeOut;
  RequestFadeOut(to, from, type);
}
void SceneTransition::LoadSceneWithFade(const std::string& from) {
  // toScene is passed through unchanged because ReplaceBack takes its target from the controller's
  // stack.
  RequestFadeOut(toScene, from, SceneLoadType::ReplaceBack);
}
void SceneTransition::LoadSceneWithFade(const std::string& from, Color fadeOut) {
  colorFadeOut = fadeOut;
  LoadSceneWithFade(from);
}
void SceneTransition::LoadTwoBackSceneWithFade(const std::string& from) {
  RequestFadeOut(toScene, from, SceneLoadType::ReplaceTwoBack);
}
void SceneTransition::LoadTwoBackSceneWithFade(const std::string& from, Color fadeOut) {
  colorFadeOut = fadeOut;
  LoadTwoBackSceneWithFade(from);
}

void SceneTransition::LoadSameSceneWithFade() {
  fromScene = OwnScreenName();
  toScene = SceneInfo::Type(fromScene);
  loadType = SceneLoadType::ReplaceSame;
  // The colours stay as they are; a screen without a visible fade-out reloads unseen.
  if (canvasGO) canvasGO->SetActive(hasFadeOut);
  if (animator) animator->SetTrigger("FadeOut");
}

void SceneTransition::OnFadeComplete() {
  // On success the cover is left up, hiding this screen until it is unloaded.
  if (Carry(toScene, fromScene, loadType)) return;
  // Nothing replaces this screen: it shows again rather than staying covered.
  Log("The fade opens again: " + OwnScreenName() + " stays");
  if (canvasGO) canvasGO->SetActive(true);
  if (animator) animator->Play("FadeIn");
}

// Static, so the controller can use it for a screen that has no fade. First ignores `from`, and
// the two back moves ignore `to`.
bool SceneTransition::Carry(SceneType to, const std::string& from, SceneLoadType type) {
  SceneController* sc = SceneController::Controller;
  if (!sc) {
    Log("no scene controller to change the screen");
    return false;
  }
  switch (type) {
    case SceneLoadType::First:
      return sc->LoadFirstScene(to);
    case SceneLoadType::Replace:
      return sc->ReplaceScene(to, from, 0);
    case SceneLoadType::ReplaceBack:
      return sc->ReplaceBack(from);
    case SceneLoadType::ReplaceLast:
      return sc->ReplaceLast(to, from);
    case SceneLoadType::ReplaceSame:
      return sc->ReplaceSame(to, from);
    case SceneLoadType::ReplaceTwoBack:
      return sc->ReplaceTwoBack(from);
  }
  // Reached only by a value outside the cases above; it counts as refused, so OnFadeComplete
  // uncovers the screen.
  return false;
}

}  // namespace zk
