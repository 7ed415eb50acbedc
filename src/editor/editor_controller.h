// EditorController: the level editor screen's flow: board size, character tools, piece slots
// painted on the board, the live check after every change, saving level text to the editor
// files, and trying the puzzle on the play screen.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "level/character_type.h"
#include "level/editor_puzzle.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"

namespace zk {

class AttackBoxEditorUI;
class Camera;
class EditorButton;
class EditorCheckPanel;
class EditorGrid;
class GestureRecognizer;
class Label;
class NumberPicker;
enum class SceneType : int;

// Everything the author has made, kept while the try-it play screen runs.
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

class EditorController : public Node {
 public:
  static constexpr const char* SceneName = "EditorScene";
  static constexpr int kSlotCount = 8;
  static constexpr int kStartSize = 3;
  static constexpr float kOpenDelay = 0.5f;

  // The editor now running; nullptr when none.
  static inline EditorController* Current = nullptr;
  // Set when leaving for the try-it play screen: the next editor starts from it.
  static inline std::optional<EditorSnapshot> resume;
  // Where the back button leads (the screen the editor was opened from).
  static inline SceneType returnScene = static_cast<SceneType>(0);  // the menu

  explicit EditorController(std::string name = "EditorController");
  ~EditorController() override;

  // --- layout (set by the screen)
  GestureRecognizer* gestureController = nullptr;  // nullptr = the host's
  std::vector<AttackBoxEditorUI*> attackBoxes;
  NumberPicker* rowPicker = nullptr;
  NumberPicker* columnPicker = nullptr;
  EditorGrid* editorGrid = nullptr;
  std::array<EditorButton*, 3> demonButtons{};  // pawn, bishop, knight
  EditorButton* humanButton = nullptr;
  EditorButton* treeButton = nullptr;
  EditorButton* trickyButton = nullptr;
  EditorButton* saveButton = nullptr;
  EditorButton* newFileButton = nullptr;
  EditorButton* tryButton = nullptr;
  Node* backButton = nullptr;
  Label* titleLabel = nullptr;
  EditorCheckPanel* checkPanel = nullptr;
  Node* otherSolutionView = nullptr;  // under the board's cells
  Camera* camera = nullptr;           // nullptr = the game controller's main camera
  Color selectBtnColor = Color::FromHex(0x3A4A66);
  std::vector<Color> slotColors;  // slot i's colour

  int numBoxes = 0;

  // --- the screen's operations
  void Handle_OnRowChangeValue(int value);
  void Handle_OnColumnChangeValue(int value);
  void OnTapped(Vec2 input);
  void OnLongPressed(Vec2 input);
  void DisguisedCurrentAttackBox();
  void ManageVisibleBoxes();
  void OnClickDemonPawn();
  void OnClickDemonBishop();
  void OnClickDemonKnight();
  void OnClickDemon(CharacterType demonType);
  void OnClickHuman();
  void OnClickObstacle();
  void OnClickTrickyPiece();
  void ClearCharacterButtons();
  // The level text of the board as it stands, followed by a comma.
  std::string GetLevelString() const;
  // Appends the level to the current editor file and starts a new level. False (with the
  // reason on the panel) when it was not written; the board then stays as it is.
  bool SaveFile();
  // The current level opens a new file.
  bool CreateFile();
  void Clear();

  // Chooses slot `index` as a tap on it does (keys 1 to 8).
  void SelectSlot(int index);
  // Plays the puzzle on the play screen and comes back to it (false, with the reason on the
  // panel, when the level could not be played).
  bool TryLevel();
  void SelectBack();
  // Shows or hides a solution of the tray's pieces other than the painted one.
  void ToggleOtherSolution();
  void HandleKey(int32_t key);

  // --- state for the panel, tests and the try-it return
  EditorPuzzle CurrentPuzzle() const;
  const PuzzleCheck& LastCheck() const { return _check; }
  // Runs the check on the board as it stands and shows it (every change calls it).
  void RefreshCheck();
  bool IsShowingOtherSolution() const { return _showingOther; }
  int SelectedSlot() const;
  CharacterType CurrentCharacter() const { return _currentCharacter; }
  int FileCount() const { return _fileCount; }
  int LevelCount() const { return _levelCount; }
  EditorSnapshot Snapshot() const;
  void Restore(const EditorSnapshot& snapshot);
  // The shipped levels' difficulty range (worked out once from the catalogue).
  static const EffortRange& ShippedEffort();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void UpdateTitle();
  std::string AuthorWords(const std::string& readerFault) const;
  void SelectTool(CharacterType type);
  void ShowOtherSolution(bool show);
  Camera* MainCamera() const;
  Routine LeaveLater(SceneType type, float delay);
  // Closes the circle on `from` and replaces the editor; false (nothing happens) when this
  // build has no such screen.
  bool Leave(SceneType type, Node* from);

  AttackBoxEditorUI* _currentAttackBox = nullptr;
  bool _isTouchesEnabled = false;
  CharacterType _currentCharacter = CharacterType::Empty;
  int _fileCount = 0;
  int _levelCount = 0;
  PuzzleCheck _check;
  bool _showingOther = false;
  bool _leaving = false;
  Subscription _rowChange, _columnChange, _tap, _longPress, _key;
};

}  // namespace zk
