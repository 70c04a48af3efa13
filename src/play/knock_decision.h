// The computer's knock decision: a draw from a range that grows with its turns.
#pragma once

// The range m of the knock draw random(m) for the deadwood on the computer's turn t.
int knockRange(int deadwood, int turns);
// The knock decision for the deadwood: within knockLimit, knockDraw = random(m), and
// the computer knocks when it is 1.
bool computerKnocks(int deadwood);
inline int knockDraw = 0;  // the last knock draw
