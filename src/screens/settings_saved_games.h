// SavedGamesList: the overlay listing the account's cloud copies, with the delete-all button.
#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/draw/canvas.h"
#include "platform/scene/animator.h"
#include "record/player_data.h"
#include "services/overlay_style.h"

namespace zk {

class Label;
class ScrollList;

// Each row shows "slot_game" with its 1-based position and the copy's date (and the device
// that wrote it). Tapping a row raises OnItemSelected(index); the button below the list raises
// OnButtonClick; the backdrop or the close cross hides the list.
class SavedGamesList : public Canvas {
 public:
  static constexpr const char* ShowState = "SavedGamesList_Show";
  static constexpr const char* HideState = "SavedGamesList_Hide";
  static constexpr float RemoveDelay = 0.4f;
  static constexpr int MaxRows = 5;  // rows shown at once; the list scrolls through more

  explicit SavedGamesList(std::string name = "SavedGamesList");

  Event<int> OnItemSelected;
  Event<> OnButtonClick;

  Animator* animator = nullptr;
  Label* titleLabel = nullptr;
  Label* emptyLabel = nullptr;
  overlay::FramedButton button;
  Button* closeButton = nullptr;
  std::vector<Button*> rows;

  // `title` and `buttonText` are shown as given; rows are made from `items` in their order.
  void Setup(const std::string& title, const std::vector<SavedGameItem>& items,
             const std::string& buttonText, Color accent);
  void Show();
  // Plays the hide state and removes the overlay.
  void Hide();
  bool IsHiding() const { return _hiding; }

  // "25 Dec 2026, 14:05" (month names in English and Spanish by the text table's language).
  static std::string DateText(const CivilDateTime& when, const std::string& langCode);
  // A copy's modification time (seconds since 1970, UTC) as local civil time.
  static CivilDateTime LocalTime(int64_t seconds);

 protected:
  void Awake() override;

 private:
  CanvasGroup* _group = nullptr;
  Node* _panel = nullptr;
  ScrollList* _rowsRoot = nullptr;
  overlay::PanelArt _art;
  bool _hiding = false;
  std::vector<EventToken> _tokens;
};

}  // namespace zk
