// Piece and tray feedback through the game's haptics manager and sound set.
#include "board/board_feedback.h"

#include "board/board_sounds.h"
#include "services/vibration_manager.h"

namespace zk {

void PieceHaptic(HapticKind kind) {
  if (VibrationManager::Manager) VibrationManager::Manager->Haptic(kind, false);
}

const PieceClips& GetPieceClips() {
  static const PieceClips clips = [] {
    PieceClips c;
    c.drag = {BoardSounds::Drag()};
    c.drop = {BoardSounds::Drop()};
    c.dropOut = BoardSounds::DropOut();
    c.slotShow = {BoardSounds::SlotShow()};
    return c;
  }();
  return clips;
}

}  // namespace zk
