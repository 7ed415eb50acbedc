// Test helper: the whole game booted headless into the level editor, with taps on its cells,
// slots and buttons made through injected pointer events.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_boot.h"
#include "editor/attack_box_editor_ui.h"
#include "editor/editor_check_panel.h"
#include "editor/editor_controller.h"
#include "editor/editor_entry.h"
#include "editor/editor_grid.h"
#include "editor/editor_screen.h"
#include "editor/editor_widgets.h"
#include "editor/number_picker.h"
#include "flow/scene_info.h"
#include "platform/draw/camera.h"
#include "platform/draw/canvas.h"
#include "platform/draw/text.h"
#include "platform/host/host.h"
#include "play/gameplay_controller.h"
#include "play/hint_button.h"
#include "play/register_gameplay.h"
#include "progress/player_info_controller.h"
#include "support/shown_screen.h"

namespace zk::testing {

class EditorRun {
 public:
  explicit EditorRun(std::filesystem::path dataDir = {}) {
    dataPath = dataDir.empty() ? data.path : dataDir;
    boot = std::make_unique<GameBoot>(
        dataPath, 540, 960, std::filesystem::path{},
        Session::OpenRequest{static_cast<int>(SceneType::Editor), -1, -1});
    RegisterEditorScreen(boot->host->Screens(), boot->services);
    RegisterGameplayScreen(boot->host->Screens(), boot->services,
                           PlayScreenEditorEntry(boot->services));
  }
  ~EditorRun() { boot.reset(); }

  Host& host() { return *boot->host; }
  Session& session() { return boot->session; }
  EditorController& C() const { return *testing::Shown<EditorScreen>(); }
  void Step(int frames) { boot->Step(frames); }
  void Seconds(float s) { Step(static_cast<int>(s * 60 + 0.5f)); }

  // Steps until the editor has started and its buttons take presses (false after
  // `maxFrames`).
  bool WaitEditor(int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      if (testing::Shown<EditorScreen>() && testing::Shown<EditorScreen>()->HasStarted()) {
        Seconds(1.0f);
        return true;
      }
      Step(1);
    }
    return false;
  }

  Viewport View() { return host().GetViewport(); }
  Vec2 NodeScreen(const Node& node) { return CanvasLocalToScreen(node, View()).Apply({0, 0}); }
  Vec2 CellScreen(BoardPos p) {
    Camera* cam = &boot->services.MainCamera();
    return cam->WorldToScreen(C().editorGrid->CellWorldPosition(p), View());
  }

  void Tap(Vec2 p) {
    host().InjectPointerDown(p);
    Step(1);
    host().InjectPointerUp(p);
    Step(1);
  }
  void TapNode(const Node& node) { Tap(NodeScreen(node)); }
  void TapCell(int column, int row) { Tap(CellScreen({column, row})); }
  // A slot, and the time its opening animation takes (the next slot shows meanwhile).
  void TapSlot(int index) {
    TapNode(*C().attackBoxes[static_cast<size_t>(index)]);
    Seconds(0.4f);
  }
  void Key(int32_t key) {
    host().InjectKey(key);
    Step(1);
  }
  // Paints the cells (column, row) with slot `index`.
  void Paint(int index, std::initializer_list<BoardPos> cells) {
    TapSlot(index);
    for (BoardPos p : cells) TapCell(p.x, p.y);
  }
  // Sets the board size through the pickers' buttons.
  void Size(int columns, int rows) {
    while (C().columnPicker->GetValue() < columns) TapNode(*C().columnPicker->moreButton);
    while (C().columnPicker->GetValue() > columns) TapNode(*C().columnPicker->lessButton);
    while (C().rowPicker->GetValue() < rows) TapNode(*C().rowPicker->moreButton);
    while (C().rowPicker->GetValue() > rows) TapNode(*C().rowPicker->lessButton);
  }
  std::string Headline() const { return C().checkPanel->HeadlineText(); }

  bool Screenshot(const std::string& path) { return boot->backend->SaveScreenshot(path); }

  TempDir data;
  std::filesystem::path dataPath;
  std::unique_ptr<GameBoot> boot;
};

}  // namespace zk::testing
