// The editor's flow: tools and slots, taps on the board, the live check, saving and try-it.
#include "editor/editor_controller.h"

#include <algorithm>

#include "app/game_controller.h"
#include "app/scene_controller.h"
#include "catalogue/level_manager.h"
#include "editor/attack_box_editor_ui.h"
#include "editor/editor_check_panel.h"
#include "editor/editor_files.h"
#include "editor/editor_grid.h"
#include "editor/editor_widgets.h"
#include "editor/number_picker.h"
#include "flow/scene_info.h"
#include "platform/core/log.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/shape.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "platform/input/gestures.h"
#include "platform/input/keys.h"
#include "platform/scene/physics.h"
#include "platform/scene/screens.h"
#include "play/gameplay_controller.h"
#include "text/text_format.h"

namespace zk {

namespace {

// Runs the level editor: taps, keys and picker changes become edits of the grid and the slots, and
// these edits end in RefreshCheck. Either a slot or a character tool is chosen, not both, so
// choosing one drops the other. Painted pieces are held twice, as blocks in the grid's cells and
// as cell lists in the slots, and both must change together. CurrentPuzzle joins the grid's
// characters with the slots' cells, and checking, saving and trying all start from that. Trying a
// level leaves a snapshot in resume, from which the next Start rebuilds the editor.
constexpr Color kSavedColor = Color::FromHex(0x7CE38F);
constexpr Color kRefusedColor = Color::FromHex(0xFF8A95);
// A puzzle whose difficulty search runs past this many placements is "over" it.
constexpr uint64_t kShippedEffortNodes = 2'000'000;

}  // namespace

EditorController::EditorController(std::string name) : Node(std::move(name)) {}

EditorController::~EditorController() {
  if (Current == this) Current = nullptr;
}

void EditorController::Awake() {
  Current = this;
}

void EditorController::OnDestroy() {
  // Same test as in the destructor: whichever runs first clears the pointer, and an editor that
  // has since taken over in Awake is left in place.
  if (Current == this) Current = nullptr;
}

Camera* EditorController::MainCamera() const {
  // The editor's own camera comes first, then the game controller's, then the main one. OnTapped
  // still checks the result for null.
  if (camera) return camera;
  if (GameController::Controller && GameController::Controller->mainCamera)
    return GameController::Controller->mainCamera;
  return Camera::Main();
}

const EffortRange& EditorController::ShippedEffort() {
  static EffortRange range;
  static bool worked = false;
  // The search over the loaded levels is costly, so it runs once. Until the level manager is
  // ready, callers get the default range and the next call tries again; after that the range stays
  // fixed, even if more worlds are loaded.
  if (!worked && LevelManager::Manager && LevelManager::Manager->isReady) {
    std::vector<Level> levels;
    for (int w = 0; w < LevelManager::Manager->LoadedWorlds(); ++w) {
      for (int i = 0; i < LevelManager::Manager->GetLevelsPerWorld(w); ++i) {
        levels.push_back(LevelManager::Manager->GetLevel(w, i));
      }
    }
    range = LevelsEffortRange(levels, kShippedEffortNodes);
    worked = true;
  }
  return range;
}

void EditorController::Start() {
  GameController* gc = GameController::Controller;
  // Set-up: slots, board, title; the circle opens on the screen's centre.
  for (size_t i = 0; i < attackBoxes.size(); ++i) {
    // A slot beyond the end of slotColors is white. Its position in the list becomes its index,
    // which ManageVisibleBoxes and the grid's blocks depend on, so this loop comes before both.
    Color c = i < slotColors.size() ? slotColors[i] : Color::White();
    attackBoxes[i]->Setup(c, Color::Black(), Color::Black(), static_cast<int>(i));
  }
  if (editorGrid && rowPicker && columnPicker) {
    editorGrid->Setup(rowPicker->GetValue(), columnPicker->GetValue());
    editorGrid->SetBorderColor(gc ? gc->darkSoftColor : EditorStyle::Current().soft);
  }
  if (resume) {
    EditorSnapshot snapshot = std::move(*resume);
    // Emptied before the rebuild, so a snapshot serves one return only and a later Start begins
    // with a fresh board.
    resume.reset();
    Restore(snapshot);
  } else {
    ManageVisibleBoxes();
  }
  UpdateTitle();
  // Taps and keys are ignored until this point, when the slots and board are set up.
  _isTouchesEnabled = true;
  if (gc) {
    Viewport vp = Host::CurrentViewport();
    gc->TransitionCanvasFadeOut({vp.windowWidth * 0.5f, vp.windowHeight * 0.5f}, kOpenDelay, 0);
  }
  // Neither ManageVisibleBoxes nor a Restore without a chosen slot runs a check, so the panel gets
  // its first verdict here, once the board is complete.
  RefreshCheck();
}

void EditorController::OnEnable() {
  if (rowPicker) {
    // The handlers capture this, so their subscriptions live in members that OnDisable resets; a
    // disabled editor then hears nothing.
    _rowChange =
        rowPicker->OnChangeValue.SubscribeScoped([this](int v) { Handle_OnRowChangeValue(v); });
  }
  if (columnPicker) {
    _columnChange = columnPicker->OnChangeValue.SubscribeScoped(
        [this](int v) { Handle_OnColumnChangeValue(v); });
  }
  // A recognizer set on the editor takes precedence over the current one.
  if (GestureRecognizer* g = gestureController ? gestureController : GestureRecognizer::Current()) {
    _tap = g->OnTap.SubscribeScoped([this](Vec2 p) { OnTapped(p); });
    _longPress = g->OnLongPress.SubscribeScoped([this](Vec2 p) { OnLongPressed(p); });
  }
  if (Host* host = Host::Current()) {
    _key = host->OnKeyDown.SubscribeScoped([this](int32_t key) { HandleKey(key); });
  }
}

void EditorController::OnDisable() {
  _rowChange.Reset();
  _columnChange.Reset();
  _tap.Reset();
  _longPress.Reset();
  _key.Reset();
}

// --- board size

void EditorController::Handle_OnRowChangeValue(int /*value*/) {
  // Both pickers are read and the passed value ignored, which lets the column handler share this
  // code.
  editorGrid->Setup(rowPicker->GetValue(), columnPicker->GetValue());
  if (_currentAttackBox) editorGrid->Highlight(_currentAttackBox->index);
  // A shape's origin index depends on the board width, so every slot works it out again after the
  // grid has its new size.
  for (AttackBoxEditorUI* box : attackBoxes)
    box->ManagePiece(editorGrid->GetWidth(), editorGrid->GetHeight());
  RefreshCheck();
}

void EditorController::Handle_OnColumnChangeValue(int value) {
  Handle_OnRowChangeValue(value);
}

// --- taps

void EditorController::OnTapped(Vec2 input) {
  if (!_isTouchesEnabled || _leaving) return;
  const Viewport vp = Host::CurrentViewport();
  // Slots are tested before the board, in window coordinates, and a hit ends the tap, so it cannot
  // also paint a cell behind the slot. Hidden slots are passed over.
  for (TriggerArea* area : PhysicsWorld::OverlapWindowPoint(input, vp)) {
    for (AttackBoxEditorUI* box : attackBoxes) {
      if (area == box->boxCollider && box->IsVisible()) {
        SelectSlot(box->index);
        return;
      }
    }
  }
  Camera* cam = MainCamera();
  if (!cam) return;
  // The cells lie in world space, so the window point has to go through the camera first.
  Vec3 world = cam->ScreenToWorld(input, vp);
  for (TriggerArea* area : PhysicsWorld::OverlapPoint(world.xy(), Space::World)) {
    for (EditorGridCell* cell : editorGrid->GridCells()) {
      if (area != cell->collider) continue;
      LogDebug("Tap EditorGridCell");
      if (_currentCharacter != CharacterType::Empty) {
        cell->ManageCharacter(_currentCharacter);
      } else if (_currentAttackBox) {
        AttackBoxEditorUI* box = _currentAttackBox;
        // The answer of ManageBlock decides whether the slot gains or loses this cell, keeping the
        // slot's list in step with the cell's blocks.
        if (cell->ManageBlock(box->index, box->mainColor)) {
          box->AddPiece(cell->matPos, editorGrid->GetWidth(), editorGrid->GetHeight());
        } else {
          box->RemovePiece(cell->matPos, editorGrid->GetWidth(), editorGrid->GetHeight());
        }
        cell->ColorizeBlock(box->index);
      } else {
        // With neither a tool nor a slot chosen nothing has changed, so the last check still
        // stands.
        return;
      }
      RefreshCheck();
      return;
    }
  }
}

void EditorController::OnLongPressed(Vec2 /*input*/) {}

void EditorController::SelectSlot(int index) {
  if (index < 0 || index >= static_cast<int>(attackBoxes.size())) return;
  AttackBoxEditorUI* box = attackBoxes[static_cast<size_t>(index)];
  // Choosing the current slot again changes nothing, and a hidden slot cannot be chosen, not even
  // by its number key.
  if (!box->IsVisible() || box == _currentAttackBox) return;
  // This resets _currentAttackBox and the grid's border and highlight, so it must run before the
  // new slot is stored and its colours are applied.
  DisguisedCurrentAttackBox();
  ClearCharacterButtons();
  LogDebug("Tap AttackBox");
  _currentAttackBox = box;
  // Highlight answers true only when the slot was closed and has just opened. Counting just those
  // keeps numBoxes equal to the number of open slots.
  if (box->Highlight()) {
    numBoxes += 1;
    ManageVisibleBoxes();
  }
  editorGrid->SetBorderColor(box->mainColor);
  editorGrid->Highlight(box->index);
  RefreshCheck();
}

void EditorController::DisguisedCurrentAttackBox() {
  // The border has to be restored while the pointer still names the slot; the next line forgets
  // it.
  if (_currentAttackBox) _currentAttackBox->Disguised();
  _currentAttackBox = nullptr;
  if (editorGrid) {
    editorGrid->SetBorderColor(GameController::Controller
                                   ? GameController::Controller->darkSoftColor
                                   : EditorStyle::Current().soft);
    // -1 matches no slot index, so no slot's blocks are picked out.
    editorGrid->Highlight(-1);
  }
}

void EditorController::ManageVisibleBoxes() {
  for (AttackBoxEditorUI* box : attackBoxes) {
    // Shows the open slots and the next closed one. With numBoxes 0 only slot 0 is visible;
    // opening it makes numBoxes 1 and brings up slot 1. Since a hidden slot cannot be chosen,
    // slots open in order.
    if (box->index <= numBoxes) {
      box->Show();
    } else {
      box->Hide();
    }
  }
}

int EditorController::SelectedSlot() const {
  return _currentAttackBox ? _currentAttackBox->index : -1;
}

// --- character tools

void EditorController::OnClickDemonPawn() {
  OnClickDemon(CharacterType::Pawn);
}
void EditorController::OnClickDemonBishop() {
  OnClickDemon(CharacterType::Bishop);
}
void EditorController::OnClickDemonKnight() {
  OnClickDemon(CharacterType::Knight);
}
void EditorController::OnClickDemon(CharacterType demonType) {
  SelectTool(demonType);
}
void EditorController::OnClickHuman() {
  SelectTool(CharacterType::Human);
}
void EditorController::OnClickObstacle() {
  SelectTool(CharacterType::Obstacle);
}

void EditorController::SelectTool(CharacterType type) {
  // ClearCharacterButtons resets the current tool, so the old one is kept here for the comparison
  // that follows.
  const CharacterType before = _currentCharacter;
  ClearCharacterButtons();
  if (before == type) return;  // a second tap switches the tool off
  DisguisedCurrentAttackBox();
  _currentCharacter = type;
  EditorButton* button = nullptr;
  switch (type) {
    case CharacterType::Pawn:
    case CharacterType::Bishop:
    case CharacterType::Knight:
      // The subtraction needs the three demon codes to be 3, 4 and 5, so that the index stays
      // within 0 to 2; code 4 picks button 1.
      button = demonButtons[static_cast<size_t>(static_cast<int>(type) - 3)];
      break;
    case CharacterType::Human:
      button = humanButton;
      break;
    case CharacterType::Obstacle:
      button = treeButton;
      break;
    default:
      break;
  }
  if (button) {
    button->SetFaceColor(selectBtnColor);
    button->rim->color = Color::White();
  }
}

void EditorController::ClearCharacterButtons() {
  const EditorStyle style = EditorStyle::Current();
  for (EditorButton* b :
       {demonButtons[0], demonButtons[1], demonButtons[2], humanButton, treeButton}) {
    if (!b) continue;
    b->SetFaceColor(style.dark);
    b->rim->color = style.soft;
  }
  // Also reached when buttons are missing, so the tool is switched off whether or not there is a
  // button to repaint.
  _currentCharacter = CharacterType::Empty;
}

void EditorController::OnClickTrickyPiece() {
  // Only a chosen slot that is open can become the extra piece; otherwise the call changes
  // nothing.
  if (!_currentAttackBox || !_currentAttackBox->HasPiece()) return;
  _currentAttackBox->SetTrickyPiece();
  RefreshCheck();
}

// --- level text and files

EditorPuzzle EditorController::CurrentPuzzle() const {
  EditorPuzzle p;
  p.columns = editorGrid->GetWidth();
  p.rows = editorGrid->GetHeight();
  p.characters = editorGrid->GetGrid();
  for (AttackBoxEditorUI* box : attackBoxes) {
    // Open slots without cells are left out, so a piece's position in the list can differ from its
    // slot. With slots 0 and 2 painted, pieces[1] carries slot 2, and ShowOtherSolution needs that
    // number to find the colour.
    if (!box->HasPiece() || box->IsEmpty()) continue;
    p.pieces.push_back({box->index, box->Cells(), box->isTricky});
  }
  return p;
}

std::string EditorController::GetLevelString() const {
  return EditorLevelText(PuzzleLevel(CurrentPuzzle()));
}

void EditorController::UpdateTitle() {
  // Both counts start from zero and are shown plus one: file 0 with level count 2 reads "1-3".
  if (titleLabel) titleLabel->text = Format("{0}-{1}", _fileCount + 1, _levelCount + 1);
}

bool EditorController::SaveFile() {
  const EditorPuzzle puzzle = CurrentPuzzle();
  const Level level = PuzzleLevel(puzzle);
  // A level the reader refuses would make the whole file unreadable: it is not written.
  const std::string fault = ValidateLevel(level);
  if (!fault.empty()) {
    Log("Editor: level not saved: " + fault);
    if (checkPanel) checkPanel->SetStatus("Not saved: " + AuthorWords(fault), kRefusedColor);
    return false;
  }
  const std::string text = EditorLevelText(level);
  EditorSaveResult r = AppendEditorLevel(_fileCount, text);
  // Both refusals return before Clear, so the painted board is still there to be corrected or
  // saved again.
  if (!r.ok) {
    Log("Editor: level not saved: " + r.error);
    if (checkPanel) checkPanel->SetStatus("Not saved: " + r.error, kRefusedColor);
    return false;
  }
  // Built before the count goes up, so the message names the level as the title showed it.
  const std::string saved = Format("{0}-{1}", _fileCount + 1, _levelCount + 1);
  _levelCount += 1;
  Log("Editor: saved level " + saved + " to " + r.path.string());
  // Clear ends in RefreshCheck, which blanks the status line; the "Saved" message therefore has to
  // be set after it.
  Clear();
  UpdateTitle();
  if (checkPanel) {
    checkPanel->SetStatus("Saved " + saved + " to " + r.path.filename().string(), kSavedColor);
  }
  return true;
}

bool EditorController::CreateFile() {
  // SaveFile takes its target file from this count, so it moves on first and is taken back if the
  // save fails.
  _fileCount += 1;
  if (SaveFile()) return true;
  _fileCount -= 1;  // nothing went into the new file
  UpdateTitle();
  return false;
}

void EditorController::Clear() {
  // With the count at 0, ManageVisibleBoxes below brings back slot 0 alone. The file and level
  // counts are not touched, so numbering carries on.
  numBoxes = 0;
  for (AttackBoxEditorUI* box : attackBoxes) box->Clear();
  // Cells outside the board size are cleared too: their blocks belong to slots just cleared.
  editorGrid->ClearGrid();
  DisguisedCurrentAttackBox();
  ClearCharacterButtons();
  rowPicker->Setup(kStartSize);
  columnPicker->Setup(kStartSize);
  // The grid is sized directly, after the pickers hold the start size, so the check at the end
  // sees a board that agrees with them.
  editorGrid->Setup(kStartSize, kStartSize);
  ManageVisibleBoxes();
  RefreshCheck();
}

// --- live check

std::string EditorController::AuthorWords(const std::string& readerFault) const {
  // The panel's own words for the board's first problem read better than the reader's.
  return _check.problems.empty() ? readerFault : _check.problems.front();
}

void EditorController::RefreshCheck() {
  // Each check blanks the status line, so a message meant to stay must be set after the last call
  // to this method.
  if (checkPanel) checkPanel->SetStatus("", Color::White());
  // The extra-piece tool reads as on while the chosen slot is the extra piece.
  if (trickyButton) {
    const EditorStyle style = EditorStyle::Current();
    const bool on = _currentAttackBox && _currentAttackBox->isTricky;
    trickyButton->SetFaceColor(on ? selectBtnColor : style.dark);
    trickyButton->rim->color = on ? Color::White() : style.soft;
  }
  _check = CheckPuzzle(CurrentPuzzle());
  // The drawn solution belongs to the check just replaced, so it is taken down and the painted
  // blocks come back before the panel is refreshed.
  ShowOtherSolution(false);
  if (checkPanel) checkPanel->Show(_check, ShippedEffort(), false);
}

void EditorController::ToggleOtherSolution() {
  if (!_check.other) return;
  ShowOtherSolution(!_showingOther);
  // ShowOtherSolution has already updated the flag, so the button's wording follows what is really
  // drawn.
  if (checkPanel) checkPanel->Show(_check, ShippedEffort(), _showingOther);
}

// The other solution is drawn over the board in the slots' colours, in side-by-side stripes
// like painted blocks, while the painted blocks step aside.
void EditorController::ShowOtherSolution(bool show) {
  // The flag can be true only while the check holds a second solution, which is what makes the
  // dereference further down valid.
  _showingOther = show && _check.other.has_value();
  if (!otherSolutionView || !editorGrid) return;
  // Old shapes go on every call, when hiding and before drawing anew, so stripes never pile up.
  for (const auto& child : otherSolutionView->Children()) child->Destroy();
  for (EditorGridCell* cell : editorGrid->Cells()) {
    cell->content->SetActive(!_showingOther);
    // Cells without blocks keep their count label hidden when the painted blocks return.
    cell->countLabel->SetActive(!_showingOther && !cell->blocks.empty());
  }
  otherSolutionView->SetActive(_showingOther);
  if (!_showingOther) return;
  // The placements refer to pieces by position, so this puzzle must list them as the checked one
  // did. That holds because edits go through RefreshCheck, which replaces the check.
  const EditorPuzzle puzzle = CurrentPuzzle();
  const Level level = PuzzleLevel(puzzle);
  // One colour list per cell, stored row by row: the cell at x 2, y 1 is entry kMaxBoardSide + 2.
  std::vector<std::vector<Color>> covers(static_cast<size_t>(kMaxBoardSide * kMaxBoardSide));
  for (const PiecePlacement& p : _check.other->placements) {
    const int slot = puzzle.pieces[static_cast<size_t>(p.piece)].slot;
    const Color c = slot < static_cast<int>(slotColors.size())
                        ? slotColors[static_cast<size_t>(slot)]
                        : Color::White();
    for (BoardPos cell : level.PiecePositions(p.piece, p.origin)) {
      // A position off the largest board would index outside covers or into another row.
      if (cell.x < 0 || cell.y < 0 || cell.x >= kMaxBoardSide || cell.y >= kMaxBoardSide) continue;
      covers[static_cast<size_t>(cell.y * kMaxBoardSide + cell.x)].push_back(c);
    }
  }
  const int layer = SortingLayer("PlaceBlocks");
  for (int y = 0; y < kMaxBoardSide; ++y) {
    for (int x = 0; x < kMaxBoardSide; ++x) {
      const auto& colors = covers[static_cast<size_t>(y * kMaxBoardSide + x)];
      const size_t n = colors.size();
      // Pieces covering the same cell share its width equally. The lower bound of 1 avoids a
      // division by zero on uncovered cells, which then draw nothing.
      const float w = EditorGridCell::kBlockSize / static_cast<float>(std::max<size_t>(n, 1));
      for (size_t i = 0; i < n; ++i) {
        ShapeDesc d = ShapeDesc::RoundedRect({w, EditorGridCell::kBlockSize}, 0.06f);
        auto* s = otherSolutionView->AddChild<Shape>("Other", d, colors[i].WithAlpha(0.92f));
        s->sortingLayer = layer;
        // Shapes are placed by their centre, hence the half step. With two colours the stripes are
        // half a block wide, and their centres lie a quarter block left and right of the cell's
        // centre.
        s->localPosition = {x * EditorGrid::SpaceFullBetween - EditorGridCell::kBlockSize * 0.5f +
                                w * (static_cast<float>(i) + 0.5f),
                            y * EditorGrid::SpaceFullBetween, 0};
      }
    }
  }
}

// --- leaving

bool EditorController::TryLevel() {
  if (_leaving) return false;
  const EditorPuzzle puzzle = CurrentPuzzle();
  const Level level = PuzzleLevel(puzzle);
  // An empty board is refused before ValidateLevel is asked, so there is a reason to show even if
  // the reader would accept it.
  std::string fault = puzzle.pieces.empty() ? "paint at least one piece" : ValidateLevel(level);
  if (!fault.empty()) {
    if (checkPanel) checkPanel->SetStatus("Cannot try it: " + AuthorWords(fault), kRefusedColor);
    return false;
  }
  // The snapshot and the handed level are both in place before Leave starts the change of screen,
  // since the next screen and the editor's later return depend on them.
  resume = Snapshot();
  GameplayController::handedLevel = GameplayController::HandedLevel{
      level, SceneType::Editor, Format("{0}-{1}", _fileCount + 1, _levelCount + 1), 0};
  if (!Leave(SceneType::Gameplay, tryButton)) {
    // Leave was refused, so both are withdrawn; a snapshot left behind would be restored by a
    // later Start.
    resume.reset();
    GameplayController::handedLevel.reset();
    return false;
  }
  Log("Editor: trying level " + Format("{0}-{1}", _fileCount + 1, _levelCount + 1));
  return true;
}

void EditorController::SelectBack() {
  if (_leaving) return;
  // No snapshot is taken on this way out, so the next editor starts with an empty board.
  Leave(returnScene, backButton);
}

bool EditorController::Leave(SceneType type, Node* from) {
  // The circle only closes when a screen can take the editor's place.
  Host* host = Host::Current();
  if (!host || !host->Screens().IsRegistered(SceneInfo::Name(type))) {
    Log("Editor: screen " + SceneInfo::Name(type) + " is not available");
    if (checkPanel) {
      checkPanel->SetStatus("The " + SceneInfo::TypeName(type) + " screen is not in this build",
                            kRefusedColor);
    }
    return false;
  }
  // Set before the fade starts, so taps and keys during it cannot edit the board or start a second
  // change of screen. A refusal above returns with input still enabled.
  _leaving = true;
  _isTouchesEnabled = false;
  GameController* gc = GameController::Controller;
  const Viewport vp = Host::CurrentViewport();
  // The circle closes on the button that was pressed, or on the window's centre when there is
  // none.
  Vec2 pos = from ? CanvasLocalToScreen(*from, vp).Apply({0, 0})
                  : Vec2(vp.windowWidth * 0.5f, vp.windowHeight * 0.5f);
  // Without a game controller there is no fade, and the wait in LeaveLater is zero seconds.
  float delay = gc ? gc->TransitionCanvasFadeIn(Color::Black(), pos, 0) : 0;
  StartRoutine(LeaveLater(type, delay));
  return true;
}

Routine EditorController::LeaveLater(SceneType type, float delay) {
  // Replacing the scene at once would cut the closing circle short, so the routine waits for the
  // time the fade reported.
  co_await WaitForSeconds(delay);
  if (SceneController::Controller) {
    SceneController::Controller->ReplaceScene(type, SceneName, 0);
  }
}

// --- keys

void EditorController::HandleKey(int32_t k) {
  if (!_isTouchesEnabled || _leaving) return;
  // '1' chooses slot 0 and '8' slot 7; SelectSlot ignores a number beyond the slots there are.
  if (k >= Key::Char('1') && k <= Key::Char('8')) {
    SelectSlot(k - Key::Char('1'));
  } else if (k == Key::Char('p')) {
    OnClickDemonPawn();
  } else if (k == Key::Char('b')) {
    OnClickDemonBishop();
  } else if (k == Key::Char('k')) {
    OnClickDemonKnight();
  } else if (k == Key::Char('h')) {
    OnClickHuman();
  } else if (k == Key::Char('o')) {
    OnClickObstacle();
  } else if (k == Key::Char('x')) {
    OnClickTrickyPiece();
  } else if (k == Key::Char('s')) {
    SaveFile();
  } else if (k == Key::Char('n')) {
    CreateFile();
  } else if (k == Key::Char('t')) {
    TryLevel();
  } else if (k == Key::Char('a')) {
    ToggleOtherSolution();
  } else if (k == Key::Left) {
    columnPicker->OnClickLess();
  } else if (k == Key::Right) {
    columnPicker->OnClickMore();
  } else if (k == Key::Down) {
    rowPicker->OnClickLess();
  } else if (k == Key::Up) {
    rowPicker->OnClickMore();
  }
}

// --- try-it return

EditorSnapshot EditorController::Snapshot() const {
  EditorSnapshot s;
  s.rows = editorGrid->GetHeight();
  s.columns = editorGrid->GetWidth();
  // Walks all of cellRows, not just the current width and height. Blocks are not recorded here,
  // because Restore rebuilds them from the slots' cells.
  for (const EditorCellRow& row : editorGrid->cellRows) {
    std::vector<int> codes;
    for (EditorGridCell* cell : row.columns) codes.push_back(cell->GetCharacterIndex());
    s.characters.push_back(std::move(codes));
  }
  for (AttackBoxEditorUI* box : attackBoxes) {
    // The values must follow the order of the Slot fields: open, tricky, cells.
    s.slots.push_back({box->HasPiece(), box->isTricky, box->matrixPositions});
  }
  s.numBoxes = numBoxes;
  // -1 stands for no chosen slot, and Restore then looks at the tool instead.
  s.selectedSlot = SelectedSlot();
  s.tool = _currentCharacter;
  s.fileCount = _fileCount;
  s.levelCount = _levelCount;
  return s;
}

void EditorController::Restore(const EditorSnapshot& s) {
  _fileCount = s.fileCount;
  _levelCount = s.levelCount;
  rowPicker->Setup(s.rows);
  columnPicker->Setup(s.columns);
  // Sized from what the pickers hold after their set-up, so the grid and the pickers agree even if
  // a picker did not take the stored number.
  editorGrid->Setup(rowPicker->GetValue(), columnPicker->GetValue());
  for (size_t y = 0; y < s.characters.size() && y < kMaxBoardSide; ++y) {
    for (size_t x = 0; x < s.characters[y].size() && x < kMaxBoardSide; ++x) {
      int code = s.characters[y][x];
      // A code that is no character becomes an empty cell, so the cast never makes an invalid
      // type.
      editorGrid->cellRows[y].columns[x]->SetCharacter(
          IsCharacterCode(code) ? static_cast<CharacterType>(code) : CharacterType::Empty);
    }
  }
  // A count equal to the number of slots comes down by one. With 8 slots, 8 becomes 7, and the
  // test index <= 7 still shows them all.
  numBoxes = std::clamp(s.numBoxes, 0, static_cast<int>(attackBoxes.size()) - 1);
  for (size_t i = 0; i < s.slots.size() && i < attackBoxes.size(); ++i) {
    const EditorSnapshot::Slot& slot = s.slots[i];
    AttackBoxEditorUI* box = attackBoxes[i];
    if (!slot.open) continue;
    // The slot is opened here, before SelectSlot runs below; otherwise choosing it would open it
    // then and count it in numBoxes a second time.
    box->AddPieceBlock();
    // SetTrickyPiece flips the mark, so it may be called only when the two differ.
    if (slot.tricky != box->isTricky) box->SetTrickyPiece();
    for (auto [row, column] : slot.cells) {
      EditorGridCell* cell = editorGrid->GetCell({column, row});
      if (!cell) continue;
      // The test keeps a cell from getting two blocks of the same slot if it is listed twice.
      if (!cell->HasBlock(box->index)) cell->CreateBlock(box->index, box->mainColor);
      // Added straight to the list, not through AddPiece, so the shape is rebuilt once after the
      // loop and not for each cell.
      box->matrixPositions.push_back({row, column});
    }
    box->ManagePiece(editorGrid->GetWidth(), editorGrid->GetHeight());
  }
  // Has to come before SelectSlot, which ignores slots that are not visible.
  ManageVisibleBoxes();
  if (s.selectedSlot >= 0 && s.selectedSlot < static_cast<int>(attackBoxes.size())) {
    SelectSlot(s.selectedSlot);
  } else if (s.tool != CharacterType::Empty) {
    // Reached only without a chosen slot, since SelectTool would drop that choice again.
    SelectTool(s.tool);
  }
}

}  // namespace zk
