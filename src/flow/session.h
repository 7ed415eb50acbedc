// Session: the run's position in the game and what one screen hands the next. The app owns
// the one session of a run and gives it to every screen when the screen is built.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calendar/date_time_extensions.h"
#include "flow/scene_info.h"
#include "level/character_type.h"
#include "level/level.h"
#include "level/world_index.h"

namespace zk {

// A level from outside the catalogue (the editor's try-it): the next play screen plays it once
// in the colours of `colorIndex`, records no progress and shows no hints; its back button and
// its completion lead to `returnTo`.
struct HandedLevel {
  Level level;
  SceneType returnTo = SceneType::Menu;
  std::string title;
  int colorIndex = 0;
};

// Everything the author has made in the editor, kept while the try-it play screen runs.
struct EditorSnapshot {
  int rows = 3, columns = 3;
  std::vector<std::vector<int>> characters;  // the whole 8 x 8 matrix, row 0 first
  struct Slot {
    bool open = false;
    bool tricky = false;
    std::vector<std::pair<int, int>> cells;  // (row, column)
  };
  std::vector<Slot> slots;
  int numBoxes = 0;
  int selectedSlot = -1;
  CharacterType tool = CharacterType::Empty;
  int fileCount = 0, levelCount = 0;
};

struct Session {
  // -1 none (also back on the menu), 0..5 the map worlds, kDailyWorldIndex the challenges.
  int worldIndex = -1;
  // The level in the world, from 0; in the daily world the day (0 = Monday .. 6).
  int levelIndex = 0;
  // When the daily screen was opened from the menu; the default value until then.
  CivilDateTime currentDate;

  void SetWorldIndex(int world, int level) {
    worldIndex = world;
    levelIndex = level;
  }

  // A screen to open instead of the first one, with the world and level to set (-1 = keep);
  // from the command line.
  struct OpenRequest {
    int scene = -1;  // SceneType value; -1 = none
    int world = -1;
    int level = -1;
  };
  OpenRequest openRequest;

  // For the next play screen, which takes it.
  std::optional<HandedLevel> handedLevel;
  // For the next editor, which starts from it and takes it.
  std::optional<EditorSnapshot> editorResume;
  // Where the editor's back button leads (the screen it was opened from).
  SceneType editorReturn = SceneType::Menu;
};

}  // namespace zk
