// The share picture composition and the share flow.
#include "play/share_controller.h"

#include "app/game_controller.h"
#include "board/attack_box_ui.h"
#include "board/grid_cell.h"
#include "characters/character.h"
#include "level/world_index.h"
#include "localization/localization_manager.h"
#include "platform/core/log.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/services/share_sheet.h"
#include "platform/storage/files.h"
#include "play/demon_share_boss.h"
#include "play/take_screenshot.h"
#include "scenery/board_layers.h"
#include "scenery/grass.h"
#include "text/text_format.h"

namespace zk {

namespace {
// Builds a small off-screen scene and turns it into the picture that goes to the share sheet.
// Awake creates the nodes once; Setup then refits them to a level and blanks the labels, so it has
// to run after Awake and before Share. Share fills the labels and starts the screenshot, whose
// callback either opens the sheet or ends in Fail.
constexpr float kCenter = (8 - 1) * ShareController::SpaceFullBetween * 0.5f;
constexpr Vec3 kBossPosition{0, 2.8f, 0};
constexpr float kBossScale = 1.35f;
constexpr float kSlotY = -590;    // canvas y of the first slot row
constexpr float kSlotStep = 232;  // between slot centres
constexpr float kSlotScale = 0.9f;
constexpr int kSlotsPerRow = 4;

// An index outside the table gives `fallback` instead of reading past its end.
Color ColorAt(const std::array<Color, kWorldCountWithDaily>& table, int index, Color fallback) {
  if (!IsWorldWithDaily(index)) return fallback;
  return table[static_cast<size_t>(index)];
}
}  // namespace

ShareController::ShareController(std::string name) : Node(std::move(name)) {}

void ShareController::Awake() {
  // A second call would add another composition and eight more slots to `attackBoxes`.
  if (composition) return;
  RegisterBoardLayers();
  composition = AddChild<Node>("ShareComposition");
  composition->SetActive(false);
  camera = composition->AddChild<Camera>("ShareCamera");
  camera->orthographicSize = kCameraSize;
  camera->localPosition = {0, 0, -10};

  bkgRender =
      composition->AddChild<Shape>("Bkg", ShapeDesc::RoundedRect({40, 40}, 0), Color::White());
  // The fixed orders stack the scenery from back to front: background -1000, glow -990, board
  // backdrop -980, grass -900.
  bkgRender->sortingOrder = -1000;
  // A soft light behind the boss.
  auto* glow = composition->AddChild<Shape>("Glow", ShapeDesc::Circle(4.2f), Color(1, 1, 1, 0.12f));
  glow->localPosition = kBossPosition;
  glow->sortingOrder = -990;
  boardBackdrop = composition->AddChild<Shape>(
      "BoardBackdrop", ShapeDesc::RoundedRect({4.8f, 4.8f}, 0.25f), Color(0, 0, 0, 0.35f));
  boardBackdrop->localPosition = {0, kBoardY, 0};
  boardBackdrop->sortingOrder = -980;

  demonBoss = composition->AddChild<DemonShareBoss>("DemonShareBoss");
  demonBoss->localPosition = kBossPosition;
  demonBoss->localScale = {kBossScale, kBossScale, 1};

  grassRow = composition->AddChild<Grass>("Grass");
  // The camera looks at y 0 and sees 4.9 units down, so the grass stands at -4.88, just inside the
  // bottom edge.
  grassRow->localPosition = {0, -kCameraSize + 0.02f, 0};
  grassRow->Build(6.2f, 0.42f, 17, 1.3f);
  // The tufts are read after Build; `grass` keeps the same pointers for Setup to recolour.
  for (Sprite* s : grassRow->tufts) s->sortingOrder = -900;
  grass = grassRow->tufts;

  gridBase = composition->AddChild<Node>("Board");
  // Puts the middle of the 8 x 8 array on the board centre: kCenter is 7 * 0.54 / 2 = 1.89, so
  // columns run from x -1.89 to 1.89 and the lowest row lies at y -0.15 - 1.89 = -2.04.
  gridBase->localPosition = {-kCenter, kBoardY - kCenter, 0};
  grid = gridBase->AddChild<Node>("Grid");
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      auto* cell = grid->AddChild<GridCell>("Cell_" + std::to_string(x) + "_" + std::to_string(y));
      cell->localPosition = {x * SpaceFullBetween, y * SpaceFullBetween, 0};
      cell->matPos = {x, y};
      cellRows[static_cast<size_t>(y)].columns[static_cast<size_t>(x)] = cell;
    }
  }
  // A child of `grid`, so the figures shift with the cells when Setup centres a smaller board.
  characterContent = grid->AddChild<Node>("Characters");

  canvas = composition->AddChild<Canvas>("ShareCanvas");
  titleLabel = canvas->AddChild<Label>("Title", "", 56);
  titleLabel->bold = true;
  titleLabel->localPosition = {0, 895, 0};
  scoreLabel = canvas->AddChild<Label>("Score", "", 46);
  scoreLabel->bold = true;
  scoreLabel->localPosition = {0, 830, 0};
  for (int k = 0; k < kSlots; ++k) {
    auto* slot = canvas->AddChild<AttackBoxUI>("Slot_" + std::to_string(k));
    slot->localScale = {kSlotScale, kSlotScale, 1};
    slot->SetActive(false);
    attackBoxes.push_back(slot);
  }

  takeScreenshot = AddChild<TakeScreenshot>();
  takeScreenshot->camera = camera;
  takeScreenshot->scene = composition;
}

void ShareController::Update(float dt) {
  // Needs Awake to have run. The boss is ticked from this node, which stays outside the
  // switched-off composition.
  demonBoss->Tick(dt);
}

