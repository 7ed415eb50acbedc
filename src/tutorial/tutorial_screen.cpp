// The tutorial screen's layout.
#include "tutorial/tutorial_screen.h"

#include <algorithm>

#include "app/canvas_screen_helper.h"
#include "app/game_controller.h"
#include "board/battle_grid.h"
#include "board/player_attack_controller.h"
#include "characters/check_icon.h"
#include "characters/crack_line.h"
#include "characters/sword_fx.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/ui/button.h"
#include "scenery/board_layers.h"
#include "scenery/grass.h"
#include "scenery/infinite_bkg.h"
#include "scenery/weather.h"
#include "tutorial/tutorial_gameplay_controller.h"
#include "tutorial/tutorial_panel.h"

namespace zk {

namespace {

constexpr int kBackgroundOrder = -1000;
constexpr int kGrassOrder = -200;
constexpr int kBackdropOrder = -100;
constexpr int kBorderOrder = -60;
constexpr int kBoardFaceOrder = -50;
constexpr float kBoardFaceAlpha = 0.16f;

// A left-pointing arrow (white), about 60 reference pixels wide.
std::shared_ptr<const Picture> BackArrow() {
  static std::shared_ptr<const Picture> pic = [] {
    auto p = std::make_shared<Picture>();
    p->AddLine({-22, 0}, {24, 0}, 12, Color::White());
    p->AddPolyline({{2, 24}, {-24, 0}, {2, -24}}, 12, Color::White());
    return p;
  }();
  return pic;
}

}  // namespace

std::unique_ptr<Node> TutorialScreen::Build() {
  RegisterBoardLayers();
  SortingLayer("Effects");
  auto root = std::make_unique<Node>(TutorialGameplayController::SceneName);
  GameController* gc = GameController::Controller;
  const float canvasHeight =
      Host::Current() ? Host::Current()->GetViewport().CanvasHeight() : kReferenceHeight;

  // --- world: scenery
  auto* bkg = root->AddChild<InfiniteBkg>();
  bkg->sortingOrder = kBackgroundOrder;
  auto* weather = root->AddChild<Weather>();
  weather->AddClouds({3.9f, 1.9f, -3.2f}, Color(1, 1, 1, 0.05f));
  weather->sortingLayer = SortingLayer("Effects");
  weather->sortingOrder = 500;
  auto* grass = root->AddChild<Grass>();
  grass->localPosition = {0, kGrassY, 0};
  grass->Build(5.4f, 0.36f, 7);
  for (Sprite* s : grass->tufts) s->sortingOrder = kGrassOrder;

  // --- world: board with its frame
  Node* boardFrame = root->AddChild<Node>("BoardFrame");
  boardFrame->localPosition = {0, kBoardY, 0};
  auto* bkgRender = boardFrame->AddChild<Shape>("BkgRender", ShapeDesc::RoundedRect({5, 5}, 0.32f),
                                                Color(0, 0, 0, 0.5f));
  bkgRender->sortingOrder = kBackdropOrder;
  auto* borderGrid = boardFrame->AddChild<Shape>(
      "BorderGrid", ShapeDesc::RoundedRect({4.6f, 4.6f}, 0.2f), Color::White());
  borderGrid->sortingOrder = kBorderOrder;
  auto* bkgGrid = boardFrame->AddChild<Shape>(
      "BkgGrid", ShapeDesc::RoundedRect({4.4f, 4.4f}, 0.14f), Color(1, 1, 1, kBoardFaceAlpha));
  bkgGrid->sortingOrder = kBoardFaceOrder;

  auto* battleGrid = root->AddChild<BattleGrid>();
  battleGrid->localPosition = {-BattleGrid::kCenter, kBoardY - BattleGrid::kCenter, 0};

  // --- world: completion effects
  auto* crack = root->AddChild<CrackLine>();
  crack->localPosition = {0, kBoardY, 0};
  auto* check = root->AddChild<CheckIcon>();
  check->localPosition = {0, kBoardY, 0};
  auto* sword = root->AddChild<SwordFX>();
  sword->localPosition = {0, kBoardY, 0};

  // --- piece input and tray
  auto* attack = root->AddChild<PlayerAttackController>();
  attack->battleGrid = battleGrid;
  attack->trayCenter = kTrayCenter;

  // --- the speech panel and its backdrop, over the board and the tray
  auto* panelCanvas = root->AddChild<Canvas>("TutorialCanvas", kPanelCanvasOrder);
  auto* panel = panelCanvas->AddChild<TutorialPanel>();
  panel->localPosition = {0, TutorialPanel::BoxCenterY(canvasHeight), 0};

  // --- top bar: above the backdrop, so the way back is always open
  auto* top = root->AddChild<Canvas>("TopCanvas", kTopCanvasOrder);
  auto* back = top->AddChild<Button>("BackButton");
  back->isScreenBack = true;  // Backspace presses it
  back->SetCircle(kBackSize * 0.5f + 10);
  back->localPosition = {kBackPosition.x, kBackPosition.y, 0};
  back->cooldownSeconds = 1;
  Color soft = gc ? gc->darkSoftColor : Color(0.2f, 0.25f, 0.33f, 1);
  Color dark = gc ? gc->darkColor : Color(0, 0.07f, 0.17f, 1);
  back->AddChild<Shape>("Border", ShapeDesc::Circle(kBackSize + 16), soft);
  back->AddChild<Shape>("Face", ShapeDesc::Circle(kBackSize), dark);
  back->AddChild<Sprite>("Arrow", BackArrow());

  auto* title = top->AddChild<Label>("TitleLabel", "", kTitleSize);
  title->bold = true;
  title->localPosition = {kTitlePosition.x, kTitlePosition.y, 0};

  // --- tall screens: the top bar and the tray move out to the screen's edges
  auto* margins = top->AddChild<CanvasScreenHelper>();
  if (Host* host = Host::Current()) {
    float extra = std::max(0.f, (host->GetViewport().CanvasHeight() - kReferenceHeight) * 0.5f);
    margins->marginTop = extra;
    margins->marginBottom = -extra;
  }
  margins->topObjects = {back, title};
  if (margins->isLargeScreen) attack->trayCenter.y += margins->marginBottom;
  margins->OnMarginsMoved.Subscribe([attack](float, float bottom) {
    attack->trayCenter.y += bottom;
    attack->LayoutTray();
  });

  // --- the controller
  auto* c = root->AddChild<TutorialGameplayController>();
  c->attackController = attack;
  c->battleGrid = battleGrid;
  c->swordFX = sword;
  c->completeIcon = check;
  c->crackLine = crack;
  c->tutorialPanel = panel;
  c->backButton = back;
  c->titleLabel = title;
  c->bkgGrid = bkgGrid;
  c->borderGrid = borderGrid;
  c->bkgRender = bkgRender;
  c->infiniteBkg = bkg;
  c->weather = weather;
  c->grass = grass->tufts;
  if (gc) c->camera = gc->mainCamera;

  back->OnClick.Subscribe([c] { c->SelectBack(); });
  return root;
}

TutorialGameplayController* TutorialScreen::ControllerOf(Node& screenRoot) {
  return dynamic_cast<TutorialGameplayController*>(screenRoot.Find("TutorialGameplayController"));
}

}  // namespace zk
