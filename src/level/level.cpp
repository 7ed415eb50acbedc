// Level model: character listing, coordinates, extra-piece test and the transposing aid.
#include "level/level.h"

#include "level/level_utils.h"

namespace zk {

Level::Level(float sizeX, float sizeY, std::vector<PieceMatrix> pieceList,
             std::vector<std::vector<int>> characterRows, std::vector<int> hintList)
    : size(sizeX, sizeY),
      pieces(std::move(pieceList)),
      characters(std::move(characterRows)),
      hints(std::move(hintList)) {}

std::vector<Level::CharacterInfo> Level::GetCharacters() const {
  std::vector<CharacterInfo> result;
  for (size_t y = 0; y < characters.size(); ++y) {
    for (size_t x = 0; x < characters[y].size(); ++x) {
      int code = characters[y][x];
      if (code != 0) {
        // This order becomes the creation order of the figures in BoardRules, and so decides which
        // of several demons a drop strikes. The code is cast without a range test.
        result.emplace_back(static_cast<int>(x), static_cast<int>(y),
                            static_cast<CharacterType>(code));
      }
    }
  }
  return result;
}

BoardPos Level::GetOrigin(int index) const {
  int columns = GetColumns();
  // Keeps a default-built level, whose size is 0 x 0, from dividing by zero. With 5 columns index
  // 7 gives (2, 1), and GetOriginIndex turns that back into 2 + 1 * 5 = 7.
  if (columns == 0) return {0, 0};
  return {index % columns, index / columns};
}

int Level::GetOriginIndex(float x, float y) const {
  return static_cast<int>(x + y * static_cast<float>(GetColumns()));
}

bool Level::IsTrickyLevel() const {
  int count = 0;
  for (int h : hints) {
    if (h == -1) ++count;
  }
  return count == 1;
}

bool Level::HasExtraBlock() const {
  int cells = GetColumns() * GetRows();
  int blocked = 0, bishops = 0, knights = 0;
  for (const CharacterInfo& info : GetCharacters()) {
    if (IsBlocking(info.type)) ++blocked;
    if (info.type == CharacterType::Bishop) ++bishops;
    if (info.type == CharacterType::Knight) ++knights;
  }
  int boxes = 0;
  for (const PieceMatrix& m : pieces) {
    for (const auto& row : m) {
      for (int v : row) {
        if (v == 1) ++boxes;
      }
    }
  }
  // A drop takes one life, so a Bishop's cell is covered twice and a Knight's three times: 1 and 2
  // boxes more than a plain cell. A 4 x 4 board with one obstacle and one Bishop has 15 cells to
  // cover; 16 boxes give 16 - 1 = 15, so the result is false.
  return (cells - blocked) != (boxes - 2 * knights - bishops);
}

void Level::Rotate() {
  size = MatrixSize(static_cast<float>(size.y), static_cast<float>(size.x));
  // The old hints were counted with the old number of columns and point to other cells after the
  // swap.
  hints.assign(pieces.size(), -1);
  for (PieceMatrix& m : pieces) m = Transpose(m);
  characters = Transpose(characters);
}

std::vector<BoardPos> MatrixPositions(const PieceMatrix& matrix, BoardPos origin) {
  std::vector<BoardPos> result;
  for (size_t r = 0; r < matrix.size(); ++r) {
    for (size_t c = 0; c < matrix[r].size(); ++c) {
      if (matrix[r][c] == 1) {
        // A column moves x and a row moves y; board edges are left to the caller. {{1,0},{1,1}} at
        // (2, 3) covers (2, 3), (2, 4) and (3, 4).
        result.push_back({origin.x + static_cast<int>(c), origin.y + static_cast<int>(r)});
      }
    }
  }
  return result;
}

std::vector<BoardPos> Level::PiecePositions(int k, BoardPos origin) const {
  return MatrixPositions(pieces[static_cast<size_t>(k)], origin);
}

CharacterType Level::CharacterAt(int x, int y) const {
  // Tested against the stored rows and not `size`, so rows of uneven length are not read past
  // their end.
  if (y < 0 || x < 0 || y >= static_cast<int>(characters.size())) return CharacterType::Empty;
  const auto& row = characters[static_cast<size_t>(y)];
  if (x >= static_cast<int>(row.size())) return CharacterType::Empty;
  return static_cast<CharacterType>(row[static_cast<size_t>(x)]);
}

}  // namespace zk
