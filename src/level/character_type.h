// Kinds of figure that stand on a board cell, with their codes and starting lives.
#pragma once

namespace zk {

// Stored as integers in level files; the order is the code.
enum class CharacterType : int { Empty = 0, Human, Obstacle, Pawn, Bishop, Knight, King };

inline constexpr int kCharacterTypeCount = 7;

// True for codes 0..6.
constexpr bool IsCharacterCode(int code) {
  return code >= 0 && code < kCharacterTypeCount;
}

// Humans and obstacles block their cell: no piece may cover them, they need no piece.
constexpr bool IsBlocking(CharacterType t) {
  return t == CharacterType::Human || t == CharacterType::Obstacle;
}

// Pawn, Bishop, Knight and King are the demons.
constexpr bool IsDemon(CharacterType t) {
  return t == CharacterType::Pawn || t == CharacterType::Bishop || t == CharacterType::Knight ||
         t == CharacterType::King;
}

// Demons that forbid a second demon under the same piece (the King does not count).
constexpr bool CountsForMultiDemon(CharacterType t) {
  return t == CharacterType::Pawn || t == CharacterType::Bishop || t == CharacterType::Knight;
}

// Lives a figure starts with: Pawn 1, Bishop 2, Knight 3, King 1; humans and obstacles
// are never struck (0).
constexpr int StartLives(CharacterType t) {
  switch (t) {
    case CharacterType::Pawn:
    case CharacterType::King:
      return 1;
    case CharacterType::Bishop:
      return 2;
    case CharacterType::Knight:
      return 3;
    default:
      return 0;
  }
}

}  // namespace zk
