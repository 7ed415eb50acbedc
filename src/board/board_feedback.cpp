// Piece and tray feedback through the game's haptics manager and sound set.
#include "board/board_feedback.h"

#include "services/game_sounds.h"
#include "services/vibration_manager.h"

namespace zk {

void PieceHaptic(HapticKind kind) {
  if (VibrationManager::Manager) VibrationManager::Manager->Haptic(kind, false);
}

const PieceClips& GetPieceClips() {
  static const PieceClips clips = [] {
    PieceClips c;
    c.drag = {GameSounds::Drag()};
    c.drop = {GameSounds::Drop()};
    c.dropOut = GameSounds::DropOut();
    c.slotShow = {GameSounds::SlotShow()};
    return c;
  }();
  return clips;
}

}  // namespace zk