void ShareController::Setup(const Level& level, int demonIndex, int worldIndex) {
  GameController* gc = GameController::Controller;
  // Without a game controller, or with an index outside the tables, the picture falls back to
  // white with black.
  const Color main = gc ? ColorAt(gc->demonColors, demonIndex, Color::White()) : Color::White();
  const Color second =
      gc ? ColorAt(gc->demonSecColors, demonIndex, Color::Black()) : Color::Black();

  // 1. Background and camera clear colour.
  bkgRender->color = main;
  camera->backgroundColor = main;
  // 2. The boss head.
  demonBoss->Setup(demonIndex, worldIndex);
  // 3. Grass.
  for (Sprite* s : grass) s->color = second;
  // 4. Board: the used cells, centred.
  const int rows = level.GetRows(), columns = level.GetColumns();
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      cellRows[static_cast<size_t>(i)].columns[static_cast<size_t>(j)]->Setup(
          second.WithAlpha(0.1f), j, i, j < columns && i < rows);
    }
  }
  // Shifts the used cells by half of the unused space. With 5 columns and 6 rows the shift is 0.81
  // and 0.54; the middle of the 5 columns is then 0.81 + 1.08 = 1.89, which is kCenter again.
  grid->localPosition = {(8 - columns) * SpaceFullBetween * 0.5f,
                         (8 - rows) * SpaceFullBetween * 0.5f, 0};
  // Leaves a margin of 0.2 on each side: 5 columns give a width of 2.7 + 0.4 = 3.1.
  boardBackdrop->SetSize({columns * SpaceFullBetween + 0.4f, rows * SpaceFullBetween + 0.4f});
  // 5. Pieces in their slots, shown at once.
  const std::vector<Color>* blockColors =
      gc && demonIndex >= 0 && demonIndex < static_cast<int>(gc->demonBlockColors.size())
          ? &gc->demonBlockColors[static_cast<size_t>(demonIndex)].colors
          : nullptr;
  // Pieces past the eighth are left out of the picture.
  const int pieces = std::min(static_cast<int>(level.pieces.size()), kSlots);
  const int perRow = std::min(pieces, kSlotsPerRow);
  for (int k = 0; k < pieces; ++k) {
    AttackBoxUI* slot = attackBoxes[static_cast<size_t>(k)];
    // Colours repeat when there are more pieces than colours: with 5 colours, piece 5 takes colour
    // 0 again.
    Color c = blockColors && !blockColors->empty()
                  ? (*blockColors)[static_cast<size_t>(k) % blockColors->size()]
                  : Color::White();
    slot->SetActive(true);
    slot->Setup(level.pieces[static_cast<size_t>(k)], c, Color::Black(), Color::Black(), k);
    int row = k / kSlotsPerRow, col = k % kSlotsPerRow;
    int inRow = row == 0 ? perRow : pieces - kSlotsPerRow;
    // Centres each row on its own count. With 6 pieces the first row holds 4, from x -348 to 348
    // at y -590, and the second holds 2, at x -116 and 116 and y -822.
    slot->localPosition = {(col - (inRow - 1) * 0.5f) * kSlotStep, kSlotY - row * kSlotStep, 0};
    slot->ShowStatic();
  }
  // 6. Figures, shown at once.
  for (Character* c : _figures) c->Destroy();
  _figures.clear();
  const int layer = SortingLayer("Characters");
  for (const CharacterInfo& info : level.GetCharacters()) {
    // Figures outside the used cells are skipped.
    if (info.x < 0 || info.y < 0 || info.x >= columns || info.y >= rows) continue;
    Character* c = CreateCharacter(characterContent, info.type);
    if (!c) continue;
    // The last argument grows towards the bottom row: with 6 rows, y 0 gives 6 and y 5 gives 1.
    c->Setup(main, info.x, info.y, rows - info.y);
    c->localPosition = {info.x * SpaceFullBetween, info.y * SpaceFullBetween, 0};
    SetLayerRecursive(c, layer);
    c->ForceShow();
    _figures.push_back(c);
  }
  titleLabel->text.clear();
  scoreLabel->text.clear();
}

bool ShareController::IsSharing() const {
  return takeScreenshot && takeScreenshot->IsBusy();
}

// The reason goes only to the log; the player sees the general alert, if there is a game
// controller to show it.
void ShareController::Fail(const std::string& why) {
  Log("Share failed: " + why);
  _lastOk = false;
  if (GameController* gc = GameController::Controller) gc->ShowAlertDefaultError();
}

// LastShareSucceeded keeps the earlier result until this share succeeds or fails.
void ShareController::Share(const std::string& levelName, const std::string& dateStr,
                            const std::string& score) {
  if (IsSharing()) return;  // one picture at a time
  auto path = DataFolder::PathOf(ScreenshotName);
  if (!path) {
    Fail("no data folder for the picture");
    return;
  }
  titleLabel->text = levelName;
  scoreLabel->text = score;
  // The date appears only in the text, not in the picture.
  std::string text =
      Format(Localize("text_share"), dateStr, levelName, score, GameController::GameURL);
  std::string file = path->string();
  // The callback runs after Share has returned, so it holds its own copies of the path and the
  // text.
  takeScreenshot->StartScreenshot(file, [this, file, text](bool ok, const std::string& error) {
    if (!ok) {
      Fail(error);
      return;
    }
    if (!ShareSheet::Shared().Share({file, text, ""})) {
      Fail("the share sheet could not open the picture");
      return;
    }
    _lastOk = true;
    Log("Shared the challenge picture");
  });
}

}  // namespace zk
