// Haptics and sound clips of the pieces and the tray, in one place.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/services/haptics.h"

namespace zk {

// Haptic feedback of a piece moment, through the game's haptics switch.
void PieceHaptic(HapticKind kind);

struct PieceClips {
  std::vector<AudioClipRef> drag;      // a piece is picked up
  std::vector<AudioClipRef> drop;      // a piece is laid on the board
  AudioClipRef dropOut;                // a piece flies back to its slot
  std::vector<AudioClipRef> slotShow;  // a tray slot appears
};
// The clips, made once on first use.
const PieceClips& GetPieceClips();

}  // namespace zk
