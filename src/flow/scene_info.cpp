// Screen names of the screen types.
#include "flow/scene_info.h"

#include <array>

namespace zk {
namespace {

// Indexed by the numeric value of SceneType, so the order must follow the enum; with an entry left
// out the last slot would be a null pointer, which TypeName would turn into a string.
constexpr std::array<const char*, SceneInfo::Count> kTypeNames = {
    "Menu", "Map", "Gameplay", "Tutorial", "Editor", "World", "Daily", "Settings", "LevelComplete"};

bool InRange(SceneType type) {
  int v = static_cast<int>(type);
  return v >= 0 && v < SceneInfo::Count;
}

}  // namespace

std::string SceneInfo::TypeName(SceneType type) {
  return InRange(type) ? kTypeNames[static_cast<int>(type)] : "";
}

std::string SceneInfo::Name(SceneType type) {
  // Tested here as well, because an empty type name would otherwise still come out as "Scene".
  return InRange(type) ? TypeName(type) + "Scene" : "";
}

SceneType SceneInfo::Type(std::string_view name) {
  for (int i = 0; i < Count; ++i) {
    SceneType t = static_cast<SceneType>(i);
    if (Name(t) == name) return t;
  }
  return SceneType::Menu;
}

// `out` keeps its old value when nothing matches.
bool SceneInfo::TryParse(std::string_view text, SceneType& out) {
  for (int i = 0; i < Count; ++i) {
    SceneType t = static_cast<SceneType>(i);
    if (TypeName(t) == text || Name(t) == text) {
      out = t;
      return true;
    }
  }
  return false;
}

}  // namespace zk
