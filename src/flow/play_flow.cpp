// Play-flow rules of the worlds' levels.
#include "flow/play_flow.h"

namespace zk {

bool PlayFlow::HasRemarkAfter(int levelIndex) {
  return levelIndex == 19 || levelIndex == 59 || levelIndex == 99 || levelIndex == 139 ||
         levelIndex == 179;
}

bool PlayFlow::ShowsLevelCompleteAt(int nextLevelIndex) {
  return nextLevelIndex == 40 || nextLevelIndex == 80 || nextLevelIndex == 120 ||
         nextLevelIndex == 160 || nextLevelIndex == 200;
}

bool PlayFlow::IsWorldFinished(int nextLevelIndex, int levelsPerWorld) {
  return nextLevelIndex >= levelsPerWorld;
}

bool PlayFlow::IsLastLevel(int levelIndex, int levelsPerWorld) {
  return levelIndex + 1 == levelsPerWorld;
}

PlayFlow::Next PlayFlow::AfterSolving(int levelIndex, int levelsPerWorld) {
  // The level complete screen comes first, also when it ends the world.
  if (ShowsLevelCompleteAt(levelIndex + 1)) return Next::LevelComplete;
  if (IsWorldFinished(levelIndex + 1, levelsPerWorld)) return Next::World;
  return Next::Level;
}

}  // namespace zk
