// WorldMapcontroller: one world's page of the map: its levels as icons on a winding path in a
// list that unfolds with the page, the links between them, and the page's decoration.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"

namespace zk {

class AnimatedScrollContent;
class LevelIcon;
class ScrollList;
class Shape;
class Sprite;

// A canvas node centred on its page.
class WorldMapcontroller : public Node {
 public:
  static constexpr int kColumns = 5;
  static constexpr float kStep = 184;      // between icon centres
  static constexpr float kLineWidth = 24;  // a revealed link's thickness
  static constexpr float kLineSeconds = 0.5f;

  // `levels` icons; the page's list is `listSize` (reference pixels) centred at `listCenter`.
  WorldMapcontroller(int worldIndex, int levels, Vec2 listSize, Vec2 listCenter,
                     std::string name = "WorldMapcontroller");

  Event<LevelIcon*, int> OnClickLevel;

  std::vector<Sprite*> worldImages;
  std::vector<Sprite*> detailImages;
  std::vector<LevelIcon*> levelIcons;
  std::vector<Shape*> lines;  // line i links icon i and icon i + 1
  Sprite* lockImage = nullptr;
  AnimatedScrollContent* scrollContent = nullptr;
  ScrollList* list = nullptr;
  std::unique_ptr<AudioSource> audioSource;
  AudioClipRef levelsClip;

  int WorldIndex() const { return _world; }
  int LastLevel() const { return _lastLevel; }
  bool IsRevealing() const { return _reveal != 0; }

  void Setup(Color mainColor, Color secColor, Color detailColor, Color contrastColor);
  // Icons from the player's progress: solved ones complete, the next one open and large,
  // the rest locked; the links up to the next one are set to be revealed. A locked world
  // shows its padlock instead.
  void ApplyProgress(int solved, bool unlocked);
  void SetupLines(int lastUnlockLevel);
  void ShowLines();
  void HideLines();
  void ShowLevels(float delay);
  void HideLevels();
  void PlayShowLevelsFX();

 private:
  Routine Reveal(float delay);
  static Vec2 IconPosition(int i);

  int _world;
  int _lastLevel = 0;
  RoutineHandle _reveal = 0;
};

}  // namespace zk
