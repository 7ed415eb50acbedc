// One puzzle: board size, characters, pieces in tray order and the solution hints.
#pragma once

#include <cstddef>
#include <vector>

#include "level/board_pos.h"
#include "level/character_type.h"

namespace zk {

using PieceMatrix = std::vector<std::vector<int>>;  // matrix[r][c], row 0 at the bottom

class Level {
 public:
  struct MatrixSize {
    int x = 0;  // columns
    int y = 0;  // rows
    MatrixSize() = default;
    // Built from two floats, each truncated toward zero.
    MatrixSize(float fx, float fy) : x(static_cast<int>(fx)), y(static_cast<int>(fy)) {}
    friend bool operator==(const MatrixSize&, const MatrixSize&) = default;
  };

  enum class State : int { Lock = 0, Unlock = 1, Complete = 2 };

  struct CharacterInfo {
    int x = 0;
    int y = 0;
    CharacterType type = CharacterType::Empty;
    CharacterInfo() = default;
    CharacterInfo(int matX, int matY, CharacterType cType) : x(matX), y(matY), type(cType) {}
    friend bool operator==(const CharacterInfo&, const CharacterInfo&) = default;
  };

  Level() = default;
  Level(float sizeX, float sizeY, std::vector<PieceMatrix> pieceList,
        std::vector<std::vector<int>> characterRows, std::vector<int> hintList);

  MatrixSize size;
  std::vector<PieceMatrix> pieces;
  std::vector<std::vector<int>> characters;  // characters[y][x], row 0 at the bottom
  std::vector<int> hints;                    // origin index per piece, -1 = no solution place

  int GetRows() const { return size.y; }
  int GetColumns() const { return size.x; }

  // Every non-zero cell, row 0 first, then by column. Row lengths are taken as stored.
  std::vector<CharacterInfo> GetCharacters() const;

  // (index mod columns, index div columns) with truncating division: -1 gives (-1, 0).
  BoardPos GetOrigin(int index) const;
  // Integer part of x + y * columns, computed in floats.
  int GetOriginIndex(float x, float y) const;
  int GetOriginIndex(BoardPos origin) const {
    return GetOriginIndex(static_cast<float>(origin.x), static_cast<float>(origin.y));
  }

  // Exactly one hint equals -1.
  bool IsTrickyLevel() const;
  // (cells - blocked) != (boxes - 2 * knights - bishops): the pieces hold more or fewer
  // boxes than a solution uses. Only entries equal to 1 count as boxes.
  bool HasExtraBlock() const;

  // Transposes the level in place: size swapped, every matrix and the characters
  // transposed, every hint -1. Writing the result is the caller's (see level_file.h).
  void Rotate();

  // Board cells covered by piece k placed with its origin on `origin` (boxes are the
  // entries equal to 1), in matrix row order.
  std::vector<BoardPos> PiecePositions(int k, BoardPos origin) const;

  // Character code at (x, y), Empty outside the stored rows.
  CharacterType CharacterAt(int x, int y) const;

  friend bool operator==(const Level&, const Level&) = default;
};

using CharacterInfo = Level::CharacterInfo;

// Cells covered by a matrix placed with its origin on `origin`.
std::vector<BoardPos> MatrixPositions(const PieceMatrix& matrix, BoardPos origin);

}  // namespace zk
