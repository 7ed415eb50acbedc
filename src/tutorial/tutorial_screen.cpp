// The tutorial screen's layout.
#include "tutorial/tutorial_screen.h"

#include "platform/draw/canvas.h"
#include "platform/host/host.h"
#include "platform/scene/screens.h"
#include "play/level_screen.h"
#include "scenery/board_layers.h"
#include "scenery/canvas_screen_helper.h"
#include "tutorial/tutorial_gameplay_controller.h"
#include "tutorial/tutorial_panel.h"

namespace zk {

std::unique_ptr<Node> TutorialScreen::Build(const ScreenServices& services) {
  RegisterBoardLayers();
  SortingLayer("Effects");
  auto root = std::make_unique<Node>(TutorialGameplayController::SceneName);
  const float canvasHeight =
      Host::Current() ? Host::Current()->GetViewport().CanvasHeight() : kReferenceHeight;
  LevelScreen parts(services);

  // --- world: scenery, the board with its frame and the completion effects
  parts.AddScenery(*root, kGrassY);
  parts.AddBoard(*root, kBoardY);
  parts.AddEffects(*root, kBoardY);

  // --- piece input and tray
  parts.AddTray(*root);

  // --- the speech panel and its backdrop, over the board and the tray
  auto* panelCanvas = root->AddChild<Canvas>("TutorialCanvas", kPanelCanvasOrder);
  auto* panel = panelCanvas->AddChild<TutorialPanel>();
  panel->localPosition = {0, TutorialPanel::BoxCenterY(canvasHeight), 0};

  // --- top bar: above the backdrop, so the way back is always open
  auto* top = root->AddChild<Canvas>("TopCanvas", kTopCanvasOrder);
  parts.AddTopBar(*top);

  // --- tall screens: the top bar and the tray move out to the screen's edges
  CanvasScreenHelper* margins = parts.AddMargins(*top);
  margins->topObjects = {parts.back, parts.title};

  // --- keys: the cursor over the tray, the board and the back button
  parts.AddCursor(*root, {parts.back});

  // --- the controller
  auto* c = root->AddChild<TutorialGameplayController>();
  parts.Wire(*c);
  c->tutorialPanel = panel;

  parts.back->OnClick.Subscribe([c] { c->SelectBack(); });
  return root;
}

TutorialGameplayController* TutorialScreen::ControllerOf(Node& screenRoot) {
  return dynamic_cast<TutorialGameplayController*>(screenRoot.Find("TutorialGameplayController"));
}

TutorialGameplayController* TutorialScreen::Find(const ScreenManager& screens) {
  Node* root = screens.ScreenRoot(TutorialGameplayController::SceneName);
  return root ? ControllerOf(*root) : nullptr;
}

}  // namespace zk
