// The shared layout of the level screens.
#include "play/level_screen.h"

#include <algorithm>
#include <memory>

#include "board/battle_grid.h"
#include "board/level_cursor.h"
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
#include "play/level_controller.h"
#include "scenery/canvas_screen_helper.h"
#include "scenery/grass.h"
#include "scenery/infinite_bkg.h"
#include "scenery/weather.h"
#include "services/screen_services.h"

namespace zk {

namespace {

// Sorting orders on the default layer, below the board's own layers.
constexpr int kBackgroundOrder = -1000;
// Lower orders lie further back: background, grass, backdrop, border, face. The face must stay
// above the border, which is larger and shows only around its edge.
constexpr int kGrassOrder = -200;
constexpr int kBackdropOrder = -100;
constexpr int kBorderOrder = -60;
constexpr int kBoardFaceOrder = -50;
// This alpha lasts through every level: SetupBoardColors changes the face's colour but reads the
// alpha back from the shape.
constexpr float kBoardFaceAlpha = 0.16f;

// A left-pointing arrow (white), about 60 reference pixels wide.
std::shared_ptr<const Picture> BackArrow() {
  // The lambda runs once, on the first call, and later back buttons share the same picture.
  static std::shared_ptr<const Picture> pic = [] {
    auto p = std::make_shared<Picture>();
    p->AddLine({-22, 0}, {24, 0}, 12, Color::White());
    p->AddPolyline({{2, 24}, {-24, 0}, {2, -24}}, 12, Color::White());
    return p;
  }();
  return pic;
}

}  // namespace

void LevelScreen::AddScenery(Node& root, float grassY) {
  bkg = root.AddChild<InfiniteBkg>();
  bkg->sortingOrder = kBackgroundOrder;
  weather = root.AddChild<Weather>();
  weather->AddClouds({3.9f, 1.9f, -3.2f}, Color(1, 1, 1, 0.05f));
  weather->sortingLayer = SortingLayer("Effects");
  weather->sortingOrder = 500;
  grass = root.AddChild<Grass>();
  grass->localPosition = {0, grassY, 0};
  // Build comes before the loop below, which sets the order of the tufts it finds in the list.
  grass->Build(5.4f, 0.36f, 7);
  for (Sprite* s : grass->tufts) s->sortingOrder = kGrassOrder;
}

void LevelScreen::AddBoard(Node& root, float boardY) {
  Node* boardFrame = root.AddChild<Node>("BoardFrame");
  boardFrame->localPosition = {0, boardY, 0};
  // The sizes of these three shapes are only starting values. SetupBoard resizes them to fit each
  // level's rows and columns.
  bkgRender = boardFrame->AddChild<Shape>("BkgRender", ShapeDesc::RoundedRect({5, 5}, 0.32f),
                                          Color(0, 0, 0, 0.5f));
  bkgRender->sortingOrder = kBackdropOrder;
  borderGrid = boardFrame->AddChild<Shape>("BorderGrid", ShapeDesc::RoundedRect({4.6f, 4.6f}, 0.2f),
                                           Color::White());
  borderGrid->sortingOrder = kBorderOrder;
  bkgGrid = boardFrame->AddChild<Shape>("BkgGrid", ShapeDesc::RoundedRect({4.4f, 4.4f}, 0.14f),
                                        Color(1, 1, 1, kBoardFaceAlpha));
  bkgGrid->sortingOrder = kBoardFaceOrder;

  battleGrid = root.AddChild<BattleGrid>();
  // The grid's origin is not its middle, so it is shifted by kCenter on both axes. That puts the
  // board's centre at (0, boardY), where the frame and the effects are placed.
  battleGrid->localPosition = {-BattleGrid::kCenter, boardY - BattleGrid::kCenter, 0};
}

void LevelScreen::AddEffects(Node& root, float boardY) {
  crack = root.AddChild<CrackLine>();
  crack->localPosition = {0, boardY, 0};
  check = root.AddChild<CheckIcon>();
  check->localPosition = {0, boardY, 0};
  sword = root.AddChild<SwordFX>();
  sword->localPosition = {0, boardY, 0};
}

void LevelScreen::AddTray(Node& root) {
  attack = root.AddChild<PlayerAttackController>();
  // Copied as it stands now, so AddBoard must have run before, or the tray would get a null board.
  attack->battleGrid = battleGrid;
  attack->trayCenter = kTrayCenter;
}

void LevelScreen::AddTopBar(Node& canvas) {
  back = canvas.AddChild<Button>("BackButton");
  back->isScreenBack = true;  // Backspace presses it
  // The touch circle reaches 2 pixels past the border, whose radius is kBackSize * 0.5 + 8.
  back->SetCircle(kBackSize * 0.5f + 10);
  back->localPosition = {kBackPosition.x, kBackPosition.y, 0};
  back->cooldownSeconds = 1;
  const Color soft = services.palette.darkSoft.As<Color>();
  const Color dark = services.palette.dark.As<Color>();
  back->AddChild<Shape>("Border", ShapeDesc::Circle(kBackSize + 16), soft);
  back->AddChild<Shape>("Face", ShapeDesc::Circle(kBackSize), dark);
  back->AddChild<Sprite>("Arrow", BackArrow());

  title = canvas.AddChild<Label>("TitleLabel", "", kTitleSize);
  title->bold = true;
  title->localPosition = {kTitlePosition.x, kTitlePosition.y, 0};
}

CanvasScreenHelper* LevelScreen::AddMargins(Node& canvas) {
  // On tall screens the top bar and the tray move out to the screen's edges, into the room
  // the taller canvas gives (the world camera shows more of the scene there as well).
  auto* margins = canvas.AddChild<CanvasScreenHelper>();
  if (Host* host = Host::Current()) {
    // The canvas origin is at its centre, so each edge gains half of the extra height: 2340
    // against a reference of 1920 gives 210. A canvas that is no taller than the reference gives
    // 0.
    float extra = std::max(0.f, (host->GetViewport().CanvasHeight() - kReferenceHeight) * 0.5f);
    margins->marginTop = extra;
    // Y grows upward, so the bottom margin is negative: it moves things down.
    margins->marginBottom = -extra;
  }
  // The tray lays its slots out around trayCenter at every level, so it moves through it.
  if (margins->isLargeScreen && attack) attack->trayCenter.y += margins->marginBottom;
  // ... and after a resize.
  if (PlayerAttackController* tray = attack) {
    // The handler captures the tray and not this LevelScreen, which is a local of the screen's
    // Build and is gone by the time of a resize.
    margins->OnMarginsMoved.Subscribe([tray](float, float bottom) {
      // The value is added to the present centre, so it acts as a shift and not as a position.
      // LayoutTray then puts the slots around the new centre.
      tray->trayCenter.y += bottom;
      tray->LayoutTray();
    });
  }
  return margins;
}

void LevelScreen::AddCursor(Node& root, std::vector<Button*> topButtons) {
  cursor = root.AddChild<LevelCursor>();
  // Both pointers come from earlier steps, so AddBoard and AddTray go before this.
  cursor->input = attack;
  cursor->grid = battleGrid;
  cursor->topButtons = std::move(topButtons);
}

// Call this after the other steps: it copies the pointers as they are, and a part that has not
// been added arrives as null.
void LevelScreen::Wire(LevelController& c) const {
  c.attackController = attack;
  c.battleGrid = battleGrid;
  c.swordFX = sword;
  c.completeIcon = check;
  c.crackLine = crack;
  c.backButton = back;
  c.titleLabel = title;
  c.bkgGrid = bkgGrid;
  c.borderGrid = borderGrid;
  c.bkgRender = bkgRender;
  c.infiniteBkg = bkg;
  c.weather = weather;
  // The list is copied, so tufts built later would not reach the controller. The grass pointer is
  // used without a check, so AddScenery must have run.
  c.grass = grass->tufts;
  c.cursor = cursor;
  // When this is null, MainCamera falls back to the game controller's camera and then to
  // Camera::Main.
  c.camera = services.mainCamera;
  // Only the address is kept, so the services must outlive the controller.
  c.services = &services;
}

}  // namespace zk
