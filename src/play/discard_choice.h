// The computer's discard choice, which is also the player's discard hint.
#pragma once

#include "cards/cards.h"

// With the computer's hand: the slot 1..11 of computerHand to discard. With the
// player's hand: marks the card it would discard, sets hintX and returns 0.
int chooseDiscard(Hand hand);
