// The computer's discard choice, which is also the player's discard hint.
#pragma once

#include "cards/cards.h"

// Design x of the card the last discard hint marked: 64(k-1) for hand slot k, 260
// for the drawn card.
inline int hintX = 0;

// With the computer's hand: the slot 1..11 of computerHand to discard. With the
// player's hand: marks the card it would discard, sets hintX and returns 0.
int chooseDiscard(Hand hand);
