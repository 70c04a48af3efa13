/*
 * Decides at random whether the computer knocks, from its deadwood and turn count.
 */
#include "play/knock_decision.h"

#include "cards/cards.h"
#include "platform/program/clock.h"

int knockRange(int deadwood, int turns) {
  // Deadwood 9 on turn 5 gives 9 / 5 = 1, a range too small to draw a 1.
  if (turns < 6) return deadwood / (10 - turns);
  if (turns < 10) return deadwood + turns / 4;
  return deadwood + 4 * turns;
}

bool computerKnocks(int deadwood) {
  if (deadwood > knockLimit) return false;
  knockDraw = random(knockRange(deadwood, computerTurns));  // 0 when the range is 0
  return knockDraw == 1;
}
