// Screen types and navigation modes, and the mapping between screen types and screen names.
#pragma once

#include <string>
#include <string_view>

namespace zk {

// The content screens; each value's screen name is what the screen manager loads.
enum class SceneType : int {
  Menu = 0,
  Map = 1,
  Gameplay = 2,
  Tutorial = 3,
  Editor = 4,
  World = 5,
  Daily = 6,
  Settings = 7,
  LevelComplete = 8,
};

// How a colour fade hands over to the scene controller.
enum class SceneLoadType : int {
  First = 0,
  Replace = 1,
  ReplaceBack = 2,
  ReplaceLast = 3,
  ReplaceSame = 4,
  ReplaceTwoBack = 5,
};

struct SceneInfo {
  static constexpr int Count = 9;
  // "MenuScene" ... "LevelCompleteScene"; "" for a value outside 0..8.
  static std::string Name(SceneType type);
  // The type whose screen name equals `name` exactly (case included); Menu otherwise.
  static SceneType Type(std::string_view name);
  // "Menu" ... "LevelComplete"; "" outside 0..8.
  static std::string TypeName(SceneType type);
  // A type given either by its type name ("Gameplay") or its screen name ("GameplayScene");
  // false for anything else (no fallback, unlike Type).
  static bool TryParse(std::string_view text, SceneType& out);
};

}  // namespace zk
