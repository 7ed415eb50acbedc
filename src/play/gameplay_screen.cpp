// The play screen's layout.
#include "play/gameplay_screen.h"

#include <algorithm>

#include "board/battle_grid.h"
#include "board/level_cursor.h"
#include "board/player_attack_controller.h"
#include "characters/check_icon.h"
#include "characters/crack_line.h"
#include "characters/demon_boss.h"
#include "characters/sword_fx.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/scene/screens.h"
#include "platform/ui/button.h"
#include "play/challenge_complete_panel.h"
#include "play/gameplay_controller.h"
#include "play/hint_button.h"
#include "play/level_screen.h"
#include "play/share_controller.h"
#include "scenery/board_layers.h"
#include "scenery/canvas_screen_helper.h"
#include "scenery/grass.h"
#include "scenery/infinite_bkg.h"
#include "scenery/weather.h"
#include "services/screen_services.h"

namespace zk {

std::unique_ptr<Node> GameplayScreen::Build(const ScreenServices& services,
                                            const AddButton& editorEntry) {
  RegisterBoardLayers();
  SortingLayer("Effects");
  auto root = std::make_unique<Node>(GameplayController::SceneName);
  LevelScreen parts(services);

  // --- world: scenery, the board with its frame, the boss and the completion effects
  parts.AddScenery(*root, kGrassY);
  parts.AddBoard(*root, kBoardY);
  auto* boss = root->AddChild<DemonBoss>();
  boss->localPosition = kBossPosition;
  parts.AddEffects(*root, kBoardY);

  // --- piece input and tray
  parts.AddTray(*root);

  // --- interface
  auto* canvas = root->AddChild<Canvas>("GameplayCanvas", 10);
  parts.AddTopBar(*canvas);
  const Color soft = services.palette.darkSoft.As<Color>();
  const Color dark = services.palette.dark.As<Color>();
  auto* hint = canvas->AddChild<HintButton>();
  hint->localPosition = {kHintPosition.x, kHintPosition.y, 0};
  hint->Setup(dark, soft, Color::White());
  hint->button->cooldownSeconds = 0.3f;

  auto* panel = canvas->AddChild<ChallengeCompletePanel>(services.palette);
  panel->localPosition = {kTrayCenter.x, kTrayCenter.y, 0};

  auto* share = root->AddChild<ShareController>();
  share->services = &services;

  // --- tall screens: the top bar and the tray move out to the screen's edges
  CanvasScreenHelper* margins = parts.AddMargins(*canvas);
  margins->topObjects = {parts.back, parts.title, hint};
  // The way to the level editor, under the hint button; the editor's back button returns here.
  if (editorEntry) margins->topObjects.push_back(editorEntry(*canvas, kEditorEntryPosition));
  margins->bottomObjects = {panel};

  // --- keys: the cursor over the tray, the board and the top bar
  parts.AddCursor(*root, {parts.back, hint->button});
  parts.cursor->hintButton = hint->button;

  // --- the controller
  auto* c = root->AddChild<GameplayController>();
  parts.Wire(*c);
  c->hintsOffer.services = &services;
  c->demonBoss = boss;
  c->hintButton = hint;
  c->hintAnimator = hint->animator;
  c->completePanel = panel;
  c->shareController = share;

  parts.back->OnClick.Subscribe([c] { c->SelectBack(); });
  hint->button->OnClick.Subscribe([c] { c->SelectHint(); });
  panel->OnShare.Subscribe([c] { c->SelectShare(); });
  return root;
}

GameplayScreen::Placement GameplayScreen::PlacementFor(int rows) {
  if (rows >= kTallBoardRows) return {kTallBoardY, kTallBossPosition, kTallBossScale};
  return {kBoardY, kBossPosition, 1};
}

GameplayController* GameplayScreen::ControllerOf(Node& screenRoot) {
  return dynamic_cast<GameplayController*>(screenRoot.Find("GameplayController"));
}

GameplayController* GameplayScreen::Find(const ScreenManager& screens) {
  Node* root = screens.ScreenRoot(GameplayController::SceneName);
  return root ? ControllerOf(*root) : nullptr;
}

}  // namespace zk
