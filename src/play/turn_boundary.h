// The points where the game waits for the player at the start of a turn, in its discard
// phase and at a hand's end: the match under way is told of each (its log checkpoints
// there), and the turn code knows nothing of who listens.
#pragma once

// Set by the match while it runs; nullptr outside a match.
inline void (*turnBoundaryWatcher)() = nullptr;

// The turn code has reached a boundary.
inline void reachTurnBoundary() {
  if (turnBoundaryWatcher != nullptr) turnBoundaryWatcher();
}
