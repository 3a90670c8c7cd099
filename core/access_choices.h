// The player's choices for playing without the screen's pictures alone: spoken moves (the
// desktop says each move through the speech service) and vibration (the browser's short buzz on
// a merge, a refused drop and a clearing).
#pragma once

namespace Velmora::Tessaly {

// The stored "SpokenMoves" (1 on, 0 off); with none stored, on exactly when the system says a
// screen reader runs.
bool SpokenMoves();
void SetSpokenMoves(bool on);
// The stored "Haptics" (1 on, 0 off); with none stored, on unless motion is reduced (stored or
// the system's preference).
bool Haptics();
void SetHaptics(bool on);

}  // namespace Velmora::Tessaly
