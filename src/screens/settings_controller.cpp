// The settings screen: its layout around SettingsContent, the show and hide states, the way
// back to the menu and the factory registration.
#include "screens/settings_controller.h"

#include <algorithm>

#include "app/canvas_screen_helper.h"
#include "app/game_controller.h"
#include "app/scene_controller.h"
#include "flow/scene_info.h"
#include "localization/localization_manager.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/scene/animator.h"
#include "platform/scene/screens.h"
#include "platform/scene/tween.h"
#include "platform/services/device.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"
#include "screens/settings_content.h"

namespace zk {
namespace {

// Builds the settings screen's node tree and runs its entry and exit. The factory makes the
// canvas, the content group, the back button and an animator whose two states fade and move that
// group. When the screen starts, it subscribes to the back button, plays the show state, fills in
// the version and asks the game controller to open the circle. Going back plays the hide state and
// waits in a routine before the scene controller brings in the menu, while a flag lets only the
// first press through.
constexpr float kTitleY = 840;
constexpr float kTitleSize = 92;
constexpr Vec2 kBackPosition{-440, 840};
constexpr float kBackSize = 110;
constexpr float kContentY = -40;
constexpr float kVersionY = -912;
constexpr float kSlide = 160;  // how far the content rises while it shows

// The picture is drawn on the first call and kept in a function static, so later calls share it.
// It is built through a non-const pointer and stored as const once both strokes are in.
std::shared_ptr<const Picture> BackArrow() {
  static std::shared_ptr<const Picture> pic;
  if (pic) return pic;
  auto p = std::make_shared<Picture>();
  p->AddLine({-22, 0}, {24, 0}, 12, Color::White());
  p->AddPolyline({{2, 24}, {-24, 0}, {2, -24}}, 12, Color::White());
  pic = p;
  return pic;
}

}  // namespace

SettingsController::SettingsController(std::string name) : Node(std::move(name)) {
  if (!Current) Current = this;
}

// Clears Current only if it points here, so destroying a second instance leaves the first one's
// claim alone.
SettingsController::~SettingsController() {
  if (Current == this) Current = nullptr;
}

std::string SettingsController::VersionText() {
  return Device::ProductName() + " (v" + Device::AppVersion() + ")";
}

std::unique_ptr<Node> SettingsController::Build() {
  auto root = std::make_unique<Node>(SceneName);
  GameController* gc = GameController::Controller;
  // With no game controller the screen still builds, in these fixed colours.
  const Color dark = gc ? gc->darkColor : Color(0, 0.07f, 0.17f, 1);
  const Color soft = gc ? gc->darkSoftColor : Color(0.2f, 0.25f, 0.33f, 1);

  auto* canvas = root->AddChild<Canvas>("SettingsCanvas", 10);
  float canvasHeight = 1920;
  if (Host* host = Host::Current())
    canvasHeight = std::max(1920.f, host->GetViewport().CanvasHeight());
  auto* background = canvas->AddChild<Shape>(
      "Background", ShapeDesc::RoundedRect({1200, canvasHeight + 40}, 0), dark);

  auto* c = root->AddChild<SettingsController>();
  // What goes into this group fades and slides as one. The background and the back button are
  // children of the canvas itself, so they stay put.
  c->animatedContent = canvas->AddChild<CanvasGroup>("AnimatedContent");
  auto* title = c->animatedContent->AddChild<Label>("Title", "", kTitleSize);
  title->bold = true;
  title->localPosition = {0, kTitleY, 0};
  // The text node is a child of the label it writes to, so the captured pointer belongs to its own
  // parent.
  title->AddChild<LocalizedText>("settings_title",
                                 [title](const std::string& t) { title->text = t; });

  c->settingsContent = c->animatedContent->AddChild<SettingsContent>();
  c->settingsContent->localPosition = {0, kContentY, 0};

  c->versionLabel = c->animatedContent->AddChild<Label>("VersionLabel", "", 34);
  c->versionLabel->color = Color(1, 1, 1, 0.45f);
  c->versionLabel->localPosition = {0, kVersionY, 0};

  c->backButton = canvas->AddChild<Button>("BackButton");
  c->backButton->SetCircle(kBackSize * 0.5f + 10);
  c->backButton->localPosition = {kBackPosition.x, kBackPosition.y, 0};
  c->backButton->cooldownSeconds = 1;
  c->backButton->isScreenBack = true;  // Backspace presses it
  c->backButton->AddChild<Shape>("Border", ShapeDesc::Circle(kBackSize + 16), soft);
  c->backButton->AddChild<Shape>("Face", ShapeDesc::Circle(kBackSize), dark);
  c->backButton->AddChild<Sprite>("Arrow", BackArrow());

  // Tall screens: the title bar and the version move out to the screen's edges.
  auto* margins = canvas->AddChild<CanvasScreenHelper>();
  // Half of the height beyond 1920: a canvas of 2220 gives 150, so the top margin is 150 and the
  // bottom one -150. At 1920 both are 0.
  const float extra = std::max(0.f, (canvasHeight - 1920) * 0.5f);
  margins->marginTop = extra;
  margins->marginBottom = -extra;
  margins->topObjects = {c->backButton, title};
  margins->bottomObjects = {c->versionLabel};
  margins->fillObjects = {background};

  c->animator = root->AddChild<Animator>("Animator");
  // The field is a plain Node pointer, but the object was created above as a CanvasGroup, so the
  // cast holds; it is needed to reach alpha.
  auto* group = static_cast<CanvasGroup*>(c->animatedContent);
  // Sets its own starting values, so a replay begins transparent and 160 lower whatever state the
  // group was left in.
  c->animator->AddState(ShowState, ShowDuration, [c, group] {
    group->alpha = 0;
    c->animatedContent->localPosition.y = -kSlide;
    tween::To(group, &CanvasGroup::alpha, 1.f, ShowDuration);
    tween::MoveYTo(c->animatedContent, 0, ShowDuration);
  });
  // Sets no starting values, so it carries on from the current alpha and height. The content sinks
  // by 80, half the distance it rose.
  c->animator->AddState(HideState, HideDuration, [c, group] {
    tween::To(group, &CanvasGroup::alpha, 0.f, HideDuration);
    tween::MoveYTo(c->animatedContent, -kSlide * 0.5f, HideDuration);
  });
  root->AddChild<FocusGroup>();
  return root;
}

void SettingsController::Start() {
  _backToken = backButton->OnClick.Subscribe([this] { SelectBack(); });
  Show(ShowDuration);
  if (versionLabel) versionLabel->text = VersionText();
  // The circle opens on the screen's centre.
  if (GameController* gc = GameController::Controller) {
    if (Host* host = Host::Current()) {
      const Viewport v = host->GetViewport();
      gc->TransitionCanvasFadeOut(v.CanvasToScreen({0, 0}), 0, 0);
    }
  }
}

// The callback captures this, so the subscription made in Start must go before the node does.
void SettingsController::OnDestroy() {
  if (backButton) backButton->OnClick.Unsubscribe(_backToken);
}

void SettingsController::Show(float) {
  if (animator) animator->Play(ShowState);
  if (settingsContent) settingsContent->SetActive(true);
}

void SettingsController::Hide(float) {
  if (animator) animator->Play(HideState);
}

void SettingsController::SelectBack() {
  // A second press during the wait would start another routine and replace the scene twice.
  if (_leaving) return;
  _leaving = true;
  Hide(HideDuration);
  StartRoutine(BackLater());
}

Routine SettingsController::BackLater() {
  // The 0.5 s wait outlasts the 0.35 s hide state, so the content has faded before the scene
  // changes.
  co_await WaitForSeconds(BackDelay);
  if (SceneController* sc = SceneController::Controller)
    sc->ReplaceScene(SceneType::Menu, SceneName, 0);
}

void RegisterSettingsScreen(ScreenManager& screens) {
  screens.Register(SettingsController::SceneName, &SettingsController::Build);
}

}  // namespace zk
