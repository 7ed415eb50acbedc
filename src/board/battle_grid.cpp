// Battle grid: cells, figures, placement questions, strikes and the board's effects.
#include "board/battle_grid.h"

#include <algorithm>
#include <cmath>

#include "board/grid_cell.h"
#include "characters/character_effects.h"
#include "level/character_type.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "scenery/board_layers.h"

namespace zk {

namespace {
// Keeps the visible board and the abstract rules in step: cells and figures are nodes here, while
// `_rules` decides placements and strikes by position and index. Setup sizes the board,
// CreateCharacters fills it, then ManageDrop and ManageDrag pass each piece move to the rules
// first and mirror the outcome on cells and figures. The link between both sides is the index,
// since figure i in the rules is `_characters[i]`. Reset empties both sides before another set of
// figures is created. Demon gestures go through one delayed routine, which uses the values below
// to pick the call.
enum DemonCall { kForceShield, kForceSword, kResetShield, kResetSword };

}  // namespace

// Creates the largest possible board once, all cells inactive; Setup later switches cells on or
// off instead of creating them. `cellRows` is indexed by row, then column, so y comes before x.
BattleGrid::BattleGrid(std::string name) : Node(std::move(name)) {
  RegisterBoardLayers();
  grid = AddChild<Node>("Grid");
  for (int y = 0; y < kMaxBoardSide; ++y) {
    for (int x = 0; x < kMaxBoardSide; ++x) {
      auto* cell = grid->AddChild<GridCell>("Cell_" + std::to_string(x) + "_" + std::to_string(y));
      cell->localPosition = {x * SpaceFullBetween, y * SpaceFullBetween, 0};
      cell->matPos = {x, y};
      cell->SetActive(false);
      cellRows[static_cast<size_t>(y)].columns[static_cast<size_t>(x)] = cell;
    }
  }
  // The cell list is filled once from the rows, row 0 first, left to right.
  for (const MultiArrayCells& row : cellRows) {
    for (GridCell* cell : row.columns) _cells.push_back(cell);
  }
  characterContent = grid->AddChild<Node>("Characters");
  boxCollider = AddChild<TriggerArea>("BoardArea");
  externalCollider = AddChild<TriggerArea>("ExternalBoardArea");
  // Both areas stay at the centre of the largest board. Setup changes only their size and moves
  // the grid to match. They start disabled until EnableCollider.
  for (TriggerArea* area : {boxCollider, externalCollider}) {
    area->localPosition = {kCenter, kCenter, 0};
    area->SetEnabled(false);
  }
  _rules.SetLog([](std::string_view line) { Log(line); });
}

// Sizes outside 1 to kMaxBoardSide are clamped, so at least one cell is in play. Existing figures
// are not removed here although the rules are emptied, so call Reset first if there are any, or
// rule indexes stop matching `_characters`.
void BattleGrid::Setup(int rows, int columns, Color color) {
  _rows = std::clamp(rows, 1, kMaxBoardSide);
  _columns = std::clamp(columns, 1, kMaxBoardSide);
  for (int i = 0; i < kMaxBoardSide; ++i) {
    for (int j = 0; j < kMaxBoardSide; ++j) {
      cellRows[static_cast<size_t>(i)].columns[static_cast<size_t>(j)]->Setup(
          color, j, i, j < _columns && i < _rows);
    }
  }
  // There is one gap fewer than there are boxes: 3 columns measure 3 BoxSize plus 2 SpaceBetween.
  // The external area is one cell step larger in each dimension, so a piece may stick out a little
  // and still count as near the board.
  Vec2 area{_columns * BoxSize + (_columns - 1) * SpaceBetween,
            _rows * BoxSize + (_rows - 1) * SpaceBetween};
  boxCollider->SetBox(area);
  externalCollider->SetBox(area + Vec2(SpaceFullBetween, SpaceFullBetween));
  // Shifts the grid by half the unused width and height, which centres a small board. With two
  // columns unused, the shift is one whole cell step.
  grid->localPosition = {(kMaxBoardSide - _columns) * SpaceFullBetween * 0.5f,
                         (kMaxBoardSide - _rows) * SpaceFullBetween * 0.5f, 0};
  // Must follow the cell Setup calls above, as it collects the cells by their active state.
  _gridCells.clear();
  for (GridCell* cell : _cells) {
    if (cell->ActiveSelf()) _gridCells.push_back(cell);
  }
  _rules.Setup(_columns, _rows, {});
}

// Needs Setup first, for the bounds, and empty figure lists: new figures are appended to
// `_characters`, while the rules are given only those created in this call. Skipped entries go
// into neither, which keeps the indexes equal.
void BattleGrid::CreateCharacters(const std::vector<CharacterInfo>& characterInfos, Color color,
                                  int totalRows) {
  const int layer = SortingLayer("Characters");
  std::vector<CharacterInfo> created;
  for (const CharacterInfo& info : characterInfos) {
    // Level files are checked when read; a figure that still falls off the board would
    // stand on no cell, so it is left out rather than drawn somewhere wrong.
    if (info.x < 0 || info.y < 0 || info.x >= _columns || info.y >= _rows) {
      Log("Character off the board at (" + std::to_string(info.x) + ", " + std::to_string(info.y) +
          ") skipped");
      continue;
    }
    Character* c = CreateCharacter(characterContent, info.type);
    if (!c) {
      Log("Character of unknown kind " + std::to_string(static_cast<int>(info.type)) + " skipped");
      continue;
    }
    // The last value falls as the row rises: with `totalRows` 5, row 0 gets 5 and row 4 gets 1.
    c->Setup(color, info.x, info.y, totalRows - info.y);
    c->SetWorldPosition(ClosestToPosition(BoardPos{info.x, info.y}));
    SetLayerRecursive(c, layer);
    _characters.push_back(c);
    if (info.type == Character::Type::Obstacle) {
      _obstacles.push_back(c);
    } else if (info.type == Character::Type::Human) {
      _humans.push_back(c);
    } else {
      _enemies.push_back(c);
    }
    created.push_back(info);
  }
  // Humans are listed along with obstacles, in spite of the name; demons are not.
  obstaclePositions.clear();
  for (Character* c : _characters) {
    if (c->type == Character::Type::Human || c->type == Character::Type::Obstacle) {
      obstaclePositions.push_back(c->matrixPos);
    }
  }
  // The rules keep the figures in the same order, so a rule index is a _characters index.
  _rules.Setup(_columns, _rows, created);
}

// Checks against the largest board, not the current size, so the result can be an inactive cell.
// Callers that need a usable one also test `isAvailable`.
GridCell* BattleGrid::GetCell(BoardPos p) const {
  if (p.x < 0 || p.y < 0 || p.x >= kMaxBoardSide || p.y >= kMaxBoardSide) return nullptr;
  return cellRows[static_cast<size_t>(p.y)].columns[static_cast<size_t>(p.x)];
}

// Reads x and y as cell indexes, not world units, and cuts the fraction toward zero: 2.9 becomes 2
// and -0.5 becomes 0.
Vec3 BattleGrid::ClosestToPosition(Vec3 pos) const {
  return ClosestToPosition(
      BoardPos{static_cast<int>(std::trunc(pos.x)), static_cast<int>(std::trunc(pos.y))});
}

// The position is not checked, so one off the board gives a point beyond the cells. The grid's
// matrix brings in the centring shift from Setup.
Vec3 BattleGrid::ClosestToPosition(BoardPos p) const {
  Vec2 local{p.x * SpaceFullBetween, p.y * SpaceFullBetween};
  return Vec3(grid->WorldMatrix().Apply(local), 0);
}

// Compares squared distances, which rank cells the same way without a square root. Returns null
// when no cell is available.
GridCell* BattleGrid::ClosestGridCell(Vec3 pos) const {
  // A point exactly between two cells must pick the earlier one; world positions carry
  // rounding, so a later cell has to be nearer by more than this to win.
  constexpr float kTie = 1e-5f;
  const Affine2 m = grid->WorldMatrix();
  const float gz = grid->WorldPosition().z;
  GridCell* best = nullptr;
  float bestDist = 0;
  for (GridCell* cell : _cells) {
    if (!cell->isAvailable) continue;
    Vec2 w = m.Apply(cell->localPosition.xy());
    float dz = gz + cell->localPosition.z - pos.z;
    float d = (w.x - pos.x) * (w.x - pos.x) + (w.y - pos.y) * (w.y - pos.y) + dz * dz;
    if (!best || d < bestDist - kTie) {
      best = cell;
      bestDist = d;
    }
  }
  return best;
}

bool BattleGrid::IsAllowedPositions(const Positions& matPositions) const {
  return _rules.IsAllowedPositions(matPositions) && CellsAvailable(matPositions);
}

bool BattleGrid::CanRelease(const Positions& matPositions) const {
  return _rules.CanRelease(matPositions) && CellsAvailable(matPositions);
}

// An empty list passes, which leaves the answer to the rules in IsAllowedPositions and CanRelease.
bool BattleGrid::CellsAvailable(const Positions& matPositions) const {
  for (BoardPos p : matPositions) {
    GridCell* cell = GetCell(p);
    if (!cell || !cell->isAvailable) return false;
  }
  return true;
}

std::vector<BattleGrid::CharacterAt> BattleGrid::GetCharactersForPositions(
    const Positions& matPositions) const {
  return _rules.GetCharactersForPositions(matPositions);
}

// The rules choose whom the piece strikes and return an index, which is turned into the figure on
// screen so that it loses a life too. An index outside the list means nobody was struck and gives
// null.
Character* BattleGrid::ManageDrop(const Positions& matrix) {
  int struck = _rules.ManageDrop(matrix);
  for (BoardPos p : matrix) {
    if (GridCell* cell = GetCell(p)) cell->AddPiece();
  }
  if (struck < 0 || struck >= static_cast<int>(_characters.size())) return nullptr;
  Character* c = _characters[static_cast<size_t>(struck)];
  c->RemoveLife();
  return c;
}

// Drops a piece again where `kept` may already have lost a life to it. Say a demon starts with 2
// lives and has 1: the rules lift it to 2 and the drop strikes it back to 1, so its figure is left
// untouched and no life change shows. If another figure is struck, both figures are updated
// instead.
Character* BattleGrid::ManageDropKeeping(const Positions& matrix, Character* kept) {
  const int keptIndex = FigureIndex(kept);
  bool restored = false;
  if (keptIndex >= 0) {
    const BoardRules::Figure& f = _rules.Figures()[static_cast<size_t>(keptIndex)];
    // Only a demon below its starting lives has one to give back; otherwise this is a plain
    // ManageDrop.
    restored = IsDemon(f.type) && f.lives < StartLives(f.type);
  }
  if (!restored) return ManageDrop(matrix);
  _rules.AddLife(keptIndex);
  int struck = _rules.ManageDrop(matrix);
  for (BoardPos p : matrix) {
    if (GridCell* cell = GetCell(p)) cell->AddPiece();
  }
  if (struck == keptIndex) return kept;
  // Another demon took the strike: the kept one really has its life back.
  kept->AddLife();
  if (struck < 0 || struck >= static_cast<int>(_characters.size())) return nullptr;
  Character* c = _characters[static_cast<size_t>(struck)];
  c->RemoveLife();
  return c;
}

// Frees the cells but changes no figure's lives. Giving a life back is left to AddLife or
// ManageDropKeeping.
void BattleGrid::ManageDrag(const Positions& matrix) {
  _rules.ManageDrag(matrix);
  for (BoardPos p : matrix) {
    if (GridCell* cell = GetCell(p)) cell->RemovePiece();
  }
}

int BattleGrid::FigureIndex(const Character* c) const {
  auto it = std::find(_characters.begin(), _characters.end(), c);
  return it == _characters.end() ? -1 : static_cast<int>(it - _characters.begin());
}

// Refuses a figure not on this board, one that is not a demon, or one already at its starting
// lives. Rules and figure are raised together, since a difference between them would make later
// strikes disagree with the screen.
bool BattleGrid::AddLife(Character* figure) {
  int index = FigureIndex(figure);
  if (index < 0) return false;
  const BoardRules::Figure& f = _rules.Figures()[static_cast<size_t>(index)];
  if (!IsDemon(f.type) || f.lives >= StartLives(f.type)) return false;
  _rules.AddLife(index);
  return figure->AddLife();
}

bool BattleGrid::GridContainsBounds(const Bounds& bounds) const {
  return boxCollider->GetBounds().Contains(bounds);
}

bool BattleGrid::ExtGridContainsBounds(const Bounds& bounds) const {
  return externalCollider->GetBounds().Contains(bounds);
}

void BattleGrid::EnableCollider() {
  boxCollider->SetEnabled(true);
  externalCollider->SetEnabled(true);
  for (GridCell* cell : _cells) cell->EnableCollider(true);
}

void BattleGrid::DisableCollider() {
  boxCollider->SetEnabled(false);
  externalCollider->SetEnabled(false);
  for (GridCell* cell : _cells) cell->EnableCollider(false);
}

void BattleGrid::ShowPlaceAnim(const Positions& matrixPos) {
  for (BoardPos p : matrixPos) {
    if (GridCell* cell = GetCell(p)) cell->ShowAnim();
  }
}

void BattleGrid::ShowHumans() {
  for (Character* c : _humans) StartRoutine(c->ShowAnim(0.f));
}

// Each enemy draws its own random delay, so they appear one by one, whereas ShowHumans starts all
// of its figures at once.
void BattleGrid::ShowEnemies() {
  for (Character* c : _enemies) {
    StartRoutine(c->ShowAnim(Random::Shared().Range(kEnemyMinDelay, kEnemyMaxDelay)));
  }
}

// Humans are hidden, not removed, so the indexes shared with the rules still hold. The effect is a
// child of the board because a child of the hidden figure would not show.
void BattleGrid::ShowAngels() {
  const int layer = SortingLayer("Characters");
  for (Character* c : _humans) {
    c->SetActive(false);
    Vec3 p = c->WorldPosition();
    SetLayerRecursive(CreateAngelEffect(this, {p.x, p.y, 0}), layer);
  }
}

void BattleGrid::ShowSkullSmoke() {
  const int layer = SortingLayer("Characters");
  for (Character* c : _enemies) {
    c->SetActive(false);
    Vec3 p = c->WorldPosition();
    SetLayerRecursive(CreateSkullSmokeEffect(this, {p.x, p.y, 0}), layer);
  }
}

void BattleGrid::HideObstacles() {
  for (Character* c : _obstacles) {
    if (auto* obstacle = dynamic_cast<Obstacle*>(c)) obstacle->Hide();
  }
}

// `what` is a DemonCall value; anything other than the first three resets the sword. Figures that
// are not demons are passed over.
Routine BattleGrid::DemonsAfter(float seconds, int what) {
  co_await WaitForSeconds(seconds);
  // The figures of this moment: a reset in between leaves the list empty.
  for (Character* c : _characters) {
    auto* demon = dynamic_cast<Demon*>(c);
    if (!demon) continue;
    switch (what) {
      case kForceShield:
        demon->ForceShield();
        break;
      case kForceSword:
        demon->ForceSword();
        break;
      case kResetShield:
        demon->ResetShield();
        break;
      default:
        demon->ResetSword();
        break;
    }
  }
}

void BattleGrid::ForceShields() {
  StartRoutine(DemonsAfter(kForceShieldsWait, kForceShield));
}
void BattleGrid::ForceSwords() {
  StartRoutine(DemonsAfter(kForceSwordsWait, kForceSword));
}
void BattleGrid::ResetShields() {
  StartRoutine(DemonsAfter(kResetShieldsWait, kResetShield));
}
void BattleGrid::ResetSwords() {
  StartRoutine(DemonsAfter(kResetSwordsWait, kResetSword));
}
// Makes the same call as ResetSwords and differs only in the wait.
void BattleGrid::ShowItems() {
  StartRoutine(DemonsAfter(kShowItemsWait, kResetSword));
}

// The last column and row have no gap after them, so one is taken off: 3 columns give 3 steps less
// one SpaceBetween.
Vec2 BattleGrid::GetSize(int columns, int rows) {
  return {columns * SpaceFullBetween - SpaceBetween, rows * SpaceFullBetween - SpaceBetween};
}

// Keeps the board's size and cells. Figures are destroyed through `_characters` alone, because the
// other lists point to the same ones; all lists are then cleared so that no pointer to a destroyed
// figure remains.
void BattleGrid::Reset() {
  for (GridCell* cell : _gridCells) cell->Reset();
  for (Character* c : _characters) c->Destroy();
  _characters.clear();
  _humans.clear();
  _enemies.clear();
  _obstacles.clear();
  obstaclePositions.clear();
  _rules.Setup(_columns, _rows, {});
}

}  // namespace zk
