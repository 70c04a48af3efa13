// What one hand leaves for the next for the whole program: the owner mark, the last
// hints and the position of the card drawn last. The match log keeps it with the input.
#pragma once

#include "cards/melds.h"
#include "play/discard_choice.h"
#include "play/knock_decision.h"
#include "table/card_drawing.h"

// Visits every value: visit(value, start, low, high) with what resetCarriedState puts
// there and the bounds a kept value stays within.
template <class Visit>
void visitCarriedState(Visit&& visit) {
  constexpr int wide = 1 << 20;
  visit(ownerMark, 'P', 'C', 'P');
  visit(hintX, 0, -wide, wide);
  visit(knockDraw, 0, -wide, wide);
  visit(cardX, 0, -wide, wide);
  visit(cardY, 0, -wide, wide);
}

void resetCarriedState();
