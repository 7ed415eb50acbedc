// BattleGrid: the board pieces are dropped on. Owns the 8 x 8 cells, the level's figures and
// the drop rules (shared with the level checker), and runs the board's effects.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "board/multi_array_cells.h"
#include "characters/character.h"
#include "level/board_rules.h"
#include "level/level.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/physics.h"
#include "platform/scene/routine.h"

namespace zk {

class GridCell;

class BattleGrid : public Node {
 public:
  // Geometry, world units.
  static constexpr float BoxSize = 0.5f;
  static constexpr float SpaceBetween = 0.04f;
  static constexpr float SpaceFullBetween = BoxSize + SpaceBetween;
  // Centre of the full 8 x 8 array in this node's coordinates: every board sits centred here.
  static constexpr float kCenter = (kMaxBoardSide - 1) * SpaceFullBetween * 0.5f;
  // Appearing delays of the demons, seconds.
  static constexpr float kEnemyMinDelay = 0.05f;
  static constexpr float kEnemyMaxDelay = 0.5f;
  // Waits of the timed item routines, seconds.
  static constexpr float kForceShieldsWait = 2, kForceSwordsWait = 3, kResetShieldsWait = 4,
                         kResetSwordsWait = 5, kShowItemsWait = 6;

  using Positions = std::vector<BoardPos>;
  using CharacterAt = std::pair<BoardPos, Character::Type>;

  explicit BattleGrid(std::string name = "BattleGrid");

  // --- layout (children of this node)
  std::array<MultiArrayCells, kMaxBoardSide> cellRows{};  // cellRows[y].columns[x]
  Node* grid = nullptr;                     // board frame, shifted to centre the used part
  Node* characterContent = nullptr;         // parent of the figures (under the frame)
  TriggerArea* boxCollider = nullptr;       // the used board
  TriggerArea* externalCollider = nullptr;  // the board widened by one cell step

  // --- figures of the level, in creation order and by kind
  const std::vector<Character*>& Characters() const { return _characters; }
  const std::vector<Character*>& Humans() const { return _humans; }
  const std::vector<Character*>& Enemies() const { return _enemies; }
  const std::vector<Character*>& Obstacles() const { return _obstacles; }
  Positions obstaclePositions;  // cells of every Human and Obstacle

  int GetRows() const { return _rows; }
  int GetColumns() const { return _columns; }
  const std::vector<GridCell*>& Cells() const { return _cells; }          // all 64, row 0 first
  const std::vector<GridCell*>& GridCells() const { return _gridCells; }  // the used ones
  const BoardRules& Rules() const { return _rules; }

  // Switches on the lower-left columns x rows cells in `color` and centres them.
  // 1 <= rows, columns <= 8 (clamped).
  void Setup(int rows, int columns, Color color);
  // Creates one figure per entry on its cell, in order. `totalRows` sets the drawing order
  // (figures in lower rows in front). Entries off the board or of no figure kind are
  // skipped with a log line.
  void CreateCharacters(const std::vector<CharacterInfo>& characterInfos, Color color,
                        int totalRows);

  // Cell at column x, row y of the 8 x 8 array (nullptr outside it).
  GridCell* GetCell(BoardPos matPos) const;
  // World position (x, y, 0) of the cell at column pos.x, row pos.y (whole parts).
  Vec3 ClosestToPosition(Vec3 pos) const;
  Vec3 ClosestToPosition(BoardPos pos) const;
  // The available cell nearest to `pos` (x, y and z); ties go to the earlier cell, row 0
  // first. nullptr when no cell is available.
  GridCell* ClosestGridCell(Vec3 pos) const;
  // May a piece cover exactly these cells ("IS OUT OF BOUNDS" is logged when one is off the
  // board). Other pieces do not matter.
  bool IsAllowedPositions(const Positions& matPositions) const;
  // The release test of the board's rules (BoardRules::CanRelease) on available cells: may a
  // piece covering these cells be laid there now.
  bool CanRelease(const Positions& matPositions) const;
  // Per position the first living figure standing there (Empty when none).
  std::vector<CharacterAt> GetCharactersForPositions(const Positions& matPositions) const;

  // A piece was laid on these cells: strikes the first living demon under it for one life,
  // counts the piece in, returns the struck figure (or nullptr).
  Character* ManageDrop(const Positions& matrix);
  // The same drop for a piece that takes over the strike of a piece just lifted off `kept`
  // (a demon it had struck): the lifted strike is given back and the drop strikes again in
  // the rules. When the drop strikes `kept` once more, the figure shows nothing (no revive,
  // no hit or death, its weapons stay as they are) and `kept` is returned. When it strikes
  // another demon first, `kept` gets its life back on screen as well (AddLife).
  Character* ManageDropKeeping(const Positions& matrix, Character* kept);
  // A piece left these cells: counts it out (lives are given back with AddLife).
  void ManageDrag(const Positions& matrix);
  // Gives a struck figure its life back, in the rules and on the figure. Returns what the
  // figure's AddLife returns (true when it came back to life); false for a figure not on
  // this board or one with every life.
  bool AddLife(Character* figure);
  // Every demon dead and every free cell covered at least once.
  bool IsComplete() const { return _rules.IsComplete(); }

  // Both corners of `bounds` lie in the board area / the widened board area.
  bool GridContainsBounds(const Bounds& bounds) const;
  bool ExtGridContainsBounds(const Bounds& bounds) const;
  void EnableCollider();
  void DisableCollider();
  void ShowPlaceAnim(const Positions& matrixPos);

  void ShowHumans();
  void ShowEnemies();
  void ShowAngels();
  void ShowSkullSmoke();
  void HideObstacles();

  void ForceShields();
  void ForceSwords();
  void ResetShields();
  void ResetSwords();
  void ShowItems();

  // Extent of a board: (columns * 0.54 - 0.04, rows * 0.54 - 0.04).
  static Vec2 GetSize(int columns, int rows);

  // Clears the board for the next level: counters 0, cells hidden, figures destroyed.
  void Reset();

 private:
  Routine DemonsAfter(float seconds, int what);
  int FigureIndex(const Character* c) const;
  bool CellsAvailable(const Positions& matPositions) const;

  int _rows = 0, _columns = 0;
  std::vector<GridCell*> _cells;
  std::vector<GridCell*> _gridCells;
  std::vector<Character*> _characters, _humans, _enemies, _obstacles;
  BoardRules _rules;
};

}  // namespace zk
