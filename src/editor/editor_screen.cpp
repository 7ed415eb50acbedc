// The editor screen's layout and its registration.
#include "editor/editor_screen.h"

#include <algorithm>

#include "app/canvas_screen_helper.h"
#include "app/game_controller.h"
#include "editor/attack_box_editor_ui.h"
#include "editor/editor_check_panel.h"
#include "editor/editor_controller.h"
#include "editor/editor_grid.h"
#include "editor/editor_widgets.h"
#include "editor/number_picker.h"
#include "level/world_index.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/picture.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/scene/screens.h"
#include "platform/ui/focus_group.h"
#include "scenery/art/character_art.h"
#include "scenery/board_layers.h"
#include "scenery/infinite_bkg.h"

namespace zk {

namespace {

constexpr int kBackgroundOrder = -1000;
constexpr float kFigureIconScale = 190;  // reference pixels per world unit of figure art
constexpr float kBackSize = 128;
constexpr Vec2 kWideButton{300, 104};

std::shared_ptr<const Picture> BackArrow() {
  auto p = std::make_shared<Picture>();
  // The shaft starts at x = -22, just inside the head's tip at -24, so its end stays under the
  // head's strokes.
  p->AddLine({-22, 0}, {24, 0}, 12, Color::White());
  p->AddPolyline({{2, 24}, {-24, 0}, {2, -24}}, 12, Color::White());
  return p;
}

std::shared_ptr<const Picture> PlayTriangle() {
  auto p = std::make_shared<Picture>();
  p->AddPolygon({{-12, 18}, {-12, -18}, {20, 0}}, Color::White());
  return p;
}

// A piece with one box set apart: the extra piece.
std::shared_ptr<const Picture> ExtraIcon() {
  auto p = std::make_shared<Picture>();
  const Color c = Color::White();
  p->AddRect({-14, 8}, {24, 24}, 5, c);
  p->AddRect({14, 8}, {24, 24}, 5, c);
  p->AddRect({-14, -20}, {24, 24}, 5, c);
  // The fourth box has the size and corners of the other three but is only outlined, which sets it
  // apart from the filled ones.
  ShapeDesc ring = ShapeDesc::RoundedRect({24, 24}, 5);
  ring.stroke = true;
  ring.thickness = 4;
  p->Add(ring, c, {14, -20});
  return p;
}

// Figure art drawn on a button: shadow, tinted back and body, face.
void AddFigureIcon(EditorButton* button, const art::FigureArt& figure, bool tint) {
  // Figure art is measured in world units. Scaling this holder alone brings it to canvas pixels,
  // 190 to a unit, and leaves the button's other children at their own size.
  Node* holder = button->AddChild<Node>("Figure");
  holder->localScale = {kFigureIconScale, kFigureIconScale, 1};
  holder->localPosition = {0, 4, 0};
  // The order of this list is the order in which the parts are added: shadow first, face last.
  // Only back and body follow `tint`; shadow and face keep their own colours.
  for (auto [pic, tinted] : {std::pair{art::Shadow(), false}, std::pair{figure.back, tint},
                             std::pair{figure.body, tint}, std::pair{figure.face, false}}) {
    // A figure may come without one of its layers; an empty one gets no sprite.
    if (!pic) continue;
    auto* s = holder->AddChild<Sprite>("Part", pic);
    if (tinted) s->color = EditorGridCell::kFigureTint;
  }
  // The figure was added after the badge, so the badge is moved to the end again to stay in front
  // of it.
  button->keyBadge->SetAsLastSibling();
}

EditorButton* AddTool(Node* parent, const std::string& name, int slot, const std::string& keyName,
                      const EditorStyle& style) {
  auto* b = parent->AddChild<EditorButton>(
      name, Vec2(EditorScreen::kToolSize, EditorScreen::kToolSize), style);
  // Six tools centred on x = 0: slot 0 stands at -2.5 steps, slot 5 at +2.5. A seventh tool would
  // need a new midpoint here.
  b->localPosition = {(slot - 2.5f) * EditorScreen::kToolStep, EditorScreen::kToolsY, 0};
  b->SetKey(keyName);
  return b;
}

}  // namespace

// Builds the whole tree, then wires the controller to it. The caller owns the root, and through it
// the nodes that the raw pointers below refer to. Game controller, host and camera may each be
// missing; the layout then uses the fallbacks set beside each use.
std::unique_ptr<Node> EditorScreen::Build() {
  RegisterBoardLayers();
  auto root = std::make_unique<Node>(EditorController::SceneName);
  GameController* gc = GameController::Controller;
  const EditorStyle style = EditorStyle::Current();

  // --- world: background and board
  auto* bkg = root->AddChild<InfiniteBkg>();
  bkg->sortingOrder = kBackgroundOrder;
  bkg->Setup(6);
  // Board height used when there is no host or no camera to measure with.
  float boardY = 0.25f;
  Host* host = Host::Current();
  Camera* cam = gc && gc->mainCamera ? gc->mainCamera : Camera::Main();
  if (host && cam) {
    Viewport vp = host->GetViewport();
    // The board's place is set in canvas pixels, but the board lives in the world. The canvas
    // point goes to the screen, then to the world, and is kept as a height relative to the
    // camera's centre.
    boardY = cam->ScreenToWorld(vp.CanvasToScreen({0, kBoardCanvasY}), vp).y - cam->Center().y;
  }
  auto* grid = root->AddChild<EditorGrid>();
  grid->localScale = {kBoardScale, kBoardScale, 1};
  // The node's origin is the centre of cell (0, 0), not of the board. With 8 cells a side kCenter
  // is 7 * 0.54 / 2 = 1.89, so moving back by 1.89 times the scale puts the matrix's centre at x =
  // 0 and y = boardY.
  grid->localPosition = {-EditorGrid::kCenter * kBoardScale,
                         boardY - EditorGrid::kCenter * kBoardScale, 0};
  // Placed under the cells' parent, which the grid moves to centre the used part, so a solution
  // drawn here stays aligned with the cells at any board size. Hidden until the controller shows
  // it.
  auto* other = grid->grid->AddChild<Node>("OtherSolution");
  other->SetActive(false);

  // --- interface
  auto* canvas = root->AddChild<Canvas>("EditorCanvas", 10);
  auto* back = canvas->AddChild<Button>("BackButton");
  back->isScreenBack = true;  // Backspace presses it
  back->SetCircle(kBackSize * 0.5f + 10);
  back->localPosition = {kBackPosition.x, kBackPosition.y, 0};
  back->cooldownSeconds = 1;
  back->AddChild<Shape>("Border", ShapeDesc::Circle(kBackSize + 16), style.soft);
  back->AddChild<Shape>("Face", ShapeDesc::Circle(kBackSize), style.dark);
  back->AddChild<Sprite>("Arrow", BackArrow());

  // Left empty here; the controller gets this label below as titleLabel and writes its text.
  auto* title = canvas->AddChild<Label>("TitleLabel", "", 84);
  title->bold = true;
  title->color = style.accent;
  title->localPosition = {kTitlePosition.x, kTitlePosition.y, 0};
  auto* subtitle = canvas->AddChild<Label>("Subtitle", "level editor", 30);
  subtitle->color = Color::White().WithAlpha(0.5f);
  subtitle->localPosition = {kTitlePosition.x, kTitlePosition.y - 66, 0};

  auto* tryButton = canvas->AddChild<EditorButton>("TryButton", Vec2(220, 112), style);
  tryButton->localPosition = {kTryPosition.x, kTryPosition.y, 0};
  tryButton->SetIcon(PlayTriangle(), 1, {-58, 0});
  tryButton->SetCaption("Try", 44, {18, 0});
  tryButton->SetKey("T");
  tryButton->cooldownSeconds = 1;

  auto* columns = canvas->AddChild<NumberPicker>("ColumnPicker", "columns", style);
  columns->localPosition = {-kPickerX, kPickersY, 0};
  auto* rows = canvas->AddChild<NumberPicker>("RowPicker", "rows", style);
  rows->localPosition = {kPickerX, kPickersY, 0};
  columns->lessButton->SetKey("\xE2\x86\x90");  // arrows: left / right for columns
  columns->moreButton->SetKey("\xE2\x86\x92");
  rows->lessButton->SetKey("\xE2\x86\x93");  // down / up for rows
  rows->moreButton->SetKey("\xE2\x86\x91");
  // Both sides run from 1 to kMaxBoardSide, the size of the fixed cell matrix, and start at
  // kStartSize, 3. A larger maximum would ask the grid for cells it does not have.
  for (NumberPicker* p : {columns, rows}) {
    p->minValue = 1;
    p->maxValue = kMaxBoardSide;
    p->Setup(EditorController::kStartSize);
  }

  auto* pawn = AddTool(canvas, "PawnButton", 0, "P", style);
  AddFigureIcon(pawn, art::Demon(CharacterType::Pawn), true);
  auto* bishop = AddTool(canvas, "BishopButton", 1, "B", style);
  AddFigureIcon(bishop, art::Demon(CharacterType::Bishop), true);
  auto* knight = AddTool(canvas, "KnightButton", 2, "K", style);
  AddFigureIcon(knight, art::Demon(CharacterType::Knight), true);
  auto* human = AddTool(canvas, "HumanButton", 3, "H", style);
  AddFigureIcon(human, art::HumanFigure(), false);
  auto* tree = AddTool(canvas, "TreeButton", 4, "O", style);
  {
    // The tree has no back, body and face layers and takes its own green, so it is put together
    // here instead of through AddFigureIcon.
    Node* holder = tree->AddChild<Node>("Figure");
    holder->localScale = {kFigureIconScale, kFigureIconScale, 1};
    holder->AddChild<Sprite>("Shadow", art::Shadow());
    holder->AddChild<Sprite>("Tree", art::Tree(0))->color = Color(0.55f, 0.85f, 0.6f, 1);
    tree->keyBadge->SetAsLastSibling();
  }
  auto* tricky = AddTool(canvas, "TrickyButton", 5, "X", style);
  tricky->SetIcon(ExtraIcon(), 1.2f, {0, 12});
  auto* trickyCaption = tricky->AddChild<Label>("Caption", "extra", 26);
  trickyCaption->localPosition = {0, -44, 0};
  trickyCaption->color = Color::White().WithAlpha(0.7f);
  tricky->keyBadge->SetAsLastSibling();

  std::vector<AttackBoxEditorUI*> slots;
  std::vector<Color> slotColors;
  for (int i = 0; i < EditorController::kSlotCount; ++i) {
    auto* slot = canvas->AddChild<AttackBoxEditorUI>("AttackBox_" + std::to_string(i));
    // Eight slots centred on x = 0: slot 0 stands at -3.5 steps, slot 7 at +3.5.
    slot->localPosition = {(i - (EditorController::kSlotCount - 1) * 0.5f) * kSlotStep, kSlotsY, 0};
    slots.push_back(slot);
    // Slots take the world colours; past them, the first world's piece colours.
    Color c = Color::White();
    // demonColors must hold at least kWorldCountWithDaily entries, as the index is checked only
    // against that count.
    if (gc && i < kWorldCountWithDaily) {
      c = gc->demonColors[static_cast<size_t>(i)];
    } else if (gc && !gc->demonBlockColors.empty() &&
               static_cast<size_t>(i) < gc->demonBlockColors[0].colors.size()) {
      // Indexed by the slot number itself, not counted again from 0: the first slot past the world
      // colours takes entry i of this list. If the list is too short, the slot stays white.
      c = gc->demonBlockColors[0].colors[static_cast<size_t>(i)];
    } else if (!gc) {
      // Without a game controller there are no palettes to read, so the slots take these eight
      // fixed colours, one each.
      static constexpr uint32_t kFallback[] = {0xFF2E88, 0xFF7A12, 0xFFD42A, 0x3DDC5A,
                                               0x1FB8E0, 0xF23A3A, 0xA45CFF, 0x2EE6AE};
      c = Color::FromHex(kFallback[i % 8]);
    }
    // Pushed once per slot in the same loop as `slots`, so entry i of both lists belongs to the
    // same slot.
    slotColors.push_back(c);
  }
  auto* slotsHint = canvas->AddChild<Label>("SlotsHint", "pieces: keys 1 to 8", 24);
  slotsHint->color = Color::White().WithAlpha(0.45f);
  slotsHint->localPosition = {0, kSlotsY + AttackBoxEditorUI::kSize * 0.5f + 26, 0};

  auto* panel = canvas->AddChild<EditorCheckPanel>("CheckPanel", style);
  panel->localPosition = {0, kPanelY, 0};

  auto* save = canvas->AddChild<EditorButton>("SaveButton", kWideButton, style);
  save->localPosition = {-170, kButtonsY, 0};
  save->SetCaption("Save", 42);
  save->SetKey("S");
  save->cooldownSeconds = 0.5f;
  auto* newFile = canvas->AddChild<EditorButton>("NewFileButton", kWideButton, style);
  newFile->localPosition = {170, kButtonsY, 0};
  newFile->SetCaption("New file", 42);
  newFile->SetKey("N");
  newFile->cooldownSeconds = 0.5f;

  // Tall screens: the top rows and the bottom rows move out to the screen's edges.
  auto* margins = canvas->AddChild<CanvasScreenHelper>();
  if (host) {
    // Half of the height beyond the reference, and never below 0, so shorter screens keep the
    // plain layout. A canvas 400 taller gives extra = 200 and margins of +100 at the top and -100
    // at the bottom.
    float extra = std::max(0.f, (host->GetViewport().CanvasHeight() - kReferenceHeight) * 0.5f);
    margins->marginTop = extra * 0.5f;
    margins->marginBottom = -extra * 0.5f;
  }
  margins->marginShare = 0.5f;
  // Pickers, tools, slots and check panel are in neither list, so they keep their places around
  // the board.
  margins->topObjects = {back, title, subtitle, tryButton};
  margins->bottomObjects = {save, newFile};

  // --- the controller
  auto* c = root->AddChild<EditorController>();
  c->attackBoxes = slots;
  c->slotColors = slotColors;
  c->rowPicker = rows;
  c->columnPicker = columns;
  c->editorGrid = grid;
  // The order is fixed by the field: pawn, bishop, knight.
  c->demonButtons = {pawn, bishop, knight};
  c->humanButton = human;
  c->treeButton = tree;
  c->trickyButton = tricky;
  c->saveButton = save;
  c->newFileButton = newFile;
  c->tryButton = tryButton;
  c->backButton = back;
  c->titleLabel = title;
  c->checkPanel = panel;
  c->otherSolutionView = other;
  c->selectBtnColor = style.soft;
  if (gc) c->camera = gc->mainCamera;

  // The handlers hold the raw pointer `c`. That works because the controller and the buttons hang
  // under the same root and belong to one screen.
  pawn->OnClick.Subscribe([c] { c->OnClickDemonPawn(); });
  bishop->OnClick.Subscribe([c] { c->OnClickDemonBishop(); });
  knight->OnClick.Subscribe([c] { c->OnClickDemonKnight(); });
  human->OnClick.Subscribe([c] { c->OnClickHuman(); });
  tree->OnClick.Subscribe([c] { c->OnClickObstacle(); });
  tricky->OnClick.Subscribe([c] { c->OnClickTrickyPiece(); });
  // SaveFile's result is dropped here, as is TryLevel's below: on failure they put the reason on
  // the check panel themselves.
  save->OnClick.Subscribe([c] { c->SaveFile(); });
  newFile->OnClick.Subscribe([c] { c->CreateFile(); });
  tryButton->OnClick.Subscribe([c] { c->TryLevel(); });
  back->OnClick.Subscribe([c] { c->SelectBack(); });
  panel->OnShowOther.Subscribe([c] { c->ToggleOtherSolution(); });
  // Arrows size the board here (the editor's shortcuts); Tab moves the focus.
  root->AddChild<FocusGroup>()->LeaveArrows(true);
  return root;
}

// Finds the controller by the default name its constructor gives it, which Build relies on by
// passing none. Naming it otherwise in Build would break this lookup. A node of that name but
// another type gives nullptr.
EditorController* EditorScreen::ControllerOf(Node& screenRoot) {
  return dynamic_cast<EditorController*>(screenRoot.Find("EditorController"));
}

// Registers the build function, not a finished tree, under the same name that Build gives its root
// node.
void RegisterEditorScreen(ScreenManager& screens) {
  screens.Register(EditorController::SceneName, &EditorScreen::Build);
}

}  // namespace zk
