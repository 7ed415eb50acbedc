// ShareController: the off-screen composition of a level (board, figures, pieces in their
// slots, the boss head, grass) in the day's or world's colours, rendered to the picture
// "zirka" in the data folder and handed to the share sheet with the share text.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/multi_array_cells.h"
#include "level/level.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "services/screen_services.h"

namespace zk {

class AttackBoxUI;
class Camera;
class Canvas;
class Character;
class DemonShareBoss;
class Grass;
class GridCell;
class Label;
class Shape;
class Sprite;
class TakeScreenshot;

// Its services give the palette it draws in, the alert on a failure and the game's link.
class ShareController : public Node, public ScreenPart {
 public:
  static constexpr float SpaceFullBetween = 0.54f;
  static constexpr const char* ScreenshotName = "zirka";
  static constexpr int kSlots = 8;
  static constexpr float kCameraSize = 4.9f;
  static constexpr float kBoardY = -0.15f;  // world y of the board centre in the picture

  explicit ShareController(std::string name = "ShareController");

  // The composition: switched off except while it is rendered.
  Node* composition = nullptr;
  Camera* camera = nullptr;
  Shape* bkgRender = nullptr;
  Shape* boardBackdrop = nullptr;
  DemonShareBoss* demonBoss = nullptr;
  Grass* grassRow = nullptr;
  std::vector<Sprite*> grass;
  Node* gridBase = nullptr;  // lower-left cell of the full 8 x 8 array sits at its origin
  Node* grid = nullptr;      // the cells' parent, moved to centre the used ones
  Node* characterContent = nullptr;
  std::array<MultiArrayCells, 8> cellRows{};
  Canvas* canvas = nullptr;
  std::vector<AttackBoxUI*> attackBoxes;
  Label* titleLabel = nullptr;
  Label* scoreLabel = nullptr;
  TakeScreenshot* takeScreenshot = nullptr;

  // Rebuilds the composition for a level: `demonIndex` the colour index (day or world),
  // `worldIndex` the world (6 for a challenge).
  void Setup(const Level& level, int demonIndex, int worldIndex);
  // Renders the picture and opens the share sheet with the localized "text_share". A failed
  // render, write or sheet shows the default error alert instead.
  void Share(const std::string& levelName, const std::string& dateStr, const std::string& score);

  const std::vector<Character*>& Figures() const { return _figures; }
  // Set when the last share finished: true when the sheet opened.
  bool LastShareSucceeded() const { return _lastOk; }
  bool IsSharing() const;

  void Awake() override;
  void Update(float dt) override;

 private:
  void Fail(const std::string& why);
  std::vector<Character*> _figures;
  bool _lastOk = false;
};

}  // namespace zk
