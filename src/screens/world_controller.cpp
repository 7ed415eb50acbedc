// The World screen: rows from the player's progress, the snap to the first unsolved level,
// and the ways on to a level or back to the menu.
#include "screens/world_controller.h"

#include <algorithm>

#include "app/game_controller.h"
#include "catalogue/level_manager.h"
#include "characters/demon_big.h"
#include "flow/scene_info.h"
#include "level/world_index.h"
#include "platform/core/log.h"
#include "platform/draw/text.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"
#include "platform/ui/scroll_view.h"
#include "progress/player_info_controller.h"
#include "scenery/infinite_bkg.h"
#include "screens/level_cell.h"
#include "screens/levels_row.h"
#include "screens/screen_helpers.h"
#include "text/text_format.h"

namespace zk {

// Fills the World screen for the chosen world and carries taps on to a level or back to the menu.
// Start settles the world index, sets up the demon and background, and builds the rows; only then
// can it scroll to the first unsolved level and prefer its cell, as both are looked up in the rows
// just built. The solved count drives the rows, the percentage and the scroll position. Both ways
// out end in ReplaceScene, whose flag blocks further taps.
WorldController::WorldController(std::string name) : Node(std::move(name)) {}

WorldController::~WorldController() = default;

void WorldController::Start() {
  GameController* gc = GameController::Controller;
  PlayerInfoController* player = PlayerInfoController::Controller;
  // A world index outside the map worlds would read past the colour tables: show world 0.
  _world = gc ? gc->worldIndex : 0;
  if (!IsSinWorld(_world)) {
    Log("World screen: no map world " + std::to_string(_world) + ", showing world 0");
    _world = 0;
    // Written back because Handle_OnClickLevel takes the world from the game controller, not from
    // _world.
    if (gc) gc->worldIndex = 0;
  }
  const int solved = player ? player->GetLevel(_world) : 0;
  SetupDemon(_world);

  const int count = LevelManager::Manager ? LevelManager::Manager->GetLevelsPerWorld(_world) : 0;
  // Whole rows only, so the count should be a multiple of kCells; a remainder gets no row.
  const int rows = count / LevelsRow::kCells;
  for (int r = 0; r < rows; ++r)
    CreateLevelsRow(r * LevelsRow::kCells, _world, r == rows - 1, solved);

  float share = count > 0 ? static_cast<float>(solved) / static_cast<float>(count) * 100 : 0.f;
  if (progressLabel) progressLabel->text = Format("{0:0.#}%", share);

  if (gc && titleLabel) {
    Vec2 title = screens::ScreenPositionOf(*titleLabel);
    // The title's position is in screen pixels, so the reference distance is scaled to match
    // before it is added.
    float below = kOpenBelowTitle * screens::CurrentViewport().Scale();
    gc->TransitionCanvasFadeOut({title.x, title.y + below}, 0, 0);
  }

  // Levels count from zero, so the number solved is also the index of the first unsolved one. With
  // eight cells to a row, 21 solved gives row 2 and a fraction of 21 * 0.125 - 2 = 0.625. The
  // 0.125 is one eighth and has to change along with kCells.
  const int row = solved / LevelsRow::kCells;
  const float decimalPart = static_cast<float>(solved) * 0.125f - static_cast<float>(row);
  // Once every level is solved, the row lies one past the last, so there is no snap and no
  // preferred cell. The check also covers a list left without rows.
  if (row < static_cast<int>(_levelsRows.size())) {
    LevelsRow* next = _levelsRows[static_cast<size_t>(row)];
    SnapTo(next, decimalPart);
    if (focus)
      focus->SetPreferred(
          next->levelCells[static_cast<size_t>(solved % LevelsRow::kCells)]->button);
  }
  if (focus && gc) focus->SetColor(gc->demonColors[static_cast<size_t>(_world)]);
}

void WorldController::SetupDemon(int worldIndex) {
  GameController* gc = GameController::Controller;
  // The demons already exist; only the one whose index matches is made active and coloured.
  for (DemonBig* d : demons) {
    bool mine = d->WorldIndex() == worldIndex;
    d->SetActive(mine);
    if (mine && gc) d->SetupColor(gc->demonColors[static_cast<size_t>(worldIndex)], gc->darkColor);
  }
  if (titleLabel && gc) {
    titleLabel->text = screens::WorldTitle(worldIndex);
    titleLabel->color = gc->demonColors[static_cast<size_t>(worldIndex)];
  }
  if (infiniteBkg && gc) {
    const Palette palette = gc->GetPalette();
    infiniteBkg->Setup(worldIndex, &palette);
  }
}

void WorldController::CreateLevelsRow(int startIndex, int worldIndex, bool isLastRow,
                                      int lastLevel) {
  GameController* gc = GameController::Controller;
  if (!gc || !scrollRect) return;
  const size_t w = static_cast<size_t>(worldIndex);
  auto* row = scrollRect->AddItem<LevelsRow>(LevelsRow::kHeight,
                                             "LevelsRow" + std::to_string(_levelsRows.size()));
  row->Setup(startIndex, gc->demonColors[w], gc->demonSecColors[w], gc->darkColor,
             gc->darkSoftColor, Color::White(), gc->darkSoftColor, audioSource.get());
  // The last row has no row after it to link to.
  if (isLastRow) row->HideLinkLine();
  row->SetupLevel(lastLevel);
  row->OnClickLevel.Subscribe(
      [this](LevelCell* cell, int index) { Handle_OnClickLevel(cell, index); });
  // Rows are kept in creation order, so Start can use a row number as the index here.
  _levelsRows.push_back(row);
}

void WorldController::SnapTo(LevelsRow* target, float decimalPart) {
  if (!scrollRect || !target) return;
  // The row's top in the list, less the padding above the first row, so every row comes to
  // rest where the first one starts.
  size_t i = 0;
  while (i < scrollRect->ItemCount() && scrollRect->Item(i) != target) ++i;
  // The target is not in the list, so the scroll position is left alone.
  if (i == scrollRect->ItemCount()) return;
  // When the next level lies in the second half of its row, the list scrolls half a row distance
  // further.
  float extra = decimalPart >= 0.5f ? LevelsRow::kHalfDistance : 0.f;
  // The margin would make the first row's offset negative, so it is held at 0.
  _snapOffset =
      std::max(0.f, scrollRect->ItemTop(i) - scrollRect->paddingTop - kSnapMargin + extra);
  scrollRect->ScrollTo(_snapOffset, false);
}

void WorldController::Handle_OnClickLevel(LevelCell* cell, int index) {
  GameController* gc = GameController::Controller;
  if (!gc || _leaving) return;
  SceneType next;
  float delay = 0;
  // next has no value until ChooseLevel sets one, so it is read only when the call returns true.
  if (screens::ChooseLevel(gc->worldIndex, index, SceneName, cell, next, delay))
    ReplaceScene(static_cast<int>(next), delay);
}

void WorldController::SelectBack() {
  if (!GameController::Controller || _leaving) return;
  // The closing circle's return value serves as the delay, so the scene changes after that time.
  ReplaceScene(static_cast<int>(SceneType::Menu), screens::CloseCircleOn(backButton, 0));
}

// The flag is set and scrolling stopped before the delay begins, so neither a second tap nor a
// drag can act while the change is pending.
void WorldController::ReplaceScene(int sceneType, float delay) {
  _leaving = true;
  if (scrollRect) scrollRect->scrollEnabled = false;
  StartRoutine(screens::ReplaceSceneLater(static_cast<SceneType>(sceneType), SceneName, delay));
}

}  // namespace zk
