// Reduced motion: a player's choice to leave out the game's puffs, stars, particles, pulses and
// panel slides. The rules' timeline does not depend on it.
#pragma once

namespace Velmora::Tessaly {

// The stored "ReducedMotion" (1 on, 0 off); with none stored, what the system prefers (the
// browser's prefers-reduced-motion; off on the desktop).
bool ReducedMotion();
// Stores the choice (no save of the store).
void SetReducedMotion(bool on);

}  // namespace Velmora::Tessaly
